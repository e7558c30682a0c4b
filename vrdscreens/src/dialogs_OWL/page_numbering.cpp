/*
 * Numbers the pages of a run through the shared document properties. The constructor saves their
 * numbers, Count must run before Apply to fill the totals and offset, and the destructor puts the
 * saved numbers back.
 */
#include "dialogs_OWL/page_numbering.h"

#include "vrdengine/document_properties.h"

namespace vrdscreens {

PageNumbering::PageNumbering()
    : _current_before(TDocumentProperties::getInstance().get_current_page_number()),
      _total_before(TDocumentProperties::getInstance().get_total_pages()) {}

PageNumbering::~PageNumbering() {
  auto& props = TDocumentProperties::getInstance();
  props.set_current_page_number(_current_before);
  props.set_total_pages(_total_before);
}

bool PageNumbering::Count(TMDIPrintOut& printout) {
  _numbered = 0;
  _unnumbered_before.clear();
  int32_t unnumbered = 0;
  bool ok = true;
  for (int32_t page = 1; printout.HasPage(page); ++page) {
    const TPagePrn* p = printout.GetPage(static_cast<size_t>(page - 1));
    if (!p) {
      ok = false;
      break;
    }
    // Stored before the increment, so a page never counts itself.
    _unnumbered_before.push_back(unnumbered);
    ++(p->Is_Numbered() ? _numbered : unnumbered);
  }
  const int32_t start = TDocumentProperties::getInstance().get_start_page_number();
  // A start number of 5 gives an offset of 4; zero or a negative one gives 0.
  _offset = start >= 1 ? start - 1 : 0;
  return ok;
}

void PageNumbering::Apply(const TPagePrn& pageprn, int32_t page) const {
  auto& props = TDocumentProperties::getInstance();
  if (pageprn.Is_Numbered()) {
    const size_t index = static_cast<size_t>(page - 1);
    const int32_t before = index < _unnumbered_before.size() ? _unnumbered_before[index] : 0;
    // With start 5 and only page 1 of 3 unnumbered, page 3 gets 3 + 4 - 1 = 6, and the total is 2
    // + 4 = 6.
    props.set_current_page_number(page + _offset - before);
    props.set_total_pages(_numbered + _offset);
  } else {
    props.set_current_page_number(-1);
    props.set_total_pages(-1);
  }
}

}  // namespace vrdscreens
