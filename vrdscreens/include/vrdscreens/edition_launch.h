// The stand-alone preview and the dialog and direct-export launches that the
// report component's core calls inside an edition session.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vrdscreens/win_types.h"

class TClientPrint;
class TFramePrint;

extern "C++" {
void EditionLancerApercuAutonomeZoome(HWND Parent, void* EditionParam, const std::string& Titre,
                                      const std::string& nomClient, bool bFlatGadget, bool bEditionTemporaire,
                                      bool bStartZoomed);
void EditionLancerEditionDlgAutonome(HWND parent, void* EditionParam, const std::string& Titre,
                                     const std::string& nomClient, int16_t fSelectMode);
void EditionExporterRtfDirectAutonome(HWND parent, void* EditionParam, const std::string& NomClient,
                                      bool bEditionTemporaire, bool bSilent, int32_t index);
int32_t EditionOuvreSelectionTypeRapport(HWND hParent, void* EditionParam);
void EditionOuvreTraitementTexte(HWND parent, void* EditionParam);
void EditionOuvreMiseEnPageAutonome(HWND parent, void* EditionParam);
void EditionOuvreExportRTFAutonome(HWND parent, std::vector<std::string>& rapports, void* EditionParam);
void EditionOuvreConfigurationImprimanteAutonome(HWND parent, void* EditionParam);
}

namespace vrdscreens {

// What the launches hand to windows and dialogs that live outside this unit:
// the modal run of the preview frame, the print and export dialog (1414, it
// leaves its action code in `CodeRetourDialogue`), the printed-file
// preferences dialog (2050), the outside engine's windows and report-type
// query, and the three-dimensional controls switch. Each is empty until the
// unit that provides it (or a test) sets it; an empty one does nothing.
struct LaunchHooks {
  static std::function<void(TFramePrint&)> ExecuteFrame;
  static std::function<int16_t(TClientPrint&)> EditionDialog;
  static std::function<void(TClientPrint&)> PreferencesDialog;
  static std::function<bool()> PresenceTypeRapport;
  static std::function<void(HWND)> TraitementTexte;
  static std::function<void(HWND, TClientPrint&)> MiseEnPage;
  static std::function<void(HWND, TClientPrint&)> ExportEdition;
  static std::function<void(TClientPrint&, HWND)> ConfigurationImprimante;
  // Throws when the three-dimensional controls library is missing.
  static std::function<void()> EnableCtl3d;
};

}  // namespace vrdscreens
