// The study section through a whole-study text: the texts of the study's
// parameters and record come back as their fields hold them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/etude.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using vtqtransfer::test::Etude;

// The name of the complementary file is kept whole whatever its length; the
// reference and the GUID fill their fields (40 and 36 characters), longer
// texts of a file are cut there.
TEST(StudySection, TextsComeBackThroughAWholeStudyText) {
  const std::string reference(40, 'R');
  const std::string guid(36, 'G');
  const struct {
    const char* nom;
    std::string fichier;
    const char* enTrop;  // added in the text to the reference and the GUID
  } cas[] = {
      {"short name", "C:/Clients/Dupré.vtq", ""},
      {"name of 259 characters", "D:/" + std::string(256, 'n'), ""},
      {"name of 311 characters, texts too long", "E:/Études/" + std::string(297, 'x') + ".vtq", "+++"},
  };
  for (const auto& c : cas) {
    Etude source;
    source.donnee.GetParamVestra()->setTypeDossier("IR");
    source.donnee.GetParamVestra()->setNomFichierComp(c.fichier.c_str());
    std::strcpy(source.record().referenceDossier, reference.c_str());
    std::strcpy(source.record().guid, guid.c_str());
    std::string texte;
    ASSERT_TRUE(TEchangeXml(source.donnee).exportXml(texte, 0)) << c.nom;
    for (const std::string& valeur : {reference, guid}) {
      const size_t position = texte.find(">" + valeur + "<");
      ASSERT_NE(position, std::string::npos) << c.nom;
      texte.insert(position + 1 + valeur.size(), c.enTrop);
    }

    Etude lu;
    TEchangeXml echange(lu.donnee);
    ASSERT_TRUE(echange.importXml(texte, false)) << c.nom << ": " << echange.getMessageRefus();
    EXPECT_EQ(lu.donnee.GetParamVestra()->getNomFichierComp(), c.fichier) << c.nom;
    EXPECT_EQ(std::string(lu.record().referenceDossier), reference) << c.nom;
    EXPECT_EQ(std::string(lu.record().guid), guid) << c.nom;
  }
}

}  // namespace
