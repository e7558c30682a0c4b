// The model kept beside a window that shows a report tree: which report
// type each chapter and document belongs to, and the tick of each page (and
// of each document without pages), as the user left them. Only the user's
// ticking gestures change ticks; only a drag within one report type moves an
// element. After every other gesture or host step the tree must agree with
// the model.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vrdengine/element_prn.h"

namespace fuzz::session {

class TreeModel {
 public:
  // The model of the tree `root` belongs to (the report shown, and the
  // other report types beside it), as it is now.
  explicit TreeModel(const TElementPrn* root);

  // After a gesture that may tick or untick (a click on a check mark, the
  // space bar, "Tout cocher" ...) or read a report again ("Par défaut"):
  // the ticks are taken as the user left them. The report types are checked
  // first: ticking moves nothing.
  void TicksChanged(const TElementPrn* root, const char* gesture);
  // After any other gesture or step: the report types and the ticks are as
  // the model has them. Elements that were made meanwhile (a page added, a
  // report read again) join the model.
  void Check(const TElementPrn* root, const char* gesture);

  // The tick the model gives a page of `document` (index from 1), or the
  // document's own when the model has none for that page yet (a page made
  // anew is ticked as its document).
  int32_t PageTick(const TElementPrn* document, int32_t index) const;

 private:
  struct Key {
    const TElementPrn* element;  // the document, for a page
    int32_t page;                // 0 for the element itself
    bool operator<(const Key& other) const {
      return element != other.element ? element < other.element : page < other.page;
    }
  };
  void CheckTypes(const TElementPrn* root, const char* gesture);
  void CheckTicks(const TElementPrn* root, const char* gesture);
  void TakeTicks(const TElementPrn* root);

  // Chapters and documents, with the name of their report type.
  std::map<const TElementPrn*, std::string> _types;
  // Pages (by document and number) and documents without pages, with their
  // tick.
  std::map<Key, int32_t> _ticks;
};

// The report-type list a report root hangs under (itself when it has none:
// a report built by program).
const TElementPrn* TypesRoot(const TElementPrn* root);

}  // namespace fuzz::session
