// A process where the transformer library, or its entry point, cannot be
// found: every step fails and says why.
#include <gtest/gtest.h>

#include <string>

#include "suite/log_capture.h"
#include "wyq/loader.h"
#include "wyq/loader_hiding.h"
#include "wyqxslt/XMLTransform.h"

namespace {

const std::string kChain = std::string(WYQXSLT_FIXTURES) + "/chain";

class MissingDotNet : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) wyq::loader::HideLibraryForTests("WyqDotNet");
    else wyq::loader::HideSymbolForTests("C_XSLTransform");
  }
  void TearDown() override { wyq::loader::ClearHiddenForTests(); }
};

TEST_P(MissingDotNet, StepFailsWithItsReason) {
  suite::test::LogCapture log;
  std::string out = "untouched";
  EXPECT_FALSE(XMLTransform("<qmx version=\"2.2\"/>", "2.2", out, "2.3", kChain));
  EXPECT_EQ(out, "untouched");
  EXPECT_TRUE(log.Contains("tessaly.qmx.transform", "ERROR", "XSLTransformerDotNet: dll WyqDotNet introuvable"));
  // The loader's reason follows: the library file, or the entry point, that was missing.
  const std::string missing = GetParam() ? "libWyqDotNet.so: hidden for tests" : "C_XSLTransform: hidden for tests";
  EXPECT_TRUE(log.Contains("tessaly.qmx.transform", "ERROR", "XSLTransformerDotNet: " + missing));
  EXPECT_TRUE(log.Contains("tessaly.qmx.transform", "INFO", kChain + "/upgrade_020200_to_020300.xsl => KO"));
  for (const auto& line : log.Lines("tessaly.qmx.transform")) EXPECT_EQ(line.file, "wyqxslt") << line.text;
}

INSTANTIATE_TEST_SUITE_P(LibraryOrEntryPoint, MissingDotNet, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "library" : "entry_point");
                         });

}  // namespace
