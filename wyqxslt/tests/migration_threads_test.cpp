// Migrations on eight threads at once, through the real transformer, give
// what each gives alone: folders shared by every thread, folders catalogued
// for one migration only, and the step registered again meanwhile.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "wyqxslt/XMLTransform.h"

namespace fs = std::filesystem;

namespace {

const fs::path kChainFolder = fs::path(WYQXSLT_FIXTURES) / "chain";

std::string migrationRequest(const std::string& version, const std::string& element) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"" + version + "\"><" + element +
         " nom=\"Élève\">Noël</" + element + "></qmx>";
}

struct Migration {
  std::string xml;
  std::string from;
  std::string to;
  bool ownFolder;  // in a folder of its own, made for this migration
};

struct Outcome {
  bool done = false;
  std::string out;
  bool operator==(const Outcome& o) const { return done == o.done && out == o.out; }
};

class MigrationThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("wyqxslt_threads_" + std::to_string(::getpid()));
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A new folder holding the chain's two upgrade sheets from 2.2 to 2.4.
  std::string newFolder() {
    const fs::path folder = root_ / std::to_string(folders_++);
    fs::create_directories(folder);
    for (const char* sheet : {"upgrade_020200_to_020300.xsl", "upgrade_020300_to_020400.xsl"}) {
      fs::copy_file(kChainFolder / sheet, folder / sheet);
    }
    return folder.string();
  }

  Outcome migrate(const Migration& m, const std::string& folder) {
    Outcome o;
    o.done = XMLTransform(m.xml, m.from, o.out, m.to, folder);
    return o;
  }

  fs::path root_;
  std::atomic<int> folders_{0};
};

TEST_F(MigrationThreads, EightThreadsMigrateAsOneDoes) {
  const Migration migrations[] = {
      {migrationRequest("2.2", "ancien"), "2.2", "2.4", false},
      {migrationRequest("2.4", "nouveau"), "2.4", "2.3", false},
      {migrationRequest("2.2", "ancien"), "2.2", "2.4", true},
      {migrationRequest("2.4", "nouveau"), "2.4", "2.5", false},  // a broken sheet: fails
      {"<qmx version=\"2.2\"><ancien></qmx>", "2.2", "2.3", false},
  };
  constexpr std::size_t kCount = sizeof migrations / sizeof migrations[0];
  std::vector<Outcome> alone;
  for (const Migration& m : migrations) {
    alone.push_back(migrate(m, m.ownFolder ? newFolder() : kChainFolder.string()));
  }
  ASSERT_TRUE(alone[0].done && alone[1].done && alone[2].done);
  ASSERT_FALSE(alone[3].done || alone[4].done);

  constexpr int kThreads = 8;
  constexpr int kRunsPerThread = 10;
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRunsPerThread; ++r) {
        const std::size_t i = static_cast<std::size_t>(t + r) % kCount;
        const Migration& m = migrations[i];
        if (!(migrate(m, m.ownFolder ? newFolder() : kChainFolder.string()) == alone[i])) ++mismatches;
        // The default step registered again while the others run.
        if (t == 0) registerXSLTransformer(nullptr);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
