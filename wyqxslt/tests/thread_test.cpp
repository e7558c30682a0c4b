// Several threads running transformation steps at once get what one thread
// alone gets.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "wyqxslt/DotNetTransformer.h"

namespace {

const std::string kFixtures = WYQXSLT_FIXTURES;

struct Step {
  std::string xml;
  std::string sheet;
};

// Successes and failures, with and without documents read by the stylesheet.
std::vector<Step> Steps() {
  // Declared Latin-1 and shared by the steps that succeed and those refused for what their sheet
  // reads, so that only the sheet differs.
  const std::string request =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx version=\"2.2\"><ancien nom=\"Élève\">Noël</ancien></qmx>";
  // The order counts: the test below checks by position that steps 0 and 2 succeed and that step 3
  // fails.
  return {
      {request, kFixtures + "/chain/upgrade_020200_to_020300.xsl"},
      {request, kFixtures + "/unsafe/copy.xsl"},
      {request, kFixtures + "/unsafe/read_sibling.xsl"},
      {request, kFixtures + "/unsafe/read_passwd.xsl"},
      {request, kFixtures + "/unsafe/include_outside.xsl"},
      {"<!DOCTYPE qmx [<!ENTITY e \"x\">]><qmx>&e;</qmx>", kFixtures + "/unsafe/copy.xsl"},
      {"<qmx><ancien></qmx>", kFixtures + "/chain/upgrade_020200_to_020300.xsl"},
  };
}

TEST(TransformerThreads, ConcurrentStepsGiveTheSingleThreadResults) {
  const std::vector<Step> steps = Steps();
  // Filled before a thread starts and only read afterwards, so the threads share it without a
  // lock.
  std::vector<std::string> expected;
  for (const Step& s : steps) expected.push_back(XSLTransformerDotNet(s.xml, s.sheet));
  // Without these checks, a transformer failing everywhere would pass, empty results being equal
  // to one another.
  ASSERT_FALSE(expected[0].empty());
  ASSERT_FALSE(expected[2].empty());
  ASSERT_TRUE(expected[3].empty());

  constexpr int kThreads = 8;
  // Three rounds of the seven steps for each thread.
  constexpr int kRunsPerThread = 21;
  std::atomic<int> done{0};
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRunsPerThread; ++r) {
        // Threads start at different steps: thread 3 at run 5 takes (3 + 5) % 7 = 1. Threads 0 and
        // 7 follow the same sequence, so the same step also runs against itself.
        const std::size_t i = static_cast<std::size_t>(t + r) % steps.size();
        if (XSLTransformerDotNet(steps[i].xml, steps[i].sheet) != expected[i]) ++mismatches;
        ++done;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(done.load(), kThreads * kRunsPerThread);
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
