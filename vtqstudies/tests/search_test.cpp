// The folder walk of the search, and the file list's data source.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "RechercheDossiers.h"
#include "TComplexDataDirectoryFiles.h"
#include "TMdSuiviEtudes.h"
#include "fixtures.h"

namespace {

using namespace suivi_test;

// The walk gives files in no promised order, so both sides are sorted before comparing. Sorting
// keeps duplicates, so a file listed twice still makes the comparison fail.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(SearchTest, ClientFilesAreFoundInEveryFolderBelowByTheirExactExtension) {
  TempFolder folder;
  const std::string p = folder.path();
  // Each rejected name differs in one way: capitals in "d.QZF", a further extension in
  // "e.qzf.bak", one letter short in "g.qz". The ".keep" file only makes "vide" exist as a folder
  // with nothing to list.
  for (const char* name : {"a.qzf", "sous/b.qzf", "sous/plus/bas/c.qzf", "d.QZF", "e.qzf.bak", "f.txt", "sous/g.qz",
                           "vide/.keep"}) {
    folder.Write(name, "x");
  }
  fs::create_directories(p + "/dossier.qzf");  // a folder with the extension is walked, not listed
  folder.Write("dossier.qzf/h.qzf", "x");

  TRechercheDossiers record;
  std::vector<std::string> files;
  EXPECT_TRUE(SearchFolder(p, files, record, true));
  EXPECT_TRUE(record.done);
  EXPECT_EQ(Sorted(files), Sorted({p + "/a.qzf", p + "/sous/b.qzf", p + "/sous/plus/bas/c.qzf", p + "/dossier.qzf/h.qzf"}));
}

// Symbolic links to folders already walked (the folder itself, a parent, a
// sibling) are not followed again: the walk ends and lists each file once.
TEST(SearchTest, LinksToFoldersAlreadyWalkedAreNotFollowedAgain) {
  TempFolder folder;
  const std::string p = folder.path();
  folder.Write("a/x.qzf", "x");
  folder.Write("b/y.qzf", "x");
  // The links cover a cycle up to the root, a cycle onto the folder itself, and two further ways
  // into "b". Followed blindly, the first two would never end and the others would list y.qzf
  // again.
  fs::create_directory_symlink(p, p + "/a/parent");
  fs::create_directory_symlink(p + "/a", p + "/a/soi");
  fs::create_directory_symlink(p + "/b", p + "/a/soeur");
  fs::create_directory_symlink(p + "/b", p + "/vers-b");

  TRechercheDossiers record;
  std::vector<std::string> files;
  EXPECT_TRUE(SearchFolder(p, files, record, true));
  EXPECT_TRUE(record.done);
  ASSERT_EQ(files.size(), 2u);
  std::vector<std::string> names;
  // Only the file names are compared: y.qzf may be reached as "b", "a/soeur" or "vers-b",
  // depending on the order in which the folders are read.
  for (const std::string& f : files) names.push_back(fs::path(f).filename().string());
  EXPECT_EQ(Sorted(names), Sorted({"x.qzf", "y.qzf"}));

  // A link to a folder outside the one searched is followed once.
  TempFolder ailleurs;
  ailleurs.Write("z.qzf", "x");
  fs::create_directory_symlink(ailleurs.path(), p + "/ailleurs");
  fs::create_directory_symlink(ailleurs.path(), p + "/b/encore");
  TRechercheDossiers second;
  // The list is emptied so that the count covers the second walk alone: x.qzf, y.qzf and z.qzf
  // once. Following both links to the outside folder would give 4.
  files.clear();
  SearchFolder(p, files, second, true);
  EXPECT_EQ(files.size(), 3u);
}

TEST(SearchTest, NothingFoundInAMissingFolderAFileOrAfterAStopButEndSignalled) {
  TempFolder folder;
  const std::string file = folder.Write("a.qzf", "x");
  const struct {
    std::string folder;
    bool stop;
  } cases[] = {{folder.path() + "/absent", false}, {file, false}, {"", false}, {folder.path(), true}};
  for (const auto& c : cases) {
    TRechercheDossiers record;
    record.stop = c.stop;
    // The record holds a pointer to the path, so the string must outlive the call. The thread
    // function returns 1 whether or not it could search.
    record.folder = &c.folder;
    EXPECT_EQ(RechercheThreadProc(&record), 1);
    EXPECT_TRUE(record.done) << c.folder;
    EXPECT_TRUE(record.found.empty()) << c.folder;
  }
}

TEST(SearchTest, TheWorkerFillsItsListOnItsOwnThread) {
  TempFolder folder;
  // The 50 files spread over d0 to d4, ten in each; f7, for example, goes to d2 because 7 % 5 is
  // 2.
  for (int i = 0; i < 50; ++i) folder.Write("d" + std::to_string(i % 5) + "/f" + std::to_string(i) + ".qzf", "x");
  const std::string path = folder.path();
  TRechercheDossiers record;
  record.folder = &path;
  std::thread worker(RechercheThreadProc, &record);
  while (!record.done) std::this_thread::yield();  // the screen polls the flag without a lock
  // The list is read only after the join. The join also has to come before the record and the path
  // are destroyed, since the worker uses both through pointers.
  worker.join();
  EXPECT_EQ(record.found.size(), 50u);
}

TEST(SearchTest, TheDataSourceGivesOneRowPerFileWithItsCheckState) {
  TInfoSuiviEtudes info;
  TMdSuiviEtudes model(&info);
  *model.FoundFiles() = {"/d/a.qzf", "/d/b.qzf", "/d/c.qzf"};
  // One check is made for each file present at this point, so the three files get one and the file
  // added below gets none. That file must still read as "0".
  model.ResetChecks(false);
  // The row is chosen before its check is set, because SetEditedRowCheck acts on the edited row.
  // Rows count from 0, so row 1 is b.qzf.
  model.SetEditedRow(1);
  model.SetEditedRowCheck(1);
  model.FoundFiles()->push_back("/d/sans-coche.qzf");  // found after the checks were made

  TComplexDataDirectoryFiles source(&model);
  std::vector<std::pair<std::string, std::string>> rows;
  for (bool row = source.First(); row; row = source.Next()) {
    std::string file, check, state, other;
    ASSERT_TRUE(source.GetColumnText(0, file));
    ASSERT_TRUE(source.GetColumnText(1, check));
    // Column -1 is a valid request and gives "0" here even for the checked row, while column 2 is
    // refused.
    ASSERT_TRUE(source.GetColumnText(-1, state));
    EXPECT_EQ(state, "0");
    EXPECT_FALSE(source.GetColumnText(2, other));
    rows.emplace_back(file, check);
  }
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
                      {"/d/a.qzf", "0"}, {"/d/b.qzf", "1"}, {"/d/c.qzf", "0"}, {"/d/sans-coche.qzf", "0"}}));
  std::string text = "inchangé";
  EXPECT_FALSE(source.GetColumnText(0, text));  // past the last row
  EXPECT_EQ(text, "inchangé");

  // The source was built before the files were cleared, so this shows that it reads the model's
  // current list.
  model.ClearFiles();
  EXPECT_FALSE(source.First());
}

}  // namespace
