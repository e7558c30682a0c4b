#include "report_session/world.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <log4cxx/logger.h>

#include "owl/message_loop.h"
#include "owl/printer.h"
#include "suite/address_sanitizer.h"
#include "support/fuzz_target.h"
#if SUITE_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif
#include "vrd/vrd.h"
#include "vrdengine/element_prn.h"
#include "vrdengine/profil_rapports.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyq/assert.h"
#include "wyqmisc/profile_reg.h"
#include "wyqmisc/wyqmisc.h"
#include "ywnkeeper/data_registry.h"

namespace fuzz::session {
namespace {

constexpr const char* kReadOnlyText = "sortie en lecture seule\n";
// The key the host holds open: the first report type's elements.
constexpr const char* kHeldKey = "Edition/Dossier/Rapports/R1/Elements";

// An element of the fixed report tree as a host writes it.
struct Element {
  const char* titre;
  const char* module = nullptr;  // none: a chapter (or the table of contents)
  int32_t numero = 0;
  std::vector<Element> elements = {};
  bool conditional = false;
  bool ticked = true;
  bool sommaire = false;
  const char* modele = nullptr;
};
struct Report {
  const char* nom;
  std::vector<Element> elements;
};

// Two report types. The first has two documents before its chapters (the
// second printed under a condition, of two pages), a chapter inside a
// chapter, the chart page, a document not ticked and the table of contents;
// the second a document whose module fails and one without a page.
const std::vector<Report>& Reports() {
  static const std::vector<Report> reports{
      {"Bilan patrimonial",
       {{"Actif", kModule, 1},
        {"Passif", kModule, 2, {}, true},
        {"Patrimoine",
         nullptr,
         0,
         {{"Immobilier", nullptr, 0, {{"Residence", kModule, 1}, {"Locatif", kModule, 4}}},
          {"Projection", kModule, 2}}},
        {"Annexe", nullptr, 0, {{"Repartition", "vrdgraphs.dll", 1}, {"Notes", kModule, 3, {}, false, false}}},
        {"Sommaire", nullptr, 0, {}, false, true, true}}},
      {"Synthese",
       {{"Synthese", nullptr, 0, {{"Resume", kModule, 1}, {"Panne", kModule, 8}, {"Vide", kModule, 9}}},
        {"Conditions", kModule, 2, {}, true, true, false, "TITRE_ISOLE"}}}};
  return reports;
}

IDataRegistry& Registry() {
  IDataRegistry* reg = nullptr;
  if (!GetYwnstore(&reg) || !reg) Fail("no data registry");
  return *reg;
}

int32_t Create(IDataRegistry& reg, int32_t parent, const std::string& path) {
  int32_t handle = -1;
  if (reg.CreateDomain(parent, path.c_str(), &handle) != YWN_OK) Fail("the host cannot write its registry");
  return handle;
}

void WriteElements(IDataRegistry& reg, int32_t parent, const std::vector<Element>& elements) {
  using namespace vrdengine::profil;
  const int32_t list = Create(reg, parent, kElements);
  int n = 0;
  for (const Element& e : elements) {
    const int32_t h = Create(reg, list, "E" + std::to_string(++n));
    reg.SetDataString(h, kTitre, e.titre);
    reg.SetDataBoolean(h, kPresenceUser, e.ticked);
    if (e.module) {
      reg.SetDataString(h, "Identifiant/NomDll", e.module);
      reg.SetDataInteger(h, "Identifiant/Numero", e.numero);
      if (e.conditional) reg.SetDataString(h, kTypeImpression, kImpressionConditionnelle);
      if (e.modele) reg.SetDataString(h, kModeleTitre, e.modele);
    } else if (e.sommaire) {
      reg.SetDataBoolean(h, kSommaire, true);
    } else {
      WriteElements(reg, h, e.elements);
    }
    reg.CloseDomain(h);
  }
  reg.CloseDomain(list);
}

std::string Contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The host's chart: a small picture, or what the host's callback does.
class HostFigure : public WYQCHART::TFigure {
 public:
  intptr_t GetImageChart(double, int32_t, double, int32_t, int32_t) const override {
    switch (World::Get().figure) {
      case Callback::Throws: throw std::runtime_error("the host's chart fails");
      case Callback::OpensSession: World::OpenAndCloseSession(); break;
      case Callback::Refuses: return 0;
      default: break;
    }
    return _image.Handle();
  }

 private:
  OWL::TBitmap _image{64, 48, 0x00336699};
};

// The folder is removed when the process ends, also when a finding ends it:
// an abort (a failed check), or a sanitizer's report.
std::string g_folder;
void RemoveFolder() {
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
  return OWL::TFrameWindow::WindowProc(msg, wparam, lparam);
}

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
  char name[] = "/tmp/fuzz_report_session_XXXXXX";
  if (::mkdtemp(name) == nullptr) Fail("mkdtemp");
  folder = name;
  g_folder = folder;
  RemoveFolderAtTheEnd();
  documents = folder + "/documents";
  profile = folder + "/profil.txt";
  for (const char* sub : {"/config", "/home", "/documents", "/tmp"}) std::filesystem::create_directories(folder + sub);
  // Settings, documents, mail folders and temporary files all go inside.
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  setenv("HOME", (folder + "/home").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  setenv("TMPDIR", (folder + "/tmp").c_str(), 1);

  // The host logs warnings and errors only: the debug lines of every call
  // would cost most of an input's time.
  log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getWarn());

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
      case Callback::Throws: throw std::runtime_error("the host's log fails");
      case Callback::OpensSession: OpenAndCloseSession(); break;
      default: break;
    }
  });
  vrd::Vrd::set_Workflow([](HWND, std::string&, TWyqMailer&, std::string&) {
    switch (World::Get().workflow) {
      case Callback::Throws: throw std::runtime_error("the host's workflow fails");
      case Callback::OpensSession: OpenAndCloseSession(); break;
      case Callback::Refuses: return vrd::VALIDATION_REFUS;
      default: break;
    }
    return vrd::VALIDATION_OK;
  });
  // Asked whether a file written may be mailed: never, so that no mail is
  // sent, unless it throws or opens a session.
  vrd::Vrd::set_Mail([](TWyqMailer&) {
    switch (World::Get().mail) {
      case Callback::Throws: throw std::runtime_error("the host's mail preferences fail");
      case Callback::OpensSession: OpenAndCloseSession(); break;
      default: break;
    }
    return false;
  });
}

HWND World::Host() const { return _host->window.GetHandle(); }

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

void World::WriteReportTree() {
  using namespace vrdengine::profil;
  IDataRegistry& reg = Registry();
  const int32_t dossier = Create(reg, DN_SETUP_HANDLE, kDossier);
  reg.SetDataInteger(dossier, kSelectionRapport, 0);
  const int32_t rapports = Create(reg, dossier, kRapports);
  int n = 0;
  for (const Report& r : Reports()) {
    const int32_t h = Create(reg, rapports, "R" + std::to_string(++n));
    reg.SetDataString(h, kNom, r.nom);
    WriteElements(reg, h, r.elements);
    reg.CloseDomain(h);
  }
  reg.CloseDomain(rapports);
  reg.CloseDomain(dossier);
  // The host keeps its chart where the chart page looks for it.
  int32_t edition = -1;
  reg.OpenDomain(DN_SETUP_HANDLE, kEdition, &edition);
  reg.SetDataPointer(edition, "FigurePtr", const_cast<WYQCHART::TFigure*>(_host->figure.get()));
  reg.CloseDomain(edition);
  if (!TWqrProfileReg::ExportYwnstore(profile.c_str(), kDossier)) Fail("the host cannot write its profile file");
}

void World::Begin() {
  if (!CreateYwnstore()) Fail("no data registry");
  WriteReportTree();
  std::error_code ignored;
  std::filesystem::remove_all(folder + "/config", ignored);
  std::filesystem::create_directories(folder + "/config");
  RemoveOutputs();
  vrd::GlobalConfig::GetInstance().reset();
  OWL::spooler::RestoreMachine();
  printer_changes = 0;
  wyq::misc::ClearStatements();
  wyq::misc::ClearQuestions();
  wyq::Assert::ClearReports();
  vrdengine::Events().clear();
  OWL::ClearPostedMessages();
  log = workflow = figure = mail = Callback::Normal;
  cancel_at = looks = 0;
  _fresh = 0;
  HostWindow& window = _host->window;
  window.received = window.ticks = 0;
  _posted = 0;
  OWL::SetActiveWindow(window.GetHandle());
  window.SetTimer(HostWindow::kTimer, HostWindow::kPeriod);
}

void World::End() {
  CloseSessions();
  // The printer the screens chose outside any session (an entry point given
  // no session) is let go too, as the closing of a session does: the next
  // input chooses its own.
  OpenAndCloseSession();
  HoldReportKey(false);
  vrdscreens::dialogs::ResetScripts();
  _host->window.KillTimer(HostWindow::kTimer);
  OWL::RunDry();
  DestroyYwnstore();
  RemoveOutputs();
}

void World::RemoveOutputs() {
  std::error_code ignored;
  std::filesystem::remove_all(documents, ignored);
  std::filesystem::remove_all(folder + "/absent", ignored);
  std::filesystem::create_directories(documents);
  _read_only.clear();
}

void World::MakeReadOnlyOutputs() {
  for (const vrd::Vrd::elt_str extension : {vrd::Vrd::data_extension_pdf, vrd::Vrd::data_extension_rtf}) {
    const std::string file = OutputFor(vrd::Vrd::get_data(extension));
    if (IsReadOnlyOutput(file)) continue;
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
  if (!top) return;
  HostWindow& window = _host->window;
  OWL::RunDry();
  if (window.received != _posted) Fail("a message posted to the host's window was thrown away");
  const int32_t ticks = window.ticks;
  OWL::LetTimePass(HostWindow::kPeriod);
  if (window.ticks == ticks) Fail("the host's window timer was stopped");
}

}  // namespace fuzz::session
