#include "report_session/other_machines.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "owl/printer.h"
#include "report_session/outcome.h"
#include "report_session/page_setup_watch.h"
#include "report_session/second_process.h"
#include "report_session/second_writer.h"
#include "report_session/settings_folder.h"
#include "report_session/world.h"
#include "suite/file_faults.h"
#include "support/fuzz_target.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqctrl/docking.h"
#include "wyqmisc/wyqmisc.h"
#include "ywnkeeper/data_registry.h"

namespace fuzz::session {
namespace {

namespace dialogs = vrdscreens::dialogs;
namespace faults = suite::test::faults;

constexpr const char* kPrinter = "Bureau";
constexpr const char* kPrintsAfresh = "FUZZ_SECOND_PRINTS";

// Steps of this kind taken in this input: each process's texts its own.
int g_count = 0;

// The printer the other process chooses, as the host's machine has it.
OWL::PrinterSpec Bureau() {
  OWL::PrinterSpec bureau = OWL::spooler::DefaultPrinterSpec();
  bureau.device = kPrinter;
  bureau.output = "LPT2:";
  return bureau;
}

size_t MessagesShown() { return wyq::misc::StatementsShown() + KLB::MessagesShown(); }

// In another window of the host: the printer "Bureau" and a page set-up
// whose header is `header`, confirmed in the print dialog, which is then
// cancelled. True when both were kept, the user told nothing. (The process
// ends without destroying anything of its own.)
bool ConfirmsPrinterAndPageSetUp(const std::string& profile, const std::string& header) {
  const OWL::PrinterSpec bureau = Bureau();
  dialogs::SetPrinterSetupScript([&bureau](dialogs::PrinterSetup& s) {
    s.device = bureau.device;
    s.driver = bureau.driver;
    s.output = bureau.output;
    return true;
  });
  dialogs::SetPageSetupScript([&header](dialogs::PageSetup& s) {
    s.header_on = true;
    s.header = header;
    return true;
  });
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) {
    d.Press(dialogs::PrintDialog::PrinterSetup);
    d.Press(dialogs::PrintDialog::PageSetup);
    d.Press(dialogs::PrintDialog::Cancel);
  });
  const size_t told = MessagesShown();
  vrd::ElementEdition edition;
  edition.rapports().set_file(profile);
  // The window's host is killed before it destroys its facade (at logout):
  // what the user confirmed is in the settings file already.
  auto* const facade = new vrd::Vrd;
  return facade->lance_traitement(nullptr, edition, vrd::Vrd::sortie_impression, "Bilan", "Dupont", false, false) &&
         MessagesShown() == told;
}

// In a process started afresh (`value`: the profile file, a line break, the
// header another window confirmed): the profile's report printed on this
// machine's printers prints on "Bureau", each page showing the header.
bool PrintsAfresh(const std::string& value) {
  const size_t cut = value.find('\n');
  const std::string profile = value.substr(0, cut), header = value.substr(cut + 1);
  if (!CreateYwnstore()) return false;
  OWL::spooler::RestoreMachine();
  OWL::spooler::Install(Bureau());
  dialogs::SetPrintDialogScript([](dialogs::PrintDialog& d) { d.Press(dialogs::PrintDialog::Ok); });
  {
    vrd::ElementEdition edition;
    edition.rapports().set_file(profile);
    vrd::Vrd vrd;
    vrd.lance_traitement(nullptr, edition, vrd::Vrd::sortie_impression, "Bilan", "Dupont", false, false);
  }
  bool sound = true;
  // A profile whose every page the user unticked prints nothing.
  for (const OWL::PrintJob& job : OWL::spooler::Jobs()) {
    if (job.device != kPrinter) {
      std::fprintf(stderr, "the process started afterwards printed on \"%s\"\n", job.device.c_str());
      sound = false;
    }
    for (size_t page = 0; page < job.pages.size(); ++page) {
      bool shown = false;
      for (const std::string& line : job.pages[page].texts) shown = shown || line.find(header) != std::string::npos;
      if (shown) continue;
      std::fprintf(stderr, "page %zu of the process started afterwards lacks \"%s\"\n", page + 1, header.c_str());
      sound = false;
    }
  }
  DestroyYwnstore();
  return sound;
}

[[gnu::constructor]] void PrintsAfreshJob() { SecondProcessJob(kPrintsAfresh, PrintsAfresh); }

// A text setting saved by the other process, `saved` its answer.
void Saved(Input& in, vrd::Vrd::elt_str element, const std::string& value, bool saved) {
  if (saved) TextSaved(element, value);
  else in.Trace("refused there");
}

}  // namespace

void SettingsFileSystem(Input& in) {
  const int how = in.Number(4);
  faults::Plan plan;
  plan.under = World::Get().folder + "/config";
  if (how & 1) {
    plan.coarse_seconds = 1 << 30;
    plan.inode_by_name = true;
  }
  if (how & 2) plan.flock_errno = ENOLCK;
  static const char* const kHow[] = {"as it is", "of coarse times and inodes given again", "without locks",
                                     "of coarse times, inodes given again and no locks"};
  in.Trace(std::string("the settings folder's file system: ") + kHow[how]);
  if (how == 0) faults::Clear();
  else faults::Set(plan);
}

void OtherProcessSettings(Input& in) {
  const int what = in.Number(3);
  World& world = World::Get();
  const std::string k = std::to_string(++g_count % 10);
  if (what == 0) {
    // Values of one size each time: the file keeps its size from one save
    // to the next.
    const std::string a = "Deux fois a " + k, b = "Deux fois b " + k;
    in.Trace("another process saves two texts, one after the other");
    const bool both = InSecondProcess(
        [&] { return vrd::Vrd::set_data(vrd::Vrd::data_texte_a, a) && vrd::Vrd::set_data(vrd::Vrd::data_texte_b, b); });
    Saved(in, vrd::Vrd::data_texte_a, a, both);
    Saved(in, vrd::Vrd::data_texte_b, b, both);
    return;
  }
  if (what == 1) {
    const std::string c = "Lot sans session " + k;
    in.Trace("a batch job without XDG_RUNTIME_DIR, its own TMPDIR and working folder, saves a text");
    const std::string own = world.folder + "/lot";
    std::error_code ignored;
    std::filesystem::create_directories(own + "/tmp", ignored);
    Saved(in, vrd::Vrd::data_texte_c, c, InSecondProcess([&] {
            unsetenv("XDG_RUNTIME_DIR");
            setenv("TMPDIR", (own + "/tmp").c_str(), 1);
            return ::chdir(own.c_str()) == 0 && vrd::Vrd::set_data(vrd::Vrd::data_texte_c, c);
          }));
    return;
  }
  if (in.depth != 0 || !world.sessions.empty() || CurrentOutcome() || !OWL::spooler::Find(kPrinter) ||
      !world.PrintMayFail().empty() || SettingsUnwritable()) {
    in.Trace("another window's printer and page set-up: only at the host's top, no session open, printers sound");
    return;
  }
  const std::string header = "En-tete du lot " + k;
  in.Trace("another window confirms the printer " + std::string(kPrinter) + " and the header \"" + header + "\"");
  if (!InSecondProcess([&] { return ConfirmsPrinterAndPageSetUp(world.profile, header); })) {
    in.Trace("not kept there");
    return;
  }
  // The host's next session prints on them (a printer the screens chose
  // outside any session is let go first, as a session's end does).
  World::OpenAndCloseSession();
  world.printer_chosen = kPrinter;
  PageSetupSavedElsewhere({header});
  SecondProcess afresh(kPrintsAfresh, world.profile + "\n" + header);
  if (!afresh.Wait()) Fail("a process started after another confirmed a printer and a page set-up printed otherwise");
}

void ForgetFileSystem() {
  faults::Clear();
  g_count = 0;
}

}  // namespace fuzz::session
