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

TEST_F(ImportRefusedTest, AFileCutAnywhereInsideItsElementsChangesNothing) {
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
  const size_t first = whole.find("<Sonde ");
  const size_t last = whole.rfind('>');
  ASSERT_NE(first, std::string::npos);

  MakeKey("Cible");
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Cible/Deja", "là"), YWN_OK);
  for (size_t cut = first + 1; cut <= last; ++cut) {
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

TEST_F(ImportRefusedTest, ANulByteInsideAValueIsADamagedFile) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<A Type=\"\">\n   <Valeur/>\n";
  const auto element = [&head](const char* type, const std::string& value, const std::string& defaut) {
    return head + "   <B Type=\"" + type + "\">\n      <Valeur>" + value +
           "</Valeur>\n      <ValeurModifiable>OUI</ValeurModifiable>\n      <ValeurDefaut>" + defaut +
           "</ValeurDefaut>\n   </B>\n</A>\n";
  };
  const std::string nul("ab\0cd", 5);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a text value", element("DR_STRING", nul, "x")},
      {"a default text", element("DR_STRING", "x", nul)},
      {"a number", element("DR_INTEGER", std::string("12\0" "34", 5), "1")},
      {"a text in a section", element("DR_STRING", "<![CDATA[" + nul + "]]>", "x")},
  };
  MakeKey("Cible");
  for (const auto& c : cases) ExpectRefused(c.text, c.what);
  ASSERT_EQ(ImportText(element("DR_STRING", "abcd", "x"), "Cible"), YWN_OK);
  EXPECT_EQ(ReadString(DN_SETUP_HANDLE, "Cible/A/B"), "abcd");
}

}  // namespace
}  // namespace ywn::test
