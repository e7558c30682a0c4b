// The preview's tool bar: a dockable bar in the frame's harbour or a fixed
// bar of the frame, and the print-mode switch that shows and hides it.
#pragma once

#include <cstdint>

#include "owl/gadgets.h"
#include "wyqctrl/docking.h"

class TComboBoxGadget;
class TComboBoxGadget1;
class ZelEditionParam;

// Control ids of the two combos of the bar.
constexpr int32_t kIdComboTypeRapport = 9000;
constexpr int32_t kIdComboZoom = 9001;

void CreerLaToolDockable(THarborWyq* Harbor, TDockableControlBarWyq** cbPrint, TComboBoxGadget** ComboZoom,
                         TComboBoxGadget1** ComboTypeRap, bool enableExportRtf, bool enableExportPdf,
                         bool bPresCBTypeRap, bool enablePrint);
void CreerLaTool(OWL::TDecoratedFrame* fenApplication, OWL::TControlBar** cbPrint, TComboBoxGadget** ComboZoom,
                 TComboBoxGadget1** ComboTypeRap, bool enableExportRtf, bool enableExportPdf, bool bPresCBTypeRap);

// Shows the session's bar when the preview starts (true), hides it when the
// preview closes (false), keeping where the user left the dockable bar.
void InPrintMode(bool ModePrint, ZelEditionParam* EditionParam);

// Where the dockable bar was when it was last hidden; shared by every preview
// of the process.
struct PositionOutilsSauvee {
  int32_t location = -1;  // none
  int32_t relative = 0;
  OWL::TRect rect;
};
PositionOutilsSauvee& PositionOutils();
