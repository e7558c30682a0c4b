// Exchange texts with a DOCTYPE: one that declares markup is refused before
// the text is parsed, with the kit's reason, and the study stays as it was;
// a bare DOCTYPE, or one of comments only, imports the study it precedes.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "suite/hostile_xml.h"
#include "support/etude_remplie.h"

namespace {

using suite::test::DoctypeXml;
using vtqtransfer::test::Etude;
using vtqtransfer::test::RemplitTout;

constexpr int32_t kRacineVestra = 0;

// The study as the fiscal root exports it (the whole root adds a password
// enciphered anew at each export).
std::string Fiscalite(Etude& etude) {
  std::string texte;
  EXPECT_TRUE(etude.impl.exportXml(texte, TEchangeXmlImpl::kRacineFiscalite));
  return texte;
}

class DoctypeExchangeText : public ::testing::TestWithParam<DoctypeXml> {};

TEST_P(DoctypeExchangeText, RefusedOrImported) {
  const DoctypeXml& document = GetParam();
  Etude source;
  RemplitTout(source, 1);
  const std::string avant = Fiscalite(source);
  for (const auto& [racine, type] :
       {std::pair{"vestra", kRacineVestra}, std::pair{"fiscalite", TEchangeXmlImpl::kRacineFiscalite}}) {
    SCOPED_TRACE(racine);
    const std::string texte = document.text(racine);
    if (*document.refusal != '\0') {
      EXPECT_FALSE(source.impl.importXml(texte, false));
      EXPECT_EQ(source.impl.getMessageRefus(), std::string("Import refusé : ") + document.refusal);
      EXPECT_EQ(Fiscalite(source), avant);
      continue;
    }
    // The DOCTYPE of the document, put between the study's declaration and
    // its root: the study reads as it does without it.
    std::string exporte;
    ASSERT_TRUE(source.impl.exportXml(exporte, type));
    const std::string doctype = texte.substr(0, texte.rfind("<" + std::string(racine)));
    const std::size_t racineEcrite = exporte.find("<" + std::string(racine));
    ASSERT_NE(racineEcrite, std::string::npos);
    const std::string avecDoctype = exporte.substr(0, racineEcrite) + doctype + exporte.substr(racineEcrite);
    Etude sans;
    Etude avec;
    ASSERT_TRUE(sans.impl.importXml(exporte, false)) << sans.impl.getMessageRefus();
    ASSERT_TRUE(avec.impl.importXml(avecDoctype, false)) << avec.impl.getMessageRefus();
    EXPECT_EQ(Fiscalite(avec), Fiscalite(sans));
  }
}

INSTANTIATE_TEST_SUITE_P(Xml, DoctypeExchangeText, ::testing::ValuesIn(suite::test::DoctypeXmlDocuments()),
                         [](const ::testing::TestParamInfo<DoctypeXml>& info) { return std::string(info.param.name); });

}  // namespace
