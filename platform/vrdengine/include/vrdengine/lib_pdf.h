// The engine's PDF writer: pages drawn on its device context become the pages
// of a PDF file (cairo). The file is written beside its target and renamed
// over it when the document ends; an aborted document leaves nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "owl/gdi.h"
#include "vrdengine/element_prn.h"

class ILibPdf {
 public:
  virtual ~ILibPdf() = default;
  virtual void begin_document() = 0;
  virtual void end_document() = 0;
  virtual void set_orientation(const orientation_page& orientation) = 0;
  virtual void end_page() = 0;
  virtual void abort_document() = 0;
  virtual HDC get_dc() = 0;
  virtual int32_t get_height() = 0;
  virtual int32_t get_width() = 0;
};

class LibWPdf : public ILibPdf {
 public:
  explicit LibWPdf(const std::string& file_name);
  ~LibWPdf() override;
  void begin_document() override;
  void end_document() override;
  void set_orientation(const orientation_page& orientation) override;
  void end_page() override;
  void abort_document() override;
  HDC get_dc() override;
  int32_t get_height() override;
  int32_t get_width() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};
