// The print-out of the report component: the selected, visible pages of a
// report tree, in tree order, each drawn on any device context after its
// document has been prepared by the engine.
#pragma once

#include <memory>
#include <vector>

#include "dialogs_OWL/PourChaqueEnfant.h"
#include "owl/printer.h"
#include "vrdengine/element_prn.h"

class TClientPrint;

class TMDIPrintOut : public OWL::TPrintout {
 public:
  TMDIPrintOut(OWL::TWindow* parent, TElementPrn* list, TClientPrint* client);
  ~TMDIPrintOut() override;

  void BeginPrinting() override;
  bool HasPage(int32_t page) override;
  void EndPrinting() override;

  // The page at `index` (from 0), null past the end.
  TPagePrn* GetPage(size_t index) const;
  void SetList(TElementPrn* list);
  TElementPrn* GetList() const { return _list; }
  // The pages of documents proper a print of the report would hold now: the
  // table of contents' and the user pages apart.
  size_t PagesDesDocuments() const;

  virtual void AffichePage(TPagePrn* pageprn, HDC dc, const VRD::Rect& rect, bool preview);
  void PreparePage(TPagePrn* pageprn);

 private:
  [[maybe_unused]] OWL::TWindow* _parent;  // the window printed for; kept, never read
  TClientPrint* _client;
  std::unique_ptr<TZelParam> _param;
  TElementPrn* _list;
  TDocumentPrn* _document = nullptr;
  std::vector<TPagePrn*> _pages;
};
