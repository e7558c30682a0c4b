#include "report_session/host_steps.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <map>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "owl/printer.h"
#include "report_session/document_pages.h"
#include "report_session/forked_worker.h"
#include "report_session/log_watch.h"
#include "report_session/mails_from_two.h"
#include "report_session/other_machines.h"
#include "report_session/outcome.h"
#include "report_session/output_content.h"
#include "report_session/output_watch.h"
#include "report_session/page_setup_watch.h"
#include "report_session/pixel_sizes.h"
#include "report_session/report_tree.h"
#include "report_session/second_writer.h"
#include "report_session/session_memory.h"
#include "report_session/settings_folder.h"
#include "report_session/settings_step.h"
#include "report_session/tree_checks.h"
#include "report_session/windows.h"
#include "report_session/world.h"
#include "support/fuzz_target.h"
#include "vrd/IInterfaceVrd.h"
#include "vrd/element_edition.h"
#include "vrd/liste_rapport.h"
#include "vrd/rapport_manuel.h"
#include "vrd/vrd.h"
#include "vrd/vrdteechart.h"
#include "vrdengine/profil_rapports.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"
#include "vrdscreens/scripted_dialogs.h"
#include "wyqctrl/docking.h"
#include "wyqmisc/wyqmisc.h"
#include "ywnkeeper/data_registry.h"

namespace fuzz::session {
namespace {

std::string Yes(bool flag) { return flag ? "1" : "0"; }

HWND Parent(Input& in) { return in.Flag() ? World::Get().Host() : nullptr; }

// A session of the host's, or the null handle (3).
void* Session(Input& in) { return in.Number(4) == 3 ? nullptr : World::Get().SessionAt(in.Number(3)); }

// The report of a facade run: a client's profile file, or a report built
// by program (one chapter per document).
enum class Report { Dupont = 0, Manual = 1, Martin = 2 };

Report ReportOf(Input& in) { return static_cast<Report>(in.Number(3)); }

std::string Named(Report report) {
  return report == Report::Manual ? "manual" : report == Report::Martin ? "Martin's profile" : "Dupont's profile";
}

std::unique_ptr<vrd::ElementEdition> Edition(Report report) {
  if (report != Report::Manual) {
    auto edition = std::make_unique<vrd::ElementEdition>();
    const World& world = World::Get();
    edition->rapports().set_file(report == Report::Martin ? world.other_profile : world.profile);
    return edition;
  }
  auto manuel = std::make_unique<vrd::RapportManuel>("Edition simulateur");
  manuel->add_document("Bilan successoral", kModule, 1, vrd::RapportManuel::integre, vrd::RapportManuel::toujours);
  manuel->add_document("Projection", kModule, 2, vrd::RapportManuel::isole, vrd::RapportManuel::conditionel);
  manuel->add_document("Repartition", kChartModule, 1, vrd::RapportManuel::integre, vrd::RapportManuel::toujours);
  return manuel;
}

// The facade object a facade step runs on: one the host holds (made at its
// first use), or a new one that goes with the step. The host may destroy a
// held object while it runs (from a callback, a message pumped, a window's
// script): the run goes on, and the object is gone for the host at once;
// its edition values go when its last run ends.
class Facade {
 public:
  Facade() {
    World& world = World::Get();
    _index = world.facade_mode;
    if (_index < World::kHeldFacades) {
      if (!world.held[_index]) {
        world.held[_index] = std::make_unique<vrd::Vrd>();
        world.held_number[_index] = ++world.facades_made;
        world.FacadeMade();
      }
      _number = world.held_number[_index];
      ++world.running[_number];
      _vrd = world.held[_index].get();
    } else {
      _own = std::make_unique<vrd::Vrd>();
      world.FacadeMade();
      _vrd = _own.get();
    }
  }
  ~Facade() {
    World& world = World::Get();
    if (_index < World::kHeldFacades) {
      if (--world.running[_number] > 0) return;
      world.running.erase(_number);
      if (world.destroyed_running.erase(_number) > 0) world.FacadeGone();
      return;
    }
    _own.reset();
    world.FacadeGone();
  }
  Facade(const Facade&) = delete;
  Facade& operator=(const Facade&) = delete;
  vrd::Vrd& operator*() const { return *_vrd; }
  vrd::Vrd* operator->() const { return _vrd; }
  std::string Name() const { return _index < World::kHeldFacades ? "facade " + std::to_string(_index) : "a new facade"; }

 private:
  int _index;
  int32_t _number = 0;
  vrd::Vrd* _vrd = nullptr;
  std::unique_ptr<vrd::Vrd> _own;
};

// What a run may leave behind: print jobs, files in the documents folder,
// mails taken by the mailing program (its outbox); and what it may have told.
struct Traces {
  int32_t jobs = 0;  // the latest job's number
  std::map<std::string, std::string> files, mails;  // file -> size and time of change
  size_t messages = 0;  // statements and message boxes shown
  size_t logged = 0;

  static Traces Now() {
    World& world = World::Get();
    Traces t;
    t.jobs = OWL::spooler::LastJobNumber();
    t.files = FileStamps(world.documents);
    // The read-only outputs are the host's, made by a step that may run
    // inside the run; no run may change them (checked after every step).
    for (auto it = t.files.begin(); it != t.files.end();)
      it = world.IsReadOnlyOutput(it->first) ? t.files.erase(it) : std::next(it);
    t.mails = FileStamps(world.Outbox());
    t.messages = wyq::misc::StatementsShown() + KLB::MessagesShown();
    t.logged = LoggedLines().size();
    return t;
  }
  // The files and mails that differ from `other`'s: made, changed or gone.
  std::set<std::string> Changed(const Traces& other) const {
    std::set<std::string> changed;
    for (const auto* pair : {&files, &mails})
      for (const auto& [file, stamp] : *pair) changed.insert(file + "\n" + stamp);
    for (const auto* pair : {&other.files, &other.mails})
      for (const auto& [file, stamp] : *pair) {
        const auto found = changed.find(file + "\n" + stamp);
        if (found != changed.end()) {
          changed.erase(found);
        } else {
          changed.insert(file + "\n" + stamp);
        }
      }
    std::set<std::string> names;
    for (const std::string& entry : changed) names.insert(entry.substr(0, entry.find('\n')));
    return names;
  }
  // Whether a run wrote nothing between `this` and `other`, beside what the
  // host's own steps wrote inside it.
  bool SameOutputs(const Traces& other, const Outcome& run) const {
    return other.jobs - jobs <= run.host_jobs && SameFiles(other, run);
  }
  bool SameFiles(const Traces& other, const Outcome& run) const {
    for (const std::string& file : Changed(other))
      if (run.host_files.count(file) == 0) return false;
    return true;
  }
  bool SameDocuments(const Traces& other, const Outcome& run) const {
    Traces documents = *this, others = other;
    documents.mails.clear();
    others.mails.clear();
    return documents.SameFiles(others, run);
  }
};

// Why a run may answer false, as the host knows: the causes met while it
// lasted, and the machine's printers changed meanwhile (a job then loses its
// printer).
std::vector<std::string> Causes(const Outcome& outcome) {
  std::vector<std::string> causes = outcome.may_fail;
  if (World::Get().printer_changes != outcome.printer_changes_at_start)
    causes.push_back("the printers changed while it ran");
  return causes;
}

// A run that answered false: it wrote nothing (unless the host's own code
// threw, which may end a run after its outputs; a job that failed holds the
// pages printed before), it had a reason the host knows of, and the user or
// the log was told why: the ERROR line of its refusal when it has one, else
// some message or ERROR line.
void CheckRefused(const Traces& before, const Outcome& outcome, const std::string& expected, const char* run) {
  if (outcome.host_failed) return;
  const Traces after = Traces::Now();
  const bool wrote_nothing =
      outcome.print_may_fail ? before.SameFiles(after, outcome) : before.SameOutputs(after, outcome);
  if (!wrote_nothing) {
    std::fprintf(stderr, "%s answered false: latest job %d -> %d, mails %zu -> %zu, files %zu -> %zu\n", run,
                 before.jobs, after.jobs, before.mails.size(), after.mails.size(), before.files.size(),
                 after.files.size());
    Fail("a run answered false and wrote its output all the same");
  }
  if (!expected.empty()) {
    if (!Logged("ERROR", expected, before.logged)) {
      std::fprintf(stderr, "%s: expected the ERROR line \"%s\"\n", run, expected.c_str());
      Fail("a run refused without the message of its refusal");
    }
    return;
  }
  const std::vector<std::string> causes = Causes(outcome);
  if (causes.empty()) {
    std::fprintf(stderr, "%s answered false; the host knows of nothing that may make it fail\n", run);
    Fail("a run answered false for no reason the host knows of");
  }
  if (const Input* traced = World::Get().input) traced->Trace("refused, as may happen: " + causes.front());
  if (after.messages == before.messages && !LoggedStartingWith("ERROR", "", before.logged)) {
    std::fprintf(stderr, "%s answered false\n", run);
    Fail("a run answered false and told nobody why");
  }
}

// The C entry points of the report screens: no exception may leave them.
void* OpenSessionC(HWND parent, bool centre) {
  try {
    return EditionInitialiserAutonome(parent, centre);
  } catch (...) {
    Fail("an exception left EditionInitialiserAutonome");
  }
}
void CloseSessionC(void* session) {
  try {
    EditionLibererAutonome(session);
  } catch (...) {
    Fail("an exception left EditionLibererAutonome");
  }
}

// The RTF file a silent direct export writes, and the report it exports (the
// first report type in the registry, every element ticked). The host's log
// callback, told of the file once it is written, may replace it by a
// read-only file of its own: the run's file is then the one the host
// replaced, written by the run when it is not the one the run began with.
void CheckDirectRtf(const std::string& file, bool written_expected, const Traces& before, const Outcome& outcome,
                    const std::vector<RegistryDocument>& documents = RegistryDocuments(0)) {
  const std::string output = "the direct RTF export " + file;
  const auto locked = outcome.host_locked.find(file);
  if (locked != outcome.host_locked.end()) {
    const std::string& stamp = locked->second.stamp;
    const auto began = before.files.find(file);
    if (stamp.empty() || (began != before.files.end() && began->second == stamp)) {
      if (written_expected) Fail("a direct RTF export answered true and wrote no file");
      return;
    }
    CheckPages(RtfTextPages(locked->second.content), DirectRtfPages(documents), output + " the host replaced");
    return;
  }
  struct stat st {};
  const bool there = ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (!there) {
    if (written_expected) Fail("a direct RTF export answered true and wrote no file");
    return;
  }
  CheckPages(RtfFilePages(file), DirectRtfPages(documents), output);
}

// The documents of the first report of a facade run: those of the client's
// profile, or those of the report built by program (each in a chapter of its
// own title).
std::vector<RegistryDocument> DocumentsOf(Report source) {
  const World& world = World::Get();
  if (source != Report::Manual) return ProfileDocuments(source == Report::Martin ? world.other_profile : world.profile, 0);
  std::vector<RegistryDocument> documents(3);
  documents[0] = {"Bilan successoral", kModule, 1, 0, false, false, false};
  documents[1] = {"Projection", kModule, 2, 1, false, false, true};
  documents[2] = {"Repartition", kChartModule, 1, 0, false, false, false};
  return documents;
}

// A facade output run: its answer true has its outcome, its answer false
// wrote nothing and said why.
void FacadeRun(Input& in) {
  const Report source = ReportOf(in);
  const auto sortie = static_cast<vrd::Vrd::type_sortie>(in.Number(4));
  const bool zoom = in.Flag(), silent = in.Flag();
  const HWND parent = Parent(in);
  auto edition = Edition(source);
  Facade vrd;
  in.Trace("facade run on " + vrd.Name() + ": " + Named(source) + ", output " + std::to_string(sortie) +
           ", zoom " + Yes(zoom) + ", silent " + Yes(silent) + ", parent " + Yes(parent != nullptr));
  World& world = World::Get();
  const int printers = world.printer_changes;
  const Traces before = Traces::Now();
  RunScope run;
  bool answer = false;
  world.Published();
  // A silent RTF export writes the file proposed; a preview opens only on
  // a printer.
  if (silent && sortie == vrd::Vrd::sortie_rtf && world.workflow != Callback::Mails &&
      world.IsReadOnlyOutput(world.OutputFor(vrd::Vrd::get_data(vrd::Vrd::data_extension_rtf))))
    MayFail("the RTF file proposed is read-only");
  if (sortie == vrd::Vrd::sortie_apercu && world.printers_taken_away) MayFail("the printers were taken away");
  try {
    answer = vrd->lance_traitement(parent, *edition, sortie, "Bilan", "Dupont", zoom, silent);
  } catch (...) {
    Fail("an exception left vrd::Vrd::lance_traitement");
  }
  in.Trace(std::string("answered ") + (answer ? "true" : "false"));
  world.CheckReadOnlyOutputs();
  const Outcome& outcome = run.outcome;
  if (!answer) {
    std::string expected;
    if (silent && sortie == vrd::Vrd::sortie_impression)
      expected = "Vrd::export_rapport : Le mode silencieux n'est pas supporté pour l'impression.";
    if (silent && sortie == vrd::Vrd::sortie_pdf)
      expected = "Vrd::export_rapport : Le mode silencieux n'est pas supporté pour l'export PDF.";
    CheckRefused(before, outcome, expected, "lance_traitement");
    return;
  }
  if (silent && (sortie == vrd::Vrd::sortie_impression || sortie == vrd::Vrd::sortie_pdf))
    Fail("a silent print or PDF answered true");
  if (outcome.cancelled || outcome.preview_shown) return;
  // Only the pages of documents count: an output whose documents could not
  // be made fails, whatever table of contents or user pages it would hold.
  if (outcome.no_document_page_asked && !outcome.host_failed)
    Fail("a run answered true, its output holding no document's page, the documents ticked lacking their module");
  switch (sortie) {
    case vrd::Vrd::sortie_apercu: Fail("a preview answered true and was never shown");
    case vrd::Vrd::sortie_impression:
      // A print the host asked to be mailed is a PDF in a mail.
      if (world.printer_changes == printers && OWL::spooler::LastJobNumber() == before.jobs &&
          Traces::Now().mails == before.mails)
        Fail("a print answered true and printed nothing");
      break;
    case vrd::Vrd::sortie_rtf:
      if (silent && world.workflow == Callback::Mails) {
        // Mailed: written into a temporary folder, zipped and sent.
        if (outcome.host_failed) break;
        const Traces after = Traces::Now();
        if (after.mails == before.mails) Fail("a direct RTF export to be mailed answered true and mailed nothing");
        if (!before.SameDocuments(after, outcome))
          Fail("a direct RTF export to be mailed wrote into the documents folder");
        break;
      }
      if (silent) {
        // A refusal puts the extension back to its reference before the file
        // is named.
        const std::string file = world.OutputFor(vrd::Vrd::get_data(vrd::Vrd::data_extension_rtf));
        CheckDirectRtf(file, !outcome.host_failed, before, outcome, DocumentsOf(source));
        break;
      }
      [[fallthrough]];
    default:
      if (!outcome.host_failed && before.SameFiles(Traces::Now(), outcome) && outcome.files.empty())
        Fail("an output answered true and wrote no file");
      break;
  }
}

// The RTF export window answers false when one of its exports failed: the
// others may have written their files, the one that failed left its file as
// it was, and the user was told why.
void CheckWindowRefused(const Traces& before, const Outcome& outcome) {
  if (outcome.host_failed) return;
  const Traces after = Traces::Now();
  const auto stamp = [](const Traces& t, const std::string& file) {
    const auto found = t.files.find(file);
    return found == t.files.end() ? std::string() : found->second;
  };
  bool one_left = false;
  for (const std::string& file : outcome.files)
    if (!file.empty() && (World::Get().IsReadOnlyOutput(file) || stamp(before, file) == stamp(after, file)))
      one_left = true;
  if (!one_left) {
    std::fprintf(stderr, "export_rtf answered false and every export of the window wrote its file\n");
    Fail("a run answered false and wrote its output all the same");
  }
  if (Causes(outcome).empty()) {
    std::fprintf(stderr, "export_rtf answered false; the host knows of nothing that may make it fail\n");
    Fail("a run answered false for no reason the host knows of");
  }
  if (after.messages == before.messages && !LoggedStartingWith("ERROR", "", before.logged))
    Fail("a run answered false and told nobody why");
}

void FacadeExportRtf(Input& in) {
  const Report source = ReportOf(in);
  const HWND parent = Parent(in);
  auto edition = Edition(source);
  Facade vrd;
  in.Trace("facade RTF export window on " + vrd.Name() + ": " + Named(source));
  const Traces before = Traces::Now();
  RunScope run;
  bool answer = false;
  World::Get().Published();
  try {
    answer = vrd->export_rtf(parent, *edition, vrd::Vrd::sortie_rtf, "Bilan", "Dupont", false, false);
  } catch (...) {
    Fail("an exception left vrd::Vrd::export_rtf");
  }
  in.Trace(std::string("answered ") + (answer ? "true" : "false"));
  const Outcome& outcome = run.outcome;
  if (!answer) {
    if (outcome.exports > 1 && !outcome.files.empty())
      CheckWindowRefused(before, outcome);
    else
      CheckRefused(before, outcome, "", "export_rtf");
    return;
  }
  // True: the window wrote its file, or the user left it without one.
  if (outcome.exports > 0 && !outcome.cancelled && !outcome.host_failed && before.SameFiles(Traces::Now(), outcome))
    Fail("an RTF export answered true and wrote no file");
}

void FacadeChartPreview(Input& in) {
  const Report source = ReportOf(in);
  auto edition = Edition(source);
  const HWND parent = Parent(in);
  Facade vrd;
  in.Trace("facade chart preview on " + vrd.Name() + ": " + Named(source));
  const Traces before = Traces::Now();
  RunScope run;
  if (World::Get().printers_taken_away) MayFail("the printers were taken away: the preview opens on none");
  // The chart previewed is the one of the edition's own report, which a
  // profile's edition has not.
  if (source != Report::Manual) MayFail("the edition of a profile holds no report of its own");
  bool answer = false;
  World::Get().Published();
  try {
    answer = vrd->lancer_apercu_graphique_autonome(parent, *edition, "Repartition");
  } catch (...) {
    Fail("an exception left vrd::Vrd::lancer_apercu_graphique_autonome");
  }
  in.Trace(std::string("answered ") + (answer ? "true" : "false"));
  if (answer && !run.outcome.preview_shown) Fail("a chart preview answered true and was never shown");
  if (!answer && !run.outcome.preview_shown) CheckRefused(before, run.outcome, "", "lancer_apercu_graphique_autonome");
}

// The facade's dialogs: their answer says only that they ran.
void FacadeDialog(Input& in, char which) {
  const HWND parent = Parent(in);
  auto edition = Edition(Report::Dupont);
  Facade vrd;
  RunScope run;
  try {
    switch (which) {
      case 'M':
        in.Trace("facade printed-file preferences on " + vrd.Name());
        vrd->modification_rapport(parent, *edition);
        break;
      case 'P':
        in.Trace("facade page set-up on " + vrd.Name());
        vrd->mise_en_page(parent, *edition);
        break;
      case 'I':
        in.Trace("facade printer set-up on " + vrd.Name());
        vrd->config_imprimante(parent);
        break;
      default:
        in.Trace("facade word-processor preferences on " + vrd.Name());
        vrd->options_export(parent);
        break;
    }
  } catch (...) {
    Fail("an exception left a dialog of vrd::Vrd");
  }
}

// The host's chart previewed: the chart preview makes a facade object of
// its own while it runs.
void ChartPreview(Input& in) {
  World& world = World::Get();
  in.Trace("chart preview of the host's figure");
  RunScope run;
  world.FacadeMade();
  world.Published();
  VRDCHART::PreviewChart(Parent(in), world.Figure(), "Repartition");
  world.FacadeGone();
}

// A session the host is using while an entry point runs on it: the host
// does not close it meanwhile (another session, it may).
class InUse {
 public:
  explicit InUse(void* session) : _session(session) { World::Get().in_use.push_back(session); }
  ~InUse() {
    std::vector<void*>& in_use = World::Get().in_use;
    in_use.erase(std::find(in_use.begin(), in_use.end(), _session));
  }
  InUse(const InUse&) = delete;
  InUse& operator=(const InUse&) = delete;

 private:
  void* _session;
};

// The stand-alone entry points on a session of the host's.
void EntryPoint(Input& in, char which) {
  void* session = Session(in);
  const HWND parent = Parent(in);
  const std::string on = " on session " + std::string(session ? "open" : "null") + ", parent " + Yes(parent);
  const InUse using_it(session);
  RunScope run;
  switch (which) {
    case 'z': {
      const bool flat = in.Flag(), temporaire = in.Flag(), zoomed = in.Flag();
      in.Trace("zoomed preview" + on + ", flat bar " + Yes(flat) + ", temporary " + Yes(temporaire) + ", zoomed " +
               Yes(zoomed));
      EditionLancerApercuAutonomeZoome(parent, session, "Apercu", "Dupont", flat, temporaire, zoomed);
      break;
    }
    case 'd': {
      static constexpr int16_t kModes[] = {3, 5, 9};
      const int16_t mode = kModes[in.Number(3)];
      in.Trace("dialog 1414" + on + ", mode " + std::to_string(mode));
      EditionLancerEditionDlgAutonome(parent, session, "Bilan", "Dupont", mode);
      break;
    }
    case 'x': {
      const bool temporaire = in.Flag(), silent = in.Flag();
      in.Trace("direct RTF export" + on + ", temporary " + Yes(temporaire) + ", silent " + Yes(silent));
      World& world = World::Get();
      const std::string file = world.OutputFor(vrd::Vrd::get_data(vrd::Vrd::data_extension_rtf));
      const Traces before = Traces::Now();
      EditionExporterRtfDirectAutonome(parent, session, "Dupont", temporaire, silent, 0);
      if (run.outcome.host_failed) break;
      const Traces after = Traces::Now();
      // A silent export the host mails is written into a temporary folder,
      // zipped and sent.
      if (silent && world.workflow == Callback::Mails) {
        if (!before.SameDocuments(after, run.outcome))
          Fail("a direct RTF export to be mailed wrote into the documents folder");
        break;
      }
      // A silent export of the report types writes its file in the folder
      // chosen, whole: each document ticked for the export (the file the
      // host replaced once written, when it did).
      if (!silent || temporaire) break;
      if (run.outcome.host_locked.count(file) != 0)
        CheckDirectRtf(file, false, before, run.outcome);
      else if (!world.IsReadOnlyOutput(file) && !before.SameFiles(after, run.outcome))
        CheckDirectRtf(file, true, before, run.outcome);
      break;
    }
    case 't':
      in.Trace("dialog 2050" + on);
      EditionOuvreSelectionTypeRapport(parent, session);
      break;
    case 'm':
      in.Trace("page set-up" + on);
      EditionOuvreMiseEnPageAutonome(parent, session);
      break;
    case 'e': {
      in.Trace("RTF export window" + on);
      std::vector<std::string> rapports;
      EditionOuvreExportRTFAutonome(parent, rapports, session);
      break;
    }
    case 'i':
      in.Trace("printer set-up" + on);
      EditionOuvreConfigurationImprimanteAutonome(parent, session);
      break;
    default:
      in.Trace("word-processor preferences" + on);
      EditionOuvreTraitementTexte(parent, session);
      break;
  }
}

void OpenSession(Input& in) {
  World& world = World::Get();
  const HWND parent = Parent(in);
  const bool centre = in.Flag();
  in.Trace("open a session, parent " + Yes(parent) + ", centred " + Yes(centre));
  if (world.sessions.size() < World::kMaxSessions) world.sessions.push_back(OpenSessionC(parent, centre));
}

void CloseSession(Input& in) {
  World& world = World::Get();
  const int index = in.Number(3);
  in.Trace("close session " + std::to_string(index));
  if (world.sessions.empty()) return;
  const size_t at = static_cast<size_t>(index) % world.sessions.size();
  void* session = world.sessions[at];
  if (std::find(world.in_use.begin(), world.in_use.end(), session) != world.in_use.end()) return;
  world.sessions.erase(world.sessions.begin() + static_cast<std::ptrdiff_t>(at));
  CloseSessionC(session);
}

void SetCallback(Input& in) {
  World& world = World::Get();
  const int which = in.Number(4);
  const auto how = static_cast<Callback>(in.Number(kCallbackBehaviours));
  in.Trace("host callback " + std::to_string(which) + " behaves as " + std::to_string(static_cast<int>(how)));
  Callback* const callbacks[] = {&world.log, &world.workflow, &world.figure, &world.mail};
  *callbacks[which] = how;
  if (how == Callback::Mails) world.MailPossible();
}

void UseFacade(Input& in) {
  World& world = World::Get();
  world.facade_mode = in.Number(World::kHeldFacades + 1);
  in.Trace(world.facade_mode < World::kHeldFacades ? "the facade steps use facade " + std::to_string(world.facade_mode)
                                                   : std::string("the facade steps use a new facade each"));
}

void DestroyFacade(Input& in) {
  World& world = World::Get();
  const int index = in.Number(World::kHeldFacades);
  if (!world.held[index]) {
    in.Trace("the host destroys facade " + std::to_string(index) + ": it has none");
    return;
  }
  const int32_t number = world.held_number[index];
  const bool running = world.running.count(number) > 0;
  in.Trace("the host destroys facade " + std::to_string(index) + (running ? ", which is running" : ""));
  std::unique_ptr<vrd::Vrd> gone = std::move(world.held[index]);
  try {
    gone.reset();
  } catch (...) {
    Fail("an exception left vrd::Vrd::~Vrd");
  }
  if (running)
    world.destroyed_running.insert(number);
  else
    world.FacadeGone();
}

// The pixel sizes the chart library asks, through the facade and through
// the interface handed to the chart library (the neutral one answers 0).
void PixelSize(Input& in) {
  static constexpr int32_t kLengths[] = {1, 100, 2970, 21000, 1000000, 50000000, 1073741824, INT32_MAX};
  static constexpr vrd::ENUNIT kUnits[] = {vrd::UNIT_HMM, vrd::UNIT_MM, vrd::UNIT_POINT, vrd::UNIT_CM,
                                            vrd::UNIT_PERCENT, vrd::UNIT_PIXEL};
  const int32_t length = kLengths[in.Number(8)];
  const vrd::ENUNIT unit = kUnits[in.Number(6)];
  const bool height = in.Flag();
  const int32_t page = in.Number(2);
  in.Trace("pixels of " + std::to_string(length) + " in unit " + std::to_string(unit) + (height ? ", height" : ", width") +
           ", page properties " + std::to_string(page));
  try {
    const int32_t pixels =
        height ? vrd::Vrd::getDrawAreaHeightPixel(length, unit, page) : vrd::Vrd::getDrawAreaWidthPixel(length, unit, page);
    CheckPixels(pixels, length, unit, page, height, "the facade");
    if (const auto& chart = WYQCHART::TFigure::getInterfaceVrd()) {
      const int32_t answered =
          height ? chart->getDrawAreaHeightPixel(length, unit, page) : chart->getDrawAreaWidthPixel(length, unit, page);
      if (dynamic_cast<const DefaultVrd*>(chart.get())) {
        if (answered != 0) Fail("the neutral chart interface answered a size");
      } else {
        CheckPixels(answered, length, unit, page, height, "the chart interface");
      }
    }
  } catch (const std::exception& e) {
    // These calls' failures reach their caller: the host.
    in.Trace(std::string("refused: ") + e.what());
  }
}

// The pages the host's data asks of its module's document 5.
void DataPages(Input& in) {
  static const std::vector<std::vector<std::string>> kPages{
      {"A", "B", "C"}, {"X", "A", "B", "C"}, {"A", "B"}, {"C", "B", "A"},
      {"A", "C"},      {},                   {"A#10", "B#20", "C#30"}, {"B", "C", "D"}};
  const auto& pages = kPages[static_cast<size_t>(in.Number(static_cast<int>(kPages.size())))];
  std::string names;
  for (const std::string& name : pages) names += " " + name;
  in.Trace("the host's data asks for the pages" + (names.empty() ? std::string(" (none)") : names));
  SetDataPages(pages);
}

// The host changes the report types' keys behind the windows that read
// them: the first removed, the first moved last (copied after the others,
// then removed), a report added in front (the others copied after it), the
// whole "Rapports" key removed.
void ReportKeys(Input& in) {
  using namespace vrdengine::profil;
  static const char* const kWhat[] = {"the first report's key removed", "the first report's key moved last",
                                      "a report added in front", "the report types' key removed"};
  const int what = in.Number(4);
  in.Trace(std::string("the host changes the report keys: ") + kWhat[what]);
  IDataRegistry& reg = Registry();
  const std::string rapports = std::string(kDossier) + "/" + kRapports;
  int32_t h = -1;
  if (reg.OpenDomain(DN_SETUP_HANDLE, rapports.c_str(), &h) != YWN_OK) return;
  World::Get().ReportKeysChanged(what == 2);
  std::vector<std::string> keys;
  int32_t count = 0;
  reg.GetNbChildDomains(h, "", &count);
  for (int32_t i = 0; i < count; ++i) {
    int32_t child = -1;
    if (reg.OpenChildDomainAt(h, "", i, &child) != YWN_OK) continue;
    int32_t size = 0;
    if (reg.GetDomainNameSize(child, &size) == YWN_OK && size > 0) {
      std::string name(static_cast<size_t>(size), '\0');
      if (reg.GetDomainName(child, name.data()) == YWN_OK) keys.emplace_back(name.c_str());
    }
    reg.CloseDomain(child);
  }
  static int32_t fresh = 0;
  // The registry copies a key under the one it is given: the report goes
  // under a key of its own, then back under its name, after the others. A
  // key the host holds cannot go, and then nothing moves.
  const auto moved_last = [&](const std::string& key) {
    const std::string aside = "K" + std::to_string(++fresh);
    if (reg.CopyDomain(h, key.c_str(), h, aside.c_str()) == YWN_OK && reg.RemoveKey(h, key.c_str()) == YWN_OK)
      reg.CopyDomain(h, (aside + "/" + key).c_str(), DN_SETUP_HANDLE, rapports.c_str());
    reg.RemoveKey(h, aside.c_str());
  };
  switch (what) {
    case 0:
      if (!keys.empty()) reg.RemoveKey(h, keys.front().c_str());
      break;
    case 1:
      if (!keys.empty()) moved_last(keys.front());
      break;
    case 2: {
      int32_t added = -1;
      const std::string key = "K" + std::to_string(++fresh);
      if (reg.CreateDomain(h, key.c_str(), &added) != YWN_OK) break;
      reg.SetDataString(added, kNom, kReportTheHostAdds);
      int32_t element = -1;
      if (reg.CreateDomain(added, "Elements/E1", &element) == YWN_OK) {
        reg.SetDataString(element, kTitre, "Plus-values");
        reg.SetDataString(element, "Identifiant/NomDll", kModule);
        reg.SetDataInteger(element, "Identifiant/Numero", 3);
        reg.CloseDomain(element);
      }
      reg.CloseDomain(added);
      for (const std::string& k : keys) moved_last(k);
      break;
    }
    default: break;
  }
  reg.CloseDomain(h);
  if (what == 3) reg.RemoveKey(DN_SETUP_HANDLE, rapports.c_str());
}

void Run(Input& in, char step) {
  World& world = World::Get();
  switch (step) {
    case 'o': OpenSession(in); break;
    case 'c': CloseSession(in); break;
    case 'C':
      in.Trace("a session opened and closed at once");
      CloseSessionC(OpenSessionC(nullptr, false));
      break;
    case 'z':
    case 'd':
    case 'x':
    case 't':
    case 'm':
    case 'e':
    case 'i':
    case 'w': EntryPoint(in, step); break;
    case 'V': FacadeRun(in); break;
    case 'R': FacadeExportRtf(in); break;
    case 'g': FacadeChartPreview(in); break;
    case 'G': ChartPreview(in); break;
    case 'M':
    case 'P':
    case 'I':
    case 'O': FacadeDialog(in, step); break;
    case 'F': UseFacade(in); break;
    case 'D': DestroyFacade(in); break;
    case 'n':
      in.Trace("no printer");
      OWL::spooler::Reset();
      ++world.printer_changes;
      world.printer_chosen.clear();
      world.printers_taken_away = true;
      break;
    case 'N':
      in.Trace("the printers are back");
      world.InstallPrinters();
      ++world.printer_changes;
      world.printer_chosen.clear();
      world.PrintersSound();
      break;
    case 'r':
      in.Trace("read-only outputs");
      world.MakeReadOnlyOutputs();
      break;
    case 'h':
      in.Trace("the host holds the report's key open, or lets it go");
      world.HoldReportKey(!world.HoldsReportKey());
      break;
    case 'k': SetCallback(in); break;
    case 'a':
      world.cancel_at = in.Number(10);
      world.looks = 0;
      in.Trace("Cancel at the run's look " + std::to_string(world.cancel_at));
      break;
    case 'Y':
      world.step_at = in.Number(10);
      world.looks = 0;
      in.Trace("a host step at the run's look " + std::to_string(world.step_at));
      break;
    case 'y':
      in.Trace("the host posts its window a message");
      OWL::PostMessage(world.Host(), HostWindow::kStep);
      break;
    case 'E': {
      static constexpr int32_t kAnswers[] = {0, vrdscreens::dialogs::kOpenDocument, vrdscreens::dialogs::kMailDocument};
      const int answer = in.Number(3);
      in.Trace("the end-of-output dialogs answer " + std::to_string(answer));
      vrdscreens::dialogs::SetEndOfOutputAnswer(kAnswers[answer]);
      if (answer == 2) world.MailPossible();
      break;
    }
    case 'p': PixelSize(in); break;
    case 'T': {
      const int32_t hundreds = in.Number(31), units = in.Number(100);
      const int32_t extra = std::min(kMaxExtraLines, hundreds * 100 + units);
      in.Trace("the report tree grows by " + std::to_string(extra) + " chapters");
      if (in.depth == 0 && world.sessions.empty() && !world.HoldsReportKey()) world.ResizeReportTree(extra);
      break;
    }
    case 'X':
      in.Trace("the host's code throws");
      HostFails("the host's code fails", true);
    case 'Q': DataPages(in); break;
    case 'J':
      in.Trace(world.throwing_documents ? "the report tree no longer holds documents whose module throws"
                                        : "the report tree holds documents whose module throws");
      if (in.depth == 0 && world.sessions.empty() && !world.HoldsReportKey())
        world.ThrowingDocuments(!world.throwing_documents);
      break;
    case 'K': ReportKeys(in); break;
    case 'S': SetText(in); break;
    case 'B':
      in.Trace(world.module_missing ? "the host's document module is back" : "the host's document module is missing");
      if (in.depth == 0 && world.sessions.empty() && !world.HoldsReportKey()) world.MissingModule(!world.module_missing);
      break;
    case 'Z':
      in.Trace(world.some_missing ? "all the host's documents name their module again"
                                  : "some of the host's documents name a module the machine lacks, beside a user page");
      if (in.depth == 0 && world.sessions.empty() && !world.HoldsReportKey()) world.SomeMissing(!world.some_missing);
      break;
    case '-': ToggleUnwritableSettings(in); break;
    case '+': SecondWriterSaves(in); break;
    case '@': MailsFromTwoProcesses(in); break;
    case '~': SettingsFileSystem(in); break;
    case '=': OtherProcessSettings(in); break;
    case 'W': ManySessions(in); break;
    case 'f': {
      static const char* const kHow[] = {"do not fail", "fail to start a job", "fail to start a job, the disk full",
                                         "fail on the first page", "fail on the second page, the memory out"};
      const int how = in.Number(kPrinterFailures);
      in.Trace(std::string("the printers ") + kHow[how]);
      world.FailingPrinters(static_cast<PrinterFailure>(how));
      break;
    }
    default: break;
  }
}

}  // namespace

bool HostStep(Input& in) {
  // The steps from 'f' on came last: other bytes choose among those before
  // them.
  static constexpr const char* kSteps = "oczdxtmeiwVRgGMPIOnNrhkaCFDYyEpTuXQJKSWfAvB-+@Z~=j";
  const int step = in.Step(kSteps, std::strlen(kSteps) - 11);
  if (step < 0) return true;
  World::Get().BeforeStep(in.depth == 0);
  // A step taken inside runs: what it writes is the host's, not theirs.
  struct HostWrites {
    const bool inside = CurrentOutcome() != nullptr;
    const Traces before = inside ? Traces::Now() : Traces{};
    ~HostWrites() {
      if (!inside) return;
      const Traces after = Traces::Now();
      HostWroteInRuns(before.Changed(after), after.jobs - before.jobs);
    }
  } host_writes;
  bool quiet = false;
  try {
    if (kSteps[step] == 'u')
      quiet = PreviewGestureFromHost(in);
    else if (kSteps[step] == 'A')
      quiet = PreviewZoomFromHost(in);
    else if (kSteps[step] == 'v')
      quiet = PrintDialogGestureFromHost(in);
    else if (kSteps[step] == 'j')
      quiet = WorkerEndsWithExit(in);
    else
      Run(in, kSteps[step]);
  } catch (const HostFailure& e) {
    in.Trace(std::string("the host's own code threw: ") + e.what());
    // Out of the call that ran this step, up to the host's top.
    if (e.escapes && in.depth > 0) throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "step '%c': %s\n", kSteps[step], e.what());
    Fail("an exception of the report component reached the host");
  } catch (...) {
    Fail("an exception of the report component reached the host");
  }
  CheckSavedPreferences();
  if (in.depth == 0) CheckPageSetups();
  World::Get().CheckAfterStep(in.depth == 0);
  return quiet;
}

}  // namespace fuzz::session
