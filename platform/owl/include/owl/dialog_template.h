// A dialog template as a module holds it: the dialog's font, caption, place
// and size in dialog units, and its controls in the template's order, each
// with its id (-1 for a static no code addresses: a label), its kind, its
// text (a button's or a combo's caption, a static's text) and its place in
// dialog units (a control may lie outside the dialog); a static's text may be
// centred, and a control may start hidden or disabled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OWL {

struct TDialogControl {
  enum Kind : int32_t { PushButton, DefPushButton, Static, ListBox, ComboBox, Edit };
  int32_t id = -1;
  Kind kind = Static;
  std::string text;
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool centred = false;
  bool hidden = false;
  bool disabled = false;
};

struct TDialogTemplate {
  std::string font;
  int32_t point_size = 0;
  std::string caption;
  int32_t x = 0, y = 0;
  int32_t width = 0, height = 0;
  std::vector<TDialogControl> controls;
  // The control `id`, null when the template has none.
  const TDialogControl* Control(int32_t id) const;
};

// Win32's wsprintf for the texts of resources: each "%s" or "%d" takes the
// next of `values` (already written as text), "%%" gives "%", and anything
// else is copied as it stands; a conversion without a value left gives
// nothing.
std::string FillText(const std::string& format, const std::vector<std::string>& values);

}  // namespace OWL
