// The block a session of the stand-alone entry points keeps, opened and
// closed around each dialog or output run. Hosts never see it: the handle
// the entry points answer names a session, and the entry points find its
// block (session_utilisee.h).
#pragma once

#include "owl/window.h"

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
