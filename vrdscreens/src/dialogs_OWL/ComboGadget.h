// The zoom and report-type combo boxes of the preview tool bar; the
// report-type combo also serves the print/export and preferences dialogs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "owl/gadgets.h"
#include "vrdengine/element_prn.h"
#include "wyqctrl/docking.h"

class ZelEditionParam;

// Messages to the owner: the zoom percentage, the chosen report-type line.
constexpr uint32_t WM_ZOOM_COMBO = OWL::WM_USER + 3000;
constexpr uint32_t WM_TYPE_RAPPORT_COMBO = OWL::WM_USER + 6000;
// Enter in a combo of the tool bar (accelerator table 1) and the extra
// notification the combos answer.
constexpr int32_t CM_COMBO_VALIDE = 101;
constexpr uint32_t CBN_COMBO_VALIDE = 0x100;
constexpr int32_t kComboAccelerators = 1;

class TComboBoxGadget : public TComboBoxTessaly {
 public:
  TComboBoxGadget(OWL::TWindow* parent, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t style,
                  uint32_t textLimit, OWL::TModule* module);
  ~TComboBoxGadget() override;
  void SetupWindow() override;
  // Reads, bounds and shows the zoom, then sends it to the client window.
  void TrtComboZoom();
  // Response table: notifications 1, 0x100 and 4 from the control, command 101.
  void EvCommand(int32_t id) override;
  bool EvNotify(uint32_t code) override;

 private:
  std::unique_ptr<OWL::TFont> _font;

 public:
  // The session of the preview the combo is on (null elsewhere).
  ZelEditionParam* EditionParam = nullptr;
};

class TComboBoxGadget1 : public TComboBoxTessaly {
 public:
  // On a tool bar.
  TComboBoxGadget1(OWL::TWindow* parent, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t style,
                   uint32_t textLimit, OWL::TModule* module);
  // In a dialog: control `resId`, no font, no accelerators; `noMark` leaves
  // personalised report types without " *".
  TComboBoxGadget1(OWL::TWindow* parent, int32_t resId, uint32_t textLimit, OWL::TModule* module, int32_t value1,
                   int32_t value2, bool noMark);
  ~TComboBoxGadget1() override;
  void SetupWindow() override;
  void SetElements(TElementPrn* current, TElementPrn* root);
  void TrtComboTypeRapport();
  std::string GetNomSelection() const;
  int32_t FindExact(const std::string& text, int32_t start) const;
  void TrtSelection();
  // Response table: as the zoom combo's.
  void EvCommand(int32_t id) override;
  bool EvNotify(uint32_t code) override;

  // The element of the report type shown (null before the owner gives one).
  TElementPrn* Current() const { return _current; }

 private:
  std::unique_ptr<OWL::TFont> _font;
  int32_t _last_index = 0;
  bool _in_dialog;

 public:
  // The session of the preview the combo is on (null in dialogs).
  ZelEditionParam* EditionParam = nullptr;

 private:
  TElementPrn* _root = nullptr;
  TElementPrn* _current = nullptr;
  bool _no_mark;
};

// The print client window of the open preview: the frame's client when the
// session has a frame, else the active MDI child's; null when none.
OWL::TWindowEx* TrouveClientPrint(ZelEditionParam* param);
