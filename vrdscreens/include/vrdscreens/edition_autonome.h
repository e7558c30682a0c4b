// The report session of the stand-alone entry points: the block a session
// keeps, opened and closed around each dialog or output run. The untyped
// handle `EditionParam` that EditionInitialiserAutonome answers names the
// session: a number of its own, never the block's address, never given
// again once the session is closed; null when memory runs out before the
// session is open (nothing is thrown to the host).
#pragma once

#include "owl/window.h"
#include "vrdscreens/win_types.h"

class TDockableControlBarWyq;
class TComboBoxGadget;
class TComboBoxGadget1;
class TFramePrint;
class THarborWyq;
namespace OWL {
class TControlBar;
}

class ZelEditionParam {
 public:
  ZelEditionParam(bool export_rtf, bool export_pdf, bool print, bool center)
      : enableExportRtf(export_rtf), enableExportPdf(export_pdf), enablePrint(print), center_screen(center) {}
  virtual ~ZelEditionParam() { delete ParentWindow; }
  ZelEditionParam(const ZelEditionParam&) = delete;
  ZelEditionParam& operator=(const ZelEditionParam&) = delete;

  bool CenterScreen() const { return center_screen; }

  bool enableExportRtf;
  bool enableExportPdf;
  bool enablePrint;
  TDockableControlBarWyq* DockBar = nullptr;
  TComboBoxGadget* ComboZoom = nullptr;
  TComboBoxGadget1* ComboTypeRap = nullptr;
  OWL::TControlBar* ControlBar = nullptr;
  TFramePrint* Frame = nullptr;
  THarborWyq* Harbor = nullptr;
  OWL::TWindow* ParentWindow = nullptr;  // owned
  bool center_screen;
};

extern "C" {
void* EditionInitialiserAutonome(HWND parent, bool center_screen);
void EditionLibererAutonome(void* EditionParam);
}
