/*
 * Keeps dockable bars in slips and records message boxes instead of showing them. Insert makes one
 * new slip per call and parents the bar to it; Remove gives the bar back to the harbour and
 * destroys that slip; Move runs both. A grip drag enters through the bar's WindowProc, which turns
 * the release into a drop corner for DockDraggingEnd, and that picks the edge and calls Move.
 */
#include "wyqctrl/docking.h"

#include <algorithm>

// Members go in reverse order of declaration, so the adopted bars are destroyed before the slips.
THarborWyq::~THarborWyq() = default;

void THarborWyq::AdoptBar(TDockableControlBarWyq* bar) { _bars.emplace_back(bar); }

void THarborWyq::Insert(TDockableControlBarWyq& bar, TAbsLocationWyq location, const OWL::TPoint* where,
                        int32_t relPos, TDockableControlBarWyq*) {
  ++Inserts;
  RelativePosition = relPos;
  if (location == alNone)
    _slips.push_back(std::make_unique<TFloatingSlipWyq>(_frame, where ? *where : OWL::TPoint{}));
  else
    _slips.push_back(std::make_unique<TDockingSlipWyq>(_frame, location));
  bar.SetParent(_slips.back().get());
  // Docked or floated in a frame whose window is made, the bar gets its window.
  if (_frame->IsCreated() && !bar.IsCreated()) bar.Create();
}

void THarborWyq::Move(TDockableControlBarWyq& bar, TAbsLocationWyq location, const OWL::TPoint* where,
                      int32_t relPos, TDockableControlBarWyq* neighbour) {
  ++Moves;
  Remove(bar);
  // Remove and Insert each count themselves; taking both back leaves a move counted in Moves
  // alone.
  --Removes;
  Insert(bar, location, where, relPos, neighbour);
  --Inserts;
}

void THarborWyq::Remove(TDockableControlBarWyq& bar) {
  ++Removes;
  // Read before SetParent, since GetSlip goes by the parent.
  TDockingSlipWyq* slip = bar.GetSlip();
  bar.SetParent(this);
  _slips.erase(std::remove_if(_slips.begin(), _slips.end(), [slip](const auto& s) { return s.get() == slip; }),
               _slips.end());
}

bool THarborWyq::DockDraggingEnd(TDockableControlBarWyq& bar, OWL::TPoint drop) {
  if (!bar.GetSlip()) return false;
  const OWL::TRect frame = _frame->GetWindowRect();
  TAbsLocationWyq location = alNone;
  if (frame.Contains(drop)) {
    // With top at 100, a y of 119 docks and 120 does not; a drop in a corner goes to the top or
    // bottom.
    if (drop.y < frame.top + kDockZone) {
      location = alTop;
    } else if (drop.y >= frame.bottom - kDockZone) {
      location = alBottom;
    } else if (drop.x < frame.left + kDockZone) {
      location = alLeft;
    } else if (drop.x >= frame.right - kDockZone) {
      location = alRight;
    }
  }
  Move(bar, location, &drop);
  return true;
}

intptr_t TDockableControlBarWyq::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  const intptr_t answer = OWL::TControlBar::WindowProc(msg, wparam, lparam);
  const OWL::TPoint point = OWL::PointFromLParam(lparam);
  switch (msg) {
    case WM_LBUTTONDOWN:
      if (point.x < 0 || point.x >= kGripWidth || !GetSlip()) break;
      _pressed = point;
      OWL::SetCapture(GetHandle());
      break;
    case WM_LBUTTONUP: {
      // A drag is under way while the bar holds the capture.
      if (!GetHandle() || OWL::GetCapture() != GetHandle()) break;
      OWL::ReleaseCapture();
      if (point == _pressed || !_harbor) break;
      const OWL::TPoint origin = ScreenOrigin();
      // Origin (100,50), pressed at (3,10), released at (43,30): the corner lands at (140,70).
      _harbor->DockDraggingEnd(*this, {origin.x + point.x - _pressed.x, origin.y + point.y - _pressed.y});
      break;
    }
    default: break;
  }
  return answer;
}

namespace KLB {
namespace {
// The latest messages only: once kKeptMessages are kept, the older half goes.
constexpr size_t kKeptMessages = 512;
std::vector<Message> g_messages;
size_t g_shown = 0;
}  // namespace
int32_t Messages(const std::string& text, const std::string& title, uint32_t style) {
  // The 513th message drops the 256 oldest, leaving 257 kept while g_shown reaches 513.
  if (g_messages.size() >= kKeptMessages)
    g_messages.erase(g_messages.begin(), g_messages.begin() + static_cast<std::ptrdiff_t>(kKeptMessages / 2));
  g_messages.push_back({text, title, style});
  ++g_shown;
  return OWL::IDOK;
}
const std::vector<Message>& RecordedMessages() { return g_messages; }
size_t MessagesShown() { return g_shown; }
void ClearMessages() {
  g_messages.clear();
  g_shown = 0;
}
}  // namespace KLB
