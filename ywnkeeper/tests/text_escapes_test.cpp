// Names and values that the text export must carry back unchanged through an
// import, and files written before names and values were escaped.
#include "registry_fixture.h"

namespace ywn::test {
namespace {

// One key as the import left it: its name, its two text slots, its flag.
struct Row {
  std::string name;
  std::string value;
  // Stays empty for a key that is not modifiable, because Rows reads the default only when the
  // flag is set.
  std::string defaultValue;
  bool modifiable = true;

  // Lets whole vectors of rows be compared at once, which checks the number of keys and their
  // order along with the four fields.
  bool operator==(const Row& other) const {
    return name == other.name && value == other.value && defaultValue == other.defaultValue &&
           modifiable == other.modifiable;
  }
};

// Found by GoogleTest through the namespace of Row, so a failed comparison prints readable rows
// and not raw bytes. The flag comes out as 1 or 0.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << "{\"" << row.name << "\", \"" << row.value << "\", \"" << row.defaultValue << "\", "
             << row.modifiable << "}";
}

// A round trip goes through AddString to make the keys, ExportOf and ImportText to carry them, and
// Rows to read them back. Both AddString and Rows switch the registry between its value and its
// default, and put it back on the value before they end normally.
class TextEscapesTest : public TextFileTest {
 protected:
  // The string keys under `path`, in sibling order, read by position (some
  // names cannot be written in a path).
  std::vector<Row> Rows(const char* path) {
    std::vector<Row> rows;
    const int32_t parent = Open(path);
    int32_t count = 0;
    reg->GetNbChildDomains(parent, "", &count);
    for (int32_t i = 0; i < count; ++i) {
      int32_t child = -1;
      EXPECT_EQ(reg->OpenChildDomainAt(parent, "", i, &child), YWN_OK);
      Row row;
      int32_t size = 0;
      reg->GetDomainNameSize(child, &size);
      std::string name(static_cast<size_t>(size), '\0');
      reg->GetDomainName(child, name.data(), size);
      // The buffer has the full reported size; going through c_str() cuts the name at its first
      // NUL, so it compares equal to a plain literal.
      row.name = name.c_str();
      row.value = ReadString(child, "");
      reg->GetDataModify(child, "", &row.modifiable);
      // The selection belongs to the registry and not to the handle, so the same ReadString call
      // now reads the default. Without the SelectValue below, the next child's value would be read
      // from its default.
      reg->SelectDefaultValue();
      if (row.modifiable) row.defaultValue = ReadString(child, "");
      reg->SelectValue();
      reg->CloseDomain(child);
      rows.push_back(row);
    }
    reg->CloseDomain(parent);
    return rows;
  }

  // A string key named `name` under `parent`, holding `value` and `defaultValue`.
  void AddString(const std::string& parent, const std::string& name, const std::string& value,
                 const std::string& defaultValue) {
    // Names such as "a/b<c>d" or the empty one cannot be the last part of a path. Both texts are
    // therefore written under a plain name and the key is renamed last, which also frees the plain
    // name for the next call.
    const std::string placeholder = parent + "/nouvelle";
    ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, placeholder.c_str(), value.c_str()), YWN_OK);
    // If the next write fails, the ASSERT leaves with the default still selected; TearDown selects
    // the value again.
    reg->SelectDefaultValue();
    ASSERT_EQ(reg->SetDataString(DN_SETUP_HANDLE, placeholder.c_str(), defaultValue.c_str()), YWN_OK);
    reg->SelectValue();
    ASSERT_EQ(reg->RenameKey(DN_SETUP_HANDLE, placeholder.c_str(), name.c_str()), YWN_OK);
  }
};

TEST_F(TextEscapesTest, NamesAndValuesComeBackExactly) {
  // Each row holds a name, a value, a default and the flag, in the order the keys are added. In
  // the control character row the literal is split after "\x01" because a hex escape takes every
  // hex digit that follows: "\x01b" would be the single byte 0x1b.
  const std::vector<Row> cases = {
      {"inferieur", "a<b", "<", true},
      {"fin de valeur", "x</Valeur>y", "</ValeurDefaut>", true},
      {"my key", "v", "v", true},
      {"R&D&amp;&#60;", "AT&T &amp; &lt; &#60;", "&", true},
      {"\"guillemets\" 'simples'", "\"dit\" 'il'", "\"", true},
      {"Barème à 5 €", "é € œ Ÿ", "€", true},
      {"ctl\x01\t\n\r\x1f", "a\x01" "b\tc\r\nd\x1f", "\x7f", true},
      {"", "", "", true},
      {" bords ", "  espaces  ", " ", true},
      {"a/b<c>d", "]]>", "<![CDATA[x]]>", true},
      {"X>Y", ">", "a>b", true},
      {"\"cité\"", "v", "w", true},
      {">", "", "x", true},
      {"\tonglet\x7f", "v", "", true},
      {"Cle", "Nom=\"x\" Type=\"DR_STRING\"", "]]><![CDATA[", true},
      {"Valeur", "<Valeur/>", "<ValeurDefaut>", true},
  };
  MakeKey("Source");
  for (const Row& c : cases) AddString("Source", c.name, c.value, c.defaultValue);
  // Checked before any export, so a difference found later comes from the export or the import and
  // not from the way the keys were made.
  ASSERT_EQ(Rows("Source"), cases);

  MakeKey("Cible");
  const std::string text = ExportOf("Source");
  // The exported text carries the key Source itself, so the copy appears as Cible/Source and not
  // directly in Cible.
  ASSERT_EQ(ImportText(text, "Cible"), YWN_OK);
  EXPECT_EQ(Rows("Cible/Source"), cases);
  // Exporting the copy must give the same bytes, which also covers what Rows does not read, such
  // as the types written in the file.
  EXPECT_EQ(ExportOf("Cible/Source"), text);

  // What needs it is written in a form the reader of the plain lines never
  // meets in a file of its own: the name as an attribute, the text in
  // character data sections. A name that runs to its first blank without
  // holding "/" or "<" is written as it is, whatever else it holds.
  EXPECT_NE(text.find("   <Cle Nom=\"my key\" Type=\"DR_STRING\">\n"
                      "      <Valeur>v</Valeur>\n"
                      "      <ValeurModifiable>OUI</ValeurModifiable>\n"
                      "      <ValeurDefaut>v</ValeurDefaut>\n"
                      "   </Cle>\n"),
            std::string::npos);
  // The default here contains "]]>", which would end its own section. It is split inside that
  // mark: the first section carries "<![CDATA[x]]" and the second carries ">", and joined they
  // give the text back. The value "]]>" needs no section and stays plain.
  EXPECT_NE(text.find("<Cle Nom=\"a/b&lt;c&gt;d\" Type=\"DR_STRING\">\n"
                      "      <Valeur>]]></Valeur>\n"
                      "      <ValeurModifiable>OUI</ValeurModifiable>\n"
                      "      <ValeurDefaut><![CDATA[<![CDATA[x]]]]><![CDATA[>]]></ValeurDefaut>\n"),
            std::string::npos);
  // A plain name is put as it is between the tag's own signs. For the name ">" the opening line
  // starts with "<>" followed by the blank before Type, and the closing tag is "</" then the name
  // then ">", which gives "</>>".
  for (const char* plain : {"   <ctl\x01\t\n\r\x1f Type=\"DR_STRING\">\n", "   </ctl\x01\t\n\r\x1f>\n",
                            "   <X>Y Type=\"DR_STRING\">\n", "   </X>Y>\n", "   <\"cité\" Type=\"DR_STRING\">\n",
                            "   <> Type=\"DR_STRING\">\n", "   </>>\n", "   <\tonglet\x7f Type=\"DR_STRING\">\n"}) {
    EXPECT_NE(text.find(plain), std::string::npos) << plain;
  }
  // Written plainly, an empty name would leave nothing between "<" and the blank, so it takes the
  // attribute form.
  EXPECT_NE(text.find("<Cle Nom=\"\" Type=\"DR_STRING\">"), std::string::npos);
  EXPECT_NE(text.find("<R&D&amp;&#60; Type"), std::string::npos) << "a name with only & stays as it was";
}

// A file as the writer produced it before names and values were escaped: the
// texts it carried still read as they did, names holding ">", double quotes
// or control characters included, and so do those it cut.
TEST_F(TextEscapesTest, OldFilesImportAsBefore) {
  // Entities in these plain lines are ordinary text, so "&amp;" must stay five characters. Two
  // keys show the cuts: the value "a<b" ends at its first "<" and reads "a", and the name "my key"
  // ends at its blank and reads "my".
  const std::string old =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "<Profil Type=\"\">\n"
      "   <Valeur/>\n"
      "   <ValeurModifiable>OUI</ValeurModifiable>\n"
      "   <Esperluettes Type=\"DR_STRING\">\n"
      "      <Valeur>AT&T &amp; &lt;b&gt; &#60; &#x41;</Valeur>\n"
      "      <ValeurModifiable>OUI</ValeurModifiable>\n"
      "      <ValeurDefaut>&quot;&apos;</ValeurDefaut>\n"
      "   </Esperluettes>\n"
      "   <R&amp;D Type=\"DR_STRING\">\n"
      "      <Valeur>]]&gt; ]]></Valeur>\n"
      "      <ValeurModifiable>NON</ValeurModifiable>\n"
      "   </R&amp;D>\n"
      "   <Texte Type=\"DR_STRING\">\n"
      "      <Valeur> \"é €\" \x01\t </Valeur>\n"
      "      <ValeurModifiable>OUI</ValeurModifiable>\n"
      "      <ValeurDefaut></ValeurDefaut>\n"
      "   </Texte>\n"
      "   <Coupe Type=\"DR_STRING\">\n"
      "      <Valeur>a<b</Valeur>\n"
      "      <ValeurModifiable>OUI</ValeurModifiable>\n"
      "      <ValeurDefaut>c<d</ValeurDefaut>\n"
      "   </Coupe>\n"
      "   <my key Type=\"DR_STRING\">\n"
      "      <Valeur>v</Valeur>\n"
      "      <ValeurModifiable>OUI</ValeurModifiable>\n"
      "      <ValeurDefaut>w</ValeurDefaut>\n"
      "   </my key>\n"
      "   <X>Y Type=\"DR_STRING\">\n"
      "      <Valeur>7</Valeur>\n"
      "      <ValeurModifiable>NON</ValeurModifiable>\n"
      "   </X>Y>\n"
      "   <\"q\"\tnom\x01\r Type=\"DR_STRING\">\n"
      "      <Valeur>a\"b</Valeur>\n"
      "      <ValeurModifiable>OUI</ValeurModifiable>\n"
      "      <ValeurDefaut>c</ValeurDefaut>\n"
      "      <Sous> Type=\"DR_STRING\">\n"
      "         <Valeur>d</Valeur>\n"
      "      </Sous>>\n"
      "   </\"q\"\tnom\x01\r>\n"
      "</Profil>\n";
  MakeKey("Cible");
  ASSERT_EQ(ImportText(old, "Cible"), YWN_OK);
  // The two keys marked NON have an empty default because Rows does not ask for it. The key
  // "Sous>" is missing from the list since it lies one level lower; the last check reads it by its
  // path.
  EXPECT_EQ(Rows("Cible/Profil"), (std::vector<Row>{
                                      {"Esperluettes", "AT&T &amp; &lt;b&gt; &#60; &#x41;", "&quot;&apos;", true},
                                      {"R&amp;D", "]]&gt; ]]>", "", false},
                                      {"Texte", " \"é €\" \x01\t ", "", true},
                                      {"Coupe", "a", "c", true},
                                      {"my", "v", "w", true},
                                      {"X>Y", "7", "", false},
                                      {"\"q\"\tnom\x01\r", "a\"b", "c", true},
                                  }));
  EXPECT_EQ(reg->ExistKey(DN_SETUP_HANDLE, "Cible/Profil/X>Y"), YWN_OK);
  // The path is in small letters while the key is "X>Y": finding it shows that the lookup does not
  // depend on case.
  EXPECT_EQ(ReadString(DN_SETUP_HANDLE, "Cible/Profil/x>y"), "7");
  EXPECT_EQ(ReadString(DN_SETUP_HANDLE, "Cible/Profil/\"q\"\tnom\x01\r/Sous>"), "d");
}

TEST_F(TextEscapesTest, MalformedEscapesChangeNothing) {
  // The key A is left open with a valid value, and the lambdas add a child and the closing tag.
  // The fault thus comes after a part that reads well, so an import that stored keys as it went
  // would leave A behind.
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "<A Type=\"DR_STRING\">\n   <Valeur>1</Valeur>\n   <ValeurModifiable>OUI</ValeurModifiable>\n";
  const auto named = [&head](const std::string& attribute) {
    return head + "<Cle Nom=\"" + attribute + "\" Type=\"\">\n<Valeur/>\n</Cle>\n</A>\n";
  };
  const auto valued = [&head](const std::string& value) {
    return head + "<B Type=\"DR_STRING\">\n<Valeur>" + value + "</Valeur>\n</B>\n</A>\n";
  };
  const struct {
    const char* what;
    // A std::string and not a char pointer because one case holds a NUL byte: it is built with its
    // length, 3, and would otherwise stop at "a".
    std::string text;
  } cases[] = {
      {"an unknown entity", named("a&nbsp;b")},
      {"an ampersand alone", named("a & b")},
      {"a reference to no byte", named("&#0;")},
      {"a NUL byte", named(std::string("a\0b", 3))},
      {"a reference beyond a byte", named("&#256;")},
      {"a reference without digits", named("&#x;")},
      {"a reference without its semicolon", named("&#65")},
      {"an attribute never closed", head + "<Cle Nom=\"abc"},
      {"a section never closed", valued("<![CDATA[abc")},
      {"text after a section", valued("<![CDATA[a]]>b")},
      {"a section in the default never closed",
       head + "<B Type=\"DR_STRING\">\n<Valeur>x</Valeur>\n<ValeurModifiable>OUI</ValeurModifiable>\n"
              "<ValeurDefaut><![CDATA[x</ValeurDefaut>\n</B>\n</A>\n"},
  };
  MakeKey("Cible");
  // The empty path exports from DN_SETUP itself, so a key left anywhere below it would show, not
  // only one in Cible. The text is taken once, as every case must leave the registry in this same
  // state.
  const std::string before = ExportOf("");
  for (const auto& c : cases) {
    EXPECT_EQ(ImportText(c.text, "Cible"), YWN_FAILED) << c.what;
    EXPECT_EQ(ExportOf(""), before) << c.what;
  }
  // The references a writer may use for any byte.
  ASSERT_EQ(ImportText(named("&#x41;&#66;&apos;&#xe9;&#255;"), "Cible"), YWN_OK);
  // Hexadecimal 41 is 65, "A", and 66 is "B"; e9 is 233 and 255 is the highest value a byte holds,
  // which are "é" and "ÿ" in ISO-8859-1. The key takes its name from the attribute, so nothing
  // called Cle appears in the path.
  EXPECT_EQ(reg->ExistKey(DN_SETUP_HANDLE, "Cible/A/AB'éÿ"), YWN_OK);
}

}  // namespace
}  // namespace ywn::test
