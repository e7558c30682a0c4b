// Random mutations of a valid export never crash the import: it either
// imports or reports YWN_FAILED and leaves the tree as it was.
#include <cstdio>
#include <random>

#include "registry_fixture.h"

namespace ywn::test {
namespace {

class ImportFuzzTest : public RegistryTest {};

std::string Mutate(std::string text, std::mt19937& random) {
  static const char kSpecial[] = "<>/\" \r\n?";
  const int mutations = 1 + static_cast<int>(random() % 4);
  for (int m = 0; m < mutations && !text.empty(); ++m) {
    const size_t at = random() % text.size();
    switch (random() % 6) {
      case 0: text[at] = static_cast<char>(random() % 256); break;
      case 1: text[at] = kSpecial[random() % (sizeof kSpecial - 1)]; break;
      case 2: text.erase(at, 1 + random() % 20); break;
      case 3: text.insert(at, 1, kSpecial[random() % (sizeof kSpecial - 1)]); break;
      case 4: text.resize(at); break;  // truncated file
      case 5: {
        const size_t from = random() % text.size();
        text.insert(at, text.substr(from, 1 + random() % 60));
        break;
      }
    }
  }
  return text;
}

TEST_F(ImportFuzzTest, MutatedFilesNeverCrash) {
  static int marker;
  reg->SetDataInteger(DN_SETUP_HANDLE, "Modele/Entier", 5);
  reg->SetDataString(DN_SETUP_HANDLE, "Modele/Sous/Texte", "valeur");
  reg->SetDataBoolean(DN_SETUP_HANDLE, "Modele/Sous/Oui", true);
  reg->SetDataRate(DN_SETUP_HANDLE, "Modele/Taux", 1.25);
  reg->SetDataPointer(DN_SETUP_HANDLE, "Modele/Pointeur", &marker);
  reg->SetDataModify(DN_SETUP_HANDLE, "Modele/Taux", false);
  int32_t list = -1, index = -1;
  reg->OpenDomain(DN_SETUP_HANDLE, "Modele/Sous", &list);
  reg->AddItem(list, &index);
  reg->CloseDomain(list);
  const std::string source = TempFile("source.txt");
  const std::string mutated = TempFile("mutated.txt");
  ASSERT_EQ(reg->Export(DN_SETUP_HANDLE, "Modele", source.c_str(), 0), YWN_OK);
  const std::string valid = ReadWholeFile(source);

  // A fixed number of mutations from a fixed seed: the same files on every run.
  std::mt19937 random(20240131);
  int imported = 0, refused = 0;
  for (int run = 0; run < 1500; ++run) {
    int32_t target = -1;
    ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Cible", &target), YWN_OK);
    WriteWholeFile(mutated, Mutate(valid, random));
    const int32_t code = reg->Import(target, "", mutated.c_str(), 0);
    ASSERT_TRUE(code == YWN_OK || code == YWN_FAILED) << code;
    int32_t children = -1;
    reg->GetNbChildDomains(target, "", &children);
    if (code == YWN_FAILED) {
      ASSERT_EQ(children, 0) << ReadWholeFile(mutated);
      ++refused;
    } else {
      ++imported;
    }
    // No handle of the import is left open: the target goes at once.
    reg->CloseDomain(target);
    ASSERT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "Cible"), YWN_OK);
  }
  std::remove(source.c_str());
  std::remove(mutated.c_str());
  EXPECT_GT(imported, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace ywn::test
