#include "vrd/vrd_impl.h"

#include "vrdengine/data_edition.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"
#include "wyq/date.h"

namespace vrd {

VrdImpl::~VrdImpl() { close_session(); }

void* VrdImpl::open_session(HWND parent) {
  // A dialog that failed left its session open: it is closed first, as the
  // facade's destructor would, so that its block and the window it owns are
  // freed.
  close_session();
  _edition_param = EditionInitialiserAutonome(parent, false);
  return _edition_param;
}

void VrdImpl::close_session() {
  if (!_edition_param) return;
  GlobalConfig::GetInstance().update("vrd_config");
  void* param = _edition_param;
  _edition_param = nullptr;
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
