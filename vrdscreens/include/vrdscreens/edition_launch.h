// The stand-alone preview and the dialog and direct-export launches that the
// report component's core calls inside an edition session. The windows they
// open are answered through vrdscreens/scripted_dialogs.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vrdscreens/win_types.h"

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
