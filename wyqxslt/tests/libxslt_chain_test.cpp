// Whole chains through the default transformer (the WyqDotNet library on
// libxslt) and the stylesheets of tests/xslt.
#include <gtest/gtest.h>

#include <string>

#include "chain_folders.h"
#include "suite/log_capture.h"
#include "wyqxslt/XMLTransform.h"

namespace {

using wyqxslt_test::kChain;
const std::string kJump = std::string(WYQXSLT_FIXTURES) + "/jump";

// The accented bytes must match the declared ISO-8859-1, or the parser would read other characters
// than the ones the tests look for.
std::string request(const std::string& version, const std::string& element) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"" + version + "\"><" +
         element + " nom=\"Élève\">Noël à Besançon</" + element + "></qmx>";
}

class LibxsltChainTest : public ::testing::Test {
 protected:
  // The registered step is shared by the whole process, so each test starts by dropping whatever
  // an earlier one left.
  void SetUp() override { registerXSLTransformer(nullptr); }
};

TEST_F(LibxsltChainTest, UpgradesStepByStepKeepingLatin1Text) {
  std::string out;
  // Two sheets run, 20200 to 20300 and 20300 to 20400: "ancien" becomes "intermediaire", then
  // "nouveau", so the accents must survive being written and parsed again between steps.
  ASSERT_TRUE(XMLTransform(request("2.2", "ancien"), "2.2", out, "2.4", kChain));
  EXPECT_NE(out.find("encoding=\"ISO-8859-1\""), std::string::npos) << out;
  EXPECT_NE(out.find("<qmx version=\"2.4\"><nouveau nom=\"Élève\">Noël à Besançon</nouveau></qmx>"),
            std::string::npos) << out;
}

// An empty result is how a step reports failure to the chain.
std::string refuseEverything(const std::string&, const std::string&) { return {}; }

TEST_F(LibxsltChainTest, RegisteringNothingPutsTheDefaultBack) {
  std::string out;
  registerXSLTransformer(&refuseEverything);
  EXPECT_FALSE(XMLTransform(request("2.2", "ancien"), "2.2", out, "2.3", kChain));
  registerXSLTransformer(nullptr);
  EXPECT_TRUE(XMLTransform(request("2.2", "ancien"), "2.2", out, "2.3", kChain));
}

TEST_F(LibxsltChainTest, DowngradesAndSingleSteps) {
  std::string out;
  // 20400 is above 20300, so the chain looks for a "downgrade" sheet.
  ASSERT_TRUE(XMLTransform(request("2.4", "nouveau"), "2.4", out, "2.3", kChain));
  EXPECT_NE(out.find("<qmx version=\"2.3\"><intermediaire nom=\"Élève\">"), std::string::npos) << out;
  ASSERT_TRUE(XMLTransform(request("2.2", "ancien"), "2.2", out, "2.3", kChain));
  EXPECT_NE(out.find("<qmx version=\"2.3\"><intermediaire nom=\"Élève\">"), std::string::npos) << out;
}

TEST_F(LibxsltChainTest, TheFurthestSheetIsChosen) {
  // The sheet to 2.3 of that folder stops any transformation that uses it.
  std::string out;
  // Both sheets leave 20200; 20400 is the larger version, so the one to 2.3 is passed over.
  ASSERT_TRUE(XMLTransform(request("2.2", "ancien"), "2.2", out, "2.4", kJump));
  EXPECT_NE(out.find("<qmx version=\"2.4\"><saut nom=\"Élève\">"), std::string::npos) << out;
  // With 2.3 as target the search stops at 20300, which picks the failing sheet. The assignment
  // resets the output before the migration starts.
  EXPECT_FALSE(XMLTransform(request("2.2", "ancien"), "2.2", out = "untouched", "2.3", kJump));
  EXPECT_EQ(out, "untouched");
}

TEST_F(LibxsltChainTest, BrokenSheetOrInputFailsTheStep) {
  suite::test::LogCapture log;
  std::string out = "untouched";
  EXPECT_FALSE(XMLTransform(request("2.4", "nouveau"), "2.4", out, "2.5", kChain));
  // This line is logged only after a step has run, so the sheet was found and its transformation
  // failed.
  EXPECT_TRUE(log.Contains("tessaly.qmx.transform", "INFO", kChain + "/upgrade_020400_to_020500.xsl => KO"));
  EXPECT_FALSE(XMLTransform("<qmx version=\"2.2\"><ancien></qmx>", "2.2", out, "2.3", kChain));
  EXPECT_EQ(out, "untouched");
}

}  // namespace
