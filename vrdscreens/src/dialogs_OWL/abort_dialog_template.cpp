// Template 32599 of this library: the abort dialog of the print loop and of
// the PDF output, which the class library's abort dialog fills with the
// document's title, the page being printed, and the printer and its port.
#include "dialogs_OWL/module.h"

namespace vrdscreens {

OWL::TDialogTemplate AbortDialogTemplate() {
  using Control = OWL::TDialogControl;
  OWL::TDialogTemplate dialog = LibraryDialogTemplate("", 159, 60);
  dialog.controls = {
      {OWL::IDCANCEL, Control::PushButton, "Annuler", 59, 40, 40, 14, false, false, false},
      {-1, Control::Static, "", 0, 8, 130, 8, true, false, false},
      {kAbortPageControl, Control::Static, "Impression de la page %d du document", 1, 8, 157, 8, true, true, false},
      {105, Control::Static, "to %d of", -10, -10, 0, 0, false, false, false},
      {101, Control::Static, "'%s'", 1, 16, 157, 8, true, false, false},
      {103, Control::Static, "", 0, 24, 130, 8, true, true, false},
      {102, Control::Static, "%s (%s)", 1, 24, 157, 8, true, false, false},
  };
  return dialog;
}

}  // namespace vrdscreens
