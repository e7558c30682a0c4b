// A host's session as a program of its own, started afresh on a machine
// where the system's file calls fail as the command line plans it: its
// first reading of the settings (the facade's second free text) meets the
// planned failure, then, with the calls back to normal, it sets the first
// free text when given one. Arguments: the folder whose files the plan is
// for, the planned call's rank among the opens and reads under it (from 1),
// the errno it fails with, and the text. The files there show times of long
// ago, to the second: a settings file the session did not write changed
// long before it started. On its standard output, one line
// each: "avant=" and the second free text read first, "panne=1" when the
// planned failure took place during that reading (0 otherwise), "reponse="
// and the facade's answer to the setting (when one was asked), "texte_a="
// and "texte_b=" with the free texts the session ends with, then
// "WARN <text>" and "ERROR <text>" for each warning and error of the report
// component.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "suite/file_faults.h"
#include "suite/log_capture.h"
#include "vrd/vrd.h"
#include "ywnkeeper/data_registry.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  if (argc != 4 && argc != 5) return 2;
  namespace faults = suite::test::faults;
  suite::test::LogCapture journal;
  if (!CreateYwnstore()) return 3;
  faults::Plan plan;
  plan.under = argv[1];
  plan.coarse_seconds = 1 << 30;
  plan.fail_at = std::atol(argv[2]);
  plan.fail_errno = std::atoi(argv[3]);
  plan.calls = faults::kOpen | faults::kRead;
  faults::Set(plan);
  const std::string avant = vrd::Vrd::get_data(vrd::Vrd::data_texte_b);
  const bool panne = faults::FailureMade();
  plan.fail_at = 0;
  faults::Set(plan);
  std::printf("avant=%s\npanne=%d\n", avant.c_str(), panne ? 1 : 0);
  if (argc == 5) std::printf("reponse=%d\n", vrd::Vrd::set_data(vrd::Vrd::data_texte_a, argv[4]) ? 1 : 0);
  std::printf("texte_a=%s\n", vrd::Vrd::get_data(vrd::Vrd::data_texte_a).c_str());
  std::printf("texte_b=%s\n", vrd::Vrd::get_data(vrd::Vrd::data_texte_b).c_str());
  for (const char* level : {"WARN", "ERROR"})
    for (const suite::test::LogLine& ligne : journal.Lines("tessaly.vrd", level))
      std::printf("%s %s\n", level, ligne.text.c_str());
  DestroyYwnstore();
  return 0;
}
