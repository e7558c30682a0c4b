// Report trees with numbered pages and table-of-contents items, and what the
// table of contents and the pages read back, for the table-of-contents tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vrdengine/element_prn.h"
#include "vrdengine/toc.h"

namespace sommaire_test {

using Items = std::vector<std::pair<std::string, int32_t>>;

inline TDocumentPrn* AddDocument(TElementPrn* parent, const std::string& name, const std::vector<bool>& numbered,
                          const Items& items) {
  auto* doc = parent->Add(std::make_unique<TDocumentPrn>(name, 7));
  for (size_t i = 0; i < numbered.size(); ++i) doc->AddPage(name + std::to_string(i), numbered[i]);
  auto& toc = doc->MakeDocInfos().datas().get_toc_items();
  for (const auto& [title, page] : items) toc.emplace_back(title, page);
  return doc;
}

inline std::vector<int32_t> PrintedNumbers(TElementPrn* doc) {
  std::vector<int32_t> numbers;
  for (TElementPrn* p = doc->GetFirstChild(); p; p = p->GetNextSibling())
    numbers.push_back(static_cast<TPagePrn*>(p)->get_num_page_imprime());
  return numbers;
}

inline Items TocList() {
  Items out;
  for (const auto& item : TocItemList::GetInstance().items()) out.emplace_back(item.get_title(), item.get_page());
  return out;
}

}  // namespace sommaire_test
