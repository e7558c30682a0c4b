// The stylesheet catalogue and the chain, with a recording transformer in
// place of the real one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "chain_folders.h"
#include "suite/log_capture.h"
#include "wyqxslt/Catalogue.h"
#include "wyqxslt/XMLTransform.h"

namespace fs = std::filesystem;

namespace {

using wyqxslt_test::kLogger;

std::vector<std::string> g_paths;  // the stylesheets the fake was asked for
std::string g_failOn;              // a stylesheet name whose step gives ""

std::string recordingTransformer(const std::string& xml, const std::string& xslPath) {
  g_paths.push_back(xslPath);
  if (!g_failOn.empty() && xslPath.find(g_failOn) != std::string::npos) return {};
  return xml + "|" + fs::path(xslPath).filename().string();
}

std::string echoTransformer(const std::string& xml, const std::string&) { return xml; }

class ChainTest : public ::testing::Test {
 protected:
  // Each test has folders of its own: the catalogue of a folder is kept for
  // the life of the process.
  void SetUp() override {
    g_paths.clear();
    g_failOn.clear();
    registerXSLTransformer(&recordingTransformer);
    static int counter = 0;
    root_ =
        fs::temp_directory_path() / ("wyqxslt_chain_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    folder_ = root_;
    fs::create_directories(folder_);
  }
  void TearDown() override {
    registerXSLTransformer(nullptr);
    fs::remove_all(root_);
  }
  // Stylesheets only need to exist for the chain; the fake never reads them.
  void sheets(std::initializer_list<const char*> names) {
    for (const char* name : names) std::ofstream(folder_ / name) << "<xsl/>";
  }
  // Makes a new folder of the test the one that sheets() fills and dir() names.
  void newFolder(const std::string& name) {
    folder_ = root_ / name;
    fs::create_directories(folder_);
  }
  std::string dir() const { return folder_.string(); }
  std::string sheet(const std::string& name) const { return dir() + "/" + name; }

  fs::path root_;    // the test's own folders
  fs::path folder_;  // the one in use
};

TEST_F(ChainTest, SameVersionsCopyTheInputWithoutLookingForSheets) {
  suite::test::LogCapture log;
  std::string out = "before";
  EXPECT_TRUE(XMLTransform("<qmx/>", "2.4", out, "2.4", dir() + "/absent"));
  EXPECT_EQ(out, "<qmx/>");
  EXPECT_TRUE(g_paths.empty());
  EXPECT_TRUE(log.Contains(kLogger, "INFO", "Version source = 2.4 (20400)"));
  EXPECT_TRUE(log.Contains(kLogger, "INFO", "XMLTransform:Leaving: Les versions sont identiques, il n'y a pas de conversion à traiter <= OK"));
  EXPECT_TRUE(log.Lines(kLogger, "ERROR").empty());
}

TEST_F(ChainTest, StepsGoToTheFurthestVersionStoppingAtTheTarget) {
  sheets({"upgrade_020200_to_020300.xsl", "upgrade_020300_to_020400.xsl",
          "upgrade_020300_to_020500.xsl", "upgrade_020400_to_020500.xsl",
          "downgrade_020500_to_020300.xsl", "downgrade_020500_to_020400.xsl",
          "downgrade_020400_to_020300.xsl", "downgrade_020300_to_020200.xsl"});
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"2.2", "2.4", {"upgrade_020200_to_020300.xsl", "upgrade_020300_to_020400.xsl"}},
      // 2.5 is reached in one jump from 2.3
      {"2.2", "2.5", {"upgrade_020200_to_020300.xsl", "upgrade_020300_to_020500.xsl"}},
      {"2.5", "2.4", {"downgrade_020500_to_020400.xsl"}},
      {"2.5", "2.2", {"downgrade_020500_to_020300.xsl", "downgrade_020300_to_020200.xsl"}},
  };
  for (const auto& c : cases) {
    g_paths.clear();
    std::string out;
    ASSERT_TRUE(XMLTransform("<qmx/>", c.from, out, c.to, dir())) << c.from << " -> " << c.to;
    std::vector<std::string> expected;
    std::string text = "<qmx/>";
    for (const auto& step : c.steps) {
      expected.push_back(sheet(step));
      text += "|" + step;
    }
    EXPECT_EQ(g_paths, expected) << c.from << " -> " << c.to;
    EXPECT_EQ(out, text);
  }
}

struct Failure {
  const char* name;
  std::vector<const char*> files;
  const char* from;
  const char* to;
  std::string error;   // the ERROR line, "{dir}" standing for the folder
  std::size_t steps;   // how many steps ran before the failure
};

TEST_F(ChainTest, EveryFailureLeavesTheOutputAsItWas) {
  const Failure cases[] = {
      {"no sheet in that direction", {"upgrade_020200_to_020300.xsl"}, "2.4", "2.2",
       "XMLTransform:Leaving: Aucune feuille de transformation n'a été trouvée <= KO", 0},
      {"no sheet from the source", {"upgrade_020300_to_020400.xsl"}, "2.1", "2.4",
       "XMLTransform:GetMapConversion: Pas de conversion pour cette version (2.1) <= KO", 0},
      {"overshoot, nothing leads back", {"upgrade_020200_to_020500.xsl"}, "2.2", "2.4",
       "XMLTransform:GetMapConversion: Il manque une feuille de conversion intermédiaire pour réaliser la conversion  <= KO", 1},
      {"missing intermediate", {"upgrade_020200_to_020300.xsl"}, "2.2", "2.4",
       "XMLTransform:GetMapConversion: Il manque une feuille de conversion intermédiaire pour réaliser la conversion  <= KO", 1},
      {"empty step result", {"upgrade_020200_to_020300.xsl", "upgrade_020300_to_020400.xsl"}, "2.2", "2.4",
       "", 2},
  };
  for (const auto& c : cases) {
    newFolder(c.name);
    for (const char* f : c.files) sheets({f});
    g_paths.clear();
    g_failOn = std::string(c.name) == "empty step result" ? "020300_to_020400" : "";
    suite::test::LogCapture log;
    std::string out = "untouched";
    EXPECT_FALSE(XMLTransform("<qmx/>", c.from, out, c.to, dir())) << c.name;
    EXPECT_EQ(out, "untouched") << c.name;
    EXPECT_EQ(g_paths.size(), c.steps) << c.name;
    if (!c.error.empty()) EXPECT_TRUE(log.Contains(kLogger, "ERROR", c.error)) << c.name;
    else EXPECT_TRUE(log.Contains(kLogger, "INFO", sheet("upgrade_020300_to_020400.xsl") + " => KO"));
  }
}

TEST_F(ChainTest, ASheetRemovedAfterTheScanIsReported) {
  sheets({"upgrade_020200_to_020300.xsl", "downgrade_020300_to_020200.xsl"});
  std::string out;
  ASSERT_TRUE(XMLTransform("<qmx/>", "2.2", out, "2.3", dir()));
  fs::remove(folder_ / "upgrade_020200_to_020300.xsl");
  suite::test::LogCapture log;
  out = "untouched";
  EXPECT_FALSE(XMLTransform("<qmx/>", "2.2", out, "2.3", dir()));
  EXPECT_EQ(out, "untouched");
  EXPECT_TRUE(log.Contains(kLogger, "ERROR",
                           "XMLTransform:XMLTransformLocal: La feuille de transformation est introuvable (" +
                               sheet("upgrade_020200_to_020300.xsl") + ") <= KO"));
}

// Every line of the migration names the library as its source, whichever part
// of it writes the line: the chain, the catalogue or the default step.
TEST_F(ChainTest, EveryLineNamesTheLibraryAsItsSource) {
  sheets({"upgrade_020200_to_020300.xsl", "upgrade_020300_to_020400.xsl"});
  suite::test::LogCapture log;
  std::string out;
  EXPECT_TRUE(XMLTransform("<qmx/>", "2.2", out, "2.4", dir()));
  EXPECT_FALSE(XMLTransform("<qmx/>", "2.2", out, "2.4", dir() + "/absent"));
  registerXSLTransformer(nullptr);  // the default step refuses the sheet "<xsl/>"
  EXPECT_FALSE(XMLTransform("<qmx/>", "2.2", out, "2.3", dir()));
  const auto startsWith = [&](const char* level, const std::string& lead) {
    const auto lines = log.Lines(kLogger, level);
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.text.rfind(lead, 0) == 0; });
  };
  EXPECT_TRUE(startsWith("INFO", sheet("upgrade_020300_to_020400.xsl") + " => OK"));
  EXPECT_TRUE(startsWith("ERROR", "XMLTransformLocal:GetMapConversion: Le sous-répertoire "));
  EXPECT_TRUE(startsWith("ERROR", "XSLTransformerDotNet: "));
  for (const auto& line : log.Lines(kLogger)) EXPECT_EQ(line.file, "wyqxslt") << line.text;
}

TEST_F(ChainTest, FormatOneTokensHaveNoLeadingZeros) {
  sheets({"upgrade_20111002_to_20121000.xsl"});
  std::string out;
  ASSERT_TRUE(XMLTransform("<qmx/>", "2011.1.2", out, "2012.1.0", dir()));
  EXPECT_EQ(g_paths, std::vector<std::string>{sheet("upgrade_20111002_to_20121000.xsl")});
}

TEST_F(ChainTest, ANegativeVersionFindsTheSheetItsTokenNames) {
  sheets({"upgrade_00-500_to_020400.xsl"});
  std::string out;
  ASSERT_TRUE(XMLTransform("<qmx/>", "0.-5", out, "2.4", dir()));
  EXPECT_EQ(g_paths, std::vector<std::string>{sheet("upgrade_00-500_to_020400.xsl")});
}

TEST_F(ChainTest, MissingFolderIsLoggedAndGivesNoSheet) {
  suite::test::LogCapture log;
  std::string out;
  EXPECT_FALSE(XMLTransform("<qmx/>", "2.2", out, "2.4", "nulle/part"));
  EXPECT_TRUE(log.Contains(kLogger, "ERROR",
                           "XMLTransformLocal:GetMapConversion: Le sous-répertoire nulle/part n'a pas été trouvé <= KO"));
  EXPECT_TRUE(log.Contains(kLogger, "ERROR", "XMLTransform:Leaving: Aucune feuille de transformation n'a été trouvée <= KO"));
}

TEST_F(ChainTest, RegisteredEchoMakesEveryChainReturnItsInput) {
  sheets({"upgrade_020200_to_020300.xsl", "upgrade_020300_to_020400.xsl"});
  suite::test::LogCapture log;
  registerXSLTransformer(&echoTransformer);
  EXPECT_TRUE(log.Contains(kLogger, "DEBUG", "registerXSLTransformer:Entering"));
  EXPECT_TRUE(log.Contains(kLogger, "DEBUG", "registerXSLTransformer:Leaving"));
  std::string out;
  EXPECT_TRUE(XMLTransform("<qmx a=\"é\"/>", "2.2", out, "2.4", dir()));
  EXPECT_EQ(out, "<qmx a=\"é\"/>");
}

TEST_F(ChainTest, CatalogueReadsNamesSortedOncePerFolder) {
  // Two sheets leave 2.4 upwards; sorted by name, the one to 2.5 comes first.
  sheets({"upgrade_020400_to_020600.xsl", "upgrade_020400_to_020500.xsl", "readme.xsl.txt",
          "upgrade_020400-020500.xsl", "downgrade_020600_to_020400.xsl"});
  fs::create_directories(folder_ / "upgrade_020400_to_020700.xsl");
  const std::shared_ptr<const mmapConversion> up = GetMapConversion(true, dir());
  EXPECT_EQ(*up, (mmapConversion{{20400, 20500}, {20400, 20600}}));
  EXPECT_EQ(*GetMapConversion(false, dir()), (mmapConversion{{20600, 20400}}));

  // A complete catalogue is kept: a sheet added later is not seen.
  sheets({"upgrade_020600_to_020700.xsl"});
  EXPECT_EQ(GetMapConversion(true, dir())->size(), 2u);

  // Folders are catalogued apart; a folder without downgrades is rescanned,
  // without doubling its pairs, and the rescan leaves the pairs handed out
  // before it as they were.
  newFolder("autre");
  sheets({"upgrade_020200_to_020300.xsl"});
  const std::shared_ptr<const mmapConversion> before = GetMapConversion(true, dir());
  EXPECT_EQ(*before, (mmapConversion{{20200, 20300}}));
  EXPECT_EQ(*GetMapConversion(true, dir()), (mmapConversion{{20200, 20300}}));
  sheets({"upgrade_020300_to_020400.xsl"});
  EXPECT_EQ(*GetMapConversion(true, dir()), (mmapConversion{{20200, 20300}, {20300, 20400}}));
  EXPECT_EQ(*before, (mmapConversion{{20200, 20300}}));
  EXPECT_TRUE(GetMapConversion(false, dir())->empty());
}

// A folder written the Windows way, whole or in part, absolute or relative to
// the working directory, is catalogued and chained as the same folder written
// with slashes; the transformer is given the slashed path.
TEST_F(ChainTest, BackslashesSeparateFoldersToo) {
  sheets({"upgrade_020200_to_020300.xsl", "upgrade_020300_to_020400.xsl"});
  const auto backslashed = [](std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  };
  const std::string relative = fs::relative(folder_, fs::current_path()).string();
  const struct {
    const char* name;
    std::string folder;  // as the caller writes it
    std::string slashed;
  } cases[] = {
      {"slashes", dir(), dir()},
      {"backslashes", backslashed(dir()), dir()},
      {"last separator a backslash", dir().substr(0, dir().rfind('/')) + "\\" + folder_.filename().string(), dir()},
      {"relative, backslashes", backslashed(relative), relative},
  };
  for (const auto& c : cases) {
    g_paths.clear();
    suite::test::LogCapture log;
    EXPECT_EQ(*GetMapConversion(true, c.folder), (mmapConversion{{20200, 20300}, {20300, 20400}})) << c.name;
    std::string out;
    ASSERT_TRUE(XMLTransform("<qmx/>", "2.2", out, "2.4", c.folder)) << c.name;
    EXPECT_EQ(out, "<qmx/>|upgrade_020200_to_020300.xsl|upgrade_020300_to_020400.xsl") << c.name;
    EXPECT_EQ(g_paths, (std::vector<std::string>{c.slashed + "/upgrade_020200_to_020300.xsl",
                                                 c.slashed + "/upgrade_020300_to_020400.xsl"}))
        << c.name;
    EXPECT_TRUE(log.Lines(kLogger, "ERROR").empty()) << c.name;
  }
}

}  // namespace
