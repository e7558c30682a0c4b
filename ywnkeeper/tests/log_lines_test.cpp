// The DEBUG lines written on "tessaly.ywnstore".
#include <algorithm>
#include <cstdio>

#include "registry_fixture.h"
#include "suite/log_capture.h"

namespace ywn::test {
namespace {

// The capture starts after the base SetUp and ends before the base TearDown, so lines written by
// those two are not seen by the tests.
class LogLinesTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    capture_ = std::make_unique<suite::test::LogCapture>();
  }
  void TearDown() override {
    capture_.reset();
    RegistryTest::TearDown();
  }
  // Returns the DEBUG lines written since the last call and forgets them. Called without using the
  // result, it discards the lines of the preparation.
  std::vector<std::string> Logged() {
    std::vector<std::string> lines;
    for (const auto& line : capture_->Lines(kLogger, "DEBUG")) lines.push_back(line.text);
    capture_->Clear();
    return lines;
  }
  std::unique_ptr<suite::test::LogCapture> capture_;
};

using Lines = std::vector<std::string>;

TEST_F(LogLinesTest, FailuresOfTheOperations) {
  int32_t h = -1;
  EXPECT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Edition/Dossier", &h), YWN_KEY_MISSING);
  // A failure line names the key behind the handle, then the path as given. Once the key itself is
  // found, its own name stands there with an empty path, hence the three spaces in "T   ==>". A
  // handle that is not valid is shown by its number.
  EXPECT_EQ(Logged(), Lines{"Clé = DN_SETUP Edition/Dossier  ==> OpenDomain : La clé n'existe pas."});

  char name[8] = "x";
  EXPECT_EQ(reg->GetDomainName(17, name), YWN_BAD_HANDLE);
  // The failed call emptied the caller's buffer, which held "x".
  EXPECT_STREQ(name, "");
  EXPECT_EQ(Logged(), Lines{"Clé = HANDLE N° 17  ==> GetDomainName : La clé n'est pas définie."});

  int32_t a = -1;
  EXPECT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "A", &a), YWN_OK);
  EXPECT_EQ(Logged(), Lines{"Création de la clé : A"});
  // Names are compared without regard to case, so "a" meets "A". The line shows the path as typed,
  // while a key that was found is logged under its stored name: reading "t" below gives "T".
  EXPECT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "a", &h), YWN_KEY_EXISTS);
  EXPECT_EQ(Logged(), Lines{"Clé = DN_SETUP a  ==> CreateDomain : La clé existe déjà."});

  // Codes 7 and 12 are recorded but never written.
  EXPECT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "A"), YWN_KEY_OPEN);
  int32_t index = -1;
  // With a second item "A" becomes a list, so the path "A/B" cannot go through it.
  reg->AddItem(a, &index);
  Logged();
  EXPECT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "A/B", &h), YWN_THROUGH_LIST);
  EXPECT_EQ(Logged(), Lines{});

  EXPECT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "T", "x"), YWN_OK);
  // Writing to a missing key first tries to open it, which logs a failure, then makes it.
  // CreateDomain above logged the creation alone.
  EXPECT_EQ(Logged(), (Lines{"Clé = DN_SETUP T  ==> OpenDomain : La clé n'existe pas.", "Création de la clé : T"}));
  EXPECT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, "T", 1), YWN_WRONG_TYPE_WRITE);
  EXPECT_EQ(reg->GetDataInteger(DN_SETUP_HANDLE, "t", &index), YWN_WRONG_TYPE_READ);
  // Locked only after the two calls above, so that the type is what they fail on.
  reg->SetDataModify(DN_SETUP_HANDLE, "T", false);
  EXPECT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "T", "y"), YWN_NOT_MODIFIABLE);
  EXPECT_EQ(reg->ExistKey(DN_SETUP_HANDLE, "Absent"), YWN_KEY_MISSING);
  EXPECT_EQ(reg->SetPosition(a, 5), YWN_BAD_INDEX);
  EXPECT_EQ(reg->SetPosition(-1, 0), YWN_BAD_HANDLE);
  // Seven lines for six failing calls: ExistKey writes two, one for the open it tries and one of
  // its own. The successful SetDataModify writes none.
  EXPECT_EQ(Logged(), (Lines{
                         "Clé = T   ==> SetDataInteger : Le type de la clé ne peut être changé.",
                         "Clé = T   ==> GetDataInteger : Le type de la clé est différent du type de la valeur "
                         "que vous tentez de récupérer.",
                         "Clé = T   ==> SetDataString : La valeur de la clé ne peut être changée. "
                         "( ValeurModifiable = false)",
                         "Clé = DN_SETUP Absent  ==> OpenDomain : La clé n'existe pas.",
                         "Clé = DN_SETUP Absent  ==> ExistKey : La clé n'existe pas.",
                         "Clé = A   ==> SetPosition : L'indice indiquée est invalide.",
                         "Clé = HANDLE N° -1  ==> SetPosition : La clé n'est pas définie.",
                     }));
  // A rename onto a sibling's name, and a list left without a name, are
  // logged with the key renamed.
  EXPECT_EQ(reg->RenameKey(DN_SETUP_HANDLE, "t", "a"), YWN_KEY_EXISTS);
  // The empty path means the list itself. A plain key may lose its name, as "Parent/Enfant" does
  // in a later test.
  EXPECT_EQ(reg->RenameKey(a, "", ""), YWN_FAILED);
  EXPECT_EQ(Logged(), (Lines{"Clé = T   ==> RenameKey : La clé existe déjà.",
                             "Clé = A   ==> RenameKey : L'exécution s'est mal déroulée."}));
  EXPECT_EQ(reg->GetFirstError(), YWN_KEY_MISSING);  // the first failure stays recorded
}

// An import asks for each element's key under its parent: a missing one is
// logged and recorded as the first error before it is made; one that is
// there (already, or made by an earlier element) gets a further item.
TEST_F(LogLinesTest, AnImportAsksForEachKeyBeforeMakingIt) {
  const std::string file = TempFile("import.txt");
  WriteWholeFile(file,
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                 "<Deja Type=\"\">\n   <Valeur/>\n"
                 "   <Enfant Type=\"DR_INTEGER\">\n      <Valeur>1</Valeur>\n   </Enfant>\n"
                 "</Deja>\n"
                 "<Neuf Type=\"\">\n   <Valeur/>\n"
                 "   <Sous Type=\"\">\n      <Valeur/>\n   </Sous>\n"
                 "   <Autre Type=\"\">\n      <Valeur/>\n   </Autre>\n"
                 "   <Sous Type=\"\">\n      <Valeur/>\n   </Sous>\n"
                 "</Neuf>\n");
  int32_t h = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Cible/Deja", &h), YWN_OK);
  reg->CloseDomain(h);
  // Clears what the preparation recorded, so that the error and the lines checked below come from
  // the import alone.
  reg->ResetFirstError();
  Logged();
  ASSERT_EQ(reg->Import(DN_SETUP_HANDLE, "Cible", file.c_str(), 0), YWN_OK);
  // The three lines of a key that is missing: the failed open, the failed ExistKey, then the
  // creation. The parent appears by its own name, not by its path.
  const auto missing = [](const std::string& parent, const std::string& name) {
    return Lines{"Clé = " + parent + " " + name + "  ==> OpenDomain : La clé n'existe pas.",
                 "Clé = " + parent + " " + name + "  ==> ExistKey : La clé n'existe pas.",
                 "Création de la clé : " + name};
  };
  // "Deja" exists and the second "Sous" follows an earlier one, so each gives a creation line
  // only, for the further item. The other four elements are missing and give three lines each: 1 +
  // 4 * 3 + 1 = 14 lines.
  Lines expected = {"Création de la clé : Deja"};
  for (const Lines& more : {missing("Deja", "Enfant"), missing("Cible", "Neuf"), missing("Neuf", "Sous"),
                            missing("Neuf", "Autre"), Lines{"Création de la clé : Sous"}}) {
    expected.insert(expected.end(), more.begin(), more.end());
  }
  EXPECT_EQ(Logged(), expected);
  // The import answered YWN_OK all the same, so a recorded first error does not mean that it
  // failed.
  EXPECT_EQ(reg->GetFirstError(), YWN_KEY_MISSING);
  std::remove(file.c_str());
}

// A copy opens its target path first; a missing one is logged and recorded
// as an open that failed, then made.
TEST_F(LogLinesTest, ACopyOpensItsTargetBeforeMakingIt) {
  int32_t h = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Source", &h), YWN_OK);
  reg->CloseDomain(h);
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Cible", &h), YWN_OK);
  reg->CloseDomain(h);
  reg->ResetFirstError();
  Logged();
  ASSERT_EQ(reg->CopyDomain(DN_SETUP_HANDLE, "Source", DN_SETUP_HANDLE, "Cible/Ici"), YWN_OK);
  // The target is made before the key copied into it, and the missing path is reported once, by
  // the open.
  EXPECT_EQ(Logged(), (Lines{"Clé = DN_SETUP Cible/Ici  ==> OpenDomain : La clé n'existe pas.",
                             "Création de la clé : Ici", "Création de la clé : Source"}));
  EXPECT_EQ(reg->GetFirstError(), YWN_KEY_MISSING);
  EXPECT_EQ(reg->ExistKey(DN_SETUP_HANDLE, "Cible/Ici/Source"), YWN_OK);

  // A target that is there is opened without a line.
  reg->ResetFirstError();
  Logged();
  // "Cible" holds only "Ici" so far, so the name "Source" is free there.
  ASSERT_EQ(reg->CopyDomain(DN_SETUP_HANDLE, "Source", DN_SETUP_HANDLE, "Cible"), YWN_OK);
  EXPECT_EQ(Logged(), Lines{"Création de la clé : Source"});
  EXPECT_EQ(reg->GetFirstError(), YWN_OK);
}

TEST_F(LogLinesTest, DestructionOfKeys) {
  int32_t h = -1;
  reg->CreateDomain(DN_SETUP_HANDLE, "Parent/Enfant", &h);
  reg->CloseDomain(h);
  // Leaves the child without a name, to get the other form of the destruction line. The parent is
  // logged before its child.
  reg->RenameKey(DN_SETUP_HANDLE, "Parent/Enfant", "");
  Logged();
  EXPECT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "Parent"), YWN_OK);
  EXPECT_EQ(Logged(), (Lines{"Destruction de la clé :  Parent", "Destruction de la clé : <vide> car non définie"}));

  // Left open on purpose: the handle still counts when the tree is destroyed, which the line
  // searched for below reports.
  reg->CreateDomain(DN_SETUP_HANDLE, "Ouverte", &h);
  Logged();
  DestroyYwnstore();
  const Lines lines = Logged();
  // Searched for among all the lines, as the other keys of the tree are logged too. Only the root
  // has a fixed place, the first.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Destruction de la clé :  Ouverte =>  compteur de référence à 1 au lieu de 0."),
            lines.end());
  EXPECT_EQ(lines.front(), "Destruction de la clé :  ROOT_ELEMENT");
  // Makes a new tree, so that the fixture's TearDown finds one as it does after the other tests.
  CreateYwnstore();
}

}  // namespace
}  // namespace ywn::test
