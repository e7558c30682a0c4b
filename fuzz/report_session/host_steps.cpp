#include "report_session/host_steps.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "owl/printer.h"
#include "report_session/outcome.h"
#include "report_session/windows.h"
#include "report_session/world.h"
#include "support/fuzz_target.h"
#include "vrd/element_edition.h"
#include "vrd/liste_rapport.h"
#include "vrd/rapport_manuel.h"
#include "vrd/vrd.h"
#include "vrd/vrdteechart.h"
#include "vrdscreens/edition_autonome.h"
#include "vrdscreens/edition_launch.h"

namespace fuzz::session {
namespace {

constexpr const char* kChart = "vrdgraphs.dll";

std::string Yes(bool flag) { return flag ? "1" : "0"; }

HWND Parent(Input& in) { return in.Flag() ? World::Get().Host() : nullptr; }

// A session of the host's, or the null handle (3).
void* Session(Input& in) { return in.Number(4) == 3 ? nullptr : World::Get().SessionAt(in.Number(3)); }

// The report of a facade run: the profile file's, or a report built by
// program (one chapter per document).
std::unique_ptr<vrd::ElementEdition> Edition(bool manual) {
  if (!manual) {
    auto edition = std::make_unique<vrd::ElementEdition>();
    edition->rapports().set_file(World::Get().profile);
    return edition;
  }
  auto manuel = std::make_unique<vrd::RapportManuel>("Edition simulateur");
  manuel->add_document("Bilan successoral", kModule, 1, vrd::RapportManuel::integre, vrd::RapportManuel::toujours);
  manuel->add_document("Projection", kModule, 2, vrd::RapportManuel::isole, vrd::RapportManuel::conditionel);
  manuel->add_document("Repartition", kChart, 1, vrd::RapportManuel::integre, vrd::RapportManuel::toujours);
  return manuel;
}

// A file the run wrote: there with content, and not a read-only output
// (which no run may change).
bool Written(const std::string& file) {
  struct stat st {};
  return !file.empty() && stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
         !World::Get().IsReadOnlyOutput(file);
}

bool AnyWritten(const std::vector<std::string>& files) {
  for (const std::string& file : files)
    if (Written(file)) return true;
  return false;
}

// A facade output run: its answer true has its outcome.
void FacadeRun(Input& in) {
  const bool manual = in.Flag();
  const auto sortie = static_cast<vrd::Vrd::type_sortie>(in.Number(4));
  const bool zoom = in.Flag(), silent = in.Flag();
  const HWND parent = Parent(in);
  in.Trace("facade run: manual " + Yes(manual) + ", output " + std::to_string(sortie) + ", zoom " + Yes(zoom) +
           ", silent " + Yes(silent) + ", parent " + Yes(parent != nullptr));
  auto edition = Edition(manual);
  const size_t jobs = OWL::spooler::Jobs().size();
  const int printers = World::Get().printer_changes;
  RunScope run;
  bool answer = false;
  {
    vrd::Vrd vrd;
    answer = vrd.lance_traitement(parent, *edition, sortie, "Bilan", "Dupont", zoom, silent);
  }
  in.Trace(std::string("answered ") + (answer ? "true" : "false"));
  World::Get().CheckReadOnlyOutputs();
  const Outcome& outcome = run.outcome;
  if (!answer || outcome.cancelled || outcome.preview_shown) return;
  switch (sortie) {
    case vrd::Vrd::sortie_apercu: Fail("a preview answered true and was never shown");
    case vrd::Vrd::sortie_impression:
      if (World::Get().printer_changes == printers && OWL::spooler::Jobs().size() <= jobs)
        Fail("a print answered true and printed nothing");
      break;
    default: {
      std::vector<std::string> files = outcome.files;
      if (silent)
        files.push_back(World::Get().OutputFor(vrd::Vrd::get_data(
            sortie == vrd::Vrd::sortie_pdf ? vrd::Vrd::data_extension_pdf : vrd::Vrd::data_extension_rtf)));
      if (!AnyWritten(files)) Fail("an output answered true and wrote no file");
      break;
    }
  }
}

void FacadeExportRtf(Input& in) {
  const bool manual = in.Flag();
  const HWND parent = Parent(in);
  in.Trace("facade RTF export window: manual " + Yes(manual));
  auto edition = Edition(manual);
  RunScope run;
  bool answer = false;
  {
    vrd::Vrd vrd;
    answer = vrd.export_rtf(parent, *edition, vrd::Vrd::sortie_rtf, "Bilan", "Dupont", false, false);
  }
  in.Trace(std::string("answered ") + (answer ? "true" : "false"));
  const Outcome& outcome = run.outcome;
  if (answer && !outcome.cancelled && !outcome.files.empty() && !AnyWritten(outcome.files))
    Fail("an RTF export answered true and wrote no file");
}

void FacadeChartPreview(Input& in) {
  const bool manual = in.Flag();
  in.Trace("facade chart preview: manual " + Yes(manual));
  auto edition = Edition(manual);
  RunScope run;
  bool answer = false;
  {
    vrd::Vrd vrd;
    answer = vrd.lancer_apercu_graphique_autonome(Parent(in), *edition, "Repartition");
  }
  in.Trace(std::string("answered ") + (answer ? "true" : "false"));
  if (answer && !run.outcome.preview_shown) Fail("a chart preview answered true and was never shown");
}

// The facade's dialogs: their answer says only that they ran.
void FacadeDialog(Input& in, char which) {
  const HWND parent = Parent(in);
  auto edition = Edition(false);
  RunScope run;
  vrd::Vrd vrd;
  switch (which) {
    case 'M':
      in.Trace("facade printed-file preferences");
      vrd.modification_rapport(parent, *edition);
      break;
    case 'P':
      in.Trace("facade page set-up");
      vrd.mise_en_page(parent, *edition);
      break;
    case 'I':
      in.Trace("facade printer set-up");
      vrd.config_imprimante(parent);
      break;
    default:
      in.Trace("facade word-processor preferences");
      vrd.options_export(parent);
      break;
  }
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
      EditionExporterRtfDirectAutonome(parent, session, "Dupont", temporaire, silent, 0);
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
  if (world.sessions.size() < World::kMaxSessions) world.sessions.push_back(EditionInitialiserAutonome(parent, centre));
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
  EditionLibererAutonome(session);
}

void SetCallback(Input& in) {
  World& world = World::Get();
  const int which = in.Number(4);
  const auto how = static_cast<Callback>(in.Number(4));
  in.Trace("host callback " + std::to_string(which) + " behaves as " + std::to_string(static_cast<int>(how)));
  Callback* const callbacks[] = {&world.log, &world.workflow, &world.figure, &world.mail};
  *callbacks[which] = how;
}

void Run(Input& in, char step) {
  World& world = World::Get();
  switch (step) {
    case 'o': OpenSession(in); break;
    case 'c': CloseSession(in); break;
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
    case 'G': {
      in.Trace("chart preview of the host's figure");
      RunScope run;
      VRDCHART::PreviewChart(Parent(in), world.Figure(), "Repartition");
      break;
    }
    case 'M':
    case 'P':
    case 'I':
    case 'O': FacadeDialog(in, step); break;
    case 'n':
      in.Trace("no printer");
      OWL::spooler::Reset();
      ++world.printer_changes;
      break;
    case 'N':
      in.Trace("the printer is back");
      OWL::spooler::RestoreMachine();
      ++world.printer_changes;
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
    default: break;
  }
}

}  // namespace

void HostStep(Input& in) {
  static constexpr const char* kSteps = "oczdxtmeiwVRgGMPIOnNrhka";
  const int step = in.Step(kSteps);
  if (step < 0) return;
  World::Get().BeforeStep(in.depth == 0);
  try {
    Run(in, kSteps[step]);
  } catch (const std::exception& e) {
    in.Trace(std::string("the step ended by an exception: ") + e.what());
  } catch (...) {
    in.Trace("the step ended by an exception");
  }
  CheckSavedPreferences();
  World::Get().CheckAfterStep(in.depth == 0);
}

}  // namespace fuzz::session
