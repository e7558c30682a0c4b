// The import reads its file in chunks: an element that the end of a chunk
// cuts anywhere, or that is larger than a chunk, reads as a whole.
#include <string>

#include "registry_fixture.h"
#include "registry_text.h"

namespace ywn::test {
namespace {

class ImportChunksTest : public TextFileTest {};

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

TEST_F(ImportChunksTest, ElementsCutAnywhereReadWhole) {
  // Every form of line: a name in an attribute, a value in sections, plain
  // values, a key without value holding others, closing tags in a row.
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Sonde/texte", "a<b]]>c"), YWN_OK);
  ASSERT_EQ(reg->RenameKey(DN_SETUP_HANDLE, "Sonde/texte", "my key"), YWN_OK);
  ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, "Sonde/Sous/Entier", -12), YWN_OK);
  ASSERT_EQ(reg->SetDataModify(DN_SETUP_HANDLE, "Sonde/Sous/Entier", false), YWN_OK);
  const std::string expected = ExportOf("Sonde");
  ASSERT_EQ(expected.substr(0, kDeclaration.size()), kDeclaration);
  const std::string probe = expected.substr(kDeclaration.size());

  // The first chunk ends `cut` bytes into the probe, after blank lines.
  for (size_t cut = 0; cut <= probe.size(); ++cut) {
    MakeKey("Cible");
    const std::string text = kDeclaration + std::string(kImportChunk - kDeclaration.size() - cut, '\n') + probe;
    ASSERT_EQ(ImportText(text, "Cible"), YWN_OK) << cut;
    EXPECT_EQ(ExportOf("Cible/Sonde"), expected) << cut;
    ASSERT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "Cible"), YWN_OK);
  }
  // The first chunk ends in the declaration, after what comes before it.
  for (size_t cut = 0; cut <= 4; ++cut) {
    MakeKey("Cible");
    ASSERT_EQ(ImportText(std::string(kImportChunk - cut, '\n') + expected, "Cible"), YWN_OK) << cut;
    EXPECT_EQ(ExportOf("Cible/Sonde"), expected) << cut;
    ASSERT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, "Cible"), YWN_OK);
  }
}

TEST_F(ImportChunksTest, ElementsLargerThanAChunkReadWhole) {
  std::string sections;
  while (sections.size() < kImportChunk * 7 / 2) sections += "a<b]]>c€\n";
  std::string plain(2 * kImportChunk + 17, 'y');
  plain[kImportChunk] = 'é';
  std::string name(kImportChunk * 3 / 2, 'n');
  name[kImportChunk] = ' ';
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Gros/Sections", sections.c_str()), YWN_OK);
  ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, "Gros/Simple", plain.c_str()), YWN_OK);
  ASSERT_EQ(reg->SetDataInteger(DN_SETUP_HANDLE, "Gros/Nom", 1), YWN_OK);
  ASSERT_EQ(reg->RenameKey(DN_SETUP_HANDLE, "Gros/Nom", name.c_str()), YWN_OK);
  const std::string text = ExportOf("Gros");
  // Blank lines longer than a chunk between two elements are skipped.
  const size_t second = text.find("   <Simple ");
  ASSERT_NE(second, std::string::npos);
  const std::string spaced = text.substr(0, second) + std::string(2 * kImportChunk, '\n') + text.substr(second);

  MakeKey("Cible");
  ASSERT_EQ(ImportText(spaced, "Cible"), YWN_OK);
  EXPECT_EQ(ExportOf("Cible/Gros"), text);
}

}  // namespace
}  // namespace ywn::test
