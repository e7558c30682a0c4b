// Export of a subtree to a text file and import of it under a key.
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "registry_fixture.h"
#include "suite/link_targets.h"
#include "suite/log_capture.h"
#include "suite/other_users.h"
#include "suite/shared_targets.h"
#include "wyqfile/atomic_file.h"

namespace ywn::test {
namespace {

class TextFormatTest : public TextFileTest {};

// A folder of A's that she shares with B through an ACL (its group granted
// nothing, a default ACL for what is made there), and A's profile in it as a
// plain program of hers makes it. For tests that run as root; `acl` false
// where the file system takes no ACL.
struct SharedProfile {
  SharedProfile() : base(suite::test::PrivateFolderOf({0, 0, {}}, "ywn_shared")), folder(base + "/profiles") {
    using suite::test::kUserA;
    if (::chmod(base.c_str(), 0755) != 0 || ::mkdir(folder.c_str(), 0770) != 0 ||
        ::chown(folder.c_str(), kUserA.uid, suite::test::kNobodysGroup) != 0)
      return;
    const char* rules = "u::rwx,u:61001:rwx,u:61002:rwx,g::---,m::rwx,o::---";
    acl = suite::test::SetAcl(folder, rules) && suite::test::SetAcl(folder, rules, true);
    made = acl && suite::test::RunAs(kUserA, [this] {
                    const int fd = ::open(profile.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
                    return fd >= 0 && ::close(fd) == 0 ? 0 : 1;
                  }) == 0;
  }
  ~SharedProfile() { wyq::file::RemoveTree(base); }
  SharedProfile(const SharedProfile&) = delete;
  SharedProfile& operator=(const SharedProfile&) = delete;

  const std::string base;
  const std::string folder;
  const std::string profile = folder + "/profil.txt";
  bool acl = false;
  bool made = false;
};

TEST_F(TextFormatTest, ExportExampleByteForByte) {
  int32_t h = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Dossier", &h), YWN_OK);
  reg->CloseDomain(h);
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Dossier/SelectionRapport", "Rapport 1"), YWN_OK);
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Voisin", &h), YWN_OK);  // never exported with Dossier
  EXPECT_EQ(ExportOf("Dossier"),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
            "<Dossier Type=\"\">\n"
            "   <Valeur/>\n"
            "   <ValeurModifiable>OUI</ValeurModifiable>\n"
            "   <SelectionRapport Type=\"DR_STRING\">\n"
            "      <Valeur>Rapport 1</Valeur>\n"
            "      <ValeurModifiable>OUI</ValeurModifiable>\n"
            "      <ValeurDefaut>Rapport 1</ValeurDefaut>\n"
            "   </SelectionRapport>\n"
            "</Dossier>\n");
}

TEST_F(TextFormatTest, ExportOfEveryType) {
  static int marker;
  const unsigned char block[2] = {1, 2};
  reg->SetDataInteger(DN_SETUP_HANDLE, "T/Entier", -42);
  reg->SetDataFloat(DN_SETUP_HANDLE, "T/Reel", 1234.5);
  reg->SetDataCurrency(DN_SETUP_HANDLE, "T/Devise", 10.0);
  reg->SetDataDate(DN_SETUP_HANDLE, "T/Date", 20240131);
  reg->SetDataBoolean(DN_SETUP_HANDLE, "T/Booleen", true);
  reg->SetDataRate(DN_SETUP_HANDLE, "T/Taux", 0.125);
  reg->SetDataString(DN_SETUP_HANDLE, "T/Texte", "");
  reg->SetDataBinary(DN_SETUP_HANDLE, "T/Bloc", block, sizeof block);
  reg->SetDataPointer(DN_SETUP_HANDLE, "T/Pointeur", &marker);
  reg->SetDataModify(DN_SETUP_HANDLE, "T/Pointeur", false);
  // A French numeric locale changes nothing in the file.
  ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr);
  const std::string text = ExportOf("T");
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
            "<T Type=\"\">\n"
            "   <Valeur/>\n"
            "   <ValeurModifiable>OUI</ValeurModifiable>\n"
            "   <Entier Type=\"DR_INTEGER\">\n"
            "      <Valeur>-42</Valeur>\n"
            "      <ValeurModifiable>OUI</ValeurModifiable>\n"
            "      <ValeurDefaut>-42</ValeurDefaut>\n"
            "   </Entier>\n"
            "   <Reel Type=\"DR_FLOAT\">\n"
            "      <Valeur>1234.50</Valeur>\n"
            "      <ValeurModifiable>OUI</ValeurModifiable>\n"
            "      <ValeurDefaut>1234.50</ValeurDefaut>\n"
            "   </Reel>\n"
            "   <Devise Type=\"\">\n"
            "      <Valeur/>\n"
            "      <ValeurModifiable>OUI</ValeurModifiable>\n"
            "   </Devise>\n"
            "   <Date Type=\"DR_DATE\">\n"
            "      <Valeur>20240131</Valeur>\n"
            "      <ValeurModifiable>OUI</ValeurModifiable>\n"
            "      <ValeurDefaut>20240131</ValeurDefaut>\n"
            "   </Date>\n"
            "   <Booleen Type=\"DR_BOOLEAN\">\n"
            "      <Valeur>true</Valeur>\n"
            "      <ValeurModifiable>OUI</ValeurModifiable>\n"
            "      <ValeurDefaut>true</ValeurDefaut>\n"
            "   </Booleen>\n"
            "   <Taux Type=\"DR_RATE\">\n"
            "      <Valeur>0.12</Valeur>\n"
            "      <ValeurModifiable>OUI</ValeurModifiable>\n"
            "      <ValeurDefaut>0.12</ValeurDefaut>\n"
            "   </Taux>\n"
            "   <Texte Type=\"DR_STRING\">\n"
            "      <Valeur></Valeur>\n"
            "      <ValeurModifiable>OUI</ValeurModifiable>\n"
            "      <ValeurDefaut></ValeurDefaut>\n"
            "   </Texte>\n"
            "   <Bloc Type=\"DR_BINARY\">\n"
            "      <Valeur>BINARY_VALUE</Valeur>\n"
            "      <ValeurModifiable>OUI</ValeurModifiable>\n"
            "      <ValeurDefaut>BINARY_VALUE</ValeurDefaut>\n"
            "   </Bloc>\n"
            "   <Pointeur Type=\"DR_POINTER\">\n"
            "      <Valeur>POINTER_VALUE</Valeur>\n"
            "      <ValeurModifiable>NON</ValeurModifiable>\n"
            "   </Pointeur>\n"
            "</T>\n");
}

TEST_F(TextFormatTest, RoundTripUnderAFrenchLocale) {
  reg->SetDataInteger(DN_SETUP_HANDLE, "Source/Entier", 12);
  reg->SelectDefaultValue();
  reg->SetDataInteger(DN_SETUP_HANDLE, "Source/Entier", 34);
  reg->SelectValue();
  reg->SetDataFloat(DN_SETUP_HANDLE, "Source/Reel", 3.14159);
  reg->SetDataRate(DN_SETUP_HANDLE, "Source/Sous/Taux", -0.5);
  reg->SetDataString(DN_SETUP_HANDLE, "Source/Sous/Texte", "Barème à 5 €");
  reg->SetDataBoolean(DN_SETUP_HANDLE, "Source/Sous/Oui", true);
  reg->SetDataBoolean(DN_SETUP_HANDLE, "Source/Non", false);
  reg->SetDataModify(DN_SETUP_HANDLE, "Source/Non", false);
  reg->SetDataCurrency(DN_SETUP_HANDLE, "Source/Devise", 9.99);
  int32_t h = -1;
  reg->CreateDomain(DN_SETUP_HANDLE, "Cible", &h);
  reg->CloseDomain(h);

  ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr);
  const std::string file = File("tour.txt");
  ASSERT_EQ(reg->Export(DN_SETUP_HANDLE, "Source", file.c_str(), 0), YWN_OK);
  reg->SelectDefaultValue();
  ASSERT_EQ(reg->Import(DN_SETUP_HANDLE, "Cible", file.c_str(), 0), YWN_OK);
  std::setlocale(LC_ALL, "C");
  bool valueSelected = false;
  reg->IsValueSelected(&valueSelected);
  EXPECT_TRUE(valueSelected);

  EXPECT_EQ(ReadInteger(DN_SETUP_HANDLE, "Cible/Source/Entier"), 12);
  double real = 0;
  reg->GetDataFloat(DN_SETUP_HANDLE, "Cible/Source/Reel", &real);
  EXPECT_EQ(real, 3.14);
  reg->GetDataRate(DN_SETUP_HANDLE, "Cible/Source/Sous/Taux", &real);
  EXPECT_EQ(real, -0.5);
  EXPECT_EQ(ReadString(DN_SETUP_HANDLE, "Cible/Source/Sous/Texte"), "Barème à 5 €");
  bool flag = false;
  reg->GetDataBoolean(DN_SETUP_HANDLE, "Cible/Source/Sous/Oui", &flag);
  EXPECT_TRUE(flag);
  bool modifiable = true;
  reg->GetDataModify(DN_SETUP_HANDLE, "Cible/Source/Non", &modifiable);
  EXPECT_FALSE(modifiable);
  int32_t type = -1;
  reg->GetTypeData(DN_SETUP_HANDLE, "Cible/Source/Devise", &type);
  EXPECT_EQ(type, DR_NONE);  // the format does not carry currencies
  reg->SelectDefaultValue();
  EXPECT_EQ(ReadInteger(DN_SETUP_HANDLE, "Cible/Source/Entier"), 34);
  reg->SelectValue();

  // The copy exports exactly like its source.
  EXPECT_EQ(ExportOf("Cible/Source"), ReadWholeFile(file));
}

// Indentation grows 3 blanks a level down to depth 32 and no further: the
// text of a deep tree stays linear in its size and reads back the same.
TEST_F(TextFormatTest, IndentationStopsGrowingPastDepth32) {
  std::string path = "Haut";
  for (int level = 1; level < 40; ++level) path += "/n";
  ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, path.c_str(), 7), YWN_OK);
  const std::string text = ExportOf("Haut");
  // The element at depth d opens after min(d, 32) * 3 blanks, its inner lines after min(d + 1, 32) * 3.
  const struct {
    int depth;
    const char* line;
  } lines[] = {{31, "<n Type=\"\">"}, {32, "<Valeur/>"}, {32, "<n Type=\"\">"}, {32, "<n Type=\"DR_INTEGER\">"},
               {32, "<Valeur>7</Valeur>"}};
  for (const auto& l : lines) {
    EXPECT_NE(text.find("\n" + std::string(3 * static_cast<size_t>(l.depth), ' ') + l.line + "\n"), std::string::npos)
        << l.depth << " " << l.line;
  }
  EXPECT_EQ(text.find(std::string(3 * 33, ' ')), std::string::npos);
  const std::string closing = std::string(96, ' ') + "</n>\n";
  EXPECT_NE(text.find("\n" + closing + closing), std::string::npos);

  int32_t h = -1;
  reg->CreateDomain(DN_SETUP_HANDLE, "Cible", &h);
  reg->CloseDomain(h);
  const std::string file = File("profond.txt");
  WriteWholeFile(file, text);
  ASSERT_EQ(reg->Import(DN_SETUP_HANDLE, "Cible", file.c_str(), 0), YWN_OK);
  EXPECT_EQ(ReadInteger(DN_SETUP_HANDLE, ("Cible/" + path).c_str()), 7);
  EXPECT_EQ(ExportOf("Cible/Haut"), text);

  // 5 000 levels: about 5 lines of at most 99 blanks and some 60 characters per key.
  std::string deep = "Fond";
  for (int level = 1; level < 5000; ++level) deep += "/n";
  ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, deep.c_str(), 1), YWN_OK);
  EXPECT_LT(ExportOf("Fond").size(), 5000u * (5 * 99 + 200));
}

TEST_F(TextFormatTest, ImportRules) {
  const std::string text =
      "<?xml version=\"1.0\"?>\r\n"
      "<Racine Type=\"\">\r\n"
      "   <Valeur/>\r\n"
      "   <ValeurModifiable>NON</ValeurModifiable>\r\n"
      "   <Herite Type=\"dr_integer\">\r\n"          // no flag line: takes its parent's
      "      <Valeur>  +17abc</Valeur>\r\n"
      "   </Herite>\r\n"
      "   <SansDefaut Type=\"DR_STRING\">\r\n"       // OUI without a default line
      "      <Valeur>valeur</Valeur>\r\n"
      "      <ValeurModifiable>oui</ValeurModifiable>\r\n"
      "   </SansDefaut>\r\n"
      "   <Pointeur Type=\"DR_POINTER\">\r\n"
      "      <Valeur>POINTER_VALUE</Valeur>\r\n"
      "      <ValeurModifiable>OUI</ValeurModifiable>\r\n"
      "      <ValeurDefaut>POINTER_VALUE</ValeurDefaut>\r\n"
      "   </Pointeur>\r\n"
      "   <Inconnu Type=\"DR_AUTRE\">\r\n"
      "      <Valeur>1</Valeur>\r\n"
      "      <ValeurModifiable>OUI</ValeurModifiable>\r\n"
      "   </Inconnu>\r\n"
      "</Racine>\r\n";
  ASSERT_EQ(ImportText(text, ""), YWN_OK);
  EXPECT_EQ(ReadInteger(DN_SETUP_HANDLE, "Racine/Herite"), 17);
  bool modifiable = true;
  reg->GetDataModify(DN_SETUP_HANDLE, "Racine/Herite", &modifiable);
  EXPECT_FALSE(modifiable);
  reg->SelectDefaultValue();
  EXPECT_EQ(ReadString(DN_SETUP_HANDLE, "Racine/SansDefaut"), "valeur");
  reg->SelectValue();
  void* pointer = &modifiable;
  int32_t type = -1;
  EXPECT_EQ(reg->GetDataPointer(DN_SETUP_HANDLE, "Racine/Pointeur", &pointer), YWN_OK);
  EXPECT_EQ(pointer, nullptr);
  reg->GetTypeData(DN_SETUP_HANDLE, "Racine/Inconnu", &type);
  EXPECT_EQ(type, DR_NONE);

  // The same file again: every top-level key becomes a list of two items.
  ASSERT_EQ(ImportText(text, ""), YWN_OK);
  int32_t list = -1, count = 0, position = -1;
  ASSERT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, "Racine", &list), YWN_OK);
  reg->GetNbItems(list, &count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(reg->GetNbChildDomains(DN_SETUP_HANDLE, "", &position), YWN_OK);
  EXPECT_EQ(position, 1);
  reg->SetPosition(list, 1);
  EXPECT_EQ(ReadInteger(list, "Herite"), 17);
  reg->CloseDomain(list);

  // No declaration: nothing imported, no error.
  EXPECT_EQ(ImportText("<Autre Type=\"\">\n<Valeur/>\n</Autre>\n", ""), YWN_OK);
  EXPECT_EQ(reg->ExistKey(DN_SETUP_HANDLE, "Autre"), YWN_KEY_MISSING);
}

// A number past the largest double reads as infinite, and one below the
// smallest as zero of its sign, however it is written: with an exponent,
// with many zeros before its first digit, or both.
TEST_F(TextFormatTest, NumbersOutOfRangeReadAsInfiniteOrZero) {
  const std::string zeros(330, '0');
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    std::string text;
    double expected;
  } cases[] = {
      {"0." + zeros + "1", 0.0},
      {"-0." + zeros + "1", -0.0},
      {"0." + zeros + "1e-5", 0.0},
      {"1e-400", 0.0},
      {"-100e-330", -0.0},
      {zeros + "1e-400", 0.0},
      {"1" + zeros, infinity},
      {"-1" + zeros + ".5", -infinity},
      {"1e400", infinity},
      {"0." + zeros + "1e+700", infinity},
      {"0." + zeros + "1e300", 1e-31},
  };
  MakeKey("Nombres");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "n" + std::to_string(i);
    const std::string text = "<?xml version=\"1.0\"?>\n<" + name + " Type=\"DR_FLOAT\">\n   <Valeur>" +
                             cases[i].text + "</Valeur>\n   <ValeurModifiable>NON</ValeurModifiable>\n</" + name +
                             ">\n";
    ASSERT_EQ(ImportText(text, "Nombres"), YWN_OK) << cases[i].text;
    double value = 1;
    ASSERT_EQ(reg->GetDataFloat(DN_SETUP_HANDLE, ("Nombres/" + name).c_str(), &value), YWN_OK);
    EXPECT_EQ(value, cases[i].expected) << cases[i].text;
    EXPECT_EQ(std::signbit(value), std::signbit(cases[i].expected)) << cases[i].text;
  }
}

// Numbers at their limits, a long list whose items hold children, and keys
// without a name: the export reads back into the same keys, which export to
// the same text. Floats and rates come back at two decimals.
TEST_F(TextFormatTest, ExportAtItsLimitsReadsBack) {
  const double reals[] = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::denorm_min(), -0.0, 0.005, 0.015, 1e22, -2.675,
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  const int32_t wholes[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 0, -1};
  for (size_t i = 0; i < std::size(reals); ++i) {
    ASSERT_EQ(reg->SetDataFloat(DN_SETUP_HANDLE, ("Bornes/f" + std::to_string(i)).c_str(), reals[i]), YWN_OK);
    ASSERT_EQ(reg->SetDataRate(DN_SETUP_HANDLE, ("Bornes/r" + std::to_string(i)).c_str(), reals[i]), YWN_OK);
  }
  for (size_t i = 0; i < std::size(wholes); ++i) {
    ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, ("Bornes/i" + std::to_string(i)).c_str(), wholes[i]), YWN_OK);
    ASSERT_EQ(reg->SetDataDate(DN_SETUP_HANDLE, ("Bornes/d" + std::to_string(i)).c_str(), wholes[i]), YWN_OK);
  }
  constexpr int32_t kItems = 3000;
  int32_t list = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Bornes/Liste", &list), YWN_OK);
  for (int32_t i = 0; i < kItems; ++i) {
    int32_t index = 0;
    if (i > 0) {
      ASSERT_EQ(reg->AddItem(list, &index), YWN_OK);
    }
    ASSERT_EQ(reg->SetPosition(list, index), YWN_OK);
    ASSERT_EQ(reg->SetDataInteger(list, "Sous/n", i), YWN_OK);
  }
  reg->CloseDomain(list);
  for (const char* unnamed : {"Bornes/x", "Bornes/y"}) {
    MakeKey(unnamed);
    ASSERT_EQ(reg->RenameKey(DN_SETUP_HANDLE, unnamed, ""), YWN_OK);
  }
  const std::string text = ExportOf("Bornes");
  MakeKey("Cible");
  ASSERT_EQ(ImportText(text, "Cible"), YWN_OK);
  EXPECT_EQ(ExportOf("Cible/Bornes"), text);

  char kept[512];
  for (size_t i = 0; i < std::size(reals); ++i) {
    std::snprintf(kept, sizeof kept, "%.2f", reals[i]);
    const double expected = std::strtod(kept, nullptr);
    for (const char* kind : {"f", "r"}) {
      const std::string path = "Cible/Bornes/" + std::string(kind) + std::to_string(i);
      double value = 1;
      EXPECT_EQ(kind[0] == 'f' ? reg->GetDataFloat(DN_SETUP_HANDLE, path.c_str(), &value)
                               : reg->GetDataRate(DN_SETUP_HANDLE, path.c_str(), &value),
                YWN_OK);
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(value)) << path;
      } else {
        EXPECT_EQ(value, expected) << path << " " << kept;
        EXPECT_EQ(std::signbit(value), std::signbit(expected)) << path;
      }
    }
  }
  for (size_t i = 0; i < std::size(wholes); ++i) {
    int32_t date = 1;
    EXPECT_EQ(ReadInteger(DN_SETUP_HANDLE, "Cible/Bornes/i" + std::to_string(i)), wholes[i]);
    reg->GetDataDate(DN_SETUP_HANDLE, ("Cible/Bornes/d" + std::to_string(i)).c_str(), &date);
    EXPECT_EQ(date, wholes[i]);
  }
  list = Open("Cible/Bornes/Liste");
  int32_t count = 0, children = 0;
  reg->GetNbItems(list, &count);
  EXPECT_EQ(count, kItems);
  for (int32_t i = kItems; i-- > 0;) {
    ASSERT_EQ(reg->SetPosition(list, i), YWN_OK);
    ASSERT_EQ(ReadInteger(list, "Sous/n"), i);
  }
  reg->CloseDomain(list);
  reg->GetNbChildDomains(DN_SETUP_HANDLE, "Cible/Bornes", &children);
  EXPECT_EQ(children, static_cast<int32_t>(2 * std::size(reals) + 2 * std::size(wholes)) + 1 + 2);
}

// The import makes one list of the siblings of one name (ignoring case), and
// separate keys of the siblings without a name. Every way a host has to
// bring two keys of one name under one key either is refused, the tree
// unchanged, or makes them one list: whatever is built exports, and the
// export reads back as the same tree.
TEST_F(TextFormatTest, WhateverAHostBuildsExportsAndReadsBack) {
  const auto rename = [this](const char* path, const char* name) {
    return reg->RenameKey(DN_SETUP_HANDLE, path, name);
  };
  const auto list = [this](const char* path) {
    int32_t handle = -1, index = -1;
    EXPECT_EQ(reg->OpenDomain(DN_SETUP_HANDLE, path, &handle), YWN_OK) << path;
    const int32_t code = reg->AddItem(handle, &index);
    reg->CloseDomain(handle);
    return code;
  };
  // An item asked for on the child of Racine at `index`.
  const auto item = [this](int32_t index, bool insert) {
    int32_t handle = -1, added = -1;
    EXPECT_EQ(reg->OpenChildDomainAt(DN_SETUP_HANDLE, "Racine", index, &handle), YWN_OK);
    const int32_t code = insert ? reg->InsertItem(handle, 0) : reg->AddItem(handle, &added);
    reg->CloseDomain(handle);
    return code;
  };
  const auto import = [this](const char* names) {
    std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    for (const char* name = names; *name; ++name) {
      text += std::string("<") + *name + " Type=\"DR_INTEGER\">\n<Valeur>7</Valeur>\n</" + *name + ">\n";
    }
    return ImportText(text, "Racine");
  };
  const struct {
    const char* what;
    std::function<void()> prepare;  // under "Racine", before the gesture
    std::function<int32_t()> gesture;
    int32_t code;
  } cases[] = {
      {"a key renamed to the name of a key apart", nullptr, [&] { return rename("Racine/C", "A"); }, YWN_KEY_EXISTS},
      {"a key renamed to the name of the next", nullptr, [&] { return rename("Racine/B", "A"); }, YWN_KEY_EXISTS},
      {"a key renamed to a name differing in case", nullptr, [&] { return rename("Racine/B", "a"); }, YWN_KEY_EXISTS},
      {"a key renamed to the name of a list", [&] { list("Racine/A"); }, [&] { return rename("Racine/B", "A"); },
       YWN_KEY_EXISTS},
      {"a list renamed to the name of a key", [&] { list("Racine/A"); }, [&] { return rename("Racine/A", "c"); },
       YWN_KEY_EXISTS},
      {"a deeper key", [&] { MakeKey("Racine/C/D/E"); MakeKey("Racine/C/D/F"); },
       [&] { return rename("Racine/C/D/F", "e"); }, YWN_KEY_EXISTS},
      {"a list left without a name", [&] { list("Racine/B"); }, [&] { return rename("Racine/B", ""); }, YWN_FAILED},
      {"an item added to a key without a name", [&] { rename("Racine/B", ""); }, [&] { return item(1, false); },
       YWN_FAILED},
      {"an item inserted before a key without a name", [&] { rename("Racine/B", ""); },
       [&] { return item(1, true); }, YWN_FAILED},
      {"a key copied beside one of its name", [&] { MakeKey("Ailleurs/b"); },
       [&] { return reg->CopyDomain(DN_SETUP_HANDLE, "Ailleurs/b", DN_SETUP_HANDLE, "Racine"); }, YWN_KEY_EXISTS},
      {"a key made again in another case", nullptr,
       [&] { int32_t h = -1; return reg->CreateDomain(DN_SETUP_HANDLE, "Racine/c", &h); }, YWN_KEY_EXISTS},
      {"a value written to a key named in another case", nullptr,
       [&] { return reg->SetDataInteger(DN_SETUP_HANDLE, "Racine/c", 3); }, YWN_OK},
      {"a file naming keys of the tree and one twice", nullptr, [&] { return import("ADbad"); }, YWN_OK},
      {"items added and inserted", nullptr, [&] { return list("Racine/B") | item(1, true); }, YWN_OK},
      {"keys without a name side by side", [&] { rename("Racine/A", ""); },
       [&] { return rename("Racine/B", "") | rename("Racine/C", ""); }, YWN_OK},
      {"a list given a name of its own in another case", [&] { list("Racine/B"); },
       [&] { return rename("Racine/B", "b"); }, YWN_OK},
  };
  for (const auto& c : cases) {
    for (const char* child : {"Racine/A", "Racine/B", "Racine/C"}) MakeKey(child);
    if (c.prepare) c.prepare();
    const std::string before = ExportOf("Racine");
    EXPECT_EQ(c.gesture(), c.code) << c.what;
    const std::string text = ExportOf("Racine");
    if (c.code != YWN_OK) {
      EXPECT_EQ(text, before) << c.what << ": the refused gesture changed the tree";
    }
    MakeKey("Cible");
    ASSERT_EQ(ImportText(text, "Cible"), YWN_OK) << c.what;
    int32_t children[2] = {};
    reg->GetNbChildDomains(DN_SETUP_HANDLE, "Racine", &children[0]);
    reg->GetNbChildDomains(DN_SETUP_HANDLE, "Cible/Racine", &children[1]);
    EXPECT_EQ(children[0], children[1]) << c.what;
    EXPECT_EQ(ExportOf("Cible/Racine"), text) << c.what;
    for (const char* key : {"Cible", "Racine", "Ailleurs"}) reg->RemoveKey(DN_SETUP_HANDLE, key);
    reg->ResetFirstError();
  }
}

TEST_F(TextFormatTest, MalformedFilesChangeNothing) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
  const std::string element = "<A Type=\"DR_INTEGER\">\n   <Valeur>1</Valeur>\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"more closing tags than elements", head + element + "</A>\n</A>\n</Cible>\n"},
      {"cut in the opening tag", head + "<A Type=\"DR_INT"},
      {"cut in the value", head + element.substr(0, element.size() - 8)},
      {"cut in the flag", head + element + "<ValeurModifiable>OUI"},
      {"cut in the default", head + element + "<ValeurModifiable>OUI</ValeurModifiable><ValeurDefaut>"},
      {"a name holding a slash", head + "<A/B Type=\"\">\n<Valeur/>\n</A/B>\n"},
      {"an opening tag without type", head + "<A>\n<Valeur/>\n</A>\n"},
      {"closing tags left out at the end", head + element + "<B Type=\"\">\n<Valeur/>\n"},
  };
  int32_t h = -1;
  reg->CreateDomain(DN_SETUP_HANDLE, "Cible", &h);
  reg->CloseDomain(h);
  const std::string before = ExportOf("");
  for (const auto& c : cases) {
    EXPECT_EQ(ImportText(c.text, "Cible"), YWN_FAILED) << c.what;
    EXPECT_EQ(ExportOf(""), before) << c.what;
  }
}

TEST_F(TextFormatTest, FilesThatCannotBeOpened) {
  EXPECT_EQ(reg->Export(DN_SETUP_HANDLE, "", "/nonexistent-folder/x.txt", 0), YWN_FILE_ERROR);
  EXPECT_EQ(reg->Import(DN_SETUP_HANDLE, "", "/nonexistent-folder/x.txt", 0), YWN_FILE_ERROR);
  EXPECT_EQ(reg->Export(DN_SETUP_HANDLE, "Absent", File("x.txt").c_str(), 0), YWN_KEY_MISSING);
  EXPECT_EQ(reg->Import(DN_SETUP_HANDLE, "Absent", File("x.txt").c_str(), 0), YWN_KEY_MISSING);
}

// An export to a symbolic link writes the file the link names and keeps the
// link; a target that is no regular file (a device, a FIFO, a folder, a link
// loop) is a file error and stays as it was.
TEST_F(TextFormatTest, ExportThroughALinkWritesTheNamedFileAndRefusesOtherKinds) {
  MakeKey("Source/Feuille");
  const std::string expected = ExportOf("Source");
  const std::string real = File("real.txt");
  const std::string link = File("link.txt");
  const std::string loop = File("loop.txt");
  const std::string device = File("device.txt");
  const std::string fifo = File("fifo");
  WriteWholeFile(real, "old");
  ASSERT_EQ(0, ::symlink(real.c_str(), link.c_str()));
  ASSERT_EQ(0, ::symlink(loop.c_str(), loop.c_str()));
  ASSERT_EQ(0, ::symlink("/dev/null", device.c_str()));
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  ASSERT_EQ(reg->Export(DN_SETUP_HANDLE, "Source", link.c_str(), 0), YWN_OK);
  EXPECT_EQ(expected, ReadWholeFile(real));
  struct stat info {};
  ASSERT_EQ(0, ::lstat(link.c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  for (const std::string& refused : {loop, device, fifo, std::string("/tmp")}) {
    EXPECT_EQ(reg->Export(DN_SETUP_HANDLE, "Source", refused.c_str(), 0), YWN_FILE_ERROR) << refused;
  }
  ASSERT_EQ(0, ::lstat(device.c_str(), &info));
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(0, ::lstat(fifo.c_str(), &info));
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// An export over a file the user protected replaces it keeping its
// permissions (a private profile stays private); over a file the user may
// not write (read-only, even for root), as over a FIFO or a folder, it is a
// file error, logged, and the file stays as it was.
TEST_F(TextFormatTest, ExportKeepsTheProtectionOfTheFileItReplaces) {
  MakeKey("Source/Feuille");
  const std::string expected = ExportOf("Source");
  suite::test::LinkTargets targets(".txt");
  for (const auto& w : targets.Writable()) {
    EXPECT_EQ(reg->Export(DN_SETUP_HANDLE, "Source", w.path.c_str(), 0), YWN_OK) << w.path;
    EXPECT_EQ(ReadWholeFile(w.named), expected) << w.path;
  }
  for (const std::string& refused : targets.Refused()) {
    suite::test::LogCapture capture;
    EXPECT_EQ(reg->Export(DN_SETUP_HANDLE, "Source", refused.c_str(), 0), YWN_FILE_ERROR) << refused;
    const auto lines = capture.Lines("tessaly.ywnstore", "DEBUG");
    ASSERT_EQ(lines.size(), 1u) << refused;
    EXPECT_NE(lines[0].text.find("Export : Impossible d'ouvrir le fichier."), std::string::npos) << lines[0].text;
  }
  EXPECT_EQ(targets.Kinds(), targets.KindsAfterWrites());
}

// Run by a second user over files of another that he may write (shared
// through ACL entries, a group, a sticky folder), an export replaces them,
// keeping who may read and write them; over one he may not write, it is a
// file error.
TEST_F(TextFormatTest, ExportOverAnotherUsersFilesKeepsWhoMayUseThem) {
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
  MakeKey("Source/Feuille");
  const std::string expected = ExportOf("Source");
  suite::test::SharedTargets targets(".txt");
  const auto write = [&](const std::string& path) {
    return reg->Export(DN_SETUP_HANDLE, "Source", path.c_str(), 0) == YWN_OK;
  };
  EXPECT_EQ(std::vector<std::string>{},
            targets.Faults(write, [&](const std::string& content) { return content == expected; }));
}

// Two users share a folder through ACL entries of their own (its group
// granted nothing, a default ACL for what is made there). B's export over
// A's profile keeps it hers, with its ACL: A still reads it and exports over
// it. A user the folder does not let in gets a file error and the file
// stays. A's export of a new profile there makes it as the folder says any
// new file is made, so that B may write it in turn.
TEST_F(TextFormatTest, ExportOverAnotherUsersProfileInASharedFolderKeepsItHers) {
  using suite::test::GrantsOf;
  using suite::test::kUserA;
  using suite::test::kUserB;
  using suite::test::RunAs;
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
  const SharedProfile shared;
  if (!shared.acl) GTEST_SKIP() << "no ACL here";
  ASSERT_TRUE(shared.made);
  const std::string& folder = shared.folder;
  const std::string& profile = shared.profile;
  const suite::test::Grants hers = GrantsOf(profile);
  // Each user exports the key holding a text of his own.
  MakeKey("Source");
  const auto exportAs = [&](const suite::test::TestUser& user, const char* text, const std::string& file) {
    const std::string root = suite::test::PrivateFolderOf(user, "ywn_root");
    const int answer = RunAs(
        user,
        [&] {
          if (reg->SetDataString(DN_SETUP_HANDLE, "Source/Auteur", text) != YWN_OK) return 100;
          return static_cast<int>(reg->Export(DN_SETUP_HANDLE, "Source", file.c_str(), 0));
        },
        root);
    EXPECT_EQ(std::vector<std::string>{}, suite::test::AllFolderEntries(root)) << "left behind";
    wyq::file::RemoveTree(root);
    return answer;
  };
  const auto holds = [&](const std::string& file, const char* text) {
    return ReadWholeFile(file).find(std::string("<Valeur>") + text + "</Valeur>") != std::string::npos;
  };

  EXPECT_EQ(YWN_OK, exportAs(kUserB, "de B", profile));
  EXPECT_TRUE(holds(profile, "de B"));
  EXPECT_EQ(hers, GrantsOf(profile));
  EXPECT_TRUE(suite::test::MayOpen(kUserA, profile, O_RDONLY));
  EXPECT_EQ(YWN_OK, exportAs(kUserA, "encore de A", profile));
  EXPECT_TRUE(holds(profile, "encore de A"));
  EXPECT_EQ(hers, GrantsOf(profile));
  EXPECT_EQ(YWN_FILE_ERROR, exportAs({61003, 61003, {}}, "d'un autre", profile));
  EXPECT_TRUE(holds(profile, "encore de A"));

  const std::string made = folder + "/nouveau.txt";
  EXPECT_EQ(YWN_OK, exportAs(kUserA, "de A", made));
  EXPECT_EQ(hers, GrantsOf(made));
  EXPECT_EQ(YWN_OK, exportAs(kUserB, "de B", made));
  EXPECT_TRUE(holds(made, "de B"));
  const std::vector<std::string> names = {"nouveau.txt", "profil.txt"};
  EXPECT_EQ(names, suite::test::AllFolderEntries(folder));
}

// A user imports a profile a colleague exports over and over in place (her
// file, in a folder they share): every import reads one export whole.
TEST_F(TextFormatTest, ImportWhileAColleagueExportsInPlaceReadsOneExportWhole) {
  using suite::test::kUserA;
  using suite::test::kUserB;
  if (!suite::test::MayBecomeOtherUsers()) GTEST_SKIP() << "only root may become the test users";
  const SharedProfile shared;
  if (!shared.acl) GTEST_SKIP() << "no ACL here";
  ASSERT_TRUE(shared.made);
  // B may write A's profile but not give it back to her by a rename: B's
  // exports write it in place.
  const std::string& profile = shared.profile;
  // Two exports of B, large enough that a write is seen half done.
  const std::vector<std::string> texts = {std::string(400000, 'x'), std::string(300000, 'y')};
  MakeKey("Source");
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Source/Auteur", texts[1].c_str()), YWN_OK);
  ASSERT_EQ(reg->Export(DN_SETUP_HANDLE, "Source", profile.c_str(), 0), YWN_OK);

  constexpr int kExports = 40;
  const std::string root = suite::test::PrivateFolderOf(kUserB, "ywn_root");
  const pid_t writer = suite::test::StartAs(
      kUserB,
      [&] {
        for (int i = 0; i < kExports; ++i) {
          if (reg->SetDataString(DN_SETUP_HANDLE, "Source/Auteur", texts[i % 2].c_str()) != YWN_OK) return 100;
          if (reg->Export(DN_SETUP_HANDLE, "Source", profile.c_str(), 0) != YWN_OK) return 101;
        }
        return 0;
      },
      root);
  ASSERT_GT(writer, 0);
  std::vector<std::string> refused;
  for (int i = 0; i < 80; ++i) {
    const std::string into = "Lu" + std::to_string(i);
    MakeKey(into.c_str());
    const int32_t answer = reg->Import(DN_SETUP_HANDLE, into.c_str(), profile.c_str(), 0);
    if (answer != YWN_OK) {
      refused.push_back(into + " answered " + std::to_string(answer));
      continue;
    }
    const std::string read = ReadString(DN_SETUP_HANDLE, into + "/Source/Auteur");
    if (read != texts[0] && read != texts[1]) refused.push_back(into + " read " + std::to_string(read.size()) + " bytes");
    reg->RemoveKey(DN_SETUP_HANDLE, into.c_str());
  }
  EXPECT_EQ(0, suite::test::EndOf(writer));
  EXPECT_EQ(std::vector<std::string>{}, refused);
  wyq::file::RemoveTree(root);
}

}  // namespace
}  // namespace ywn::test
