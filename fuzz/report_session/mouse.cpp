#include "report_session/mouse.h"

#include <algorithm>
#include <string>
#include <vector>

#include "owl/controls.h"
#include "owl/message_loop.h"
#include "owl/user_input.h"

namespace fuzz::session {
namespace {

std::string Text(const OWL::TListBox& box, int32_t line) {
  char buffer[256];
  const int32_t length = box.GetString(buffer, sizeof buffer, line);
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

}  // namespace

OWL::TListBox* Mouse::ListBox() const {
  const std::vector<OWL::TWindow*> open = OWL::OpenWindows();
  const int32_t count = _list.Count();
  const std::vector<std::string> lines = count > 0 ? _list.Lines() : std::vector<std::string>();
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    auto* box = dynamic_cast<OWL::TListBox*>(*it);
    if (!box || box->GetCount() != count || box->GetSelIndex() != _list.Selected()) continue;
    if (count > 0 && (Text(*box, 0) != lines.front() || Text(*box, count - 1) != lines.back())) continue;
    return box;
  }
  return nullptr;
}

bool Mouse::PointOn(OWL::TListBox& box, int32_t line, int32_t spot, int32_t& x, int32_t& y) const {
  if (line >= box.GetCount()) {
    // Off the list: below its client area.
    x = box.Attr.W / 2;
    y = box.Attr.H + 20;
    return true;
  }
  OWL::TRect place;
  if (box.GetItemRect(line, place) < 0) return false;
  y = (place.top + place.bottom) / 2;
  const vrdscreens::dialogs::DrawnLine drawn = _list.Draw(line);
  switch (spot) {
    case 0: x = place.left + 1; break;
    case 1: x = drawn.image >= 0 ? drawn.image_left + 2 : place.left + 1; break;
    default: x = std::max(drawn.text_left + 4, place.left + 1); break;
  }
  return true;
}

bool Mouse::Gesture(Input& in, char gesture) {
  OWL::TListBox* box = ListBox();
  if (gesture == 'L') {
    in.Trace("the mouse capture is lost");
    OWL::ReleaseCapture();
    OWL::RunDry();
    return false;
  }
  const int32_t lines = std::max(_list.Count() + 1, 1);
  const int32_t line = in.Number(lines);
  const int32_t spot = gesture == 'D' ? in.Number(3) : 2;
  int32_t x = 0, y = 0;
  if (!box || !box->IsCreated() || !PointOn(*box, line, spot, x, y)) {
    in.Trace(std::string("mouse gesture ") + gesture + " finds no list");
    return false;
  }
  const OWL::TPoint point{x, y};
  bool ticks = false;
  switch (gesture) {
    case 'D':
      in.Trace("button down on line " + std::to_string(line) + ", spot " + std::to_string(spot));
      OWL::SendMessage(box, WM_LBUTTONDOWN, MK_LBUTTON, OWL::MakePointLParam(point));
      _held = true;
      ticks = spot != 2;  // a line of the top level has its check mark where others indent
      break;
    case 'V':
      in.Trace("mouse moved to line " + std::to_string(line) + (_held ? ", the button held" : ""));
      OWL::MouseInput(box, WM_MOUSEMOVE, point, _held ? uint32_t{MK_LBUTTON} : 0u);
      break;
    default: {
      in.Trace("button up on line " + std::to_string(line));
      _held = false;
      // Off the list with nobody holding the capture, the release goes to
      // the window under the pointer.
      auto* parent = dynamic_cast<OWL::TWindowEx*>(box->GetParentO());
      if (line >= box->GetCount() && !OWL::GetCapture() && parent)
        OWL::MouseInput(parent, WM_LBUTTONUP, {box->Attr.X + x, box->Attr.Y + y}, 0);
      else
        OWL::MouseInput(box, WM_LBUTTONUP, point, 0);
      break;
    }
  }
  OWL::RunDry();
  return ticks;
}

}  // namespace fuzz::session
