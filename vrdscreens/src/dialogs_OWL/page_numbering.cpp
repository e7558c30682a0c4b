#include "dialogs_OWL/page_numbering.h"

#include "vrdengine/document_properties.h"

namespace vrdscreens {

bool PageNumbering::Count(TMDIPrintOut& printout) {
  _numbered = _unnumbered = 0;
  bool ok = true;
  for (int32_t page = 1; printout.HasPage(page); ++page) {
    const TPagePrn* p = printout.GetPage(static_cast<size_t>(page - 1));
    if (!p) {
      ok = false;
      break;
    }
    ++(p->Is_Numbered() ? _numbered : _unnumbered);
  }
  const int32_t start = TDocumentProperties::getInstance().get_start_page_number();
  _offset = start >= 1 ? start - 1 : 0;
  return ok;
}

void PageNumbering::Apply(const TPagePrn& pageprn, int32_t page) const {
  auto& props = TDocumentProperties::getInstance();
  if (pageprn.Is_Numbered()) {
    props.set_current_page_number(page + _offset - _unnumbered);
    props.set_total_pages(_numbered + _offset);
  } else {
    props.set_current_page_number(-1);
    props.set_total_pages(-1);
  }
}

void PageNumbering::Clear() {
  auto& props = TDocumentProperties::getInstance();
  props.set_current_page_number(-1);
  props.set_total_pages(-1);
}

}  // namespace vrdscreens
