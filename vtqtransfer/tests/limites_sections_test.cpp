// Values at their limits in the advisers, the study complement, the client
// and the study: whatever a study writes, a fresh study reads back and writes
// the same text again, or the export answers false, or the import refuses
// and leaves the study it reads into as it was.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "altova/exception.h"
#include "support/etude.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using vtqtransfer::test::Etude;

// What two exports of one study share: the password travels scrambled with
// random fillers, and a study read from a text holds the wealth-tax annexes
// that the reader sets up.
std::string Comparable(std::string texte) {
  const std::string debut = "<lettre code=\"MotDePasse\">";
  const size_t position = texte.find(debut);
  if (position != std::string::npos) {
    const size_t valeur = position + debut.size();
    texte.replace(valeur, texte.find("</lettre>", valeur) - valeur, "*");
  }
  const size_t annexes = texte.find("<declaration_2725>");
  if (annexes != std::string::npos) texte.erase(annexes, texte.find("</declaration_2725>") - annexes);
  return texte;
}

// Where two texts first differ, with what comes before; empty when equal.
std::string PremiereDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return "";
  const size_t debut = i > 200 ? i - 200 : 0;
  return "...\n" + a.substr(debut, 300) + "\n<<<>>>\n" + b.substr(debut, 300);
}

// Fills a study, sets one value at its limit, and takes the text through a
// fresh study.
void AllerRetour(const std::string& cas, const std::function<void(Etude&)>& limite, const char* type = "IR") {
  SCOPED_TRACE(cas);
  Etude source;
  // Studies of types 2035 and SCI carry no tax household.
  if (std::string(type) == "IR") source.Remplit();
  source.donnee.GetParamVestra()->setTypeDossier(type);
  source.donnee.GetParamVestra()->setAutoriseImportDossierBNC_SCI(true);
  limite(source);
  std::string premier;
  try {
    if (!source.impl.exportXml(premier, 0)) return;
  } catch (const altova::CAltovaException&) {
    return;  // refused while writing: a value its reader would not take back
  }
  Etude lu;
  lu.donnee.GetParamVestra()->setAutoriseImportDossierBNC_SCI(true);
  std::string avant;
  ASSERT_TRUE(lu.impl.exportXml(avant, 0));
  if (!lu.impl.importXml(premier, false)) {
    std::string apres;
    ASSERT_TRUE(lu.impl.exportXml(apres, 0));
    EXPECT_EQ(Comparable(apres), Comparable(avant)) << "a refused import changed the study";
    ADD_FAILURE() << "the export answered true for a text its reader refuses: " << lu.impl.getMessageRefus();
    return;
  }
  std::string second;
  ASSERT_TRUE(lu.impl.exportXml(second, 0));
  EXPECT_EQ(PremiereDifference(Comparable(second), Comparable(premier)), "");
}

const double kDoubles[] = {DBL_MAX, -DBL_MAX, DBL_MIN, std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), -0.0, 1e15 + 0.25, 9007199254740993.0,
                           0.005, 1e-7, 123456789012345678.0};

TEST(SectionLimits, Doubles) {
  for (double v : kDoubles) {
    const std::string nom = std::to_string(v);
    AllerRetour("paiement " + nom, [v](Etude& e) { e.record().paiement.ImpotPrec = v; });
    AllerRetour("conseil " + nom, [v](Etude& e) { e.record().conseil.TauxFin2 = v; });
    AllerRetour("AjustementIR " + nom, [v](Etude& e) { e.foyer(1).setAjustementIR(v); });
    AllerRetour("AjustementISF " + nom, [v](Etude& e) { e.record().SetAjustISF(v); });
    AllerRetour("TauxEvolutionIR " + nom, [v](Etude& e) { e.record().SetTauxEvolutionIR(v); });
  }
}

TEST(SectionLimits, Integers) {
  for (int32_t v : {INT32_MIN, INT32_MAX, -1, 0}) {
    AllerRetour("InvDef " + std::to_string(v), [v](Etude& e) { e.record().conseil.InvDef = v; });
    AllerRetour("Civilite " + std::to_string(v), [v](Etude& e) { e.record().getEtatCivilDossier()->civilite = v; });
    AllerRetour("CodeEtudeComp " + std::to_string(v), [v](Etude& e) { e.donnee.GetParamVestra()->setCodeEtudeComp(v); });
  }
  for (int16_t v : {INT16_MIN, INT16_MAX}) {
    AllerRetour("Regime " + std::to_string(v), [v](Etude& e) { e.record().paiement.Regime = v; });
    AllerRetour("AnneeBase " + std::to_string(v), [v](Etude& e) { e.record().anneeBase = v; });
    AllerRetour("Devise " + std::to_string(v), [v](Etude& e) { e.record().devise = v; });
  }
}

TEST(SectionLimits, Texts) {
  const std::string textes[] = {" a  b ", " ", "<&>\"']]>", "a\tb", "a\r\nb", "\xff\x81\x80", std::string(40, 'x'),
                                "\x01"};
  for (const std::string& t : textes) {
    AllerRetour("Nom " + t, [t](Etude& e) { std::strcpy(e.record().getEtatCivilDossier()->nom, t.c_str()); });
    AllerRetour("Descriptif " + t, [t](Etude& e) { std::strcpy(e.record().descriptif, t.c_str()); });
    AllerRetour("Password " + t, [t](Etude& e) { e.donnee.SetPassWrd(t.c_str()); });
    AllerRetour("Guid " + t, [t](Etude& e) { e.donnee.setGuid(t); });
  }
  AllerRetour("Information", [](Etude& e) { std::memset(e.record().information, 'i', sizeof e.record().information - 1); });
}

// The password is scrambled on its way: it comes back whole up to 24
// characters, its scrambled form then filling the letter's 99 characters;
// a longer one comes back as its first 24.
TEST(SectionLimits, PasswordLengths) {
  for (const size_t longueur : {size_t{0}, size_t{1}, size_t{23}, size_t{24}, size_t{25}, size_t{200}}) {
    std::string clair;
    for (size_t i = 0; i < longueur; ++i) clair += static_cast<char>('!' + i % 90);
    Etude source;
    source.Remplit();
    source.donnee.SetPassWrd(clair.c_str());
    std::string texte;
    ASSERT_TRUE(source.impl.exportXml(texte, 0));
    Etude lu;
    ASSERT_TRUE(lu.impl.importXml(texte, false)) << longueur;
    EXPECT_EQ(std::string(lu.donnee.GetPassWrd()), clair.substr(0, 24)) << longueur;
  }
}

TEST(SectionLimits, Lists) {
  // An item whose letters are all empty is written with an empty `base` and
  // is not read back, as the form 2035 tests show; every other value is.
  const std::string textes[] = {" ", " x ", "<&>", "a\r\nb", "\x01"};
  for (const std::string& t : textes) {
    AllerRetour("advisers' letters " + t, [t](Etude& e) {
      e.record().dataPERP.Set(62, t);
      e.record().dataMadelin.Set(25, t);
      e.record().conseilValMob.Set(45, t);
    });
    AllerRetour("2035 gain " + t, [t](Etude& e) {
      TGainsDivers g;
      g.Set(1, t);
      e.donnee.GetDonnee2035()->getD2035A()->getGainsDivers().push_back(g);
      e.donnee.GetDonnee2035()->Set(5, t);
    }, "2035");
    AllerRetour("2072 jouissance " + t, [t](Etude& e) {
      dmqfiscal2072::TAssocie2072 a;
      a.Set(2701, "A");
      dmqfiscal2072::TListeProprieteJouissanceGratuite j;
      j.setCodePropriete(t);
      j.setCodeAssocie(t + "z");
      a.getListeProprieteJouissanceGratuite().push_back(j);
      e.donnee.GetDonnee2072()->getAssocie2072().push_back(a);
    }, "SCI");
  }
  AllerRetour("2035 many", [](Etude& e) {
    for (int i = 0; i < 1000; ++i) {
      TVehicule v;
      v.Set(1, std::to_string(i));
      e.donnee.GetDonnee2035()->getD2035B()->getVehicule().push_back(v);
    }
  }, "2035");
}

}  // namespace
