#include "report_session/mails_from_two.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "report_session/outcome.h"
#include "report_session/own_shared_memory.h"
#include "report_session/second_process.h"
#include "report_session/world.h"
#include "support/fuzz_target.h"
#include "vrdscreens/TWyqMailer.h"

namespace fuzz::session {
namespace {

constexpr int kMails = 3;

// One process's mails: what it asks for, and where its mailing program
// writes what it took.
struct Sender {
  std::string recipient, name, attachment, content, record, outbox;
};

constexpr const char* kBatchJob = "FUZZ_SECOND_MAILS";

// The sender `who` whose files lie in the folder `own`.
Sender SenderOf(const std::string& own, const std::string& who) {
  return {who + "@exemple.fr", "lettre_" + who + ".txt", own + "/lettre_" + who + ".txt",
          "Lettre de " + who + ", " + std::string(who.size() * 7, '*') + "\n", own + "/recu.txt", own + "/outbox"};
}

// The same, its folder and its attachment made.
Sender MakeSender(const std::string& own, const std::string& who) {
  std::error_code ignored;
  std::filesystem::create_directories(own + "/outbox", ignored);
  const Sender s = SenderOf(own, who);
  std::ofstream(s.attachment, std::ios::binary) << s.content;
  return s;
}

std::string Contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sends the sender's mails one after the other; false, with what went
// wrong, when a send answering success was not its own mail.
bool SendAll(const Sender& s, std::string& why) {
  setenv("WYQMAIL02_OUTPUT", s.record.c_str(), 1);
  setenv("WYQMAIL02_OUTBOX", s.outbox.c_str(), 1);
  const std::string recipient = "recipient=" + s.recipient + "\n";
  const std::string attached = "attachment=" + s.attachment + "|" + s.name + "\n";
  const std::string read = "read=" + s.name + "|" + std::to_string(s.content.size()) + "|";
  for (int n = 1; n <= kMails; ++n) {
    std::error_code ignored;
    std::filesystem::remove(s.record, ignored);
    TWyqMailer mailer;
    mailer.setRecipient(s.recipient);
    mailer.setObject("Envoi " + std::to_string(n));
    mailer.setText("Ci-joint la lettre.");
    mailer.addAttachment(s.attachment, s.name);
    if (mailer.sendEmail() == 0) continue;  // not sent, and the user was told
    const std::string took = Contents(s.record);
    if (took.find(recipient) == std::string::npos || took.find(attached) == std::string::npos ||
        took.find(read) == std::string::npos) {
      why = "mail " + std::to_string(n) + " of " + s.recipient + " answered sent; the mailing program took:\n" + took;
      return false;
    }
  }
  return true;
}

// The batch job's mails, in the process started for them.
bool BatchSends(const std::string& own) {
  SecondProcessReady();
  std::string why;
  if (SendAll(SenderOf(own, "lot"), why)) return true;
  std::fprintf(stderr, "%s\n", why.c_str());
  return false;
}

[[gnu::constructor]] void BatchJob() { SecondProcessJob(kBatchJob, BatchSends); }

}  // namespace

void MailsFromTwoProcesses(Input& in) {
  World& world = World::Get();
  if (in.depth != 0 || CurrentOutcome() || world.mails_from_two) {
    in.Trace("mails from two processes: only at the host's top, once");
    return;
  }
  world.mails_from_two = true;
  // Beside other fuzzing processes without shared memory of their own, the
  // machine's mail lock is held: they wait, and only the two processes here
  // hand mails off meanwhile.
  TakeMailLock();
  in.Trace("mails from two processes at once");
  const std::string folder = world.folder + "/deux";
  const Sender host = MakeSender(folder + "/hote", "hote");
  MakeSender(folder + "/lot", "lot");
  std::string why;
  bool ready = false, host_sound = false, batch_sound = false;
  {
    SecondProcess batch(kBatchJob, folder + "/lot");
    // Both send from the moment the batch job is ready.
    ready = batch.Ready();
    if (ready) host_sound = SendAll(host, why);
    batch_sound = batch.Wait();
  }
  setenv("WYQMAIL02_OUTPUT", world.MailRecord().c_str(), 1);
  setenv("WYQMAIL02_OUTBOX", world.Outbox().c_str(), 1);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (!ready) Fail("the batch job that mails beside the host ended before it was ready");
  if (!host_sound) std::fprintf(stderr, "%s\n", why.c_str());
  if (!host_sound || !batch_sound) Fail("a mail answered sent and the mailing program took another process's mail");
}

}  // namespace fuzz::session
