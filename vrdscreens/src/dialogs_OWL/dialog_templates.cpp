// Templates 1414 (print and export options), 2050 (printed-file
// preferences) and 10001 (word-processor preferences) of this library. All
// push buttons of 1414 and 2050 are drawn by the glyph buttons the dialogs
// build over them.
#include "dialogs_OWL/module.h"

namespace vrdscreens {

using Control = OWL::TDialogControl;

// Common base of this library's templates, the abort dialog's included: it sets the font, caption
// and size, and leaves the controls to the caller. The result is a separate value, so a caller can
// fill it without touching another template.
OWL::TDialogTemplate LibraryDialogTemplate(const std::string& caption, int32_t width, int32_t height) {
  OWL::TDialogTemplate dialog;
  dialog.font = "WYQ Dialog fin";
  dialog.point_size = 8;
  dialog.caption = caption;
  dialog.width = width;
  dialog.height = height;
  return dialog;
}

// Six controls start hidden: the combo 1034 and the buttons 101, 106, 105, 102 and 103. They stay
// so until the dialog shows them, and their places are reserved in the layout.
OWL::TDialogTemplate PrintDialogTemplate() {
  // The right-hand buttons start at 244 and are 70 wide, ending at 314, which leaves a margin of 7
  // in the width of 321. The lowest, 103, ends at 200 + 14 = 214, just inside the height of 215,
  // so another button below it needs a taller dialog.
  OWL::TDialogTemplate dialog = LibraryDialogTemplate("Imprimer", 321, 215);
  // id, kind, text, x, y, w, h, centred, hidden, disabled
  dialog.controls = {
      {1093, Control::Static, "", 7, 6, 50, 8, false, false, false},
      {1088, Control::Static, "", 60, 4, 254, 24, false, false, false},  // three lines
      {1034, Control::ComboBox, "CBTypeRapImp", 7, 27, 160, 100, false, true, false},
      {1136, Control::ListBox, "", 7, 40, 230, 150, false, false, false},
      {1026, Control::PushButton, "", 7, 194, 16, 16, false, false, false},
      {1025, Control::PushButton, "", 25, 194, 16, 16, false, false, false},
      {5024, Control::PushButton, "", 43, 194, 16, 16, false, false, false},
      {5016, Control::PushButton, "", 67, 194, 16, 16, false, false, false},
      {5017, Control::PushButton, "", 85, 194, 16, 16, false, false, false},
      {1, Control::DefPushButton, "&OK", 244, 40, 70, 14, false, false, false},
      {2, Control::PushButton, "&Annuler", 244, 58, 70, 14, false, false, false},
      {1024, Control::PushButton, "Im&primante...", 244, 82, 70, 14, false, false, false},
      {1033, Control::PushButton, "&Mise en page", 244, 100, 70, 14, false, false, false},
      {101, Control::PushButton, "&Aperçu", 244, 124, 70, 14, false, true, false},
      {106, Control::PushButton, "Voir sélection", 244, 148, 70, 14, false, true, false},
      {105, Control::PushButton, "Tout voir", 244, 166, 70, 14, false, true, false},
      {102, Control::PushButton, "&Imprimer", 244, 184, 70, 14, false, true, false},
      {103, Control::PushButton, "&Générer", 244, 200, 70, 14, false, true, false},
  };
  return dialog;
}

// The list and four of the small buttons have the same ids as in the print dialog (1136, 1026,
// 1025, 5016, 5017), but the report-type combo is 2068 here and 1034 there. Edit 2065 has no size
// or place of its own: it is not flagged hidden, yet covers nothing until it is given a rectangle.
OWL::TDialogTemplate PreferencesDialogTemplate() {
  OWL::TDialogTemplate dialog = LibraryDialogTemplate("Préférences / Dossier imprimé", 331, 266);
  dialog.controls = {
      {1, Control::DefPushButton, "OK", 270, 24, 54, 14, false, false, false},
      {2, Control::PushButton, "Annuler", 270, 42, 54, 14, false, false, false},
      {1026, Control::PushButton, "", 175, 5, 16, 16, false, false, false},
      {1025, Control::PushButton, "", 193, 5, 16, 16, false, false, false},
      {5016, Control::PushButton, "", 217, 5, 16, 16, false, false, false},
      {5017, Control::PushButton, "", 235, 5, 16, 16, false, false, false},
      {2068, Control::ComboBox, "CBTypeRapImp", 7, 7, 160, 100, false, true, false},
      {1136, Control::ListBox, "", 7, 24, 257, 236, false, false, false},
      {2064, Control::PushButton, "Changer le titre", 270, 70, 54, 14, false, false, false},
      {2066, Control::PushButton, "Nouvelle page", 270, 88, 54, 14, false, false, false},
      {2067, Control::PushButton, "Supprimer page", 270, 106, 54, 14, false, false, false},
      {1051, Control::PushButton, "Par défaut", 270, 130, 54, 14, false, false, false},
      {2065, Control::Edit, "", 0, 0, 0, 0, false, false, false},
  };
  return dialog;
}

// The ids of the edits and of the two buttons 10007 and 10008 must match the IDC_ constants of
// TDialogTraitementTexte, whose field table and EvCommand go by them; 1 and 2 are the usual OK and
// Cancel. The labels share -1 because no code there looks them up. The "DOC" of field 10003 is not
// what GetText() answers: SetupWindow() fills the fields from the configuration.
OWL::TDialogTemplate WordProcessorDialogTemplate() {
  // Rows are 18 apart (edits at 7, 25 and 43), with labels 2 lower to line up with the text. The
  // wide edits, "Parcourir ..." and "Annuler" all end at 253, for instance 130 + 123, leaving 7 of
  // the width of 260.
  OWL::TDialogTemplate dialog = LibraryDialogTemplate("Préférences - Traitement de texte", 260, 112);
  dialog.controls = {
      {-1, Control::Static, "Répertoire de génération", 7, 9, 120, 8, false, false, false},
      {10002, Control::Edit, "", 130, 7, 123, 12, false, false, false},
      {-1, Control::Static, "Extension des fichiers RTF générés", 7, 27, 120, 8, false, false, false},
      {10003, Control::Edit, "DOC", 130, 25, 40, 12, false, false, false},
      {-1, Control::Static, "Programme", 7, 45, 120, 8, false, false, false},
      {10004, Control::Edit, "", 130, 43, 123, 12, false, false, false},
      {10008, Control::PushButton, "Parcourir ...", 193, 60, 60, 14, false, false, false},
      {10007, Control::PushButton, "Défaut", 7, 91, 50, 14, false, false, false},
      {1, Control::DefPushButton, "OK", 146, 91, 50, 14, false, false, false},
      {2, Control::PushButton, "Annuler", 203, 91, 50, 14, false, false, false},
  };
  return dialog;
}

}  // namespace vrdscreens
