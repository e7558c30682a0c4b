// An import turns a name repeated under one parent, next to the first or
// further on, whatever its case, into a further item of the first one's list.
#include <map>
#include <string>
#include <vector>

#include "registry_fixture.h"

namespace ywn::test {
namespace {

class ImportListsTest : public TextFileTest {};

TEST_F(ImportListsTest, RepeatedNamesBecomeItemsOfTheFirst) {
  // More children than a key searches without its name index.
  const std::vector<std::string> names = {"N0", "N1", "n0", "N2", "N3", "N1", "N1", "N4", "N5",
                                          "N6", "N7", "N8", "N9", "n9", "N0", "N10", "N2"};
  std::string text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Racine Type=\"\">\n<Valeur/>\n";
  for (size_t i = 0; i < names.size(); ++i) {
    text += "<" + names[i] + " Type=\"DR_INTEGER\">\n<Valeur>" + std::to_string(i) + "</Valeur>\n";
    // The second N0 holds a key of its own, which moves with it.
    if (i == 2) text += "<Enfant Type=\"DR_INTEGER\">\n<Valeur>99</Valeur>\n</Enfant>\n";
    text += "</" + names[i] + ">\n";
  }
  text += "</Racine>\n";
  MakeKey("Cible");
  ASSERT_EQ(ImportText(text, "Cible"), YWN_OK);

  // Each name's list, in the order of first appearance, with the values in file order.
  const std::vector<std::pair<std::string, std::vector<int32_t>>> lists = {
      {"N0", {0, 2, 14}}, {"N1", {1, 5, 6}}, {"N2", {3, 16}}, {"N3", {4}},  {"N4", {7}},  {"N5", {8}},
      {"N6", {9}},        {"N7", {10}},      {"N8", {11}},    {"N9", {12, 13}}, {"N10", {15}},
  };
  int32_t count = 0;
  ASSERT_EQ(reg->GetNbChildDomains(DN_SETUP_HANDLE, "Cible/Racine", &count), YWN_OK);
  ASSERT_EQ(count, static_cast<int32_t>(lists.size()));
  const int32_t racine = Open("Cible/Racine");
  for (size_t i = 0; i < lists.size(); ++i) {
    const auto& [name, values] = lists[i];
    int32_t list = -1;
    ASSERT_EQ(reg->OpenChildDomainAt(racine, "", static_cast<int32_t>(i), &list), YWN_OK);
    EXPECT_EQ(reg->ExistKey(racine, name.c_str()), YWN_OK) << name;
    int32_t items = 0;
    reg->GetNbItems(list, &items);
    ASSERT_EQ(items, static_cast<int32_t>(values.size())) << name;
    for (size_t item = 0; item < values.size(); ++item) {
      reg->SetPosition(list, static_cast<int32_t>(item));
      EXPECT_EQ(ReadInteger(list, ""), values[item]) << name << " " << item;
      char itemName[8] = "";
      reg->GetDomainName(list, itemName, sizeof itemName);
      EXPECT_EQ(itemName, name) << "an item is named as its list";
      EXPECT_EQ(reg->ExistKey(list, "Enfant"), name == "N0" && item == 1 ? YWN_OK : YWN_KEY_MISSING);
    }
    reg->CloseDomain(list);
  }
  reg->CloseDomain(racine);
}

// Without DEBUG lines too, an element whose key is missing under its parent
// records the first error 2; an import that only adds items records nothing.
TEST_F(ImportListsTest, AMissingKeyIsTheFirstError) {
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
  const std::string empty = "   <Valeur/>\n";
  const struct {
    const char* what;
    std::string text;
    int32_t firstError;
  } cases[] = {
      {"an existing key", declaration + "<Deja Type=\"\">\n" + empty + "</Deja>\n", YWN_OK},
      {"an existing key twice", declaration + "<Deja Type=\"\">\n" + empty + "</Deja>\n<deja Type=\"\">\n" + empty +
                                    "</deja>\n", YWN_OK},
      {"a new key", declaration + "<Neuf Type=\"\">\n" + empty + "</Neuf>\n", YWN_KEY_MISSING},
      {"a new key below an existing one",
       declaration + "<Deja Type=\"\">\n" + empty + "<Sous Type=\"\">\n" + empty + "</Sous>\n</Deja>\n",
       YWN_KEY_MISSING},
      {"nothing: no declaration", "<Neuf Type=\"\">\n" + empty + "</Neuf>\n", YWN_OK},
  };
  MakeKey("Cible/Deja");
  for (const auto& c : cases) {
    reg->ResetFirstError();
    ASSERT_EQ(ImportText(c.text, "Cible"), YWN_OK) << c.what;
    EXPECT_EQ(reg->GetFirstError(), c.firstError) << c.what;
  }
}

}  // namespace
}  // namespace ywn::test
