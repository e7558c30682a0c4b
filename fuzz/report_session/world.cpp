#include "report_session/world.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <log4cxx/logger.h>

#include "owl/message_loop.h"
#include "owl/printer.h"
#include "report_session/host_steps.h"
#include "report_session/log_watch.h"
#include "report_session/outcome.h"
#include "report_session/output_watch.h"
#include "report_session/other_machines.h"
#include "report_session/own_shared_memory.h"
#include "report_session/document_pages.h"
#include "report_session/report_tree.h"
#include "report_session/page_setup_watch.h"
#include "report_session/second_process.h"
#include "report_session/second_writer.h"
#include "report_session/settings_folder.h"
#include "report_session/tree_checks.h"
#include "suite/address_sanitizer.h"
#include "support/fuzz_target.h"
#if SUITE_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif
#include "vrd/vrd.h"
#include "vrdengine/document_properties.h"
#include "vrdengine/element_prn.h"
#include "vrdengine/lib_pdf.h"
#include "vrdengine/profil_rapports.h"
#include "vrdpagefmt/elt_config.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/TWyqMailer.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/assert.h"
#include "wyqctrl/docking.h"
#include "wyqmisc/profile_reg.h"
#include "wyqmisc/wyqmisc.h"
#include "ywnkeeper/data_registry.h"

namespace fuzz::session {
namespace {

constexpr const char* kReadOnlyText = "sortie en lecture seule\n";
// The key the host holds open: the first report type's elements.
constexpr const char* kHeldKey = "Edition/Dossier/Rapports/R1/Elements";
// The host's footer: a file of its own, whose text names the day of the edition.
constexpr const char* kFooterText = "<pied>Edite le %VRD_DATE_JOUR%</pied>\n";
// The second printer of the host's machine.
constexpr const char* kBureau = "Bureau";

std::string Contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The host's chart: a small picture, or what the host's callback does.
class HostFigure : public WYQCHART::TFigure {
 public:
  intptr_t GetImageChart(double, int32_t, double, int32_t, int32_t) const override {
    switch (World::Get().figure) {
      case Callback::Throws: HostFails("the host's chart fails");
      case Callback::OpensSession: World::OpenAndCloseSession(); break;
      case Callback::Refuses: return 0;
      case Callback::HostStep: NestedHostStep("the host's chart:"); break;
      default: break;
    }
    return _image.Handle();
  }

 private:
  OWL::TBitmap _image{64, 48, 0x00336699};
};

// A mailer as the host fills it.
void FillMailer(TWyqMailer& mailer) {
  mailer.setRecipient("conseil@exemple.fr");
  mailer.setObject("Bilan");
  mailer.setText("Ci-joint le bilan.");
}

// The folder is removed when the process ends, also when a finding ends it:
// an abort (a failed check), or a sanitizer's report.
std::string g_folder;
void RemoveFolder() {
  // A second process of the host's leaves the folder to the host.
  if (!IsHostProcess()) return;
  RestoreSettingsFolder();
  std::error_code ignored;
  if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ignored);
}
void RemoveFolderAndAbort(int signal) {
  RemoveFolder();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}
void RemoveFolderAtTheEnd() {
  std::atexit(RemoveFolder);
  std::signal(SIGABRT, RemoveFolderAndAbort);
#if SUITE_ADDRESS_SANITIZER
  __sanitizer_set_death_callback(RemoveFolder);
#endif
}

}  // namespace

intptr_t HostWindow::WindowProc(uint32_t msg, intptr_t wparam, intptr_t lparam) {
  if (msg == kMessage) ++received;
  if (msg == WM_TIMER && static_cast<uint32_t>(wparam) == kTimer) ++ticks;
  if (msg == kStep) {
    NestedHostStep("the host's window takes its message:");
    return 0;
  }
  return OWL::TFrameWindow::WindowProc(msg, wparam, lparam);
}

void HostFails(const char* what, bool escapes) {
  HostFailedInRuns();
  HostFailure failure(what);
  failure.escapes = escapes;
  throw failure;
}

void NestedHostStep(const char* from) {
  Input* in = World::Get().input;
  if (!in || in->depth >= Input::kMaxDepth) return;
  in->Trace(from);
  World& world = World::Get();
  ++world.nested_steps;
  struct Deeper {
    Input& in;
    ~Deeper() { --in.depth; }
  } deeper{*in};
  ++in->depth;
  // A step that could neither make an output nor change what one writes
  // does not count.
  if (HostStep(*in)) --world.nested_steps;
}

namespace {

// The host's own message loop, outside any call of the report component:
// what the host's code throws while its window takes a message reaches the
// host's top, which notes it and goes on taking the messages left. A message
// whose code threw has left the queue; the count only guards against code
// that throws every time the messages are taken.
void HostRunsItsMessagesDry() {
  static constexpr int kMostThrows = 1000;
  for (int thrown = 0;; ++thrown) {
    try {
      OWL::RunDry();
      return;
    } catch (const HostFailure& e) {
      if (const Input* in = World::Get().input)
        in->Trace(std::string("the host's top takes what its code threw: ") + e.what());
      if (thrown == kMostThrows) Fail("the host's messages never run dry: its code throws each time they are taken");
    }
  }
}

}  // namespace

struct World::Objects {
  OWL::TApplication app{"hote"};
  HostWindow window{nullptr, "Hote", &app};
  boost::shared_ptr<const WYQCHART::TFigure> figure{new HostFigure};
};

World& World::Get() {
  static World* world = new World;  // lives as long as the process
  return *world;
}

World::World() : _host(std::make_unique<Objects>()) {
  // Before any folder is made in /dev/shm: the process's own one hides the
  // machine's.
  OwnSharedMemory();
  // In memory when the machine has a memory file system: the runs write
  // their files through fsync, which would cost most of an input's time.
  char in_memory[] = "/dev/shm/fuzz_report_session_XXXXXX";
  char on_disk[] = "/tmp/fuzz_report_session_XXXXXX";
  const char* made = ::mkdtemp(in_memory);
  if (!made) made = ::mkdtemp(on_disk);
  if (!made) Fail("mkdtemp");
  folder = made;
  g_folder = folder;
  RemoveFolderAtTheEnd();
  documents = folder + "/documents";
  profile = folder + "/profil.txt";
  other_profile = folder + "/profil_martin.txt";
  for (const char* sub : {"/config", "/home", "/documents", "/tmp", "/outbox"})
    std::filesystem::create_directories(folder + sub);
  // Settings, documents, mail folders and temporary files all go inside;
  // the mailing program says there what it read.
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  setenv("HOME", (folder + "/home").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  setenv("TMPDIR", (folder + "/tmp").c_str(), 1);
  unsetenv("XDG_RUNTIME_DIR");
  setenv("WYQMAIL02_OUTPUT", MailRecord().c_str(), 1);
  setenv("WYQMAIL02_OUTBOX", Outbox().c_str(), 1);

  // The host logs warnings and errors only: the debug lines of every call
  // would cost most of an input's time.
  log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getWarn());
  ClearLoggedLines();

  OWL::SetApplicationObject(&_host->app);
  _host->app.SetMainWindow(&_host->window);
  OWL::TWindowAttr& place = _host->window.Attr;
  place.X = 0;
  place.Y = 0;
  place.W = 1280;
  place.H = 1024;
  place.Style |= WS_VISIBLE;
  _host->window.Create();

  vrd::Vrd::set_Callback([](std::string) {
    switch (World::Get().log) {
      case Callback::Throws: HostFails("the host's log fails");
      case Callback::OpensSession: OpenAndCloseSession(); break;
      case Callback::HostStep: NestedHostStep("the host's log callback:"); break;
      default: break;
    }
  });
  vrd::Vrd::set_Workflow([](HWND, std::string&, TWyqMailer& mailer, std::string& file) {
    switch (World::Get().workflow) {
      case Callback::Throws: HostFails("the host's workflow fails");
      case Callback::OpensSession: OpenAndCloseSession(); break;
      case Callback::Refuses: return vrd::VALIDATION_REFUS;
      case Callback::Mails:
        FillMailer(mailer);
        file = "envoi";
        return vrd::VALIDATION_EMAIL;
      case Callback::Unknown: return static_cast<vrd::eValidation>(3);
      case Callback::HostStep: NestedHostStep("the host's workflow:"); break;
      default: break;
    }
    return vrd::VALIDATION_OK;
  });
  // Asked whether a file written may be mailed: only when the host says so.
  vrd::Vrd::set_Mail([](TWyqMailer& mailer) {
    switch (World::Get().mail) {
      case Callback::Throws: HostFails("the host's mail preferences fail");
      case Callback::OpensSession: OpenAndCloseSession(); break;
      case Callback::Mails: FillMailer(mailer); return true;
      case Callback::HostStep: NestedHostStep("the host's mail preferences:"); break;
      default: break;
    }
    return false;
  });
}

HWND World::Host() const { return _host->window.GetHandle(); }

OWL::TWindow& World::HostWindowObject() const { return _host->window; }

boost::shared_ptr<const WYQCHART::TFigure> World::Figure() const { return _host->figure; }

void* World::SessionAt(int index) const {
  return sessions.empty() ? nullptr : sessions[static_cast<size_t>(index) % sessions.size()];
}

void World::CloseSessions() {
  while (!sessions.empty()) {
    void* session = sessions.back();
    sessions.pop_back();
    EditionLibererAutonome(session);
  }
}

void World::OpenAndCloseSession() { EditionLibererAutonome(EditionInitialiserAutonome(nullptr, false)); }

void World::FacadeMade() { ++_live_facades; }

void World::FacadeGone() {
  if (--_live_facades > 0 || !published) return;
  published = false;
  ++unpublished;
}

void World::WriteHostFiles() {
  using namespace vrdengine::profil;
  // The other client's profile first: the registry keeps "Dupont"'s tree.
  WriteReportTree(0, false, Client::Martin);
  if (!TWqrProfileReg::ExportYwnstore(other_profile.c_str(), kDossier)) Fail("the host cannot write its profile file");
  WriteReportTree(extra_lines, throwing_documents, Client::Dupont, module_missing, some_missing);
  // The host keeps its chart where the chart page looks for it.
  IDataRegistry& reg = Registry();
  int32_t edition = -1;
  reg.OpenDomain(DN_SETUP_HANDLE, kEdition, &edition);
  reg.SetDataPointer(edition, "FigurePtr", const_cast<WYQCHART::TFigure*>(_host->figure.get()));
  reg.CloseDomain(edition);
  if (!TWqrProfileReg::ExportYwnstore(profile.c_str(), kDossier)) Fail("the host cannot write its profile file");
  HostWroteProfiles();
}

void World::ResizeReportTree(int32_t extra) {
  extra_lines = extra;
  WriteHostFiles();
}

void World::ThrowingDocuments(bool throwing) {
  throwing_documents = throwing;
  WriteHostFiles();
}

void World::MissingModule(bool missing) {
  module_missing = missing;
  WriteHostFiles();
}

void World::SomeMissing(bool missing) {
  some_missing = missing;
  WriteHostFiles();
}

bool World::HoldsWhatTheHostWrote(std::vector<std::string> names, Client client) const {
  if (!_report_keys_changed) return false;
  for (const std::string& wrote : ReportTypeNames(client)) {
    const auto found = std::find(names.begin(), names.end(), wrote);
    if (found == names.end()) return false;
    names.erase(found);
  }
  const auto added = std::count(names.begin(), names.end(), kReportTheHostAdds);
  return added == static_cast<std::ptrdiff_t>(names.size()) && added <= _reports_added;
}

void World::CheckProfiles() const {
  using namespace vrdengine::profil;
  IDataRegistry& reg = Registry();
  static constexpr const char* kLecture = "FuzzLectureProfil";
  for (const auto& [file, client] : {std::pair{profile, Client::Dupont}, std::pair{other_profile, Client::Martin}}) {
    reg.RemoveKey(DN_SETUP_HANDLE, kLecture);
    if (!TWqrProfileReg::ImportYwnstore(file.c_str(), kLecture)) {
      std::fprintf(stderr, "%s\n", file.c_str());
      Fail("a client's profile file cannot be read");
    }
    const std::string dossier = std::string(kLecture) + "/Dossier";
    std::vector<std::string> names;
    int32_t rapports = -1;
    if (reg.OpenDomain(DN_SETUP_HANDLE, (dossier + "/" + kRapports).c_str(), &rapports) == YWN_OK) {
      for (int32_t i = 0;; ++i) {
        int32_t h = -1;
        if (reg.OpenChildDomainAt(rapports, "", i, &h) != YWN_OK) break;
        names.push_back(RegistryText(reg, h, kNom));
        CheckOwnElements(reg, h, names.back(), file);
        reg.CloseDomain(h);
      }
      reg.CloseDomain(rapports);
    }
    // A key the host held open keeps the import of a profile from clearing
    // what an earlier run of a report built by program left there.
    const bool temporary = !_held_key_ever &&
                           reg.ExistKey(DN_SETUP_HANDLE, (dossier + "/" + kRapportTemporaire).c_str()) == YWN_OK;
    reg.RemoveKey(DN_SETUP_HANDLE, kLecture);
    if ((names != ReportTypeNames(client) && !HoldsWhatTheHostWrote(names, client)) || temporary) {
      std::fprintf(stderr, "%s holds%s:", file.c_str(), temporary ? " a temporary report and" : "");
      for (const std::string& name : names) std::fprintf(stderr, " [%s]", name.c_str());
      std::fprintf(stderr, "\nits host wrote:");
      for (const std::string& name : ReportTypeNames(client)) std::fprintf(stderr, " [%s]", name.c_str());
      std::fprintf(stderr, "\n");
      Fail("a client's profile file holds other reports than its host wrote");
    }
  }
}

void World::InstallPrinters(PrinterFailure failure) {
  OWL::spooler::RestoreMachine();
  OWL::PrinterSpec bureau = OWL::spooler::DefaultPrinterSpec();
  bureau.device = kBureau;
  bureau.output = "LPT2:";
  OWL::spooler::Install(bureau);
  if (failure != PrinterFailure::None) {
    // The printer codes of the spooler: a general error, the disk full,
    // the memory out.
    constexpr int32_t kError = -1, kDiskFull = -4, kMemoryOut = -5;
    const std::vector<std::string> devices{OWL::spooler::Default()->device, kBureau};
    for (const std::string& device : devices) {
      OWL::PrinterSpec spec = *OWL::spooler::Find(device);
      switch (failure) {
        case PrinterFailure::StartDoc: spec.start_doc_result = kError; break;
        case PrinterFailure::DiskFull: spec.start_doc_result = kDiskFull; break;
        case PrinterFailure::FirstPage: spec.fail_page = 1; spec.fail_code = kError; break;
        default: spec.fail_page = 2; spec.fail_code = kMemoryOut; break;
      }
      OWL::spooler::Install(spec);
    }
  }
  printer_chosen = OWL::spooler::Default() ? OWL::spooler::Default()->device : "";
}

void World::FailingPrinters(PrinterFailure failure) {
  InstallPrinters(failure);
  ++printer_changes;
  if (failure != PrinterFailure::None)
    _printers_fail = true;
  else
    PrintersSound();
}

void World::PrintersSound() {
  if (!_printers_fail && !printers_taken_away) return;
  if (!input || input->depth != 0 || !sessions.empty() || CurrentOutcome()) return;
  OpenAndCloseSession();
  _printers_fail = false;
  printers_taken_away = false;
}

std::string World::PrintMayFail() const {
  if (_printers_fail) return "the printers fail";
  if (printers_taken_away) return "the printers were taken away";
  for (const OWL::PrintJob& job : OWL::spooler::Jobs())
    if (!job.ended) return "another job prints";
  return {};
}

std::string World::MailRecord() const { return folder + "/mail.txt"; }

std::string World::Outbox() const { return folder + "/outbox"; }

void World::MailPossible() {
  ++mails_possible;
  TakeMailLock();
}

void World::Begin(Input& in) {
  input = &in;
  extra_lines = 0;
  throwing_documents = false;
  module_missing = false;
  some_missing = false;
  _held_key_ever = false;
  _report_keys_changed = false;
  _reports_added = 0;
  ResetHostData();
  if (!CreateYwnstore()) Fail("no data registry");
  WriteHostFiles();
  ForgetSavedChanges();
  ForgetPageSetups();
  ForgetFileSystem();
  RestoreSettingsFolder();
  std::error_code ignored;
  std::filesystem::remove_all(folder + "/config", ignored);
  std::filesystem::create_directories(folder + "/config");
  RemoveOutputs();
  // The host's settings: its footer names the day of the edition. The
  // settings file went with the folder: what the component held as written
  // there goes too once it reads it again, as in a process started afresh.
  vrd::GlobalConfig& config = vrd::GlobalConfig::GetInstance();
  config.refresh();
  config.reset();
  const std::string footer = folder + "/pied.xml";
  std::ofstream(footer, std::ios::binary) << kFooterText;
  config.mode_pied_page.set(1);
  config.pied_page_xml.set(footer);
  InstallPrinters();
  printer_changes = 0;
  printers_taken_away = false;
  _printers_fail = false;
  wyq::misc::ClearStatements();
  wyq::misc::ClearQuestions();
  KLB::ClearMessages();
  wyq::Assert::ClearReports();
  _assertions = 0;
  ClearLoggedLines();
  vrdengine::Events().clear();
  vrdengine::PdfCalls().clear();
  OWL::ClearPostedMessages();
  log = workflow = figure = mail = Callback::Normal;
  cancel_at = step_at = looks = 0;
  cancels = nested_steps = 0;
  facade_mode = kHeldFacades;
  published = false;
  unpublished = 0;
  mails_possible = 0;
  sessions_all_day = false;
  mails_from_two = false;
  _fresh = 0;
  HostWindow& window = _host->window;
  window.received = window.ticks = 0;
  _posted = 0;
  OWL::SetActiveWindow(window.GetHandle());
  window.SetTimer(HostWindow::kTimer, HostWindow::kPeriod);
}

void World::End() {
  for (auto& facade : held) {
    if (!facade) continue;
    facade.reset();
    FacadeGone();
  }
  running.clear();
  destroyed_running.clear();
  CloseSessions();
  // The printer the screens chose outside any session (an entry point given
  // no session) is let go too, as the closing of a session does: the next
  // input chooses its own.
  OpenAndCloseSession();
  HoldReportKey(false);
  vrdscreens::dialogs::ResetScripts();
  _host->window.KillTimer(HostWindow::kTimer);
  HostRunsItsMessagesDry();
  DestroyYwnstore();
  RemoveOutputs();
  RestoreSettingsFolder();
  ReleaseMailLock();
  input = nullptr;
}

void World::RemoveOutputs() {
  std::error_code ignored;
  std::filesystem::remove_all(documents, ignored);
  std::filesystem::remove_all(folder + "/absent", ignored);
  std::filesystem::remove_all(Outbox(), ignored);
  std::filesystem::remove(MailRecord(), ignored);
  std::filesystem::create_directories(documents);
  std::filesystem::create_directories(Outbox());
  _read_only.clear();
}

void World::MakeReadOnlyOutputs() {
  for (const vrd::Vrd::elt_str extension : {vrd::Vrd::data_extension_pdf, vrd::Vrd::data_extension_rtf}) {
    const std::string file = OutputFor(vrd::Vrd::get_data(extension));
    if (IsReadOnlyOutput(file)) continue;
    // What the host replaces is noted for the runs going on: an output a
    // run wrote before its host locked the file is the run's all the same.
    const auto stamps = FileStamps(documents);
    const auto stamp = stamps.find(file);
    HostLockedInRuns(file,
                     stamp == stamps.end() ? Outcome::Replaced{} : Outcome::Replaced{stamp->second, Contents(file)});
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::ofstream(file, std::ios::binary) << kReadOnlyText;
    if (::chmod(file.c_str(), 0444) != 0) Fail("chmod");
    _read_only.push_back(file);
  }
}

bool World::IsReadOnlyOutput(const std::string& file) const {
  for (const std::string& r : _read_only)
    if (r == file) return true;
  return false;
}

std::string World::MissingFolderFile(const std::string& extension) const {
  return folder + "/absent/Dupont." + extension;
}

std::string World::FreshFile(const std::string& extension) {
  return documents + "/sortie" + std::to_string(++_fresh) + "." + extension;
}

void World::HoldReportKey(bool hold) {
  IDataRegistry& reg = Registry();
  if (hold) _held_key_ever = true;
  if (hold && _held_key < 0) {
    if (reg.OpenDomain(DN_SETUP_HANDLE, kHeldKey, &_held_key) != YWN_OK) _held_key = -1;
  } else if (!hold && _held_key >= 0) {
    reg.CloseDomain(_held_key);
    _held_key = -1;
  }
}

void World::CheckReadOnlyOutputs() const {
  for (const std::string& file : _read_only) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 07777) != 0444 ||
        Contents(file) != kReadOnlyText)
      Fail("a read-only output file was replaced");
  }
}

void World::BeforeStep(bool top) {
  if (!top) return;
  OWL::PostMessage(Host(), HostWindow::kMessage);
  ++_posted;
}

void World::CheckAfterStep(bool top) {
  CheckReadOnlyOutputs();
  // A fatal report is a precondition of the report screens that their own
  // code broke.
  const auto& reports = wyq::Assert::Reports();
  for (; _assertions < reports.size(); ++_assertions) {
    const wyq::AssertReport& report = reports[_assertions];
    if (report.severity != "fatal") continue;
    std::fprintf(stderr, "fatal: %s (%s, line %d)\n", report.expression.c_str(), report.unit.c_str(), report.line);
    Fail("a fatal assertion of the report component");
  }
  // Looked at: the record keeps only the latest reports.
  wyq::Assert::ClearReports();
  _assertions = 0;
  if (!top) return;
  // What the engine's stand-ins and the assertions record is bounded: a
  // host that prints all day keeps nothing per call (an output of the host's
  // report records about 100 entries; an input makes at most 120 steps).
  static constexpr size_t kRecordsKept = 1024;
  const size_t events = vrdengine::Events().size(), calls = vrdengine::PdfCalls().size(),
               assertions = wyq::Assert::Reports().size();
  if (events > kRecordsKept || calls > kRecordsKept || assertions > kRecordsKept) {
    std::fprintf(stderr, "%zu engine events, %zu PDF calls, %zu assertion reports kept\n", events, calls, assertions);
    Fail("a record kept for the life of the process grows with every call");
  }
  // Nothing runs at the host's top: every print job the runs began was
  // ended, the page numbers they set were cleared, each client's profile
  // holds its own reports.
  for (const OWL::PrintJob& job : OWL::spooler::Jobs())
    if (!job.ended) {
      std::fprintf(stderr, "the job \"%s\" on %s, %zu pages\n", job.document.c_str(), job.device.c_str(),
                   job.pages.size());
      Fail("a print job was left open after its run");
    }
  const TDocumentProperties& properties = TDocumentProperties::getInstance();
  if (properties.get_current_page_number() != -1 || properties.get_total_pages() != -1) {
    std::fprintf(stderr, "page %d of %d\n", properties.get_current_page_number(), properties.get_total_pages());
    Fail("the page numbers of a run were left after it");
  }
  CheckProfiles();
  CheckSavedChanges();
  CheckRegistryReports();
  HostWindow& window = _host->window;
  HostRunsItsMessagesDry();
  if (window.received != _posted) Fail("a message posted to the host's window was thrown away");
  const int32_t ticks = window.ticks;
  OWL::LetTimePass(HostWindow::kPeriod);
  if (window.ticks == ticks) Fail("the host's window timer was stopped");
}

}  // namespace fuzz::session
