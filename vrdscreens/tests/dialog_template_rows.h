// A dialog template of the library's module read as rows of text, and the
// check that a dialog was made from it.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "owl/controls.h"
#include "owl/dialog_template.h"

namespace vrdscreens::test {

// One row per control in the template's order: its id, its kind, its text
// in quotes, its place and size in dialog units (with `places`), and whether
// it starts hidden or disabled.
inline std::vector<std::string> TemplateRows(const OWL::TDialogTemplate& dialog, bool places = true) {
  static const char* const kKinds[] = {"button", "default", "static", "list", "combo", "edit"};
  std::vector<std::string> rows;
  for (const OWL::TDialogControl& c : dialog.controls) {
    std::ostringstream out;
    out << c.id << ' ' << kKinds[c.kind] << " \"" << c.text << '"';
    if (places) out << " (" << c.x << ", " << c.y << ") " << c.w << 'x' << c.h;
    out << (c.hidden ? " hidden" : "") << (c.disabled ? " disabled" : "");
    rows.push_back(out.str());
  }
  return rows;
}

// The dialog's size and its controls' places are the template's, and its
// controls are shown as the template starts them, but for those its set-up
// shows or hides (`changed`).
inline void ExpectMadeFromTemplate(const OWL::TDialog& dialog, const OWL::TDialogTemplate& made,
                                   const std::vector<int32_t>& changed = {}) {
  EXPECT_EQ(dialog.Attr.W, made.width * 6 / 4);
  EXPECT_EQ(dialog.Attr.H, made.height * 13 / 8);
  for (const OWL::TDialogControl& c : made.controls) {
    if (c.id < 0) continue;
    SCOPED_TRACE(c.id);
    EXPECT_EQ(dialog.GetControlRect(c.id), OWL::TDialog::MapDialogRect({c.x, c.y, c.x + c.w, c.y + c.h}));
    bool setUp = false;
    for (int32_t id : changed) setUp = setUp || id == c.id;
    if (!setUp) {
      EXPECT_EQ(dialog.IsControlVisible(c.id), !c.hidden);
    }
  }
}

// The dialog's labels (its static controls of id -1) that are shown, in
// their order: their texts, with (`places`) their places and sizes in
// pixels.
inline std::vector<std::string> ShownLabels(const OWL::TDialog& dialog, bool places = true) {
  std::vector<std::string> labels;
  for (OWL::TWindow* child : OWL::CreatedChildren(&dialog)) {
    const auto* label = dynamic_cast<const OWL::TStatic*>(child);
    if (!label || label->GetId() != -1 || !label->IsWindowVisible()) continue;
    std::ostringstream out;
    out << label->GetText();
    const OWL::TRect r = label->GetWindowRect();
    if (places) out << " (" << r.left << ", " << r.top << ") " << r.Width() << 'x' << r.Height();
    labels.push_back(out.str());
  }
  return labels;
}

}  // namespace vrdscreens::test
