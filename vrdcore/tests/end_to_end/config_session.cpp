// A host's session as a program of its own, so that the report component
// reads the user's settings file afresh: the facade is made, the page set-up
// window is opened through it and cancelled, and, when the program is given
// a text, the facade's first free text is set to it. On its standard
// output, one line each: "texte_a=" and the free text the session ended
// with, then "WARN <text>" for each warning of the report component.
#include <clocale>
#include <cstdio>
#include <string>

#include "suite/log_capture.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdscreens/scripted_dialogs.h"
#include "ywnkeeper/data_registry.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  if (argc > 2) return 2;
  suite::test::LogCapture journal;
  if (!CreateYwnstore()) return 3;
  {
    vrdscreens::dialogs::SetPageSetupScript([](vrdscreens::dialogs::PageSetup&) { return false; });
    vrd::ElementEdition edition;
    vrd::Vrd vrd;
    if (!vrd.mise_en_page(nullptr, edition)) return 4;
    if (argc == 2 && !vrd::Vrd::set_data(vrd::Vrd::data_texte_a, argv[1])) return 5;
  }
  std::printf("texte_a=%s\n", vrd::Vrd::get_data(vrd::Vrd::data_texte_a).c_str());
  for (const suite::test::LogLine& ligne : journal.Lines("tessaly.vrd", "WARN"))
    std::printf("WARN %s\n", ligne.text.c_str());
  DestroyYwnstore();
  return 0;
}
