// How the scope traces write the class library's and the page service's
// values handed to the report screens' operations: a point, a size and a
// rectangle in their coordinates, a command enabler by its command, a message
// by its number. The trace writes them only while DEBUG is on.
#pragma once

#include <ostream>

#include "owl/controls.h"
#include "owl/gdi.h"
#include "owl/window.h"
#include "vrdpagefmt/dimension.h"
#include "wyq/trace.h"

namespace OWL {

inline std::ostream& operator<<(std::ostream& out, const TPoint& p) { return out << '(' << p.x << ", " << p.y << ')'; }
inline std::ostream& operator<<(std::ostream& out, const TSize& s) { return out << '(' << s.cx << ", " << s.cy << ')'; }
inline std::ostream& operator<<(std::ostream& out, const TRect& r) {
  return out << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}
inline std::ostream& operator<<(std::ostream& out, const TCommandEnabler& ce) { return out << ce.GetId(); }
inline std::ostream& operator<<(std::ostream& out, const Message& m) { return out << m.msg; }

}  // namespace OWL

namespace VRD {

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}

}  // namespace VRD
