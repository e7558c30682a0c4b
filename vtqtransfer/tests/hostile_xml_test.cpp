// Hostile and large documents read as study-exchange texts: each one is
// refused without crashing and leaves the study as it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "suite/hostile_xml.h"
#include "suite/xerces_work.h"
#include "support/etude_remplie.h"
#include "wyq/cp1252.h"

namespace {

using suite::test::HostileXml;
using vtqtransfer::test::Etude;
using vtqtransfer::test::RemplitTout;

TEST(HostileExchangeTexts, RefusedAndTheStudyUnchanged) {
  Etude e;
  RemplitTout(e, 1);
  std::string avant;
  ASSERT_TRUE(e.impl.exportXml(avant, TEchangeXmlImpl::kRacineFiscalite));
  for (const suite::test::HostileXml& document : suite::test::HostileXmlDocuments()) {
    for (const char* racine : {"vestra", "fiscalite"}) {
      const std::string texte = document.text(racine);
      const bool lu = e.impl.importXml(texte, false);
      if (texte.empty()) {
        EXPECT_TRUE(lu) << document.name;  // an empty text imports nothing and succeeds
        continue;
      }
      // None of them is a study: those that load are refused for what they hold.
      EXPECT_FALSE(lu) << document.name << " as " << racine;
      EXPECT_EQ(e.impl.getMessageRefus().rfind("Import refusé : ", 0), 0u) << document.name;
      std::string apres;
      ASSERT_TRUE(e.impl.exportXml(apres, TEchangeXmlImpl::kRacineFiscalite));
      EXPECT_EQ(apres, avant) << document.name << " as " << racine;
    }
  }
}

const bool kXercesCounted = suite::test::XercesWork::Install();

// Texts in refused encodings: refused before any parsing (the kit's reason
// says which encoding; the XML parser does the same work for the text at
// both its scales), the study as it was.
class ExchangeTextInRefusedEncoding : public ::testing::TestWithParam<HostileXml> {};

TEST_P(ExchangeTextInRefusedEncoding, Refused) {
  ASSERT_TRUE(kXercesCounted);
  Etude e;
  RemplitTout(e, 1);
  std::string avant;
  ASSERT_TRUE(e.impl.exportXml(avant, TEchangeXmlImpl::kRacineFiscalite));
  for (const char* racine : {"vestra", "fiscalite"}) {
    SCOPED_TRACE(racine);
    auto travail = [&](int echelle) {
      const std::string texte = GetParam().text(racine, echelle);
      return suite::test::XercesWork::Of([&] { EXPECT_FALSE(e.impl.importXml(texte, false)); });
    };
    travail(1);  // what a first import sets up once
    const std::size_t uneFois = travail(1);
    EXPECT_EQ(travail(2), uneFois);
    const std::string texte = GetParam().text(racine);
    EXPECT_FALSE(e.impl.importXml(texte, false));
    const std::string refus = e.impl.getMessageRefus();
    EXPECT_EQ(refus.rfind("Import refusé : XML error at line 1, column ", 0), 0u) << refus;
    EXPECT_TRUE(refus.find("is not accepted") != std::string::npos ||
                refus.find("the byte order mark says UTF-8") != std::string::npos)
        << refus;
    std::string apres;
    ASSERT_TRUE(e.impl.exportXml(apres, TEchangeXmlImpl::kRacineFiscalite));
    EXPECT_EQ(apres, avant);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExchangeTextInRefusedEncoding,
                         ::testing::ValuesIn(suite::test::EncodingShapeDocuments()),
                         [](const ::testing::TestParamInfo<HostileXml>& info) { return std::string(info.param.name); });

// The exported text (ISO-8859-1) written in the other accepted encodings
// reads back the same study.
TEST(ExchangeTextEncodings, AcceptedEncodingsReadTheSameStudy) {
  Etude source;
  RemplitTout(source, 2);
  std::string exporte;
  ASSERT_TRUE(source.impl.exportXml(exporte, TEchangeXmlImpl::kRacineFiscalite));
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
  ASSERT_EQ(exporte.rfind(declaration, 0), 0u);
  const std::string corps = exporte.substr(declaration.size());
  const std::string utf8 = wyq::cp1252::ToUtf8(corps);
  struct Forme {
    const char* nom;
    std::string texte;
  } formes[] = {
      {"windows-1252 declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + corps},
      {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8},
      {"UTF-8 with its mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8},
      {"UTF-8 bare", utf8.substr(utf8.find('<'))},
  };
  for (const Forme& forme : formes) {
    SCOPED_TRACE(forme.nom);
    Etude lu;
    ASSERT_TRUE(lu.impl.importXml(forme.texte, false)) << lu.impl.getMessageRefus();
    std::string relu;
    ASSERT_TRUE(lu.impl.exportXml(relu, TEchangeXmlImpl::kRacineFiscalite));
    EXPECT_EQ(relu, exporte);
  }
}

}  // namespace
