// The facade's output runs: the report of an edition is made available to
// the report engine (a manual report written as "RapportTemporaire", or a
// profile imported under "Edition"), then previewed, printed or exported.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "facade_unit.h"
#include "guarded_call.h"
#include "profile_import.h"
#include "run_keys.h"
#include "vrd/element_edition.h"
#include "vrd/rapport.h"
#include "vrd/visitor_rapport_temporaire.h"
#include "vrd/vrd.h"
#include "vrd/vrd_impl.h"
#include "vrdengine/issue_sortie.h"
#include "vrdpagefmt/global_config.h"
#include "vrdpagefmt/logger.h"
#include "vrdscreens/edition_launch.h"
#include "wyq/log.h"
#include "wyqctrl/docking.h"

namespace vrd {
namespace {

// Modes of the print and export dialog: 1 preview offered, 2 print, 4 RTF, 8 PDF.
constexpr int16_t kModeImpression = 3;
constexpr int16_t kModeRtf = 5;
constexpr int16_t kModePdf = 9;

// True (after telling the user) when the configuration hides every report of
// the profile; `noms` receives the profile's report names.
bool tous_rapports_caches(const std::string& file, std::vector<std::string>& noms) {
  if (file.empty()) return false;
  noms = Vrd::getListeRapport(file);
  const std::vector<std::string> caches = GlobalConfig::GetInstance().SplitRapportToHide();
  if (caches.empty() || caches != noms) return false;
  KLB::Messages("Aucun rapport n'est autorisé", "", 16);
  return true;
}

// Publishes the edition values and puts the report into the registry: the
// profile of the edition, which it answers, or its first report.
std::optional<detail::ImportedProfile> prepare_rapport(VrdImpl& impl, detail::RunKeys& run, ElementEdition& edition,
                                                       const std::string& file) {
  impl.init_edition_data();
  run.replace();
  if (file.empty()) {
    // An edition without a report fails here, before the registry changes.
    Rapport& rapport = edition.rapports()[0];
    detail::clear_for_manual_report();
    VisitorRapportTemporaire visitor;
    rapport.accept(visitor);
    return std::nullopt;
  }
  return detail::import_profile(file);
}

// A run that was started answers true unless its output could not be
// produced (a cancelled output was started all the same).
bool sortie_aboutie() { return vrdengine::DerniereIssueSortie() != vrdengine::IssueSortie::echec; }

// Runs the preview of the session; true when its window opened (not without
// a printer).
bool apercu(HWND parent, void* session, const std::string& titre, const std::string& nom_client, bool temporaire,
            bool zoom) {
  const int32_t ouverts = vrdengine::ApercusOuverts();
  EditionLancerApercuAutonomeZoome(parent, session, titre, nom_client, true, temporaire, zoom);
  return vrdengine::ApercusOuverts() > ouverts;
}

}  // namespace

bool Vrd::lance_traitement(HWND parent, ElementEdition& edition, type_sortie sortie, const std::string& titre,
                           const std::string& nom_client, bool zoom, bool silent) {
  // The run uses the settings as last saved, by whichever process.
  GlobalConfig::GetInstance().refresh();
  std::vector<std::string> noms;
  if (tous_rapports_caches(edition.get_rapports().get_file(), noms)) return false;
  const vrdengine::IssueSortieDuTraitement traitement;
  bool result = false;
  // Once host code ran inside the run the facade object may be gone: the run
  // goes on with its implementation object.
  VrdImpl* impl = _impl.get();
  const bool ok = detail::guarded_call(VRD_WHERE(kUnitVrd), "Vrd::lance_traitement", [&] {
    detail::check_impl(impl);
    const VrdImpl::Call call(*impl);
    detail::RunKeys run;
    const std::string file = edition.get_rapports().get_file();
    const bool manuel = file.empty();
    const std::optional<detail::ImportedProfile> profil = prepare_rapport(*impl, run, edition, file);
    vrdengine::OublieIssueSortie();
    auto dialogue = [&](int16_t mode) {
      EditionLancerEditionDlgAutonome(parent, impl->open_session(parent), titre, nom_client, mode);
      result = true;
    };
    switch (sortie) {
      case sortie_apercu:
        if (silent)
          wyq::log::Write(logger(), log4cxx::Level::getWarn(),
                          "Vrd::export_rapport : Le mode silent n'est pas compatible avec l'aperçu.",
                          VRD_WHERE(kUnitVrd));
        result = apercu(parent, impl->open_session(parent), titre, nom_client, manuel, zoom);
        break;
      case sortie_impression:
        if (silent)
          log_error("Vrd::export_rapport : Le mode silencieux n'est pas supporté pour l'impression.",
                    VRD_WHERE(kUnitVrd));
        else
          dialogue(kModeImpression);
        break;
      case sortie_pdf:
        if (silent)
          log_error("Vrd::export_rapport : Le mode silencieux n'est pas supporté pour l'export PDF.",
                    VRD_WHERE(kUnitVrd));
        else
          dialogue(kModePdf);
        break;
      case sortie_rtf:
        if (silent) {
          // A manual edition's report is the temporary one it just wrote,
          // not the profile tree the registry may still hold.
          EditionExporterRtfDirectAutonome(parent, impl->open_session(parent), nom_client, manuel, true,
                                           static_cast<int32_t>(edition.get_rapports().get_current_index()));
          result = true;
        } else {
          dialogue(kModeRtf);
        }
        break;
      default:
        log_error("Vrd::lance_traitement : Type de sortie inconnue", VRD_WHERE(kUnitVrd));
        throw std::runtime_error("Type de sortie inconnue");
    }
    impl->close_session();
    // A silent run shows no window but the preview.
    if (profil) detail::export_profile(*profil, !silent || sortie == sortie_apercu);
  });
  return ok && result && (sortie == sortie_apercu || sortie_aboutie());
}

bool Vrd::export_rtf(HWND parent, ElementEdition& edition, type_sortie, const std::string&, const std::string&, bool,
                     bool) {
  GlobalConfig::GetInstance().refresh();
  std::vector<std::string> noms;
  if (tous_rapports_caches(edition.get_rapports().get_file(), noms)) return false;
  const vrdengine::IssueSortieDuTraitement traitement;
  VrdImpl* impl = _impl.get();
  const bool ok = detail::guarded_call(VRD_WHERE(kUnitVrd), "Vrd::export_rtf", [&] {
    detail::check_impl(impl);
    const VrdImpl::Call call(*impl);
    detail::RunKeys run;
    const std::string file = edition.get_rapports().get_file();
    const std::optional<detail::ImportedProfile> profil = prepare_rapport(*impl, run, edition, file);
    vrdengine::OublieIssueSortie();
    EditionOuvreExportRTFAutonome(parent, noms, impl->open_session(parent));
    impl->close_session();
    if (profil) detail::export_profile(*profil, true);
  });
  // The window either wrote its file or was left by the user without one.
  const vrdengine::IssueSortie issue = vrdengine::DerniereIssueSortie();
  return ok && (issue == vrdengine::IssueSortie::produite || issue == vrdengine::IssueSortie::annulee);
}

bool Vrd::lancer_apercu_graphique_autonome(HWND parent, ElementEdition& edition, const std::string& titre) {
  GlobalConfig::GetInstance().refresh();
  bool ouvert = false;
  VrdImpl* impl = _impl.get();
  const bool ok = detail::guarded_call(VRD_WHERE(kUnitVrd), "Vrd::lancer_apercu_graphique_autonome", [&] {
    detail::check_impl(impl);
    const VrdImpl::Call call(*impl);
    detail::RunKeys run;
    prepare_rapport(*impl, run, edition, std::string());
    ouvert = apercu(parent, impl->open_session(parent), titre, std::string(), true, false);
    impl->close_session();
  });
  return ok && ouvert;
}

}  // namespace vrd
