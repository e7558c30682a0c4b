// An import file that was cut short or damaged is refused as a whole: the
// target stays as it was and one ERROR line names the file.
#include <memory>
#include <string>

#include "registry_fixture.h"
#include "suite/log_capture.h"

namespace ywn::test {
namespace {

class ImportRefusedTest : public TextFileTest {
 protected:
  // Imports `text` under "Cible": refused with YWN_FAILED, DN_SETUP as it was
  // before and one ERROR line naming the file.
  void ExpectRefused(const std::string& text, const std::string& what) {
    const std::string before = ExportOf("");
    const std::string file = File("import.txt");
    WriteWholeFile(file, text);
    suite::test::LogCapture capture;
    EXPECT_EQ(reg->Import(DN_SETUP_HANDLE, "Cible", file.c_str(), 0), YWN_FAILED) << what;
    const auto errors = capture.Lines(kLogger, "ERROR");
    ASSERT_EQ(errors.size(), 1u) << what;
    EXPECT_EQ(errors[0].text, "Import : le fichier " + file + " est incomplet ou mal formé ; rien n'a été importé.")
        << what;
    EXPECT_EQ(ExportOf(""), before) << what;
  }
};

TEST_F(ImportRefusedTest, AFileCutAnywhereChangesNothing) {
  // Every form of line: names in an attribute, plain names holding ">", a
  // double quote and a tab, values in sections, a list of items, a key that
  // cannot be modified, closing tags in a row.
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Sonde/texte", "a<b]]>c"), YWN_OK);
  ASSERT_EQ(reg->RenameKey(DN_SETUP_HANDLE, "Sonde/texte", "my key"), YWN_OK);
  ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, "Sonde/Sous/Entier", -12), YWN_OK);
  ASSERT_EQ(reg->SetDataModify(DN_SETUP_HANDLE, "Sonde/Sous/Entier", false), YWN_OK);
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Sonde/Sous/Dernier", "fin"), YWN_OK);
  ASSERT_EQ(reg->RenameKey(DN_SETUP_HANDLE, "Sonde/Sous/Dernier", "Der>\"nier\"\t"), YWN_OK);
  int32_t list = Open("Sonde/Sous");
  int32_t index = -1;
  ASSERT_EQ(reg->AddItem(list, &index), YWN_OK);
  reg->CloseDomain(list);
  const std::string whole = ExportOf("Sonde");
  const size_t last = whole.rfind('>');

  MakeKey("Cible");
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Cible/Deja", "là"), YWN_OK);
  // From its first byte: inside the declaration, just after it, inside the
  // elements.
  for (size_t cut = 1; cut <= last; ++cut) {
    ExpectRefused(whole.substr(0, cut), "cut at " + std::to_string(cut));
    if (HasFatalFailure()) return;
  }
  // Whole, with or without its last line break, it reads as it was written.
  for (const size_t size : {last + 1, whole.size()}) {
    ASSERT_EQ(ImportText(whole.substr(0, size), "Cible"), YWN_OK) << size;
    EXPECT_EQ(ExportOf("Cible/Sonde"), whole) << size;
    ASSERT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "Cible/Sonde"), YWN_OK);
  }
}

// No name and no text of the registry holds a NUL byte: one in a file is
// damage, not a shorter name or value. Other control characters are bytes
// like any other.
TEST_F(ImportRefusedTest, ANulByteInANameOrAValueIsADamagedFile) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<A Type=\"\">\n   <Valeur/>\n";
  const auto element = [&head](const std::string& opening, const char* type, const std::string& value,
                               const std::string& defaut, const std::string& closing) {
    return head + "   <" + opening + " Type=\"" + type + "\">\n      <Valeur>" + value +
           "</Valeur>\n      <ValeurModifiable>OUI</ValeurModifiable>\n      <ValeurDefaut>" + defaut +
           "</ValeurDefaut>\n   </" + closing + ">\n</A>\n";
  };
  const auto value = [&element](const char* type, const std::string& text, const std::string& defaut) {
    return element("B", type, text, defaut, "B");
  };
  const auto name = [&element](const std::string& opening) { return element(opening, "DR_STRING", "x", "x", "B"); };
  const std::string nul("ab\0cd", 5);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a text value", value("DR_STRING", nul, "x")},
      {"a default text", value("DR_STRING", "x", nul)},
      {"a number", value("DR_INTEGER", std::string("12\0" "34", 5), "1")},
      {"a text in a section", value("DR_STRING", "<![CDATA[" + nul + "]]>", "x")},
      {"a plain name", name(std::string("K\0x", 3))},
      {"a plain name ending in it", name(std::string("K\0", 2))},
      {"a plain name of it alone", name(std::string("\0", 1))},
      {"a name in the attribute", name("Cle Nom=\"" + std::string("K\0x", 3) + "\"")},
      {"a name in the attribute as a reference", name("Cle Nom=\"K&#0;x\"")},
  };
  MakeKey("Cible");
  for (const auto& c : cases) ExpectRefused(c.text, c.what);
  ASSERT_EQ(ImportText(value("DR_STRING", "abcd", "x"), "Cible"), YWN_OK);
  EXPECT_EQ(ReadString(DN_SETUP_HANDLE, "Cible/A/B"), "abcd");
  // A name holding the other control characters comes in and is reached by its path.
  const std::string controls{'K', 1, 31, '\t', 'x'};
  MakeKey("Autre");
  ASSERT_EQ(ImportText(element(controls, "DR_STRING", "c", "c", controls), "Autre"), YWN_OK);
  EXPECT_EQ(ReadString(DN_SETUP_HANDLE, "Autre/A/" + controls), "c");
}

}  // namespace
}  // namespace ywn::test
