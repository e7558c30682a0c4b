// The engine's table of contents: the items a document declares (title and
// page number within the document) and the global list that the
// table-of-contents document shows, with printed page numbers.
//
// A document built by its document module declares its own title as an item
// on its page 0 (first, before the items the module declares), unless its
// title is hidden. The table-of-contents document (the element whose
// IsSommaire answers true) has its page laid out by the engine (a module it
// names is asked for its information block only): whenever its pages are
// made or made again it shows, on one page, its title (unless hidden) then
// one line per item of the global list, in list order (LigneSommaire). The
// page is numbered like any other and keeps its place when it is made
// again; the engine's pages have no line capacity, so a long list is not
// split.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TocItem {
 public:
  TocItem() = default;
  TocItem(std::string title, int32_t page, int32_t level = 0) : _title(std::move(title)), _page(page), _level(level) {}
  const std::string& get_title() const { return _title; }
  int32_t get_page() const { return _page; }
  void set_page(int32_t page) { _page = page; }
  int32_t get_level() const { return _level; }

 private:
  std::string _title;
  int32_t _page = 0;
  int32_t _level = 0;
};

class TocItemList {
 public:
  // The one list of the process (defined in the engine's library, so that
  // every library reaches the same list).
  static TocItemList& GetInstance();
  void clear() { _items.clear(); }
  void push_back(const TocItem& item) { _items.push_back(item); }
  const std::vector<TocItem>& items() const { return _items; }

 private:
  std::vector<TocItem> _items;
};

namespace vrdengine {
// A line of the table-of-contents page: the item's title, indented by four
// spaces per level, a leader of dots (at least three; the line filled to 60
// characters) and the printed page number, e.g. "Bilan ..... 4".
std::string LigneSommaire(const TocItem& item);
}  // namespace vrdengine

// The document information block of a document element; its per-document
// data list the document's own items in the order of their page numbers and
// write the document's pages into an RTF export.
struct TZelParam;
class IDocumentRTF;
class TElementPrn;
class TRVExportRTF;

class TZelDocInfos {
 public:
  // A document module's page builder and its status answer.
  using BuildDocument = void (*)(TZelParam*, IDocumentRTF*&, TZelDocInfos*);
  using DocumentStatus = int (*)(TZelParam*, TZelDocInfos*);
  TZelDocInfos() = default;
  TZelDocInfos(TZelParam* param, BuildDocument build, DocumentStatus status)
      : Param(param), Build(build), Status(status) {}
  TZelParam* Param = nullptr;
  BuildDocument Build = nullptr;
  DocumentStatus Status = nullptr;
  bool ModuleDocument = false;  // the document is built by its module

  class Datas {
   public:
    std::vector<TocItem>& get_toc_items() { return _toc; }
    // Appends to `exporter` the page of the document whose number within
    // the document is the parameter block's page number: the content its
    // module built, else (a page without content) the block's document title
    // when one is set, the page's name and "Page n". Nothing when the
    // document has no such page.
    void PageExport(TZelParam* param, TRVExportRTF* exporter) const;
    // The document the data describe, set by the element holding the block.
    void SetDocument(const TElementPrn* document) { _document = document; }

   private:
    std::vector<TocItem> _toc;
    const TElementPrn* _document = nullptr;
  };
  Datas& datas() { return _datas; }

 private:
  Datas _datas;
};
