// Hostile and large documents read as study-exchange texts: each one is
// refused without crashing, in bounded time, and leaves the study as it was.
#include <gtest/gtest.h>

#include <string>

#include "suite/hostile_xml.h"
#include "support/etude_remplie.h"

namespace {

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

}  // namespace
