// A mail or a zip that did not happen is a failure: a mailing program that
// ends without taking the mail (an exit status other than 0, killed, not
// loadable) makes sendEmail answer 0 and tell the user; an archive the zip
// library did not write makes ZipFiles answer false.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dialogs_OWL/mail_handoff.h"
#include "mail_sandbox.h"
#include "suite/files.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/zip_command.h"
#include "wyqmisc/wyqmisc.h"

namespace {

using suite::test::ReadWholeFile;
using suite::test::WriteWholeFile;

constexpr char kNotTaken[] =
    "Le programme d'envoi de messages \"wyqmail02\" s'est arrêté sans prendre le message : le document n'a pas "
    "été envoyé.";

// The only mailing program to be found is a shell script of the test's own
// (this program finds none beside its libraries: see mail_path_test.cpp).
class MailProgramEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    wyq::misc::ClearStatements();
    sandbox_.emplace("vrdmailend", "read.txt", false);
    ASSERT_TRUE(sandbox_->Ready());
    bin_ = sandbox_->Folder() + "/bin";
    ASSERT_TRUE(std::filesystem::create_directory(bin_));
    sandbox_->Set("PATH", bin_ + ":/usr/bin:/bin");
  }
  void TearDown() override {
    wyq::misc::ClearStatements();
    sandbox_.reset();
  }
  void MailProgram(const std::string& body) {
    WriteWholeFile(bin_ + "/wyqmail02", "#!/bin/sh\n" + body + "\n");
    ASSERT_EQ(chmod((bin_ + "/wyqmail02").c_str(), 0700), 0);
  }

  std::optional<MailSandbox> sandbox_;
  std::string bin_;
};

TEST_F(MailProgramEnd, OnlyASignOfReadingOrAnEndWithStatusZeroCountsAsSent) {
  struct Case {
    const char* name;
    const char* body;
    bool sent;
  };
  const Case cases[] = {
      {"exits 1 before reading", "exit 1", false},
      {"killed", "kill -KILL $$", false},
      {"a library it needs cannot be loaded", "exit 127", false},
      {"closes the sign's pipe, then exits 1", "exec 3>&-\nexit 1", false},
      {"ends with 0 without a sign", "exit 0", true},
      {"gives the sign, then fails on its own", "printf R >&3\nexit 1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wyq::misc::ClearStatements();
    MailProgram(c.body);
    // A document made only to be mailed goes either way.
    const std::string document = vrd::mail::NewMailFile("envoi.rtf");
    ASSERT_FALSE(document.empty());
    WriteWholeFile(document, "{\\rtf1 }");
    TWyqMailer mailer;
    mailer.setRecipient("conseil@exemple.fr");
    mailer.addAttachment(document, "envoi.rtf");
    EXPECT_EQ(mailer.sendEmail() != 0, c.sent);
    std::vector<std::string> told;
    for (const wyq::misc::Statement& s : wyq::misc::Statements()) told.push_back(s.text);
    EXPECT_EQ(told, c.sent ? std::vector<std::string>{} : std::vector<std::string>{kNotTaken});
    for (const wyq::misc::Statement& s : wyq::misc::Statements()) EXPECT_EQ(s.kind, 2);
    EXPECT_FALSE(std::filesystem::exists(document));
  }
}

TEST(ZipNotWritten, AnArchiveThatIsNotThereAfterTheCallIsAFailure) {
  const std::string root = suite::test::TempFile("vrdzipfail", "dossier");
  std::filesystem::remove_all(root);
  ASSERT_TRUE(std::filesystem::create_directories(root + "/vide"));
  std::filesystem::create_directory(root + "/docs");
  WriteWholeFile(root + "/docs/envoi.rtf", "{\\rtf1 }");
  // An archive already there, which a call that writes nothing leaves as it was.
  const std::string older = "ancienne archive";
  WriteWholeFile(root + "/ancienne.zip", older);
  struct Case {
    const char* name;
    std::string archive, items;
    bool written;
  };
  const Case cases[] = {
      {"written", root + "/envoi.zip", root + "/docs", true},
      {"the archive's folder is missing", root + "/absent/envoi.zip", root + "/docs", false},
      {"the folder to pack is missing", root + "/autre.zip", root + "/absent", false},
      {"nothing to pack", root + "/rien.zip", root + "/vide", false},
      {"nothing to pack, an older archive there", root + "/ancienne.zip", root + "/vide", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool there = std::filesystem::exists(c.archive);
    EXPECT_EQ(vrd::zip::ZipFiles(c.archive, vrd::zip::FolderItemSpec(c.items)), c.written);
    EXPECT_EQ(std::filesystem::exists(c.archive), c.written || there);
  }
  EXPECT_EQ(ReadWholeFile(root + "/ancienne.zip"), older);
  // The same archive written again is written.
  EXPECT_TRUE(vrd::zip::ZipFiles(root + "/envoi.zip", vrd::zip::FolderItemSpec(root + "/docs")));
  std::filesystem::remove_all(root);
}

}  // namespace
