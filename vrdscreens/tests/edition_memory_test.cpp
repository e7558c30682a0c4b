// The stand-alone session's opening while memory runs out: run with its
// first allocation failing, then its second, and so on until it runs whole,
// it answers null with no session open, or a handle that names an open
// session. Nothing is thrown to the host, nothing leaks, and a session
// opened afterwards works.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "rvexport/export_rtf.h"
#include "wyqfile/atomic_file.h"

#include "dialogs_OWL/edition_param.h"
#include "dialogs_OWL/session_utilisee.h"
#include "suite/allocation_faults.h"
#include "vrdscreens/edition_autonome.h"

namespace {

namespace allocations = suite::test::allocations;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(EditionMemory, OpeningAnswersNullOrAnOpenSession) {
  const HWND parent = reinterpret_cast<HWND>(0x5151);  // no window object: the session makes one
  std::set<void*> handles;
  long refused = 0;
  void* handle = nullptr;
  const long runs = allocations::EachFailing([&] { handle = EditionInitialiserAutonome(parent, false); },
                                             [&](long n, bool) {
                                               if (handle == nullptr) {
                                                 ++refused;
                                                 return;
                                               }
                                               EXPECT_NE(vrdscreens::Session(handle), nullptr) << "run " << n;
                                               EXPECT_TRUE(handles.insert(handle).second) << "run " << n;
                                               EditionLibererAutonome(handle);
                                               EXPECT_EQ(vrdscreens::Session(handle), nullptr) << "run " << n;
                                             });
  EXPECT_GT(runs, 1);
  EXPECT_GT(refused, 0);
  EXPECT_NE(handle, nullptr);  // the whole run opened a session

  handle = EditionInitialiserAutonome(parent, false);
  ASSERT_NE(vrdscreens::Session(handle), nullptr);
  ASSERT_NE(vrdscreens::Session(handle)->ParentWindow, nullptr);
  EditionLibererAutonome(handle);
}

// The RTF export's save: true with the whole new file, or false with the
// older file as it was and nothing left beside it.
TEST(EditionMemory, RtfSaveAnswersWhatTheFileHolds) {
  wyq::file::TempFolder folder("rtf_memory");
  const std::string path = folder.path() + "/sortie.rtf";
  { std::ofstream(path) << "ancien"; }
  TRVExportRTF rtf;
  rtf.AppendPage({"Bilan patrimonial", "Revenus fonciers : 12 000 \x80"});
  rtf.AppendPage({"Impôt sur le revenu"});
  const std::string expected = rtf.Text();
  bool saved = false;
  long refused = 0;
  allocations::EachFailing([&] { saved = rtf.Save(path); },
                           [&](long n, bool) {
                             EXPECT_EQ(Bytes(path), saved ? expected : std::string("ancien")) << "run " << n;
                             long entries = 0;
                             for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                               (void)entry;
                               ++entries;
                             }
                             EXPECT_EQ(entries, 1) << "run " << n;
                             if (saved) {
                               std::ofstream(path, std::ios::trunc) << "ancien";
                             } else {
                               ++refused;
                             }
                           });
  EXPECT_TRUE(saved);
  EXPECT_GT(refused, 0);
}

}  // namespace
