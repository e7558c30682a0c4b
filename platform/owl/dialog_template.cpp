/*
 * Finds a dialog template's control by id and fills printf-like formats from a list of strings.
 */
#include "owl/dialog_template.h"

namespace OWL {

const TDialogControl* TDialogTemplate::Control(int32_t id) const {
  for (const TDialogControl& control : controls)
    if (control.id == id) return &control;
  return nullptr;
}

std::string FillText(const std::string& format, const std::vector<std::string>& values) {
  std::string text;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    const char following = i + 1 < format.size() ? format[i + 1] : '\0';
    if (c == '%' && following == '%') {
      text += '%';
      ++i;
    } else if (c == '%' && (following == 's' || following == 'd')) {
      // Once the values run out, a placeholder leaves nothing behind: "%s of %d" with the single
      // value "3" gives "3 of ".
      if (next < values.size()) text += values[next++];
      ++i;
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace OWL
