// Damaged values refuse the text: a letter the study reads as a number or a
// date whose text is none, a household date that is no day of the calendar,
// an element inside a value. The refusal names the value and, where the
// study reads it as a letter, the letter; the study is as it was. Numbers
// written otherwise than the writer writes them, but whole, are read.
#include <gtest/gtest.h>

#include <string>

#include "support/etude.h"
#include "support/etude_remplie.h"
#include "vtqtransfer/TEchangeXml.h"

namespace valeurs_abimees {

using vtqtransfer::test::Etude;

// A whole study of two households, as the writer writes it.
const std::string& TexteEcrit() {
  static const std::string texte = [] {
    Etude e;
    vtqtransfer::test::RemplitTout(e, 2);
    std::string t;
    EXPECT_TRUE(e.impl.exportXml(t, 0));
    return t;
  }();
  return texte;
}

// The text with the first `motif` replaced.
std::string Remplace(const std::string& motif, const std::string& par) {
  std::string texte = TexteEcrit();
  const size_t position = texte.find(motif);
  EXPECT_NE(position, std::string::npos) << motif;
  return position == std::string::npos ? texte : texte.replace(position, motif.size(), par);
}

std::string Lettre(const std::string& code, const std::string& valeur) {
  return "<lettre code=\"" + code + "\">" + valeur + "</lettre>";
}

std::string Etat(Etude& e) {
  std::string texte;
  EXPECT_TRUE(e.impl.exportXml(texte, TEchangeXmlImpl::kRacineFiscalite));
  return vtqtransfer::test::SansMotDePasse(texte);
}

// The text is refused, its message says `motif`, the study is as it was.
void Refuse(const std::string& texte, const std::string& motif, const std::string& cas) {
  Etude e;
  e.Remplit();
  const std::string avant = Etat(e);
  TEchangeXml echange(e.donnee);
  EXPECT_FALSE(echange.chargementXML(texte)) << cas;
  EXPECT_NE(echange.getMessageRefus().find(motif), std::string::npos) << cas << ": " << echange.getMessageRefus();
  EXPECT_EQ(Etat(e), avant) << cas;
}

TEST(DamagedValues, NumbersThatAreNoneRefuseTheTextNamingTheLetter) {
  const struct {
    const char* code;
    const char* valeur;  // as written
  } lettres[] = {
      {"IFU_Interets", "150.5"},            // an IFU amount (a double)
      {"PROP4442_RevenusFonciers", "8000"}, // a carried property amount
      {"REV_MontantRevenuEtranger", "1000"},  // a foreign income (2047)
      {"ANNEEREVENUS", "2011"},             // the 2042's year, kept as text and read as a number
      {"AnneeNaissance", "1965"},           // the client's (a 32-bit integer)
      {"AnneeFiscale", "2012"},             // the study's (a 16-bit integer)
      {"TauxEvolutionIR", "1.50"},
      {"AjustementISF", "99.5"},            // the study complement's
      {"CodeEtudeComp", "12"},
  };
  for (const auto& l : lettres) {
    for (const char* abime : {"12abc", "1 000,50", "abc", "1e999", "0x10", "--5", "infini", "inf", "-nan"}) {
      Refuse(Remplace(Lettre(l.code, l.valeur), Lettre(l.code, abime)),
             std::string("la valeur « ") + abime + " » de la lettre « " + l.code + " » n'est pas un nombre",
             std::string(l.code) + " = " + abime);
    }
  }
  // A 16-bit letter past its range, a whole number with a fraction.
  Refuse(Remplace(Lettre("AnneeFiscale", "2012"), Lettre("AnneeFiscale", "99999")), "« 99999 » de la lettre",
         "AnneeFiscale = 99999");
  Refuse(Remplace(Lettre("AnneeNaissance", "1965"), Lettre("AnneeNaissance", "1965.5")), "« 1965.5 » de la lettre",
         "AnneeNaissance = 1965.5");
}

// The category of an annex-4 element is kept as text and read as a number:
// one that is none refuses the text, and a study holding one is refused at
// export, as its reader would refuse the text.
TEST(DamagedValues, AnAnnexCategoryThatIsNoNumberRefusesTextAndStudy) {
  Refuse(Remplace(Lettre("CATEGORIE", "18"), Lettre("CATEGORIE", "18x")), "la valeur « 18x » n'est pas un nombre",
         "CATEGORIE = 18x");
  Etude e;
  vtqtransfer::test::RemplitTout(e, 1);
  e.record().getDonneeFiscaleISF()->getDonnee2725()->DonneeAnnexe4ISF()->getAnnexe4()[1].Set(
      dmqfiscal2725::kLettreCategorie, "dix-huit");
  std::string texte;
  try {
    e.impl.exportXml(texte, 0);
    ADD_FAILURE() << "exported";
  } catch (const altova::CXmlException& refus) {
    EXPECT_EQ(refus.GetInfo(), "la valeur « dix-huit » n'est pas un nombre");
  }
}

TEST(DamagedValues, WholeNumbersWrittenOtherwiseAreRead) {
  const struct {
    const char* code;
    const char* ecrit;
    const char* lu;
    double valeur;
  } cas[] = {
      {"IFU_Interets", "150.5", "150,5", 150.5},     {"IFU_Interets", "150.5", " +1.5e2\n", 150},
      {"IFU_Interets", "150.5", "", 0},               {"IFU_Interets", "150.5", "\t150.5\t", 150.5},
      {"AnneeNaissance", "1965", " 1964 ", 1964},     {"AnneeNaissance", "1965", "\n1964", 1964},
      {"TauxEvolutionIR", "1.50", "-0,25", -0.25},
  };
  for (const auto& c : cas) {
    Etude e;
    TEchangeXml echange(e.donnee);
    ASSERT_TRUE(echange.chargementXML(Remplace(Lettre(c.code, c.ecrit), Lettre(c.code, c.lu))))
        << c.lu << ": " << echange.getMessageRefus();
    const double lu = std::string(c.code) == "IFU_Interets"     ? e.foyer(0).getDonneeIFU()->at(0).montants[1]
                      : std::string(c.code) == "AnneeNaissance" ? e.record().getEtatCivilDossier()->anneeNaissance
                                                                : e.record().GetTauxEvolutionIR();
    EXPECT_EQ(lu, c.valeur) << c.lu;
  }
}

TEST(DamagedValues, HouseholdDatesThatAreNoDayRefuseTheText) {
  for (const char* abime : {"2011-02-30", "20110101", "99999-01-01", "2011-13-01", "0000-00-00", " 2011-01-01",
                            "2011-1-1", "demain"}) {
    Refuse(Remplace("<dateDebut>2011-01-01</dateDebut>", std::string("<dateDebut>") + abime + "</dateDebut>"),
           std::string("la date de début « ") + abime + " » n'est pas un jour du calendrier", abime);
  }
  // No date is written as the empty text; a leap day is a day.
  for (const auto& [texte, date] : {std::pair<const char*, wyq::Date>{"", wyq::Date()},
                                    std::pair<const char*, wyq::Date>{"2012-02-29", wyq::Date(2012, 2, 29, true)}}) {
    Etude e;
    TEchangeXml echange(e.donnee);
    ASSERT_TRUE(echange.chargementXML(
        Remplace("<dateDebut>2011-01-01</dateDebut>", std::string("<dateDebut>") + texte + "</dateDebut>")))
        << echange.getMessageRefus();
    EXPECT_EQ(e.foyer(0).getIdentDonnee()->getDateDebut(), date) << texte;
  }
}

TEST(DamagedValues, AnElementInsideAValueRefusesTheText) {
  const struct {
    const char* motif;
    const char* abime;
    const char* message;
  } cas[] = {
      {">30000</lettre>", ">30<b>x</b>000</lettre>", "« lettre » (dans « formulaire_principal ») contient l'élément « b »"},
      {"<personne>Déclarant 0</personne>", "<personne>Décl<i/>arant 0</personne>", "« personne » (dans « listePersonnes »)"},
      {"<dateDebut>2011-01-01</dateDebut>", "<dateDebut>2011<b/>-01-01</dateDebut>", "« dateDebut »"},
      {"<declaration_id>{2042-0}</declaration_id>", "<declaration_id>{2042<x>-</x>0}</declaration_id>",
       "« declaration_id »"},
      {"<id>{FOYER-0}</id>", "<id>{FOYER<b>-</b>0}</id>", "« id » (dans « donneeir »)"},
  };
  for (const auto& c : cas) Refuse(Remplace(c.motif, c.abime), c.message, c.abime);
  // Comments are not data, and a CDATA section is text.
  for (const char* valeur : {"30<!-- trente mille -->000", "<![CDATA[30]]>000"}) {
    Etude e;
    TEchangeXml echange(e.donnee);
    ASSERT_TRUE(echange.chargementXML(Remplace(">30000</lettre>", std::string(">") + valeur + "</lettre>")))
        << echange.getMessageRefus();
    ASSERT_NE(e.foyer(0).getDonnee2042()->Get(StringAsId42("SALAIRES_V")), nullptr);
    EXPECT_EQ(*e.foyer(0).getDonnee2042()->Get(StringAsId42("SALAIRES_V")), "30000") << valeur;
  }
}

}  // namespace valeurs_abimees
