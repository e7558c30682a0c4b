// A chain whose sheets write ISO-8859-1, given a Windows-1252 text: what the
// encoding lacks is written as references and read by the next step, or the
// migration fails where XML has no way to write it.
#include <gtest/gtest.h>

#include <string>

#include "chain_folders.h"
#include "suite/log_capture.h"
#include "wyqxslt/XMLTransform.h"

namespace {

using wyqxslt_test::kChain;

TEST(ChainEncoding, Windows1252TextThroughLatin1Sheets) {
  registerXSLTransformer(nullptr);
  const struct {
    const char* what;
    std::string inside;  // the content of the element "ancien"
    std::string migrated;  // what the 2.4 text holds; "" when the migration fails
    std::string reason;    // logged by the failing step
  } cases[] = {
      {"text outside Latin-1", "Œuvre", "<nouveau nom=\"x\">&#338;uvre</nouveau>", ""},
      {"comment outside Latin-1", "<!-- 5 € -->", "<nouveau nom=\"x\"><!-- 5 ? --></nouveau>", ""},
      {"name outside Latin-1", "<Œuvre/>", "",
       "XSLTransformerDotNet: Le résultat ne peut pas être écrit en « ISO-8859-1 » : le nom d'élément « Œuvre » "
       "contient le caractère U+0152."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string request = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<qmx version=\"2.2\"><ancien nom=\"x\">" +
                                c.inside + "</ancien></qmx>";
    suite::test::LogCapture log;
    std::string out = "untouched";
    const bool migrated = XMLTransform(request, "2.2", out, "2.4", kChain);
    EXPECT_EQ(migrated, !c.migrated.empty());
    if (migrated) {
      EXPECT_NE(out.find(c.migrated), std::string::npos) << out;
      continue;
    }
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(log.Contains("tessaly.qmx.transform", "ERROR", c.reason));
    EXPECT_TRUE(log.Contains("tessaly.qmx.transform", "INFO", kChain + "/upgrade_020200_to_020300.xsl => KO"));
  }
}

}  // namespace
