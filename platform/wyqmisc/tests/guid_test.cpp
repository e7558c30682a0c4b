// GUID texts: their form, and that two processes never draw the same one
// (a generator seeded once and copied by fork would repeat itself).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <set>
#include <string>

#include "wyqmisc/wyqmisc.h"

namespace {

// "{XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX}": upper-case hexadecimal, version 4,
// Y one of 8, 9, A, B.
bool WellFormed(const std::string& guid) {
  if (guid.size() != 38 || guid.front() != '{' || guid.back() != '}') return false;
  for (size_t i = 1; i < 37; ++i) {
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    const char c = guid[i];
    if (dash ? c != '-' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'))) return false;
  }
  return guid[15] == '4' && std::string("89AB").find(guid[20]) != std::string::npos;
}

TEST(Guid, FormIsBracedUpperCaseHexOfARandomGuid) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string guid = KLB::GenerateStringGUID();
    EXPECT_TRUE(WellFormed(guid)) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(Guid, ParentAndForkedChildDrawDifferentGuids) {
  KLB::GenerateStringGUID();  // whatever state a generator keeps is made now
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string guid = KLB::GenerateStringGUID();
    const bool sent = write(pipeFds[1], guid.data(), guid.size()) == static_cast<ssize_t>(guid.size());
    _exit(sent ? 0 : 1);
  }
  close(pipeFds[1]);
  const std::string mine = KLB::GenerateStringGUID();
  std::string theirs(38, '\0');
  ssize_t got = 0;
  while (got < 38) {
    const ssize_t n = read(pipeFds[0], theirs.data() + got, static_cast<size_t>(38 - got));
    if (n <= 0) break;
    got += n;
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(got, 38);
  EXPECT_NE(mine, theirs);
}

}  // namespace
