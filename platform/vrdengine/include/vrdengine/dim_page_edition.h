// The page dressing of every output read from the report component's
// configuration and handed to the page geometry (PageDims) and to the
// document properties: margins, print flags, page numbering, header, footer
// and default backgrounds.
#pragma once

#include <string>

#include "vrdengine/document_properties.h"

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
// set to the custom footer text. Either footer is read in the document
// properties' footer style and replaces their footer. The orientation of the
// pages whose document does not choose one goes to the document properties
// too.
PrintFlags AppliqueDimPageEdition();

// The configuration's print flags (colour, screen pattern, white on black),
// nothing applied.
PrintFlags PrintFlagsDeConfig();

// The footer that a footer file gives, in `style`: the file's text without
// the markup, its edition values ("%NAME%") expanded. A file that cannot be
// read gives no text, but for the custom footer template, which the engine
// carries itself when it is not installed: the custom footer text.
FooterRTF ExecuteVrdMappingPiedPagexml(const std::string& fichier, const std::string& style);

}  // namespace vrdengine
