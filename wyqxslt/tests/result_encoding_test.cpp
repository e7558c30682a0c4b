// Results holding characters their output encoding lacks: written as
// references where XML has them, as "?" in comments, refused where XML has no
// way to write them. What is written is read by the next step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "WyqDotNet.h"
#include "suite/log_capture.h"
#include "transformer_run.h"
#include "wyq/cp1252.h"

namespace fs = std::filesystem;

namespace {

// The sheet of the step that follows: each written result is fed through it, so a result the
// library writes but can't read back fails the test.
const std::string kCopy = std::string(WYQXSLT_FIXTURES) + "/unsafe/copy.xsl";
// Copies every node and attribute unchanged, so a result differs from its input only by how the
// serializer writes it.
const char* const kIdentity =
    "<xsl:template match=\"@*|node()\"><xsl:copy><xsl:apply-templates select=\"@*|node()\"/></xsl:copy>"
    "</xsl:template>";
// The output used by the cases about Latin-1, which has neither Œ, œ nor €, though the
// Windows-1252 input has all three.
const char* const kLatin1 = "encoding=\"ISO-8859-1\"";

using wyqdotnet_test::run;

// The start common to the refusals of a character. `why` brings its own final period, and
// `encoding` must be spelt as the sheet's xsl:output spells it.
std::string unwritable(const std::string& encoding, const std::string& why) {
  return "Le résultat ne peut pas être écrit en « " + encoding + " » : " + why;
}

// One case fills either `refusal` or `written`, not both: an empty `refusal` means that the result
// must be written. A case with both empty would prove little, since searching for an empty string
// succeeds in any output, "<null>" included.
struct Case {
  const char* what;
  // Empty leaves xsl:output bare, and the result then keeps the encoding of the input.
  std::string output;     // attributes of xsl:output
  std::string templates;  // the identity when empty
  std::string body;       // the input, after a Windows-1252 declaration
  std::string refusal;    // C_LastError of a refused result
  std::string written;    // what the written result holds
};

// The sheets are written at run time, in a folder named after the process so that test processes
// running side by side don't share it.
class ResultEncoding : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("wyqdotnet_encoding_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Writes the case's sheet under a new number (1.xsl, 2.xsl and so on) and returns its path. The
  // stream is a temporary that closes at the end of its statement, so the file is complete before
  // the library opens it.
  std::string sheet(const Case& c) {
    const fs::path path = folder_ / (std::to_string(++sheets_) + ".xsl");
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                        << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                        << "<xsl:output " << c.output << "/>" << (c.templates.empty() ? kIdentity : c.templates)
                        << "</xsl:stylesheet>";
    return path.string();
  }

  fs::path folder_;
  int sheets_ = 0;
};

TEST_F(ResultEncoding, WrittenAsXmlAllowsOrRefused) {
  // The accented literals here are Windows-1252 bytes, as the declarations added to inputs and
  // sheets say and as the ToUtf8 of the last case needs: saving this source as UTF-8 would break
  // the cases. References are decimal code points: Œ is U+0152, hence &#338;, and € is U+20AC,
  // hence &#8364;. No reference is recognised inside a CDATA section, so the section closes before
  // the two euros and opens again after them.
  const Case cases[] = {
      {"element name", kLatin1, "", "<Œuvre/>", unwritable("ISO-8859-1", "le nom d'élément « Œuvre » contient le caractère U+0152."), ""},
      {"attribute name", kLatin1, "", "<qmx Œil=\"1\"/>", unwritable("ISO-8859-1", "le nom d'attribut « Œil » contient le caractère U+0152."), ""},
      {"prefixed name", kLatin1, "", "<œ:qmx xmlns:œ=\"urn:o\"/>", unwritable("ISO-8859-1", "le nom d'élément « œ:qmx » contient le caractère U+0153."), ""},
      {"namespace prefix", kLatin1, "", "<qmx xmlns:œ=\"urn:o\"/>", unwritable("ISO-8859-1", "le préfixe « œ » contient le caractère U+0153."), ""},
      {"instruction", kLatin1, "", "<qmx><?traite prix en €?></qmx>", unwritable("ISO-8859-1", "l'instruction de traitement « traite » contient le caractère U+20AC."), ""},
      {"US-ASCII name", "encoding=\"US-ASCII\"", "", "<été/>", unwritable("US-ASCII", "le nom d'élément « été » contient le caractère U+00E9."), ""},
      {"text output", "method=\"text\" encoding=\"ISO-8859-1\"", "<xsl:template match=\"/\"><xsl:value-of select=\".\"/></xsl:template>",
       "<qmx>Œuvre</qmx>", unwritable("ISO-8859-1", "le texte contient le caractère U+0152."), ""},
      {"unescaped text", kLatin1, "<xsl:template match=\"/\"><qmx><xsl:value-of select=\".\" disable-output-escaping=\"yes\"/></qmx></xsl:template>",
       "<qmx>Œuvre</qmx>", unwritable("ISO-8859-1", "un texte écrit sans échappement contient le caractère U+0152."), ""},
      {"DOCTYPE", "encoding=\"ISO-8859-1\" doctype-system=\"Œuvre.dtd\"", "", "<qmx/>", unwritable("ISO-8859-1", "la déclaration DOCTYPE contient le caractère U+0152."), ""},
      {"UTF-16 output", "encoding=\"UTF-16\"", "", "<qmx/>",
       "La feuille de transformation demande le codage « UTF-16 » en sortie : seuls UTF-8, US-ASCII, ISO-8859-1 et Windows-1252 sont écrits.", ""},
      {"unknown output encoding", "encoding=\"x-inconnu\"", "", "<qmx/>",
       "La feuille de transformation demande le codage « x-inconnu » en sortie : seuls UTF-8, US-ASCII, ISO-8859-1 et Windows-1252 sont écrits.", ""},
      {"texts and values", kLatin1, "", "<qmx a=\"Œ€\">Œuvre €</qmx>", "", "<qmx a=\"&#338;&#8364;\">&#338;uvre &#8364;</qmx>"},
      {"comment", kLatin1, "", "<qmx><!-- prix en € --></qmx>", "", "<qmx><!-- prix en ? --></qmx>"},
      {"CDATA section", "encoding=\"ISO-8859-1\" cdata-section-elements=\"donnee\"", "", "<qmx><donnee>a&lt;€€&gt;b</donnee></qmx>", "",
       "<donnee><![CDATA[a<]]>&#8364;&#8364;<![CDATA[>b]]></donnee>"},
      {"input's Windows-1252", "", "", "<Œuvre/>", "", "<Œuvre/>"},
      {"UTF-8", "encoding=\"UTF-8\"", "", "<Œuvre/>", "", wyq::cp1252::ToUtf8("<Œuvre/>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    suite::test::LogCapture log;
    const std::string out = run("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n" + c.body, sheet(c));
    // A refused result leaves nothing for a next step to read, so the case ends with its reason.
    if (!c.refusal.empty()) {
      EXPECT_EQ(out, "<null>");
      EXPECT_EQ(C_LastError(), c.refusal);
      continue;
    }
    EXPECT_NE(out.find(c.written), std::string::npos) << out;
    // Checked before the second run, which sets the reason anew. It also shows that a success
    // clears what the refused cases left.
    EXPECT_STREQ(C_LastError(), "");
    // The next step reads what this one wrote.
    EXPECT_NE(run(out, kCopy), "<null>") << C_LastError();
    // Covers both runs of the case: the single warning expected for the comment also shows that
    // the second step, which reads "?" already in place, has nothing to warn about.
    const auto warnings = log.Lines("tessaly.qmx.transform", "WARN");
    if (std::string(c.what) == "comment") {
      // An ASSERT, since the next check indexes the first warning.
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0].text,
                "Le commentaire de l'élément « qmx » contient des caractères que « ISO-8859-1 » n'a pas : ils sont écrits « ? ».");
    } else {
      EXPECT_TRUE(warnings.empty());
    }
  }
}

}  // namespace
