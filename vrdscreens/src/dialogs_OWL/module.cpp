/*
 * Builds the library's resource module in code: strings, icon, accelerators and dialog templates
 * are registered under the ids that callers use to look them up.
 */
#include "dialogs_OWL/module.h"

#include "dialogs_OWL/ComboGadget.h"
#include "dialogs_OWL/Jauge.h"

namespace vrdscreens {

OWL::TModule& Module() {
  // The lambda runs once, on the first call, and later calls return the same object; C++ makes
  // this initialization thread-safe.
  static OWL::TModule module = [] {
    OWL::TModule m("vrdscreens");
    m.AddString(IDS_PRNON, " on ");
    // The order of the two %s matters: the quoted document name, then the reason on its own line.
    m.AddString(IDS_PRNERRORTEMPLATE, "Le document '%s' n'a pas été imprimé.\n%s.");
    m.AddString(IDS_PRNOUTOFMEMORY, "Mémoire insuffisante");
    m.AddString(IDS_PRNOUTOFDISK, "Espace disque insuffisant");
    m.AddString(IDS_PRNCANCEL, "Impression abandonnée");
    m.AddString(IDS_PRNMGRABORT, "L'impression a été abandonnée dans le gestionnaire d'impression");
    m.AddString(IDS_PRNGENERROR, "Une erreur a été généré durant l'impression");
    m.AddString(IDS_PRNERRORCAPTION, "Erreur d'impression");
    m.AddIcon(kIconApercu);
    // The boolean asks for Ctrl: true here, false for plain Enter in the combo table below.
    m.AddAccelerators(kAcceleratorsApercu, {{'P', true, 5005}});
    m.AddDialog(kAbortDialogTemplate, AbortDialogTemplate());
    m.AddDialog(kGaugeDialogTemplate, GaugeDialogTemplate());
    m.AddDialog(kPrintDialogTemplate, PrintDialogTemplate());
    m.AddDialog(kPreferencesDialogTemplate, PreferencesDialogTemplate());
    m.AddDialog(kWordProcessorDialogTemplate, WordProcessorDialogTemplate());
    m.AddAccelerators(kComboAccelerators, {{VK_RETURN, false, CM_COMBO_VALIDE}});
    return m;
  }();
  return module;
}

}  // namespace vrdscreens
