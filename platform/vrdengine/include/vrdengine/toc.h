// The engine's table of contents: the items a document declares (title and
// page number within the document) and the global list that the
// table-of-contents document shows, with printed page numbers.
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
  static TocItemList& getInstance() {
    static TocItemList list;
    return list;
  }
  void clear() { _items.clear(); }
  void push_back(const TocItem& item) { _items.push_back(item); }
  const std::vector<TocItem>& items() const { return _items; }

 private:
  std::vector<TocItem> _items;
};

// The document information block of a document element; its per-document
// data list the document's own items in the order of their page numbers.
struct TZelParam;
class IDocumentRTF;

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

   private:
    std::vector<TocItem> _toc;
  };
  Datas& datas() { return _datas; }

 private:
  Datas _datas;
};
