// What the output operations of the print client window use beside the
// window: the document opener that the end-of-output dialog's "open" answer
// calls.
#pragma once

#include <functional>
#include <string>

namespace vrdscreens {

// Opens a written document with its application: the path, and true for a
// PDF document. Empty: nothing is opened.
std::function<void(const std::string&, bool)>& DocumentOpener();

}  // namespace vrdscreens
