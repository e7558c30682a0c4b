// What the kit reads and writes, through the mapping manager: a request whose
// DOCTYPE declares markup is refused before parsing, with the kit's reason;
// a comment the response's encoding cannot carry costs a "?", never the
// response.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/hostile_xml.h"
#include "suite/log_capture.h"
#include "test_qmx.h"

namespace {

using qmxtest::Adaptateur;
using qmxtest::StatutDe;
using suite::test::DoctypeXml;

// Holds no state and only binds the parameter type. A document whose refusal is an empty string is
// one that must be accepted.
class DoctypeRequest : public ::testing::TestWithParam<DoctypeXml> {};

// Each document takes both routes into the manager, and a refusal must look the same on both: one
// general message in the response, the precise reason in the log and in GetDerniereErreur.
TEST_P(DoctypeRequest, RefusedBeforeParsing) {
  const DoctypeXml& document = GetParam();
  const std::string request = document.text("qmx");
  const bool refused = *document.refusal != '\0';
  // Executed in one call, and loaded then saved.
  for (bool executed : {true, false}) {
    SCOPED_TRACE(executed ? "Execute" : "Load, Save");
    // On the second route the adapter starts with an empty text, so the request can only come from
    // Load.
    Adaptateur adapter(executed ? request : "");
    suite::test::LogCapture log;
    std::string response;
    if (executed) {
      response = adapter.Execute();
    } else {
      EXPECT_EQ(adapter.Load(request), !refused);
      // Save is called even after a refused Load: it must still return a response, which carries
      // the refusal.
      response = adapter.Save();
    }
    ASSERT_FALSE(response.empty());
    const auto errors = log.Lines("tessaly.qmx.mapping", "ERROR");
    if (!refused) {
      // Load followed by Save runs no Mapping; only Execute does.
      EXPECT_EQ(adapter.appels, executed ? 1 : 0);
      EXPECT_TRUE(errors.empty()) << errors.front().text;
      continue;
    }
    EXPECT_EQ(adapter.appels, 0);
    const auto statut = StatutDe(response);
    ASSERT_EQ(statut.messages.size(), 1u);
    EXPECT_EQ(statut.messages[0].texte, "Impossible de charger le flux.");
    ASSERT_EQ(errors.size(), 2u);
    // Of the two errors logged, the second is the one that gives the kit's reason.
    EXPECT_EQ(errors[1].text, std::string("Impossible de charger le flux : ") + document.refusal);
    EXPECT_EQ(adapter.GetDerniereErreur(), std::string("Impossible de charger le flux : ") + document.refusal);
  }
}

// The name becomes part of the test's name, so it has to be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Xml, DoctypeRequest, ::testing::ValuesIn(suite::test::DoctypeXmlDocuments()),
                         [](const ::testing::TestParamInfo<DoctypeXml>& info) { return std::string(info.param.name); });

// The response is written in ISO-8859-1: a comment of the request with
// characters beyond it comes back with "?" in their place, and one warning.
TEST(RequestComments, CharactersTheResponseCannotCarryBecomeQuestionMarks) {
  const std::string corps =
      "<qmx version=\"2.4\"><services><service id=\"S1\" code=\"vestra_suivi_etudes\"/></services></qmx>";
  // Puts the comment directly under the root, which is why the warning expected below names <qmx>.
  auto avecCommentaire = [&](const std::string& commentaire) {
    std::string texte = corps;
    texte.insert(texte.find("<services>"), "<!--" + commentaire + "-->");
    return texte;
  };
  // Replacement goes by character, not by byte: the three characters of the UTF-8 case take 3, 2
  // and 3 bytes and become three question marks. The Latin-1 case must come back unchanged.
  struct Case {
    const char* name;
    std::string request;
    const char* written;  // the comment in the response
  } cases[] = {
      {"euro_in_windows1252",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n" + avecCommentaire(" 10 € "), "<!-- 10 ? -->"},
      {"several_in_utf8", avecCommentaire(" \xE2\x82\xAC \xC5\x92uvre \xE2\x84\xA2 "), "<!-- ? ?uvre ? -->"},
      {"latin1_only", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + avecCommentaire(" été "),
       "<!-- été -->"},
  };
  for (const Case& c : cases) {
    for (bool executed : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (executed ? " Execute" : " Load, Save"));
      Adaptateur adapter(executed ? c.request : "");
      suite::test::LogCapture log;
      std::string response;
      if (executed) {
        response = adapter.Execute();
      } else {
        ASSERT_TRUE(adapter.Load(c.request));
        response = adapter.Save();
      }
      EXPECT_NE(response.find(c.written), std::string::npos) << response;
      EXPECT_EQ(StatutDe(response).service, "S1");
      EXPECT_TRUE(log.Lines("tessaly.qmx.mapping", "ERROR").empty());
      // Derived from the expected text, which works because no request comment contains a question
      // mark of its own.
      const bool replaced = std::string(c.written).find('?') != std::string::npos;
      const std::vector<suite::test::LogLine> warnings = log.Lines("altova.xml", "WARN");
      // One warning covers the whole comment, even when three characters were replaced.
      ASSERT_EQ(warnings.size(), replaced ? 1u : 0u);
      if (replaced) {
        EXPECT_EQ(warnings[0].text,
                  "Characters that cannot be written in a comment in element <qmx> were written as \"?\"");
      }
    }
  }
}

}  // namespace
