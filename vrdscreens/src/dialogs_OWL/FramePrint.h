// The frame window of the stand-alone preview and its status bar.
#pragma once

#include <cstdint>
#include <string>

#include "owl/gadgets.h"
#include "wyq/trace.h"

class ZelEditionParam;

class TStatusBarApp : public OWL::TStatusBar {
 public:
  TStatusBarApp(OWL::TWindow* parent, int32_t borderStyle, uint32_t modeIndicators, OWL::TGadgetWindowFont* font,
                OWL::TModule* module)
      : OWL::TStatusBar(parent, borderStyle, modeIndicators, font, module) {
    wyq::Trace trace("TStatusBarApp::TStatusBarApp", "parent", parent, "borderStyle", borderStyle, "modeIndicators",
                     modeIndicators, "font", font, "module", module);
  }
};

// Commands of the preview's menu that the frame looks at.
constexpr int32_t CM_PRINT = 5005;
constexpr int32_t CM_PRINT_SETUP = 5006;
constexpr int32_t CM_FERMER_APERCU = 5011;
constexpr int32_t CM_EXPORT_RTF = 5012;
constexpr int32_t CM_EXPORT_PDF = 5025;
constexpr int32_t CM_QUITTER = 24310;

// Menu 101 of this library: one popup "&Fichier".
OWL::TMenu MenuApercu();

class TFramePrint : public OWL::TDecoratedFrame {
 public:
  // `parent` the parent window object, `parentHandle` the host's window
  // (placement over its top-level window), `client` null here.
  TFramePrint(OWL::TWindow* parent, HWND parentHandle, const char* caption, OWL::TWindowEx* client,
              ZelEditionParam* param, bool trackMenuSelection, OWL::TModule* module);
  ~TFramePrint() override;
  void SetupWindow() override;
  bool PreProcessMsg(const OWL::Message& msg) override;
  void EvGetMinMaxInfo(OWL::MINMAXINFO& info);
  void CmFermerApercu();
  // Command 5011 here; the others go on to the client window.
  void EvCommand(int32_t id) override;
  // A command of the frame's menu, buttons or accelerators is enabled while
  // the session allows it and the client window's enabler enables it.
  void EvCommandEnable(OWL::TCommandEnabler& ce) override;
  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override;
  // Runs the preview modally: the frame and its client window are made, the
  // host's preview script works them, then the frame is closed.
  void Execute();
  const std::string& Caption() const { return _caption; }
  ZelEditionParam* EditionParam() const { return _param; }

 private:
  void RemoveMinimizeBox();
  // False for the print, printer set-up and export commands that the
  // session's permissions leave out (their menu entries are removed).
  bool Autorise(int32_t id) const;
  ZelEditionParam* _param;
  std::string _caption;
  TStatusBarApp* _status = nullptr;
};
