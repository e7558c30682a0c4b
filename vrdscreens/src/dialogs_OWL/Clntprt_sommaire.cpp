// The print client window's table of contents and element re-creation: the
// printed page numbers of the output, the titles carrying them, and the
// rebuilding of an element's pages, of the preview and of the tree list.
#include "dialogs_OWL/Clntprt_sommaire.h"

#include "dialogs_OWL/ApercuVRDForm.h"
#include "dialogs_OWL/ClientPrint.h"
#include "dialogs_OWL/Lboxprn.h"
#include "dialogs_OWL/PourChaqueEnfant.h"
#include "dialogs_OWL/Prnoutcl.h"
#include "dialogs_OWL/Prviewcl.h"
#include "dialogs_OWL/trace_units.h"
#include "dialogs_OWL/waiting_cursor.h"
#include "vrdengine/document_properties.h"
#include "wyq/assert.h"
#include "wyq/trace.h"

// Runs over one document's children in order, and _index_page counts the pages from 0, unticked
// ones included, while *_compteur advances only for numbered, ticked ones. With the counter at 0
// and the middle of three numbered pages unticked, pages 0 and 2 print as 1 and 2.
void NumeroteLesPagesDesTitres::operator()(TElementPrn* element, bool& continuer) {
  wyq::Trace trace("NumeroteLesPagesDesTitres::operator()", "element", element, "continuer", continuer);
  auto* page = dynamic_cast<TPagePrn*>(element);
  if (!page) return;
  if (page->Is_Numbered() && page->GetEtatSelectionEx(true) != 0) {
    ++*_compteur;
    page->set_num_page_imprime(*_compteur);
    // The items must come in ascending page order, as the walk stops at the first one for a later
    // page. Items of a skipped page are passed over here without being listed: a title on unticked
    // page 1 is consumed when page 2 is reached.
    while (_debut != _fin && _debut->get_page() <= _index_page) {
      TocItem item = *_debut++;
      if (item.get_page() == _index_page) {
        item.set_page(*_compteur);
        TocItemList::GetInstance().push_back(item);
      }
    }
  }
  // Advances for skipped pages too, since the items refer to positions in the whole document;
  // children that are not pages returned earlier and do not count.
  ++_index_page;
}

// Recurses through chapters with the same counter pointer, so numbering runs on from one document
// to the next. A document failing the test below uses up no numbers.
void CreeLeSommaire::operator()(TElementPrn* element, bool& continuer) {
  wyq::Trace trace("CreeLeSommaire::operator()", "element", element, "continuer", continuer);
  if (!element) return;
  if (element->GetType() == TElementPrn::CHAPITRE) {
    PourChaqueEnfant(element, *this, true);
    return;
  }
  TZelDocInfos* infos = element->GetDocInfos();
  if (element->GetEtatSelectionEx(true) != 0 && element->IsPresent() && element->IsVisible() && infos) {
    const auto& items = infos->datas().get_toc_items();
    PourChaqueEnfant(element, NumeroteLesPagesDesTitres(_compteur, items.begin(), items.end()), true);
  }
}

void TClientPrint::CreeSommaire() {
  wyq::Trace trace("TClientPrint::CreeSommaire");
  // One below the start number because the counter is incremented before use: a start of 1 gives 0
  // here, and the first counted page prints 1.
  int32_t compteur = TDocumentProperties::getInstance().get_start_page_number() - 1;
  // The walk only appends, so titles from an earlier run would otherwise be listed twice.
  TocItemList::GetInstance().clear();
  PourChaqueEnfant(GetRoot(), CreeLeSommaire(&compteur), true);
}

bool TClientPrint::_recree_sommaire() {
  wyq::Trace trace("TClientPrint::_recree_sommaire");
  TElementPrn* sommaire = ChercheEnfant(GetRoot(), GetSommaire());
  if (!sommaire) {
    wyq::Assert::Warn("sommaire", kUnitClntprt, __LINE__, 1, "");
    return trace.result(false);
  }
  // Stays the table of contents when there is no list to ask, so the preview is then reset as
  // well.
  TElementPrn* element = sommaire;
  int32_t numPage = 0;
  if (GetHandle() && ListBox) ListBox->LocaliseSelection(element, numPage);
  // Done before the pages are made again, and only when the table itself is the element shown.
  if (element == sommaire) ReinitialiseDonneesApercu();
  RecreeElement(sommaire);
  RecreeListeElement(element, numPage);
  return trace.result(true);
}

void TClientPrint::RecreeElement(TElementPrn* element) {
  wyq::Trace trace("TClientPrint::RecreeElement", "element", element);
  if (!element) {
    wyq::Assert::Warn("element", kUnitClntprt, __LINE__, 1, "");
    return;
  }
  TZelParam param;
  MiseAJourTZelParam(&param);
  // The document's type and value, as the print-out hands them on.
  auto* document = dynamic_cast<TDocumentPrn*>(element);
  if (document) param.type_document = document->GetTypeDocument();
  param.document_value = element->GetValue();
  // The parameter block keeps only a pointer to the text, so this copy must live until
  // CreeLesPages returns.
  const std::string titre = element->GetName();
  param.titre_document = titre.c_str();
  if (document) document->CreeLesPages(param, false);
}

// Both pointers are nulled before CmPrintPreview runs, so it never meets a deleted object.
void TClientPrint::ReinitialiseDonneesApercu() {
  wyq::Trace trace("TClientPrint::ReinitialiseDonneesApercu");
  if (PreviewPage) {
    PreviewPage->Destroy(0);
    delete PreviewPage;
    PreviewPage = nullptr;
  }
  if (Printout) {
    delete Printout;
    Printout = nullptr;
  }
  CmPrintPreview();
}

namespace {

// The documents under `element` whose pages an output makes and destroys,
// and that have pages now. The table of contents keeps its page, made again
// after every output (_recree_sommaire).
void DocumentsRecreesAvecPages(TElementPrn* element, std::vector<TDocumentPrn*>& documents) {
  // Descends through anything that is not a document, but never into a document; a null element
  // adds nothing.
  for (TElementPrn* child = element ? element->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
    auto* document = dynamic_cast<TDocumentPrn*>(child);
    if (!document)
      DocumentsRecreesAvecPages(child, documents);
    else if (document->DoitEtreRecree() && !document->IsSommaire() && document->PagesCreees())
      documents.push_back(document);
  }
}

}  // namespace

// Destroys no pages itself: it records which documents had some, then empties the lists and resets
// the preview that show them. The result is meant for ReprendPagesRecreees, which does nothing
// when no document was recorded.
TClientPrint::PagesLachees TClientPrint::LachePagesRecreees() {
  wyq::Trace trace("TClientPrint::LachePagesRecreees");
  PagesLachees lachees;
  DocumentsRecreesAvecPages(GetRoot(), lachees.documents);
  if (lachees.documents.empty()) return lachees;
  if (GetHandle() && ListBox && ListBox->GetHandle()) {
    // Must precede ClearList, which would lose the selection to be restored.
    ListBox->LocaliseSelection(lachees.element, lachees.numPage);
    ListBox->ClearList();
  }
  if (Dialogue && Dialogue->Liste()) Dialogue->Liste()->ClearList();
  if (PreviewPage) ReinitialiseDonneesApercu();
  return lachees;
}

void TClientPrint::ReprendPagesRecreees(const PagesLachees& lachees) {
  wyq::Trace trace("TClientPrint::ReprendPagesRecreees", "element", lachees.element, "numPage", lachees.numPage);
  if (lachees.documents.empty()) return;
  // The engine gives each page made again the tick of the same page.
  for (TDocumentPrn* document : lachees.documents)
    if (!document->PagesCreees()) RecreeElement(document);
  // Without a window no selection was recorded, so the dialog's list is refilled directly instead
  // of through RecreeListeElement, which expects an element.
  if (GetHandle()) {
    RecreeListeElement(lachees.element, lachees.numPage);
  } else if (Dialogue && Dialogue->Liste()) {
    Dialogue->Liste()->ClearList();
    Dialogue->AjouteElements();
  }
}

void TClientPrint::RecreeListeElement(TElementPrn* element, int32_t numPage) {
  wyq::Trace trace("TClientPrint::RecreeListeElement", "element", element, "numPage", numPage);
  if (!element) wyq::Assert::Warn("element", kUnitClntprt, __LINE__, 1, "");
  WaitingCursor waiting;
  if (ListBox && ListBox->GetHandle()) {
    ListBox->ClearList();
    RemplirListBox();
  } else if (Dialogue && Dialogue->Liste()) {
    // The open print and export dialog lists the elements made again.
    Dialogue->Liste()->ClearList();
    Dialogue->AjouteElements();
  }
  if (GetHandle()) {
    // The selection can be put back only once the list has been refilled.
    RepositionneSelection(element, numPage);
    ZoomInOrOut();
  }
}
