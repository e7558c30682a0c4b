/*
 * Keeps the stack of edition sessions opened for a facade, and lets this object outlive the facade
 * while calls are still running. Each session records the call depth it was opened at, so a nested
 * call closes its own sessions and not those of the call around it.
 */
#include "vrd/vrd_impl.h"

#include <new>

#include "vrdengine/data_edition.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"
#include "wyq/date.h"

namespace vrd {

VrdImpl::~VrdImpl() {
  while (!_sessions.empty()) close_last();
}

VrdImpl::Call::~Call() {
  if (--_impl._calls > 0 || !_impl._teardown) return;
  // Moved to a local first, because running it destroys the object that holds the member.
  const std::function<void()> teardown = std::move(_impl._teardown);
  teardown();  // deletes the object: nothing of it is used after
}

// False when no call is running: the caller must then tear down itself.
bool VrdImpl::abandon(std::function<void()> teardown) {
  if (_calls == 0) return false;
  _teardown = std::move(teardown);
  return true;
}

void* VrdImpl::open_session(HWND parent) {
  close_from_running_depth();
  _sessions.reserve(_sessions.size() + 1);  // room first: a session opened is always recorded
  void* const param = EditionInitialiserAutonome(parent, false);
  // No session only when memory ran out: the call that needed it fails.
  if (param == nullptr) throw std::bad_alloc();
  _sessions.push_back({param, _calls});
  return param;
}

void VrdImpl::close_session() { close_from_running_depth(); }

// With sessions at depths 1 and 2 and _calls at 2, only the second is closed. A session left by a
// call that failed goes when the next call at that depth opens one.
void VrdImpl::close_from_running_depth() {
  while (!_sessions.empty() && _sessions.back().depth >= _calls) close_last();
}

void VrdImpl::close_last() {
  GlobalConfig::GetInstance().update("vrd_config");
  void* param = _sessions.back().param;
  _sessions.pop_back();
  EditionLibererAutonome(param);
}

void VrdImpl::init_edition_data() {
  const wyq::Date today = wyq::Date::Current();
  DataEditionImpl* data = DataEditionImpl::getInstance();
  data->SetValue("VRD_DATE_JOUR", today.str(wyq::Date::kFormatCourt), "");
  data->SetValue("VRD_DATE_JOUR_PRETTY", today.str(wyq::Date::kFormatLong), "");
  data->SetValue("VRD_PIED_PAGE_PERSO", GlobalConfig::GetInstance().pied_page_perso.get(), "");
}

}  // namespace vrd
