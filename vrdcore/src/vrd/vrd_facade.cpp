// The facade object: its life, the host's callbacks and the dialogs it opens
// inside an edition session.
#include <unistd.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

#include "assertion.h"
#include "facade_unit.h"
#include "guarded_call.h"
#include "profile_import.h"
#include "run_keys.h"
#include "vrd/element_edition.h"
#include "vrd/vrd.h"
#include "vrd/vrd_impl.h"
#include "vrdengine/data_edition.h"
#include "vrdengine/lecture_ywnstore.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_launch.h"

namespace vrd {

namespace {

// Stores a host callback unless it is empty; `name` is the operation's
// ("Vrd::set_callback").
template <class Function>
bool store_callback(const log4cxx::spi::LocationInfo& where, const char* name, Function& global, Function& given) {
  bool stored = false;
  detail::guarded_call(where, name, [&] {
    if (!given) return;
    global = std::move(given);
    stored = true;
  });
  return stored;
}

// The facade objects alive: the edition-data store serves them all (a chart
// preview makes its own facade inside a host's preview) and goes with the
// last of them.
std::size_t g_facades = 0;

// The process that made the facades. A child a host forks, which ends with
// exit() and so destroys the facades the host keeps in static storage, saves
// nothing of the settings its parent held in memory (values the user has not
// confirmed among them) into the user's settings file.
pid_t g_maker = 0;

}  // namespace

namespace detail {

void check_impl(const VrdImpl* _impl) { VRD_CHECK_FATAL(_impl, kUnitVrd, 2, "Implémentation non instanciée"); }

}  // namespace detail

Vrd::Vrd() : _impl(std::make_unique<VrdImpl>()) {
  GlobalConfig::GetInstance();
  DataEditionImpl::getInstance();
  set_InterfaceTeechart();
  ++g_facades;
  g_maker = ::getpid();
}

namespace {

// What the facade's destructor does: its sessions closed with the
// implementation object, the edition-data store freed with the last facade,
// the configuration saved (by the process that made the facades).
void teardown(std::unique_ptr<VrdImpl> impl) {
  --g_facades;
  detail::guarded_call(VRD_WHERE(kUnitVrd), "Vrd::~Vrd", [&impl] {
    impl.reset();
    if (g_facades == 0) DataEditionImpl::FreeInstance();
    if (::getpid() == g_maker) GlobalConfig::GetInstance().save();
  });
}

}  // namespace

// Host code inside a call of the facade (a callback, a message let through,
// a window's script) may destroy it: the call goes on with what it uses, and
// the facade is torn down as the outermost of its calls ends.
Vrd::~Vrd() {
  VrdImpl* impl = _impl.release();
  if (impl != nullptr && impl->abandon([impl] { teardown(std::unique_ptr<VrdImpl>(impl)); })) return;
  teardown(std::unique_ptr<VrdImpl>(impl));
}

bool Vrd::set_Callback(boost::function1<void, std::string> callback) {
  return store_callback(VRD_WHERE(kUnitVrd), "Vrd::set_callback", VrdCallbacks::CallbackLog, callback);
}

bool Vrd::set_Workflow(boost::function4<eValidation, HWND, std::string&, TWyqMailer&, std::string&> workflow) {
  return store_callback(VRD_WHERE(kUnitVrd), "Vrd::set_Workflow", VrdCallbacks::ValidationMail, workflow);
}

bool Vrd::set_Mail(boost::function1<bool, TWyqMailer&> mail) {
  return store_callback(VRD_WHERE(kUnitVrd), "Vrd::set_Mail", VrdCallbacks::MailPreferences, mail);
}

std::vector<std::string> Vrd::getListeRapport(std::string file) {
  return TGestionLectureYwnstoreEdition::getListeRapport(file);
}

// The calls below keep the implementation object at hand: once host code
// ran inside them the facade object may be gone.
bool Vrd::options_export(HWND parent) {
  VrdImpl* impl = _impl.get();
  return detail::guarded_call(VRD_WHERE(kUnitVrd), "Vrd::options_export", [&] {
    detail::check_impl(impl);
    const VrdImpl::Call call(*impl);
    const detail::RunKeys run;
    EditionOuvreTraitementTexte(parent, impl->open_session(parent));
    impl->close_session();
  });
}

bool Vrd::config_imprimante(HWND parent) {
  VrdImpl* impl = _impl.get();
  return detail::guarded_call(VRD_WHERE(kUnitVrd), "Vrd::config_imprimante", [&] {
    detail::check_impl(impl);
    const VrdImpl::Call call(*impl);
    const detail::RunKeys run;
    EditionOuvreConfigurationImprimanteAutonome(parent, impl->open_session(parent));
    impl->close_session();
  });
}

namespace {

// A dialog on the profile of the edition: imported before, what it changed
// written back after.
template <class Dialog>
bool dialog_on_profile(const log4cxx::spi::LocationInfo& where, const char* name, VrdImpl* impl, HWND parent,
                       ElementEdition& edition, Dialog dialog) {
  return detail::guarded_call(where, name, [&] {
    detail::check_impl(impl);
    const VrdImpl::Call call(*impl);
    detail::RunKeys run;
    const std::string file = edition.get_rapports().get_file();
    std::optional<detail::ImportedProfile> profile;
    if (!file.empty()) {
      run.replace();
      profile = detail::import_profile(file);
    }
    dialog(parent, impl->open_session(parent));
    impl->close_session();
    if (profile) detail::export_profile(*profile, true);
  });
}

}  // namespace

bool Vrd::modification_rapport(HWND parent, ElementEdition& edition) {
  return dialog_on_profile(VRD_WHERE(kUnitVrd), "Vrd::modification_rapport", _impl.get(), parent, edition,
                           EditionOuvreSelectionTypeRapport);
}

bool Vrd::mise_en_page(HWND parent, ElementEdition& edition) {
  return dialog_on_profile(VRD_WHERE(kUnitVrd), "Vrd::mise_en_page", _impl.get(), parent, edition,
                           EditionOuvreMiseEnPageAutonome);
}

}  // namespace vrd
