// A QMX document from outside: loaded, walked through every typed class,
// saved, and reloaded. What loads must save; what is saved must reload and
// save again to the same text.
#include <string>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/Cqmx_type.h"
#include "altova/exception.h"
#include "support/fuzz_target.h"
#include "walk.h"

namespace {

std::string LoadWalkSave(const std::string& text, bool mustLoad) {
  QMX_mapping::CQMX_mappingDoc doc;
  doc.SetRootElementName("", "qmx");
  QMX_mapping::Cqmx_type root;
  try {
    root = QMX_mapping::Cqmx_type(doc.LoadFromString(text));
  } catch (const altova::CXmlException&) {
    if (mustLoad) fuzz::Fail("a saved document does not reload");
    return {};
  }
  qmxbench::WalkTally tally;
  qmxbench::WalkDocument(root, tally);
  doc.SetEncoding("ISO-8859-1");
  return doc.SaveToString(root, true, true);
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string saved;
  try {
    saved = LoadWalkSave(input, false);
  } catch (const altova::CAltovaException&) {
    return;  // a value the binding refuses, reported in its own style
  }
  if (saved.empty()) return;
  if (LoadWalkSave(saved, true) != saved) Fail("a saved document saves again differently");
}
