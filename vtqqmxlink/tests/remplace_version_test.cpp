#include <gtest/gtest.h>

#include "mappingqmx/servicemixte.h"

namespace {

// The value after the first exact `qmx version="` up to the next double
// quote is replaced; nothing else is looked at.
TEST(RemplaceVersion, TheFirstMarkedValueOnly) {
  struct Case {
    const char* texte;
    const char* attendu;
  };
  const Case cases[] = {
      {"<qmx version=\"2.4\"/>", "<qmx version=\"2.1.10\"/>"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"2.4\"><etudes/></qmx>",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"2.1.10\"><etudes/></qmx>"},
      {"<qmx version=\"\">", "<qmx version=\"2.1.10\">"},
      // the root version twice in that form: only the first
      {"<qmx version=\"2.4\"><x><qmx version=\"2.4\"/></x></qmx>",
       "<qmx version=\"2.1.10\"><x><qmx version=\"2.4\"/></x></qmx>"},
      // the marker wherever it stands, a comment included
      {"<!-- qmx version=\"9\" --><qmx version=\"2.4\"/>", "<!-- qmx version=\"2.1.10\" --><qmx version=\"2.4\"/>"},
      {"<autreqmx version=\"2.4\"/>", "<autreqmx version=\"2.1.10\"/>"},
      // a root whose version does not follow its name keeps its value
      {"<qmx build=\"7\" version=\"2.4\">", "<qmx build=\"7\" version=\"2.4\">"},
      {"<qmx  version=\"2.4\"/>", "<qmx  version=\"2.4\"/>"},
      {"<qmx version='2.4'/>", "<qmx version='2.4'/>"},
      {"<qmx version = \"2.4\"/>", "<qmx version = \"2.4\"/>"},
      {"<QMX version=\"2.4\"/>", "<QMX version=\"2.4\"/>"},
      // no closing quote, no marker
      {"<qmx version=\"2.4", "<qmx version=\"2.4"},
      {"<qmx version=2.4>", "<qmx version=2.4>"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(mappingqmx::RemplaceVersion(c.texte, "2.1.10"), c.attendu) << c.texte;
}

}  // namespace
