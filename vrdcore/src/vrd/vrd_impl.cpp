#include "vrd/vrd_impl.h"

#include "date_jour.h"
#include "vrdengine/data_edition.h"
#include "vrdpagefmt/global_config.h"
#include "vrdscreens/edition_autonome.h"

namespace vrd {

VrdImpl::~VrdImpl() { close_session(); }

void* VrdImpl::open_session(HWND parent) {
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
  const detail::DateJour today = detail::date_du_jour();
  DataEditionImpl* data = DataEditionImpl::getInstance();
  data->SetValue("VRD_DATE_JOUR", today.courte, "");
  data->SetValue("VRD_DATE_JOUR_PRETTY", today.longue, "");
  data->SetValue("VRD_PIED_PAGE_PERSO", GlobalConfig::GetInstance().pied_page_perso.get(), "");
}

}  // namespace vrd
