// Memory running out inside a registry call: each operation is run with its
// first allocation failing, then its second, and so on until it runs whole.
// Each time it answers YWN_FAILED with the tree as it was (names, values,
// flags, lists, open handles and the current item of a list), or it answers
// what it answers with memory to spare and the tree is as that call leaves
// it. Nothing is thrown, nothing leaks (AddressSanitizer's leak check at the
// program's end). The DEBUG lines are on, so that making them runs short too.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "registry_fixture.h"
#include "suite/allocation_faults.h"
#include "suite/log_capture.h"

namespace ywn::test {
namespace {

namespace allocations = suite::test::allocations;

// The files of a case: an import text and the target of an export.
struct Files {
  std::string import;
  std::string exported;
};

// The registry every case starts from, under DN_SETUP, and the handle of the
// list "Liste" (three items, the third current) that a case and the state
// read through.
class Start {
 public:
  explicit Start(IDataRegistry* reg) : reg_(reg) {
    Set(reg->SetDataString(DN_SETUP_HANDLE, "Texte", "ancien texte assez long pour le tas"));
    Set(reg->SetDataInteger(DN_SETUP_HANDLE, "Entier", 7));
    Set(reg->SetDataModify(DN_SETUP_HANDLE, "Entier", false));
    Set(reg->SetDataBinary(DN_SETUP_HANDLE, "Binaire", "\1\2\3", 3));
    Set(reg->SetDataString(DN_SETUP_HANDLE, "Source/a", "valeur a"));
    Set(reg->SetDataInteger(DN_SETUP_HANDLE, "Source/b/n", 1));
    Set(reg->SetDataString(DN_SETUP_HANDLE, "Source/c", "valeur c, assez longue pour le tas"));
    Set(reg->SetDataModify(DN_SETUP_HANDLE, "Source/c", false));
    Set(reg->SetDataString(DN_SETUP_HANDLE, "Sous/x/y", "profond"));
    int32_t cible = -1;
    Set(reg->CreateDomain(DN_SETUP_HANDLE, "Cible", &cible));
    Set(reg->CloseDomain(cible));
    Set(reg->CreateDomain(DN_SETUP_HANDLE, "Liste", &list_));
    for (int32_t i = 0; i < 3; ++i) {
      int32_t index = -1;
      if (i > 0) Set(reg->AddItem(list_, &index));
      Set(reg->SetPosition(list_, i));
      Set(reg->SetDataInteger(list_, "", i));
    }
    reg->ResetFirstError();
  }
  int32_t List() const { return list_; }

 private:
  void Set(int32_t code) { ASSERT_EQ(code, YWN_OK); }

  IDataRegistry* reg_;
  int32_t list_ = -1;
};

class RegistryMemoryTest : public TextFileTest {
 protected:
  // Everything a caller can see of the tree: the text of DN_SETUP, the open
  // handles with their names and item counts, the list's current item and
  // the value-selection mode.
  std::string State(int32_t list) {
    const std::string file = File("etat.txt");
    std::string state = reg->Export(DN_SETUP_HANDLE, "", file.c_str(), 0) == YWN_OK ? ReadWholeFile(file)
                                                                                       : "<pas d'export>";
    for (int32_t handle = 0; handle < 16; ++handle) {
      int32_t size = 0, items = 0;
      if (reg->GetDomainNameSize(handle, &size) != YWN_OK) continue;
      std::string name(static_cast<size_t>(size), '\0');
      reg->GetDomainName(handle, name.data(), size);
      reg->GetNbItems(handle, &items);
      state += "\nhandle " + std::to_string(handle) + " " + name.c_str() + " x" + std::to_string(items);
    }
    int32_t current = -1;
    reg->GetDataInteger(list, "", &current);
    bool selected = false;
    reg->IsValueSelected(&selected);
    state += "\ncourant " + std::to_string(current) + (selected ? " Valeur" : " ValeurDefaut");
    return state;
  }

  // A fresh registry at the start state.
  int32_t Restart() {
    DestroyYwnstore();
    EXPECT_TRUE(CreateYwnstore());
    EXPECT_TRUE(GetYwnstore(&reg));
    reg->SelectValue();
    return Start(reg).List();
  }
};

struct Case {
  const char* what;
  std::function<int32_t(IDataRegistry*, int32_t list, const Files&)> call;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"CreateDomain", [](IDataRegistry* r, int32_t, const Files&) {
         int32_t h = -1;
         return r->CreateDomain(DN_SETUP_HANDLE, "Nouveau/chemin/profond", &h);
       }},
      {"OpenDomain", [](IDataRegistry* r, int32_t, const Files&) {
         int32_t h = -1;
         return r->OpenDomain(DN_SETUP_HANDLE, "Liste", &h);
       }},
      {"OpenDomain absent", [](IDataRegistry* r, int32_t, const Files&) {
         int32_t h = -1;
         return r->OpenDomain(DN_SETUP_HANDLE, "Source/absente/plus", &h);
       }},
      {"OpenChildDomainAt", [](IDataRegistry* r, int32_t, const Files&) {
         int32_t h = -1;
         return r->OpenChildDomainAt(DN_SETUP_HANDLE, "Source", 2, &h);
       }},
      {"ExistKey", [](IDataRegistry* r, int32_t, const Files&) { return r->ExistKey(DN_SETUP_HANDLE, "Sous/x/y"); }},
      {"CloseDomain unknown", [](IDataRegistry* r, int32_t, const Files&) { return r->CloseDomain(123456789); }},
      {"SetDataString new path", [](IDataRegistry* r, int32_t, const Files&) {
         return r->SetDataString(DN_SETUP_HANDLE, "Neuve/sous/cle", "une valeur assez longue pour le tas");
       }},
      {"SetDataString", [](IDataRegistry* r, int32_t, const Files&) {
         return r->SetDataString(DN_SETUP_HANDLE, "Texte", "nouveau texte assez long pour le tas");
       }},
      {"SetDataBinary", [](IDataRegistry* r, int32_t, const Files&) {
         return r->SetDataBinary(DN_SETUP_HANDLE, "Binaire", "0123456789abcdefghijklmnopqrstuvwxyz", 36);
       }},
      {"SetDataInteger through the list", [](IDataRegistry* r, int32_t list, const Files&) {
         return r->SetDataInteger(list, "", 42);
       }},
      {"SetDataModify", [](IDataRegistry* r, int32_t, const Files&) {
         return r->SetDataModify(DN_SETUP_HANDLE, "Source/c", true);
       }},
      {"SetAllChildDataModify", [](IDataRegistry* r, int32_t, const Files&) {
         return r->SetAllChildDataModify(DN_SETUP_HANDLE, "", true);
       }},
      {"RenameKey of a list", [](IDataRegistry* r, int32_t, const Files&) {
         return r->RenameKey(DN_SETUP_HANDLE, "Liste", "Une liste au nom bien plus long");
       }},
      {"RemoveKey", [](IDataRegistry* r, int32_t, const Files&) { return r->RemoveKey(DN_SETUP_HANDLE, "Sous"); }},
      {"RemoveData", [](IDataRegistry* r, int32_t, const Files&) { return r->RemoveData(DN_SETUP_HANDLE, "Texte"); }},
      {"AddItem", [](IDataRegistry* r, int32_t list, const Files&) {
         int32_t index = -1;
         return r->AddItem(list, &index);
       }},
      {"InsertItem first", [](IDataRegistry* r, int32_t list, const Files&) { return r->InsertItem(list, 0); }},
      {"InsertItem", [](IDataRegistry* r, int32_t list, const Files&) { return r->InsertItem(list, 2); }},
      {"RemoveItem", [](IDataRegistry* r, int32_t list, const Files&) { return r->RemoveItem(list, 1); }},
      {"SetPosition", [](IDataRegistry* r, int32_t list, const Files&) { return r->SetPosition(list, 0); }},
      {"CopyDomain", [](IDataRegistry* r, int32_t, const Files&) {
         return r->CopyDomain(DN_SETUP_HANDLE, "Source", DN_SETUP_HANDLE, "Cible/Nouvelle/Place");
       }},
      {"GetDataString", [](IDataRegistry* r, int32_t, const Files&) {
         char text[64] = {};
         return r->GetDataString(DN_SETUP_HANDLE, "Texte", text, sizeof text);
       }},
      {"GetNbChildDomains", [](IDataRegistry* r, int32_t, const Files&) {
         int32_t count = 0;
         return r->GetNbChildDomains(DN_SETUP_HANDLE, "Source", &count);
       }},
      {"Export", [](IDataRegistry* r, int32_t, const Files& f) {
         return r->Export(DN_SETUP_HANDLE, "Source", f.exported.c_str(), 0);
       }},
      {"Import", [](IDataRegistry* r, int32_t, const Files& f) {
         return r->Import(DN_SETUP_HANDLE, "Cible", f.import.c_str(), 0);
       }},
  };
  return cases;
}

TEST_F(RegistryMemoryTest, EveryOperationAnswersFailedAndLeavesTheTreeAsItWas) {
  suite::test::LogCapture debugLinesOn;
  // The files of the cases in a folder of the test's own, which goes with all it holds.
  const std::string folder = TempFile("cas");
  std::filesystem::create_directories(folder);
  struct Gone {
    std::string folder;
    ~Gone() { std::filesystem::remove_all(folder); }
  } gone{folder};
  Files files{folder + "/import.txt", folder + "/export.txt"};
  // The text of a subtree of every kind of line, to import.
  int32_t list = Restart();
  ASSERT_EQ(reg->Export(DN_SETUP_HANDLE, "Source", files.import.c_str(), 0), YWN_OK);
  const std::string oldExport = "ancien contenu\n";

  long failures = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    // With memory to spare: the answer and the tree it leaves.
    list = Restart();
    WriteWholeFile(files.exported, oldExport);
    reg->ResetFirstError();
    const int32_t answer = c.call(reg, list, files);
    // A step that fails on the way (a target opened before it is made) may
    // be the first error, as with memory to spare; else the failure is.
    const int32_t firstError = reg->GetFirstError();
    const std::string after = State(list);
    const std::string exportedAfter = ReadWholeFile(files.exported);

    for (long n = 1;; ++n) {
      list = Restart();
      WriteWholeFile(files.exported, oldExport);
      const std::string before = State(list);
      reg->ResetFirstError();
      allocations::FailAt(n);
      const int32_t code = c.call(reg, list, files);
      const bool failed = allocations::Disarm();
      if (!failed) {
        EXPECT_EQ(code, answer) << "no allocation failed at " << n;
        break;
      }
      if (code == YWN_FAILED && answer != YWN_FAILED) {
        ++failures;
        const int32_t recorded = reg->GetFirstError();
        EXPECT_TRUE(recorded == YWN_FAILED || recorded == firstError) << recorded << " at allocation " << n;
        EXPECT_EQ(State(list), before) << "allocation " << n;
        EXPECT_EQ(ReadWholeFile(files.exported), oldExport) << "allocation " << n;
      } else {
        EXPECT_EQ(code, answer) << "allocation " << n;
        EXPECT_EQ(State(list), after) << "allocation " << n;
        EXPECT_EQ(ReadWholeFile(files.exported), exportedAfter) << "allocation " << n;
      }
      if (HasFailure()) return;
      ASSERT_LT(n, 100000) << "the call never ran whole";
    }
  }
  EXPECT_GT(failures, 50);
}

// The tree itself: CreateYwnstore answers false, with no tree made, when
// there is no memory for it.
TEST_F(RegistryMemoryTest, NoTreeIsMadeWithoutTheMemoryForIt) {
  DestroyYwnstore();
  allocations::EachFailing(
      [&] {
        const bool made = CreateYwnstore();
        IDataRegistry* lent = nullptr;
        EXPECT_EQ(GetYwnstore(&lent), made);
        if (made) DestroyYwnstore();
      },
      [](long, bool) {});
  ASSERT_TRUE(CreateYwnstore());
  ASSERT_TRUE(GetYwnstore(&reg));
}

}  // namespace
}  // namespace ywn::test
