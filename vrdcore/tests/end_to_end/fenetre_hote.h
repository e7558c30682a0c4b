// The host's main window, whose messages the report component lets through
// while it works (between two printed pages, as the progress of an export
// moves, at each gesture in its windows): a message posted to it runs the
// host's code of the moment.
#pragma once

#include <cstdint>
#include <functional>

#include "owl/controls.h"
#include "owl/message_loop.h"
#include "owl/window.h"

namespace vrd::test {

class FenetreHote : public OWL::TFrameWindow {
 public:
  static constexpr uint32_t kMessage = OWL::WM_USER + 21;

  // The main window of `app`, open.
  explicit FenetreHote(OWL::TApplication& app) : OWL::TFrameWindow(nullptr, "Hote", &app), _app(app) {
    Create();
    _app.SetMainWindow(this);
  }
  ~FenetreHote() override {
    _app.SetMainWindow(nullptr);
    if (IsCreated()) Destroy();
  }

  // Posts the message whose handling runs `code`.
  void Poste(std::function<void()> code) {
    _code = std::move(code);
    OWL::PostMessage(this, kMessage);
  }
  // How many of the messages posted were handled.
  int32_t Traites() const { return _traites; }

  intptr_t WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) override {
    if (msg == kMessage) {
      ++_traites;
      const std::function<void()> code = std::move(_code);  // once: the code may post again
      _code = nullptr;
      if (code) code();
      return 0;
    }
    return OWL::TFrameWindow::WindowProc(msg, wparam, lparam);
  }

 private:
  OWL::TApplication& _app;
  std::function<void()> _code;
  int32_t _traites = 0;
};

}  // namespace vrd::test
