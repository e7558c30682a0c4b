// The transformer library on its own: results, failures and what its
// stylesheets and documents may not reach.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "WyqDotNet.h"
#include "suite/hostile_xml.h"
#include "suite/libxml_work.h"
#include "transformer_run.h"

namespace {

const std::string kUnsafe = std::string(WYQXSLT_FIXTURES) + "/unsafe/";
const std::string kChain = std::string(WYQXSLT_FIXTURES) + "/chain/";
const char* const kInput = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<qmx>Noël</qmx>";

using wyqdotnet_test::run;

// Installed while the program's statics are initialised, ahead of the tests, so that the libxml2
// work they cause is counted. HostileInput checks that it took.
const bool kLibxmlCounted = suite::test::LibxmlWork::Install();

TEST(WyqDotNet, WithoutEncodingOfItsOwnTheResultKeepsTheInputs) {
  const std::string out = run(kInput, kUnsafe + "copy.xsl");
  // The sheet names no output encoding, so the declaration of the input is the one that must come
  // back.
  EXPECT_NE(out.find("encoding=\"ISO-8859-1\""), std::string::npos) << out;
  EXPECT_NE(out.find("<qmx>Noël</qmx>"), std::string::npos) << out;
}

TEST(WyqDotNet, ReadsDocumentsOfItsOwnFolder) {
  EXPECT_NE(run(kInput, kUnsafe + "read_sibling.xsl").find("<lu>voisin</lu>"), std::string::npos);
}

TEST(WyqDotNet, NoResultOnAnyFailure) {
  const std::pair<const char*, std::string> cases[] = {
      {"<qmx>", kUnsafe + "copy.xsl"},                         // input not well formed
      {"", kUnsafe + "copy.xsl"},                              // empty input
      {kInput, kUnsafe + "absente.xsl"},                       // no stylesheet
      {kInput, kChain + "upgrade_020400_to_020500.xsl"},       // stylesheet not well formed
      {kInput, kUnsafe + "sibling.xml"},                       // not a stylesheet
      {kInput, ""},
  };
  for (const auto& [xml, sheet] : cases) EXPECT_EQ(run(xml, sheet), "<null>") << xml << " / " << sheet;
  // Called directly because run() takes strings and can't pass a null pointer. Freeing null, as a
  // caller without a result may do, must be accepted.
  EXPECT_EQ(C_XSLTransform(nullptr, (kUnsafe + "copy.xsl").c_str()), nullptr);
  EXPECT_EQ(C_XSLTransform(kInput, nullptr), nullptr);
  C_FreeBuffer(nullptr);
}

TEST(WyqDotNet, StylesheetsReachNothingOutsideTheirFolder) {
  // Removes what an earlier run may have left, which would otherwise fail the check below.
  std::filesystem::remove_all("/tmp/wyqdotnet_refused");
  for (const char* sheet : {"read_passwd.xsl", "include_outside.xsl", "read_network.xsl", "write_file.xsl"}) {
    EXPECT_EQ(run(kInput, kUnsafe + sheet), "<null>") << sheet;
  }
  // A null result alone would not show that the sheet wrote nothing before it failed.
  EXPECT_FALSE(std::filesystem::exists("/tmp/wyqdotnet_refused"));
}

TEST(WyqDotNet, ADoctypeDeclaringAnythingIsRefusedABareOneTransforms) {
  const std::string head = "<?xml version=\"1.0\"?>\n";
  // Only the kind of declaration varies in the message, so each case gives just that.
  auto refused = [](const char* what) {
    return std::string("Le flux d'entrée déclare ") + what + " dans son DOCTYPE : il est refusé.";
  };
  struct Case {
    const char* what;
    std::string xml;
    std::string reason;  // "" when it transforms
  };
  // The amplification case would expand to 100000 * 10 * 999 characters, close to a thousand
  // million, from a text of about 100 KB: it has to be refused on its declarations, before the
  // references are expanded. The last two cases declare nothing inside the DOCTYPE and must go
  // through.
  const Case cases[] = {
      {"external entity", head + "<!DOCTYPE qmx [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>\n<qmx>&xxe;</qmx>",
       refused("des entités")},
      {"internal entity", head + "<!DOCTYPE qmx [<!ENTITY e \"texte\">]>\n<qmx>&e;</qmx>", refused("des entités")},
      // the first declaration names the refusal
      {"entity never used", head + "<!DOCTYPE qmx [<!ELEMENT qmx ANY><!ENTITY e \"x\">]>\n<qmx>texte</qmx>",
       refused("des éléments")},
      {"parameter entity", head + "<!DOCTYPE qmx [<!ENTITY % p \"x\">]>\n<qmx>texte</qmx>", refused("des entités")},
      {"unparsed entity", head + "<!DOCTYPE qmx [<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u\" NDATA n>]>\n<qmx/>",
       refused("des notations")},
      {"amplification",
       head + "<!DOCTYPE qmx [<!ENTITY a \"" + std::string(100000, 'a') + "\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n<qmx>" +
           [] { std::string refs; for (int i = 0; i < 999; ++i) refs += "&b;"; return refs; }() + "</qmx>",
       refused("des entités")},
      {"element declaration only", head + "<!DOCTYPE qmx [<!ELEMENT qmx (#PCDATA)>]>\n<qmx>texte</qmx>",
       refused("des éléments")},
      {"bare", head + "<!DOCTYPE qmx>\n<qmx>texte</qmx>", ""},
      {"outside DTD, not read", head + "<!DOCTYPE qmx SYSTEM \"http://127.0.0.1:9/qmx.dtd\">\n<qmx>texte</qmx>", ""},
  };
  for (const Case& c : cases) {
    const std::string out = run(c.xml, kUnsafe + "copy.xsl");
    if (c.reason.empty()) {
      EXPECT_NE(out.find("<qmx>texte</qmx>"), std::string::npos) << c.what << ": " << out;
      // The refused cases come first, so this also shows that a success clears the previous
      // reason.
      EXPECT_STREQ(C_LastError(), "") << c.what;
    } else {
      EXPECT_EQ(out, "<null>") << c.what;
      EXPECT_EQ(C_LastError(), c.reason) << c.what;
    }
  }
}

TEST(WyqDotNet, TheAttributeLimitCountsStartTagsOnly) {
  std::string many;
  // a0 to a1000, one more than the limit of 1000 named in the message; the names differ because
  // XML forbids repeating an attribute.
  for (int i = 0; i < 1001; ++i) many += " a" + std::to_string(i) + "=\"1\"";
  // Five times the limit in each place, so that a count taking in any one of these places would
  // refuse the document. The lone apostrophe after them in the DOCTYPE's comment must not be taken
  // for the start of a quoted value, which would hide where the comment ends.
  const std::string equalSigns(5000, '=');
  // Equal signs in texts, comments, instructions, sections and the DOCTYPE do not count.
  const std::string others = "<?xml version=\"1.0\"?>\n<!DOCTYPE qmx [<!-- " + equalSigns + " ' -->]>\n<?p " +
                             equalSigns + "?><qmx v=\"" + equalSigns + "\"><!--" + equalSigns + "--><![CDATA[" +
                             equalSigns + "]]>" + equalSigns + "</qmx>";
  EXPECT_NE(run(others, kUnsafe + "copy.xsl"), "<null>") << C_LastError();
  EXPECT_EQ(run("<qmx>\n<e" + many + "/></qmx>", kUnsafe + "copy.xsl"), "<null>");
  EXPECT_STREQ(C_LastError(), "Le flux d'entrée a un élément de plus de 1000 attributs (ligne 2).");
}

TEST(WyqDotNet, TheReasonOfAFailureIsTold) {
  EXPECT_EQ(run("<qmx>\n  <a></b>\n</qmx>", kUnsafe + "copy.xsl"), "<null>");
  // Copied at once, because the following runs replace the reason.
  const std::string malformed = C_LastError();
  // Searching backwards from position 0 can only match at the very start, so this compares a
  // prefix. The column and the parser's own words after it are left free.
  EXPECT_EQ(malformed.rfind("Le flux d'entrée n'est pas un document XML bien formé (ligne 2, colonne ", 0), 0u)
      << malformed;
  EXPECT_EQ(run(kInput, kUnsafe + "read_passwd.xsl"), "<null>");
  EXPECT_EQ(std::string(C_LastError()).rfind("La feuille de transformation a demandé un accès refusé", 0), 0u);
  EXPECT_EQ(run(kInput, kUnsafe + "absente.xsl"), "<null>");
  EXPECT_EQ(std::string(C_LastError()), "La feuille de transformation " + kUnsafe + "absente.xsl est introuvable ou invalide.");
  EXPECT_EQ(run("", kUnsafe + "copy.xsl"), "<null>");
  EXPECT_STREQ(C_LastError(), "Le flux d'entrée est vide.");
}

TEST(WyqDotNet, TheEncodingIsDecidedBeforeParsing) {
  const std::string ebcdic = suite::test::hostile::InForm(
      suite::test::hostile::Form::Ebcdic, "<?xml version=\"1.0\" encoding=\"IBM037\"?><qmx/>");
  // Inputs travel as C strings, which end at the first zero byte. A "<" in UTF-16LE is 3C 00 and
  // would cut the text there, so the first case follows its byte order mark with 3C 01, which
  // holds no zero. The last case contradicts itself, its mark saying UTF-8 and its declaration
  // Latin-1, and neither is preferred to the other.
  const std::pair<std::string, std::string> refused[] = {
      {"\xFF\xFE<\x01", "Le flux d'entrée est écrit en « UTF-16LE » : seuls UTF-8, US-ASCII, ISO-8859-1 et "
                        "Windows-1252 sont acceptés."},
      {ebcdic, "Le flux d'entrée est écrit en « EBCDIC » : seuls UTF-8, US-ASCII, ISO-8859-1 et Windows-1252 "
               "sont acceptés."},
      {"<?xml version=\"1.0\" encoding=\"UTF-7\"?><qmx>+ADw-a+AD4-</qmx>",
       "Le flux d'entrée est écrit en « UTF-7 » : seuls UTF-8, US-ASCII, ISO-8859-1 et Windows-1252 sont "
       "acceptés."},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><qmx/>",
       "Le flux d'entrée commence par la marque d'ordre des octets d'UTF-8 mais déclare le codage « ISO-8859-1 »."},
  };
  for (const auto& [xml, reason] : refused) {
    EXPECT_EQ(run(xml, kUnsafe + "copy.xsl"), "<null>") << reason;
    EXPECT_EQ(C_LastError(), reason);
  }
  // The parser reads what was decided: the same byte is the euro sign in
  // Windows-1252, and the mark of UTF-8 is no character.
  const std::string euro = run("<?xml version=\"1.0\" encoding=\"windows-1252\"?><qmx>\x80</qmx>", kUnsafe + "copy.xsl");
  EXPECT_NE(euro.find("encoding=\"windows-1252\""), std::string::npos) << euro;
  EXPECT_NE(euro.find("<qmx>\x80</qmx>"), std::string::npos) << euro;
  // With no declaration the text is read as UTF-8, and é must come back as the same two bytes.
  const std::string marked = run("\xEF\xBB\xBF<qmx>\xC3\xA9</qmx>", kUnsafe + "copy.xsl");
  EXPECT_NE(marked.find("<qmx>\xC3\xA9</qmx>"), std::string::npos) << marked;
}

// The shared hostile documents as the input of a step. Beside the limits of
// the table, the transformer has the XML parser's own: 256 levels of depth.
class HostileInput : public ::testing::TestWithParam<suite::test::HostileXml> {};

// Documents refused here for their depth whatever outcome the shared table gives them: the test
// sends them to its refusal checks by name, so a new document nested deeper than 256 levels has to
// be added.
bool beyondTransformerDepth(const std::string& name) { return name == "deep_5000" || name == "deep_then_wide"; }

// The work libxml2 and libxslt are asked for, at twice the document's scale:
// at most twice as much (with the margin of libxml2's seeded hash tables),
// and no more for a document refused before it is parsed (the stylesheet's
// own, which varies a little from run to run).
TEST_P(HostileInput, RunOrRefused) {
  // Without the counter, the comparisons of work below would mean nothing.
  ASSERT_TRUE(kLibxmlCounted);
  const suite::test::HostileXml& document = GetParam();
  // The counter is a running total, so the work of one run is the difference around it. The result
  // is dropped: only the cost matters here.
  auto work = [&document](int scale) {
    const std::size_t before = suite::test::LibxmlWork::Bytes();
    run(document.text("qmx", scale), kUnsafe + "copy.xsl");
    return suite::test::LibxmlWork::Bytes() - before;
  };
  work(1);  // what a first run sets up once
  // Measured after the warm-up run, whose one-time allocations would make the first scale look
  // dearer than it is and hide growth at the second.
  const std::size_t once = work(1);
  const std::size_t twice = work(2);
  const std::string text = document.text("qmx");
  const std::string out = run(text, kUnsafe + "copy.xsl");
  // Belongs to the run just above, made at the default scale, and not to the measured ones.
  const std::string reason = C_LastError();
  // Accepted by the table and within the transformer's depth: the document must give a result,
  // with no reason left and work in proportion to its size.
  if (!suite::test::IsRefused(document.outcome) && !beyondTransformerDepth(document.name)) {
    EXPECT_NE(out, "<null>") << reason;
    EXPECT_EQ(reason, "");
    EXPECT_TRUE(suite::test::GrowsLinearlyWithSeededTables(once, twice)) << once << " then " << twice;
    return;
  }
  // These two refusals come before parsing, so doubling the document must not add work. The others
  // may come once the parser is at work, and are allowed to cost in proportion to the size.
  if (document.outcome == suite::test::XmlOutcome::RefusedEncoding ||
      document.outcome == suite::test::XmlOutcome::RefusedDoctype) {
    EXPECT_TRUE(suite::test::DoesNotGrow(once, twice)) << once << " then " << twice;
  } else {
    EXPECT_TRUE(suite::test::GrowsLinearlyWithSeededTables(once, twice)) << once << " then " << twice;
  }
  // Not an EXPECT_EQ, which would print the whole output on failure: a hostile document's result
  // can be huge, so only 200 characters are shown.
  EXPECT_TRUE(out == "<null>") << out.substr(0, 200);
  // A DOCTYPE refusal must say that something is declared; for the others it is enough that the
  // reason speaks of the input rather than of the stylesheet.
  if (document.outcome == suite::test::XmlOutcome::RefusedDoctype) {
    EXPECT_EQ(reason.rfind("Le flux d'entrée déclare ", 0), 0u) << reason;
  } else {
    EXPECT_EQ(reason.rfind("Le flux d'entrée ", 0), 0u) << reason;
  }
}

INSTANTIATE_TEST_SUITE_P(Xml, HostileInput, ::testing::ValuesIn(suite::test::HostileXmlDocuments()),
                         [](const ::testing::TestParamInfo<suite::test::HostileXml>& info) {
                           // Becomes part of the test's name, so it must be unique and made of
                           // letters, digits and underscores, as GoogleTest requires.
                           return std::string(info.param.name);
                         });

// The documents with a DOCTYPE: each declaration the kit refuses, the
// transformer refuses too, in its words, before anything is transformed.
class DoctypeInput : public ::testing::TestWithParam<suite::test::DoctypeXml> {};

TEST_P(DoctypeInput, RefusedOrTransformed) {
  const suite::test::DoctypeXml& document = GetParam();
  const std::string out = run(document.text("qmx"), kUnsafe + "copy.xsl");
  // An empty refusal marks a document that must go through.
  if (*document.refusal == '\0') {
    // Only the start of the root tag is looked for, since attributes and content vary with the
    // document.
    EXPECT_NE(out.find("<qmx"), std::string::npos) << out;
    EXPECT_STREQ(C_LastError(), "");
    return;
  }
  EXPECT_EQ(out, "<null>");
  // The table holds the kit's wording, which is turned into the transformer's so that one list of
  // documents serves both.
  EXPECT_EQ(C_LastError(), suite::test::TransformerDoctypeRefusal(document.refusal));
}

INSTANTIATE_TEST_SUITE_P(Xml, DoctypeInput, ::testing::ValuesIn(suite::test::DoctypeXmlDocuments()),
                         [](const ::testing::TestParamInfo<suite::test::DoctypeXml>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
