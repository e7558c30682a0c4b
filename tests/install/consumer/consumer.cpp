// The schema binding of an installed suite: a document built, saved and
// loaded back through the generated classes.
#include <string>

#include "QMX_mapping/CQMX_mappingDoc.h"
#include "QMX_mapping/Ccaisse_possibles_type.h"
#include "QMX_mapping/Ccode_caisse_code.h"
#include "QMX_mapping/Cqmx_type.h"
#include "altova/exception.h"

namespace {

// "ARRCO unifié", a value outside ASCII. This program is compiled without the
// suite's charset flags: the headers' inline checks must still take the
// Windows-1252 bytes that the library reads, writes and checks.
int CheckEnumeration() {
  using QMX_mapping::Ccode_caisse_code;
  const std::string unifie = "ARRCO unifi\xE9";
  if (!Ccode_caisse_code::IsValid(unifie)) return 20;
  try {
    if (static_cast<std::string>(Ccode_caisse_code(unifie.c_str())) != unifie) return 22;
    QMX_mapping::Ccaisse_possibles_type caisses;
    caisses.Addcode(Ccode_caisse_code(unifie));
    QMX_mapping::CQMX_mappingDoc doc;
    doc.SetRootElementName("", "caisses");
    const std::string text = doc.SaveToString(caisses, false, true);
    if (text.find("ARRCO unifi\xC3\xA9") == std::string::npos) return 23;
    QMX_mapping::CQMX_mappingDoc again;
    QMX_mapping::Ccaisse_possibles_type loaded(again.LoadFromString(text));
    if (static_cast<std::string>(loaded.Getcode()) != unifie) return 24;
  } catch (const altova::CAltovaException&) {
    return 25;
  }
  return 0;
}

}  // namespace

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
  if (static_cast<std::string>(loaded.Getversion()) != "2.4") return 11;
  return CheckEnumeration();
}
