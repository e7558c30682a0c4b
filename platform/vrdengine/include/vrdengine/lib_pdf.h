// The engine's PDF writer: pages drawn on its device context become the pages
// of a PDF file (cairo). The file is written to a temporary file beside its
// target and renamed over it when the document ends. cairo's status is
// checked after every page and when the document ends: a failure throws
// std::runtime_error naming the file, and like an aborted document leaves
// no file behind (an older file of the same name stays as it was). A file
// that is there read-only (by its mode, whoever runs the writer) is kept as
// it is: beginning the document throws. Every writer records the calls it is
// given (PdfCalls, the latest ones only).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "owl/gdi.h"
#include "wyqfile/atomic_file.h"
#include "vrdengine/element_prn.h"
#include "vrdengine/record.h"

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
  // `access`: Private makes the file readable by its owner only (0600),
  // Shared follows the umask.
  explicit LibWPdf(const std::string& file_name, wyq::file::Access access = wyq::file::Access::Shared);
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

namespace vrdengine {
// The calls the PDF writers of the process were given, in order:
// "begin_document", "set_orientation portrait" (or "landscape"), "end_page",
// "abort_document", "end_document" (the latest Record::kKept).
Record& PdfCalls();
}  // namespace vrdengine
