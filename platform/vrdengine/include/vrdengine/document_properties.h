// The properties that page drawing reads: page numbering for headers and
// footers (-1 in the current and total numbers: the page is not numbered).
#pragma once

#include <cstdint>

class TDocumentProperties {
 public:
  static TDocumentProperties& getInstance();
  int32_t get_start_page_number() const { return _start; }
  void set_start_page_number(int32_t n) { _start = n; }
  int32_t get_current_page_number() const { return _current; }
  void set_current_page_number(int32_t n) { _current = n; }
  int32_t get_total_pages() const { return _total; }
  void set_total_pages(int32_t n) { _total = n; }

 private:
  int32_t _start = 1;
  int32_t _current = -1;
  int32_t _total = -1;
};
