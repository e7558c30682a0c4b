// Hostile and large requests through a whole run: each is answered, loaded
// or refused with a response that says so, and nothing leaves the run.
#include <gtest/gtest.h>

#include <string>

#include "suite/hostile_xml.h"
#include "suite/log_capture.h"
#include "test_qmx.h"

namespace {

using qmxtest::Adaptateur;
using qmxtest::StatutDe;
using suite::test::HostileXml;

class HostileRequest : public ::testing::TestWithParam<HostileXml> {};

TEST_P(HostileRequest, IsLoadedOrRefusedInTheResponse) {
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
  if (request.empty()) {
    EXPECT_EQ(statut.messages[0].texte, "Le flux est vide.");
    return;
  }
  EXPECT_EQ(statut.messages[0].texte, "Impossible de charger le flux.");
  // The log says where and why.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1].text.rfind("Impossible de charger le flux : ", 0), 0u) << errors[1].text;
}

INSTANTIATE_TEST_SUITE_P(Documents, HostileRequest, ::testing::ValuesIn(suite::test::HostileXmlDocuments()),
                         [](const ::testing::TestParamInfo<HostileXml>& info) { return std::string(info.param.name); });

}  // namespace
