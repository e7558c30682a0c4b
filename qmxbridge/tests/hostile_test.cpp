// Hostile and large requests through a whole run: each is answered, loaded
// or refused with a response that says so, and nothing leaves the run.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "suite/hostile_xml.h"
#include "suite/log_capture.h"
#include "suite/xerces_work.h"
#include "test_qmx.h"

namespace {

using qmxtest::Adaptateur;
using qmxtest::StatutDe;
using qmxtest::Message;
using suite::test::DoctypeXml;
using suite::test::HostileXml;

class HostileRequest : public ::testing::TestWithParam<HostileXml> {};

TEST_P(HostileRequest, LoadedOrRefused) {
  const HostileXml& document = GetParam();
  const std::string request = document.text("qmx");
  Adaptateur adapter(request);
  suite::test::LogCapture log;
  std::string saved;
  ASSERT_NO_THROW(saved = adapter.Execute());
  ASSERT_FALSE(saved.empty());
  const auto statut = StatutDe(saved);
  const auto errors = log.Lines("tessaly.qmx.mapping", "ERROR");
  if (!suite::test::IsRefused(document.outcome)) {
    EXPECT_EQ(adapter.appels, 1);
    EXPECT_TRUE(errors.empty()) << errors.front().text;
    return;
  }
  EXPECT_EQ(adapter.appels, 0);
  ASSERT_EQ(statut.messages.size(), 1u);
  EXPECT_EQ(statut.messages[0].severite, "ERR");
  // The manager takes its text as a C string, up to its first NUL.
  if (std::string(request.c_str()).empty()) {
    EXPECT_EQ(statut.messages[0].texte, "Le flux est vide.");
    return;
  }
  EXPECT_EQ(statut.messages[0].texte, "Impossible de charger le flux.");
  // The log says where and why.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1].text.rfind("Impossible de charger le flux : ", 0), 0u) << errors[1].text;
}

INSTANTIATE_TEST_SUITE_P(Xml, HostileRequest, ::testing::ValuesIn(suite::test::HostileXmlDocuments()),
                         [](const ::testing::TestParamInfo<HostileXml>& info) { return std::string(info.param.name); });

const bool kXercesCounted = suite::test::XercesWork::Install();

// A request in a refused encoding, loaded then answered (Load, Save), with
// and without the migration of the input: refused before any parsing, so
// nothing is mapped and nothing of it, expanded or not, reaches the response;
// the XML parser does the same work for the request at both its scales.
class RequestInRefusedEncoding : public ::testing::TestWithParam<HostileXml> {};

TEST_P(RequestInRefusedEncoding, Refused) {
  ASSERT_TRUE(kXercesCounted);
  for (bool migrated : {false, true}) {
    SCOPED_TRACE(migrated ? "migrated" : "as it is");
    auto work = [&](int scale) {
      const std::string request = GetParam().text("qmx", scale);
      return suite::test::XercesWork::Of([&] {
        Adaptateur adapter("");
        adapter.SetActiveTransformIn(migrated);
        EXPECT_FALSE(adapter.Load(request));
      });
    };
    work(1);  // what a first load sets up once
    const std::size_t once = work(1);
    EXPECT_EQ(work(2), once);
    Adaptateur adapter("");
    adapter.SetActiveTransformIn(migrated);
    suite::test::LogCapture log;
    EXPECT_FALSE(adapter.Load(GetParam().text("qmx")));
    const std::string response = adapter.Save();
    EXPECT_EQ(adapter.appels, 0);
    EXPECT_LT(response.size(), 1000u) << response.substr(0, 200);
    const auto statut = StatutDe(response);
    ASSERT_EQ(statut.messages.size(), 1u);
    EXPECT_EQ(statut.messages[0].severite, "ERR");
    if (migrated) continue;
    EXPECT_EQ(statut.messages[0].texte, "Impossible de charger le flux.");
    const auto errors = log.Lines("tessaly.qmx.mapping", "ERROR");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[1].text.find("is not accepted") != std::string::npos ||
                errors[1].text.find("the byte order mark says UTF-8") != std::string::npos)
        << errors[1].text;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RequestInRefusedEncoding, ::testing::ValuesIn(suite::test::EncodingShapeDocuments()),
                         [](const ::testing::TestParamInfo<HostileXml>& info) { return std::string(info.param.name); });

// Requests with a DOCTYPE, migrated from 2.2 before they are read: a
// declaration is refused by the migration's first step, before the text is
// parsed, so nothing is migrated or mapped; the others are mapped.
class DoctypeMigrated : public ::testing::TestWithParam<DoctypeXml> {};

TEST_P(DoctypeMigrated, RefusedOrMapped) {
  const DoctypeXml& document = GetParam();
  std::string request = document.text("qmx");
  request.insert(request.find("<qmx") + 4, " version=\"2.2\"");
  Adaptateur adapter(request);
  adapter.SetActiveTransformIn(true);
  suite::test::LogCapture log;
  const auto statut = StatutDe(adapter.Execute());
  if (*document.refusal == '\0') {
    EXPECT_EQ(adapter.appels, 1);
    EXPECT_TRUE(log.Lines("tessaly.qmx.transform", "ERROR").empty());
    return;
  }
  EXPECT_EQ(adapter.appels, 0);
  EXPECT_EQ(statut.messages, (std::vector<Message>{{"ERR", "Echec lors de la transformation du flux entrée."}}));
  EXPECT_TRUE(log.Contains("tessaly.qmx.transform", "ERROR",
                           "XSLTransformerDotNet: " + suite::test::TransformerDoctypeRefusal(document.refusal)));
}

INSTANTIATE_TEST_SUITE_P(Xml, DoctypeMigrated, ::testing::ValuesIn(suite::test::DoctypeXmlDocuments()),
                         [](const ::testing::TestParamInfo<DoctypeXml>& info) { return std::string(info.param.name); });

}  // namespace
