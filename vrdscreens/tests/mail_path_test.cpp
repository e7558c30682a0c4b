// The mailing program looked up where none lies beside the library: this
// program loads the suite's libraries from a folder of links to them that
// holds no "wyqmail02" (see CMakeLists.txt), so the program is found along
// PATH or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "mail_sandbox.h"
#include "mailed_output.h"
#include "suite/files.h"
#include "vrdscreens/TWyqMailer.h"
#include "wyqmisc/wyqmisc.h"

// Fontconfig, under cairo's text drawing, keeps its caches until the process
// ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using suite::test::ReadWholeFile;
using vrdscreens::test::MailedOutput;

constexpr char kCannotStart[] =
    "Impossible de lancer le programme d'envoi de messages \"wyqmail02\" : le document n'a pas été envoyé.";

TEST(MailProgramLookup, OnPathElseTheSendFailsAndSaysSo) {
  wyq::misc::ClearStatements();
  MailSandbox sandbox("vrdmailpath", "read.txt", false);
  ASSERT_TRUE(sandbox.Ready());
  TWyqMailer mailer;
  mailer.setObject("Trouvé");

  // Nowhere: the send fails and says so; nothing is left behind.
  sandbox.Set("PATH", sandbox.Folder());
  EXPECT_EQ(mailer.sendEmail(), 0);
  EXPECT_LT(shm_open("/WYQ_EMAIL_DATA", O_RDONLY, 0), 0);
  EXPECT_EQ(ReadWholeFile(sandbox.Output()), "");
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
  EXPECT_EQ(wyq::misc::Statements()[0].text, kCannotStart);

  // On PATH.
  wyq::misc::ClearStatements();
  sandbox.Set("PATH", WYQMAIL02_DIR);
  EXPECT_NE(mailer.sendEmail(), 0);
  EXPECT_NE(ReadWholeFile(sandbox.Output()).find("object=Trouvé\n"), std::string::npos);
  EXPECT_TRUE(wyq::misc::Statements().empty());
}

TEST_F(MailedOutput, MissingMailerIsToldAndTheDocumentIsRemoved) {
  sandbox_->Set("PATH", dir_);
  PrintFromThePreview([](vrdscreens::dialogs::AbortDialog&) {});
  EXPECT_EQ(ReadWholeFile(sandbox_->Output()), "");
  ASSERT_EQ(wyq::misc::Statements().size(), 1u);
  EXPECT_EQ(wyq::misc::Statements()[0].kind, 2);
  EXPECT_EQ(wyq::misc::Statements()[0].text, kCannotStart);
  EXPECT_TRUE(MailFolders(tmp_).empty());
}

}  // namespace
