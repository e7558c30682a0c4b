// The study section through a whole-study text: the texts of the study's
// parameters and record come back as their fields hold them.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "support/etude.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using vtqtransfer::test::Etude;

// A text of the study: how the test fills it and reads it back, and the most
// characters its field holds (0: the whole text, whatever its length).
struct Champ {
  const char* nom;
  size_t taille;
  void (*ecrit)(Etude&, const std::string&);
  std::string (*lit)(Etude&);
};

#define CHAMP(membre)                                                                                       \
  Champ {                                                                                                   \
    #membre, sizeof DonneeVestra::membre - 1,                                                               \
        [](Etude& e, const std::string& texte) { std::strcpy(e.record().membre, texte.c_str()); },          \
        [](Etude& e) { return std::string(e.record().membre); }                                             \
  }

const Champ kChamps[] = {
    CHAMP(descriptif),
    CHAMP(information),
    CHAMP(dtCreation),
    CHAMP(hrCreation),
    CHAMP(dtMaj),
    CHAMP(hrMaj),
    CHAMP(vCreation),
    CHAMP(vModification),
    CHAMP(referenceDossier),
    CHAMP(guid),
    {"typeDossier", 20, [](Etude& e, const std::string& texte) { e.donnee.GetParamVestra()->setTypeDossier(texte); },
     [](Etude& e) { return std::string(e.donnee.GetParamVestra()->getTypeDossier()); }},
    {"nomFichierComp", 0,
     [](Etude& e, const std::string& texte) { e.donnee.GetParamVestra()->setNomFichierComp(texte.c_str()); },
     [](Etude& e) { return e.donnee.GetParamVestra()->getNomFichierComp(); }},
};
#undef CHAMP

// Each text fills its field, with a character of its own; a text of a file
// longer than its field is cut there, the name of the complementary file is
// kept whole whatever its length.
TEST(StudySection, TextsComeBackThroughAWholeStudyText) {
  const struct {
    const char* nom;
    size_t nomFichier;   // characters of the complementary file's name
    const char* enTrop;  // added in the text to every value
  } cas[] = {
      {"texts that fill their fields", 259, ""},
      {"texts of a file longer than their fields", 311, "+++"},
  };
  for (const auto& c : cas) {
    Etude source;
    std::string texte;
    std::vector<std::string> valeurs;
    for (size_t i = 0; i < std::size(kChamps); ++i) {
      const Champ& champ = kChamps[i];
      valeurs.emplace_back(champ.taille > 0 ? champ.taille : c.nomFichier, static_cast<char>('a' + i));
      champ.ecrit(source, valeurs.back());
    }
    ASSERT_TRUE(TEchangeXml(source.donnee).exportXml(texte, 0)) << c.nom;
    for (const std::string& valeur : valeurs) {
      const size_t position = texte.find(">" + valeur + "<");
      ASSERT_NE(position, std::string::npos) << c.nom << ": " << valeur;
      texte.insert(position + 1 + valeur.size(), c.enTrop);
    }

    Etude lu;
    TEchangeXml echange(lu.donnee);
    ASSERT_TRUE(echange.importXml(texte, false)) << c.nom << ": " << echange.getMessageRefus();
    for (size_t i = 0; i < std::size(kChamps); ++i) {
      const Champ& champ = kChamps[i];
      EXPECT_EQ(champ.lit(lu), champ.taille > 0 ? valeurs[i] : valeurs[i] + c.enTrop) << c.nom << ": " << champ.nom;
    }
    // The second modification release is read from the same letter.
    EXPECT_EQ(std::string(lu.record().vModification2), std::string(lu.record().vModification)) << c.nom;
  }
}

}  // namespace
