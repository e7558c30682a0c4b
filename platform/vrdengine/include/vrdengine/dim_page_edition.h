// The page dressing of every output read from the report component's
// configuration and handed to the page geometry (PageDims) and to the
// document properties: margins, print flags, page numbering, header, footer
// and default backgrounds.
#pragma once

#include <string>

namespace vrdengine {

// The three print flags of the configuration.
struct PrintFlags {
  bool BlancSurNoir = false;
  bool Color = true;
  bool EcritureTrame = true;
};

// Applies the configuration (the document properties' observers hear of it
// once, at the end) and answers the print flags. The footer: none in mode
// 0; in mode 1 the footer file named by the footer XML text (its edition
// values expanded); in any other mode, or mode 1 without a name, the custom
// footer template "EditionsXML/pieddepagePerso.xml" with "VRD_PIED_PAGE_PERSO"
// set to the custom footer text. A footer file that cannot be read gives
// the custom footer text itself. The orientation of the pages whose
// document does not choose one goes to the document properties too.
PrintFlags AppliqueDimPageEdition();

// The footer that a footer file gives: its text without the markup, its
// edition values ("%NAME%") expanded; `defaut` when the file cannot be read.
std::string ExecuteVrdMappingPiedPagexml(const std::string& fichier, const std::string& defaut);

}  // namespace vrdengine
