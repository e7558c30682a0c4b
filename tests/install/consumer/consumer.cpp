// The schema binding of an installed suite: a document built, saved and
// loaded back through the generated classes.
#include <string>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/Cqmx_type.h"

int CheckQmx() {
  QMX_mapping::Cqmx_type root;
  root.Addversion(QMX_mapping::CversionType("2.4"));
  QMX_mapping::CQMX_mappingDoc doc;
  doc.SetRootElementName("", "qmx");
  const std::string text = doc.SaveToString(root, false, true);
  if (text.find("version=\"2.4\"") == std::string::npos) return 10;
  QMX_mapping::CQMX_mappingDoc again;
  again.SetRootElementName("", "qmx");
  QMX_mapping::Cqmx_type loaded(again.LoadFromString(text));
  return static_cast<std::string>(loaded.Getversion()) == "2.4" ? 0 : 11;
}
