// A host that keeps the facade, an edition and its main window in static
// storage: the program's exit destroys them after the statics the report
// component made while the program ran, and in any order among themselves.
// Each is destroyed without harm: what they use outlives them (the program
// runs under the sanitizers, which end it with an error report otherwise).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/files.h"

namespace vrd::test {
namespace {

// The runs: a preview printed, a print through the print dialog, and a
// preview left by an exception of the host's script, whose session the
// facade closes as it goes; the last also with the host writing the suite's
// log lines at DEBUG level.
TEST(SortieDuProgramme, ObjectsAHostKeepsInStaticStorageGoInAnyOrderAtExit) {
  const std::vector<std::vector<std::string>> runs{{"apercu"}, {"impression"}, {"ouverte"}, {"ouverte", "journal"}};
  for (const std::vector<std::string>& run : runs) {
    for (const char* ordre : {"vef", "vfe", "evf", "efv", "fve", "fev"}) {
      SCOPED_TRACE(run[0] + (run.size() > 1 ? " " + run[1] : "") + ", slots " + ordre);
      std::vector<std::string> argv{VRD_GLOBAL_HOST, ordre};
      argv.insert(argv.end(), run.begin(), run.end());
      const suite::test::ProgramRun sortie = suite::test::RunProgram(argv);
      EXPECT_EQ(sortie.status, 0) << sortie.err.substr(sortie.err.size() > 4000 ? sortie.err.size() - 4000 : 0);
    }
  }
}

}  // namespace
}  // namespace vrd::test
