// A host of a runtime installation, where each library is there under its
// versioned file name only ("libvtqtaxlogic.so.1", no "libvtqtaxlogic.so"):
// the libraries that load a library by name still find it.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "tmdBaremeIR.h"
#include "wyq/assert.h"
#include "wyqxslt/XMLTransform.h"

namespace {

// The income-tax scale model finds its own library, as the name singleton
// names it ("libvtqtaxlogic.so"), among the loaded ones.
int CheckTaxScaleModel() {
  TInfoBarem info;
  std::unique_ptr<TModelAbstract> model(CreeModelBaremeIR(&info));
  if (!model) return 10;
  for (const wyq::AssertReport& report : wyq::Assert::Reports()) {
    std::printf("assertion %s: %s\n", report.expression.c_str(), report.message.c_str());
  }
  return wyq::Assert::Reports().empty() ? 0 : 11;
}

// A migration step loads the transformer library by name from the private
// folder of the installation.
int CheckMigration(const std::string& folder) {
  std::ofstream(folder + "/upgrade_020200_to_020300.xsl")
      << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         "<xsl:template match=\"@*|node()\"><xsl:copy><xsl:apply-templates select=\"@*|node()\"/></xsl:copy>"
         "</xsl:template></xsl:stylesheet>";
  std::string out;
  if (!XMLTransform("<qmx version=\"2.2\"/>", "2.2", out, "2.3", folder)) return 20;
  return out.find("<qmx version=\"2.2\"/>") != std::string::npos ? 0 : 21;
}

}  // namespace

// argv[1]: a scratch folder.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (const int model = CheckTaxScaleModel()) return model;
  if (const int migration = CheckMigration(argv[1])) return migration;
  std::puts("runtime installation answers");
  return 0;
}
