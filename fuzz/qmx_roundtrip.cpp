// A QMX document loaded, walked through every typed class, saved, and
// reloaded. The first byte chooses the input:
// - 'v': the rest writes a document that is valid by construction
//   (qmx_roundtrip/valid_document.h), in any encoding and surface form the
//   loader is documented to take, with the record of what a reader must read
//   in it. Any refusal (load, walk, save, reload) is a finding; what the
//   typed classes read, before and after the save, is compared with the
//   record. A document written to break one facet must be refused by the
//   walk with the binding's validation error, before and after the save,
//   and save and reload all the same.
// - any other byte: the whole input is a document from outside. The loader
//   may refuse it, and the walk may refuse a value, each in the kit's style;
//   a document the loader took must save (unless a name in it is beyond what
//   the saved text's encoding carries), reload with the same elements,
//   attributes and texts, and save again to the same text.
// FUZZ_TRACE=1 prints the written document's choices.
#include <cstdio>
#include <string>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/Cqmx_type.h"
#include "altova/exception.h"
#include "qmx_roundtrip/dom_compare.h"
#include "qmx_roundtrip/record_check.h"
#include "qmx_roundtrip/valid_document.h"
#include "report_session/input.h"
#include "support/fuzz_target.h"
#include "walk.h"

namespace {

using fuzz::Fail;

void Report(const char* what, const altova::CAltovaException& e) {
  std::fprintf(stderr, "fuzz: %s: %s\n", what, e.GetInfo().c_str());
}

// The walk's refusal, "" when it read everything.
std::string Walk(const QMX_mapping::Cqmx_type& root) {
  try {
    qmxbench::WalkTally tally;
    qmxbench::WalkDocument(root, tally);
  } catch (const altova::CAltovaException& e) {
    return e.GetInfo().empty() ? "(empty)" : e.GetInfo();
  }
  return {};
}

void Compare(const QMX_mapping::Cqmx_type& first, const QMX_mapping::Cqmx_type& again) {
  const std::string difference = fuzz::qmx::DifferenceBetween(first.GetDOMNode(), again.GetDOMNode());
  if (difference.empty()) return;
  std::fprintf(stderr, "fuzz: %s\n", difference.c_str());
  Fail("a saved document reloads with other elements, attributes or texts");
}

void Valid(const uint8_t* data, size_t size) {
  fuzz::session::Input input(data, size);
  const fuzz::qmx::Written written = fuzz::qmx::WriteValidDocument(input);
  const char* encoding = input.Flag() ? "UTF-8" : "ISO-8859-1";
  input.Trace("document:" + written.trace + ", saved in " + encoding +
              (written.record.breach.empty() ? "" : ", breaking " + written.record.breach));
  if (input.Tracing()) std::fprintf(stderr, "%s\n", written.text.c_str());

  QMX_mapping::CQMX_mappingDoc doc;
  doc.SetRootElementName("", "qmx");
  doc.SetEncoding(encoding);
  QMX_mapping::Cqmx_type root;
  try {
    root = QMX_mapping::Cqmx_type(doc.LoadFromString(written.text));
  } catch (const altova::CAltovaException& e) {
    Report("load", e);
    Fail("a valid document is refused at load");
  }
  const std::string refusal = written.record.breach.empty() ? "" : altova::messages::kValidationError;
  if (const std::string refused = Walk(root); refused != refusal) {
    std::fprintf(stderr, "fuzz: walk: '%s', the document breaks '%s'\n", refused.c_str(), written.record.breach.c_str());
    Fail(refusal.empty() ? "the walk refuses a value of a valid document" : "the walk reads a value that breaks its type");
  }
  std::string saved;
  QMX_mapping::CQMX_mappingDoc again;
  again.SetRootElementName("", "qmx");
  again.SetEncoding(encoding);
  QMX_mapping::Cqmx_type reloaded;
  try {
    if (refusal.empty()) fuzz::qmx::CheckRecord(root, written.record, "loaded");
    saved = doc.SaveToString(root, true, true);
  } catch (const altova::CAltovaException& e) {
    Report("read or save", e);
    Fail("a valid document is refused when read or saved");
  }
  if (input.Tracing()) std::fprintf(stderr, "saved:\n%s\n", saved.c_str());
  try {
    reloaded = QMX_mapping::Cqmx_type(again.LoadFromString(saved));
    if (refusal.empty()) fuzz::qmx::CheckRecord(reloaded, written.record, "saved and loaded again");
  } catch (const altova::CAltovaException& e) {
    Report("reload", e);
    Fail("a saved valid document does not reload");
  }
  Compare(root, reloaded);
  if (Walk(reloaded) != refusal) Fail("the walk reads the saved document otherwise than the loaded one");
  if (again.SaveToString(reloaded, true, true) != saved) Fail("a saved document saves again differently");
}

void FromOutside(const std::string& text) {
  QMX_mapping::CQMX_mappingDoc doc;
  doc.SetRootElementName("", "qmx");
  doc.SetEncoding("ISO-8859-1");
  QMX_mapping::Cqmx_type root;
  try {
    root = QMX_mapping::Cqmx_type(doc.LoadFromString(text));
  } catch (const altova::CXmlException&) {
    return;  // refused by the loader, in its own style
  }
  // A value the binding refuses is reported in its style; the document is
  // saved all the same, reading it changed nothing.
  (void)Walk(root);
  std::string saved;
  try {
    saved = doc.SaveToString(root, true, true);
  } catch (const altova::CXmlException& e) {
    if (fuzz::qmx::MarkupBeyond(root.GetDOMNode(), 0xFF)) return;  // ISO-8859-1 cannot carry that name
    Report("save", e);
    Fail("a document the loader took is refused at save");
  }
  QMX_mapping::CQMX_mappingDoc again;
  again.SetRootElementName("", "qmx");
  again.SetEncoding("ISO-8859-1");
  QMX_mapping::Cqmx_type reloaded;
  try {
    reloaded = QMX_mapping::Cqmx_type(again.LoadFromString(saved));
  } catch (const altova::CXmlException& e) {
    Report("reload", e);
    Fail("a saved document does not reload");
  }
  Compare(root, reloaded);
  if (again.SaveToString(reloaded, true, true) != saved) Fail("a saved document saves again differently");
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == 'v') {
    Valid(data + 1, size - 1);
    return;
  }
  FromOutside(std::string(reinterpret_cast<const char*>(data), size));
}
