// Documents with a DOCTYPE migrated through the transformer library: a
// declaration is refused by the first step, before its text is parsed, and
// the migration leaves its output as it was; the others migrate.
#include <gtest/gtest.h>

#include <string>

#include "chain_folders.h"
#include "suite/hostile_xml.h"
#include "suite/log_capture.h"
#include "wyqxslt/XMLTransform.h"

namespace {

using suite::test::DoctypeXml;

using wyqxslt_test::kChain;
using wyqxslt_test::kLogger;

class MigratedDoctype : public ::testing::TestWithParam<DoctypeXml> {};

TEST_P(MigratedDoctype, RefusedOrMigrated) {
  registerXSLTransformer(nullptr);
  const DoctypeXml& document = GetParam();
  suite::test::LogCapture log;
  std::string out = "untouched";
  const bool migrated = XMLTransform(document.text("qmx"), "2.2", out, "2.4", kChain);
  if (*document.refusal == '\0') {
    EXPECT_TRUE(migrated);
    EXPECT_NE(out.find("<qmx"), std::string::npos) << out;
    return;
  }
  EXPECT_FALSE(migrated);
  EXPECT_EQ(out, "untouched");
  EXPECT_TRUE(log.Contains(kLogger, "ERROR",
                           "XSLTransformerDotNet: " + suite::test::TransformerDoctypeRefusal(document.refusal)));
  EXPECT_TRUE(log.Contains(kLogger, "INFO", kChain + "/upgrade_020200_to_020300.xsl => KO"));
}

INSTANTIATE_TEST_SUITE_P(Xml, MigratedDoctype, ::testing::ValuesIn(suite::test::DoctypeXmlDocuments()),
                         [](const ::testing::TestParamInfo<DoctypeXml>& info) { return std::string(info.param.name); });

}  // namespace
