// A profile file that cannot be imported (missing, damaged) leaves the
// registry exactly as it was: the key made for it gone, and the list the key
// heads still at the item a handle its user holds had chosen (a path that
// reaches the key puts it back on its first item).
#include <gtest/gtest.h>

#include <string>

#include "registry_fixture.h"
#include "wyqmisc/profile_reg.h"

namespace vrd::test {
namespace {

class ImportProfil : public RegistryTest {};

TEST_F(ImportProfil, AFailedImportLeavesTheRegistryAsItWas) {
  // "Lecture" heads a list of two items, the second chosen through the
  // handle held.
  int32_t lecture = -1, item = -1;
  ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, "Lecture", &lecture), YWN_OK);
  ASSERT_EQ(reg->SetDataString(lecture, "", "premier"), YWN_OK);
  ASSERT_EQ(reg->AddItem(lecture, &item), YWN_OK);
  ASSERT_EQ(reg->SetPosition(lecture, item), YWN_OK);
  ASSERT_EQ(reg->SetDataString(lecture, "", "second"), YWN_OK);
  ASSERT_EQ(ReadString("", lecture), "second");

  const std::string abime = TempFile("abime.txt");
  WriteWholeFile(abime, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Dossier Type=\"\">\n");
  const std::string absent = TempFile("absent.txt");
  const struct {
    const char* file;
    const char* key;
  } cas[] = {{absent.c_str(), "Lecture"}, {abime.c_str(), "Lecture"}, {absent.c_str(), "Nouveau"},
             {abime.c_str(), "Nouveau"}};
  const std::string avant = ExportText("");
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.file) + " into " + c.key);
    EXPECT_FALSE(TWqrProfileReg::ImportYwnstore(c.file, c.key));
    EXPECT_EQ(ExportText(""), avant);
    EXPECT_EQ(ReadString("", lecture), "second");
  }
  reg->CloseDomain(lecture);
}

}  // namespace
}  // namespace vrd::test
