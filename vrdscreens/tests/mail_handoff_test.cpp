// Full hand-offs to the stand-in mailing program, which records what it read
// in the file named by WYQMAIL02_OUTPUT.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "mail_sandbox.h"
#include "suite/files.h"
#include "vrdscreens/TWyqMailer.h"

namespace {

using suite::test::ReadWholeFile;

// Children of this process still listed in /proc (a zombie is listed).
int childProcesses() {
  int count = 0;
  const std::string parent = "PPid:\t" + std::to_string(getpid());
  DIR* proc = opendir("/proc");
  while (const dirent* entry = readdir(proc)) {
    std::ifstream status(std::string("/proc/") + entry->d_name + "/status");
    for (std::string line; std::getline(status, line);)
      if (line == parent) ++count;
  }
  closedir(proc);
  return count;
}

class MailHandOff : public ::testing::Test {
 protected:
  void SetUp() override {
    sandbox_.emplace("vrdmail", "read.txt", false);
    ASSERT_TRUE(sandbox_->Ready());
    folder_ = sandbox_->Folder();
    output_ = sandbox_->Output();
  }
  void TearDown() override { sandbox_.reset(); }

  std::optional<MailSandbox> sandbox_;
  std::string folder_;
  std::string output_;
};

TEST_F(MailHandOff, ProgramReadsTheWholeMailBeforeSendReturns) {
  TWyqMailer mailer;
  mailer.setWindow(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(77)));
  mailer.setObject("Édition du dossier");
  mailer.setRecipient("conseil@exemple.fr");
  mailer.setText("Bonjour,\nci-joint.");
  mailer.addAttachment("/tmp/export/a.zip", "a.zip");
  ASSERT_NE(mailer.sendEmail(), 0);
  EXPECT_EQ(ReadWholeFile(output_),
            "window=77\nobject=Édition du dossier\nrecipient=conseil@exemple.fr\ntext=Bonjour,\\nci-joint.\n"
            "attachments=1\nattachment=/tmp/export/a.zip|a.zip\n");
}

TEST_F(MailHandOff, SecondSendOfALargerMailIsReadWholeAndNothingIsLeftBehind) {
  TWyqMailer mailer;
  mailer.setObject("Court");
  ASSERT_NE(mailer.sendEmail(), 0);
  mailer.setObject(std::string(5000, 'x'));
  mailer.addAttachment("/tmp/b.rtf", "b.rtf");
  ASSERT_NE(mailer.sendEmail(), 0);
  EXPECT_NE(ReadWholeFile(output_).find("object=" + std::string(5000, 'x') + "\n"), std::string::npos);
  EXPECT_NE(ReadWholeFile(output_).find("attachment=/tmp/b.rtf|b.rtf\n"), std::string::npos);

  // The name is released and the started programs are reaped.
  EXPECT_LT(shm_open("/WYQ_EMAIL_DATA", O_RDONLY, 0), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (childProcesses() != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(childProcesses(), 0);
}

TEST_F(MailHandOff, StaleObjectOfTheSameNameDoesNotLimitTheBlock) {
  const int stale = shm_open("/WYQ_EMAIL_DATA", O_CREAT | O_RDWR, 0600);
  ASSERT_GE(stale, 0);
  ASSERT_EQ(ftruncate(stale, 8), 0);
  close(stale);
  TWyqMailer mailer;
  mailer.setObject("Sujet plus long que huit octets");
  ASSERT_NE(mailer.sendEmail(), 0);
  EXPECT_NE(ReadWholeFile(output_).find("object=Sujet plus long que huit octets\n"), std::string::npos);
}

TEST_F(MailHandOff, MissingProgramStillReportsTheSharedMemoryAndDoesNotWait) {
  setenv("PATH", folder_.c_str(), 1);
  TWyqMailer mailer;
  EXPECT_NE(mailer.sendEmail(), 0);
  EXPECT_LT(shm_open("/WYQ_EMAIL_DATA", O_RDONLY, 0), 0);
  EXPECT_EQ(ReadWholeFile(output_), "");
}

}  // namespace
