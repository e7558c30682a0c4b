// A host that keeps the facade in static storage forks a worker, which ends
// with exit(): the exit destroys the facade in the worker as well. What the
// host holds of the settings without having saved it (a value the user typed
// and has not confirmed yet) stays out of the user's settings file: the
// worker's end saves nothing, and the user's cancel in the host brings back
// what the file holds.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "reglages_test.h"
#include "suite/files.h"
#include "vrd/vrd.h"
#include "vrdpagefmt/global_config.h"

namespace vrd::test {
namespace {

using ReglagesFilsTest = ReglagesTest;

TEST_F(ReglagesFilsTest, AWorkerEndingWithExitSavesNoneOfItsParentsSettings) {
  ASSERT_TRUE(Vrd::set_data(Vrd::data_texte_b, "Cabinet Durand"));
  const std::string avant = suite::test::ReadWholeFile(fichier);
  auto* hote = new Vrd;  // the host's, in static storage
  GlobalConfig& config = GlobalConfig::GetInstance();
  config.texte_a.set("pas encore confirmé");

  std::fflush(nullptr);
  const pid_t fils = ::fork();
  if (fils == 0) {
    delete hote;  // what the worker's exit() does to the host's static facade
    ::_exit(0);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(fils, &status, 0), fils);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(suite::test::ReadWholeFile(fichier), avant) << "the worker saved its parent's settings";

  config.texte_a.reset_ref();  // the user cancels
  config.refresh();
  EXPECT_EQ(config.texte_a.get(), "");
  EXPECT_EQ(Vrd::get_data(Vrd::data_texte_b), "Cabinet Durand");
  delete hote;
  EXPECT_EQ(suite::test::ReadWholeFile(fichier), avant);
}

}  // namespace
}  // namespace vrd::test
