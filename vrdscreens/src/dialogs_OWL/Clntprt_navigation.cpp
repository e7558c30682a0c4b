// The print client window's page stepping: the previous or next row of the
// document list, closed parents opened on the way, the row's page shown; and
// the Ctrl key combinations the preview keeps for itself.
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/trace_values.h"
#include "wyq/trace.h"

namespace {

constexpr int32_t kPrecedent = 8021, kSuivant = 8022;

// False for a null element, so the loops below can pass ElementAt's answer straight in. A parent
// counts as closed until HandleDblClickFromListBox sets its developed state.
bool ClosedParent(const TElementPrn* e) { return e && e->HasChildren(true) && !e->GetDeveloppe(); }
bool PagesNotMade(const TElementPrn* e) {
  auto* document = dynamic_cast<const TDocumentPrn*>(e);
  return document && !document->PagesCreees();
}

}  // namespace

void TClientPrint::PPR_Precedent() {
  wyq::Trace trace("TClientPrint::PPR_Precedent");
  HandleNextOrPrevPage(kPrecedent);
}

void TClientPrint::PPR_Suivant() {
  wyq::Trace trace("TClientPrint::PPR_Suivant");
  HandleNextOrPrevPage(kSuivant);
}

// Steps from the selected row, opening closed parents until the candidate row is not one. Nothing
// happens without a selection or beyond either end of the list.
void TClientPrint::HandleNextOrPrevPage(int32_t command) {
  wyq::Trace trace("TClientPrint::HandleNextOrPrevPage", "command", command);
  // Showing another page may make pages: not while an output runs.
  if (!ListBox || SortieEnCours()) return;
  const int32_t selected = ListBox->GetSelIndex();
  TElementPrn* current = ListBox->ElementAt(selected);
  if (selected < 0 || !current) return;

  // The row is selected first because the list's handlers read GetSelIndex. SendMessage returns
  // only once the message is handled, so the rows of an opened parent are already in the list
  // afterwards.
  auto notify = [this](int32_t row, uint32_t code) {
    ListBox->SetSelIndex(row);
    OWL::SendMessage(this, WM_COMMAND, OWL::MakeCommandWParam(ListBox->GetId(), code),
                     reinterpret_cast<intptr_t>(ListBox->GetHandle()));
  };
  auto prepare = [this](int32_t row) {
    auto* document = dynamic_cast<TDocumentPrn*>(ListBox->ElementAt(row));
    if (document && !document->PagesCreees()) document->PrepareCreationPages(false);
  };
  auto rowOf = [this](const TElementPrn* element) {
    for (int32_t i = 0; i < ListBox->GetCount(); ++i)
      if (ListBox->ElementAt(i) == element) return i;
    return -1;
  };

  int32_t candidate;
  if (command == kPrecedent) {
    candidate = selected - 1;
    if (candidate < 0 || !ListBox->ElementAt(candidate)) return;
    prepare(candidate);
    while (ClosedParent(ListBox->ElementAt(candidate))) {
      notify(candidate, LBN_DBLCLK);
      // Opening the row above pushes the current one down, so its place is looked up again. With
      // the current element at row 5 and three rows put in under row 4, it moves to 8 and the
      // candidate becomes 7, the last of them.
      candidate = rowOf(current) - 1;
      if (candidate < 0) return;
      prepare(candidate);
    }
  } else {
    if (!current->HasChildren(true) && selected == ListBox->GetCount() - 1) return;
    // A closed current row is itself the first candidate: opened at row 3, it leads on to its
    // first child at row 4.
    candidate = ClosedParent(current) ? selected : selected + 1;
    if (candidate >= ListBox->GetCount()) return;
    while (ClosedParent(ListBox->ElementAt(candidate))) {
      notify(candidate, LBN_DBLCLK);
      if (++candidate >= ListBox->GetCount()) return;
      prepare(candidate);
    }
  }
  TElementPrn* element = ListBox->ElementAt(candidate);
  ListBox->SetSelIndex(candidate);
  const bool further = command == kPrecedent ? candidate > 0 : candidate < ListBox->GetCount();
  if (bZoomDemarrage && further && element && element->HasChildren(true)) {
    // The recursive call starts from the row just selected, which steps over the open parent in
    // the same direction.
    if (!PagesNotMade(element)) HandleNextOrPrevPage(command);
    return;
  }
  notify(candidate, LBN_SELCHANGE);
}

bool TClientPrint::PreProcessMsg(const OWL::Message& msg) {
  wyq::Trace trace("TClientPrint::PreProcessMsg", "msg", msg);
  // GetKeyState is negative while the key is held down. Without Ctrl, these keys take the base
  // class's path.
  if ((msg.msg == WM_KEYDOWN || msg.msg == WM_SYSKEYDOWN) && OWL::GetKeyState(VK_CONTROL) < 0) {
    const auto key = static_cast<uint32_t>(msg.wparam);
    if (key == VK_TAB || key == VK_F6 || key == VK_F4) return trace.result(true);
  }
  return trace.result(OWL::TWindowEx::PreProcessMsg(msg));
}
