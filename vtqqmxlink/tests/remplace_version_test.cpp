#include <gtest/gtest.h>

#include "mappingqmx/servicemixte.h"

namespace {

TEST(RemplaceVersion, RootVersionWhereverItStands) {
  struct Case {
    const char* texte;
    const char* attendu;
  };
  const Case cases[] = {
      {"<qmx version=\"2.4\"/>", "<qmx version=\"2.1.10\"/>"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"2.4\"><etudes/></qmx>",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"2.1.10\"><etudes/></qmx>"},
      // another attribute first, single quotes, blanks around '='
      {"<qmx build=\"7\" version=\"2.4\">", "<qmx build=\"7\" version=\"2.1.10\">"},
      {"<qmx\n  build='a>b'\tversion = '2.4'>", "<qmx\n  build='a>b'\tversion = '2.1.10'>"},
      // an attribute whose name ends in "version" is not the version
      {"<qmx subversion=\"1\" version=\"\">", "<qmx subversion=\"1\" version=\"2.1.10\">"},
      // comments and a doctype before the root
      {"<!-- qmx version=\"9\" --><!DOCTYPE qmx><qmx version=\"2.4\"/>",
       "<!-- qmx version=\"9\" --><!DOCTYPE qmx><qmx version=\"2.1.10\"/>"},
      // only the root's version, the first of the two
      {"<qmx version=\"2.4\"><x><qmx version=\"2.4\"/></x></qmx>",
       "<qmx version=\"2.1.10\"><x><qmx version=\"2.4\"/></x></qmx>"},
      // left unchanged
      {"<qmx build=\"7\"><a version=\"2.4\"/></qmx>", "<qmx build=\"7\"><a version=\"2.4\"/></qmx>"},
      {"<qmxx version=\"2.4\"/>", "<qmxx version=\"2.4\"/>"},
      {"<autre version=\"2.4\"/>", "<autre version=\"2.4\"/>"},
      {"<qmx version=\"2.4", "<qmx version=\"2.4"},
      {"<qmx version=2.4>", "<qmx version=2.4>"},
      {"<!-- <qmx version=\"2.4\"/>", "<!-- <qmx version=\"2.4\"/>"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(mappingqmx::RemplaceVersion(c.texte, "2.1.10"), c.attendu) << c.texte;
}

}  // namespace
