// Form 2042 of a tax household: its letters, results, notes and seven item
// lists, written and read back alone and within a whole study.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>

#include "support/etude.h"
#include "support/formulaires.h"
#include "support/travaux_demandes.h"
#include "vtqtransfer/TEchangeXml.h"

namespace {

using vtqtransfer::test::Base;
using vtqtransfer::test::Compte;
using vtqtransfer::test::Conversions;
using vtqtransfer::test::NombreDeConversionsDe;
using vtqtransfer::test::Element;
using vtqtransfer::test::Etude;
using vtqtransfer::test::Lettres;

// A missing letter gives the marker "<absent>", which keeps it distinct from a letter present with
// an empty value and lets a comparison fail with a readable text instead of dereferencing null.
std::string Valeur(const TValeursLettres& objet, const char* nom) {
  const std::string* valeur = objet.Get(StringAsId42(nom));
  return valeur != nullptr ? *valeur : "<absent>";
}

// Letters are given by name and translated to their numbers here. The result is a carrier: callers
// copy its letters into the item type they really need.
TElement2042 Item(Lettres lettres) {
  TElement2042 item;
  for (const auto& l : lettres) item.Set(StringAsId42(l.first), l.second);
  return item;
}

// Household 0 gets an item of every kind, three dependants and form letters.
void RemplitFoyer(Etude& e, int indice) {
  // The household must already exist; callers create it first. `foyer` and `f` are references into
  // the study, so everything set below is what a later export writes.
  TDonneeIR& foyer = e.foyer(indice);
  TDonnee2042& f = *foyer.getDonnee2042();
  f.Set(StringAsId42("SALAIRES_V"), "32000");
  f.Set(StringAsId42("SITUATIONFAMILLE"), "M");
  TDetailFrais detail;
  // The cast to the base class copies the letters alone; whatever else `TDetailFrais` holds stays
  // as its constructor left it. The other letter-based items below are filled the same way.
  static_cast<TValeursLettres&>(detail) = Item({{"FRL_Nature", "Repas"}, {"FRL_Montant", "1200"}});
  foyer.getMajFraisReels()->GetFraisReelsInfos()->AddFRL(detail);
  for (const char* prenom : {"Léa", "Zoé", "Théo"}) {
    TPersCharge enfant;
    static_cast<TValeursLettres&>(enfant) = Item({{"PCH_Prenom", prenom}});
    // The first child gets a letter the next two lack. Order matters: a value left over from one
    // dependant to the next could only show on a later one.
    if (std::string(prenom) == "Léa") enfant.Set(StringAsId42("PCH_Invalide"), "1");
    f.getListePercha()->AjouteEnfantEntierAlaFin(enfant);
  }
  // Braces value-initialise the plain record before one name and one amount are set. Unlike the
  // items around it, this record has fields of its own and is not filled through letters.
  TDonneeUnIFU ifu{};
  std::strcpy(ifu.etablissement, "Banque Générale");
  ifu.montants[1] = 150.5;
  foyer.getDonneeIFU()->push_back(ifu);
  TRevenuDiffere revenu;
  static_cast<TValeursLettres&>(revenu) = Item({{"REVDIFF_Montant", "5000"}});
  f.getRevenusDifferes().push_back(revenu);
  TInvestissementLogement logement(nullptr);
  static_cast<TValeursLettres&>(logement) = Item({{"INVLOG_Dispositif", "Scellier"}, {"INVLOG_Montant", "200000"}});
  f.getInvestissementsLogement().push_back(logement);
  TInvestissementEntreprise entreprise(nullptr);
  static_cast<TValeursLettres&>(entreprise) = Item({{"INVENT_Societe", "PME"}});
  f.getInvestissementsEntreprise().push_back(entreprise);
  TPropriete2044Pour2042 propriete{};
  // Amounts such as 8000 and 150.5 are exact in binary, so the trip through text can be checked
  // without a tolerance of its own.
  propriete.montants[0] = 8000;
  f.getPropriete2044Reports().push_back(propriete);
}

TEST(Form2042, WholeStudyThroughTheFacade) {
  Etude source;
  source.Remplit();
  // Both households get the same content, so one loop can check them after the reading. What tells
  // them apart is their GUID and their note.
  RemplitFoyer(source, 0);
  RemplitFoyer(source, 1);
  std::string texte;
  TEchangeXml ecriture(source.donnee);
  // The households list their forms by GUID: the first export generates them.
  ASSERT_TRUE(ecriture.exportXml(texte, 0));
  ASSERT_TRUE(ecriture.exportXml(texte, 0));
  // Two households, two declarations. The count also shows that the second export replaced the
  // text of the first: had it been appended, there would be more.
  EXPECT_EQ(Compte(texte, "<declaration_2042>"), 2u);
  // The needle has no closing bracket, so it would also find the element with attributes or in its
  // empty form.
  EXPECT_EQ(Compte(texte, "<resultat"), 0u);  // results are never written
  EXPECT_NE(texte.find("<lettre code=\"PCH_Prenom\">Théo</lettre>"), std::string::npos);

  Etude lu;
  TEchangeXml lecture(lu.donnee);
  ASSERT_TRUE(lecture.importXml(texte, false));
  ASSERT_EQ(lu.ir().getListeDonneeIR().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    TDonneeIR& foyer = lu.foyer(i);
    TDonnee2042& f = *foyer.getDonnee2042();
    // The source's GUIDs were generated by the first export and stayed in its forms, so they can
    // be compared with what was read.
    EXPECT_EQ(f.getGuid(), source.foyer(i).getDonnee2042()->getGuid());
    EXPECT_EQ(Valeur(f, "SALAIRES_V"), "32000");
    auto details = foyer.getMajFraisReels()->GetFraisReelsInfos()->GetListeDetailsFrais();
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(Valeur(*details[0], "FRL_Nature"), "Repas");
    // Collected into two vectors so that a single comparison covers the number of dependants,
    // their order and their values.
    std::vector<std::string> prenoms, invalides;
    for (const TPersCharge& enfant : f.getListePercha()->getListePersCharge()) {
      prenoms.push_back(Valeur(enfant, "PCH_Prenom"));
      invalides.push_back(Valeur(enfant, "PCH_Invalide"));
    }
    EXPECT_EQ(prenoms, (std::vector<std::string>{"Léa", "Zoé", "Théo"}));
    // The list refilled from dependant to dependant carries nothing over.
    EXPECT_EQ(invalides, (std::vector<std::string>{"1", "<absent>", "<absent>"}));
    // The sizes are checked with ASSERT because the lines that follow index the lists; going on
    // with an empty one would read past its end.
    ASSERT_EQ(foyer.getDonneeIFU()->size(), 1u);
    EXPECT_STREQ(foyer.getDonneeIFU()->at(0).etablissement, "Banque Générale");
    EXPECT_DOUBLE_EQ(foyer.getDonneeIFU()->at(0).montants[1], 150.5);
    ASSERT_EQ(f.getRevenusDifferes().size(), 1u);
    EXPECT_EQ(Valeur(f.getRevenusDifferes()[0], "REVDIFF_Montant"), "5000");
    ASSERT_EQ(f.getInvestissementsLogement().size(), 1u);
    EXPECT_EQ(Valeur(f.getInvestissementsLogement()[0], "INVLOG_Montant"), "200000");
    // An investment read from the file must hold the same ParamIR as the record it was read into;
    // the file itself cannot supply it.
    EXPECT_EQ(f.getInvestissementsLogement()[0].getParamIR(), lu.record().getParamIR());
    ASSERT_EQ(f.getInvestissementsEntreprise().size(), 1u);
    ASSERT_EQ(f.getPropriete2044Reports().size(), 1u);
    EXPECT_DOUBLE_EQ(f.getPropriete2044Reports()[0].montants[0], 8000);
  }
  // Notes: household 1 in slot 6, household 0 in slot 0; same release, no conversion.
  EXPECT_STREQ(lu.record().getListeFeuillets(0)->at(0).corps, "Corps du foyer 0");
  EXPECT_STREQ(lu.record().getListeFeuillets(6)->at(0).corps, "Corps du foyer 1");
  EXPECT_FALSE(lu.donnee.getConversion());
  EXPECT_EQ(Conversions(lu.foyer(1).getDonnee2042()), 0);
}

// The form's letters are the whole dictionary: a value of every letter the
// form holds, its results ("RES_") included, is written with the form and
// comes back.
TEST(Form2042, EveryLetterOfTheDictionaryComesBackResultsIncluded) {
  // A text of its own for each letter; the year, which the form reads as a
  // number, a number of its own.
  const auto valeur = [](int16_t numero) {
    return numero == ltr42::kLettreAnnee ? std::string("2011") : "valeur " + std::to_string(numero);
  };
  Etude source;
  // `FoyersJusquA(n)` creates the households up to index n, so 0 gives a single one.
  source.FoyersJusquA(0);
  TDonnee2042& f = *source.foyer(0).getDonnee2042();
  size_t lettres = 0, resultats = 0;
  // The dictionary is a table closed by an entry whose number is 0, and the loops here stop on it.
  // `lettres` counts the entries passed and serves as the expected number of letters after the
  // reading.
  for (const TDetailLettrage* l = TransfertLettrageVersDetail2042(); l->numero != 0; ++l, ++lettres) {
    f.Set(l->numero, valeur(l->numero));
    if (std::strncmp(l->nom, "RES_", 4) == 0) ++resultats;
  }
  // A floor, not an exact count: without it, a dictionary that had lost its "RES_" entries would
  // let the test pass while proving nothing about results.
  ASSERT_GE(resultats, 29u);
  std::string texte;
  TEchangeXml ecriture(source.donnee);
  ASSERT_TRUE(ecriture.exportXml(texte, 0));
  ASSERT_TRUE(ecriture.exportXml(texte, 0));
  for (const TDetailLettrage* l = TransfertLettrageVersDetail2042(); l->numero != 0; ++l) {
    // The final `<` makes the value match whole: `valeur 12<` is not found in `valeur 123<`. The
    // count of 1 then means the letter is written once in the whole study, neither lost nor
    // repeated.
    const std::string lettre = std::string("<lettre code=\"") + l->nom + "\">" + valeur(l->numero) + "<";
    EXPECT_EQ(Compte(texte, lettre), 1u) << lettre;
  }

  Etude lu;
  TEchangeXml lecture(lu.donnee);
  // The refusal message is added to the output, since a bare false would not tell why the text was
  // turned down.
  ASSERT_TRUE(lecture.importXml(texte, false)) << lecture.getMessageRefus();
  const TDonnee2042& relue = *lu.foyer(0).getDonnee2042();
  // Equality needs the dictionary's numbers to be distinct, as two entries with one number would
  // overwrite each other, and needs the reading to add nothing beyond them.
  EXPECT_EQ(relue.Count(), lettres);
  for (const TDetailLettrage* l = TransfertLettrageVersDetail2042(); l->numero != 0; ++l) {
    EXPECT_EQ(Valeur(relue, l->nom), valeur(l->numero)) << l->nom;
  }
}

TEST(Form2042, EmptyHouseholdWritesSevenEmptyListsAndNoNotes) {
  Etude e;
  // Two households with the last one current: the export below therefore writes household 1, while
  // the only note belongs to household 0.
  e.FoyersJusquA(1);
  e.AjouteNote(0, "Titre", "Note du foyer 0 seulement");
  vestra::CdeclarationType declaration;
  ASSERT_TRUE(e.impl.ExportXMLDeclaration2042(declaration));
  // The main form is present even though the household holds no letters; notes and results, by
  // contrast, are left out.
  EXPECT_TRUE(declaration.Hasformulaire_principal());
  EXPECT_FALSE(declaration.Hasnotes_jointes());  // household 1 uses slot 6, empty
  EXPECT_FALSE(declaration.Hasresultat());
  vestra::Cdeclaration_2042Type listes = declaration.Getdeclaration_2042();
  // These count containers, not items: each of the seven lists gives one container even when it is
  // empty, hence 7.
  EXPECT_EQ(listes.Getfrais_reelsCount() + listes.Getpersonnes_a_chargesCount() + listes.GetifusCount() +
                listes.Getrevenus_differesCount() + listes.Getinvestissements_logementCount() +
                listes.Getinvestissements_entrepriseCount() + listes.Getpropriete2044reportsCount(),
            7);
  EXPECT_EQ(listes.Getpersonnes_a_charges().Getpersonne_a_chargeCount(), 0);

  // The dependants' ids run from 0.
  RemplitFoyer(e, 1);
  vestra::Cpersonnes_a_chargesType personnes;
  // Called on its own, the list writer also works on the current household, here household 1,
  // which was filled just above.
  ASSERT_TRUE(e.impl.ExportXMLDeclaration2042PCH(personnes));
  ASSERT_EQ(personnes.Getpersonne_a_chargeCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(static_cast<std::string>(personnes.Getpersonne_a_chargeAt(i).Getid()), std::to_string(i));
  }
}

TEST(Form2042, NoCurrentHouseholdWritesAndReadsNothing) {
  Etude e;
  e.ir().ajouteDonneeIR();
  // There is one household, at index 0, so index 3 points to none. Both directions must answer
  // false instead of falling back on household 0, whose letter count is checked last.
  e.donnee.setIndiceDonneeIR(3);
  vestra::CdeclarationType declaration;
  EXPECT_FALSE(e.impl.ExportXMLDeclaration2042(declaration));
  EXPECT_FALSE(e.impl.ImportXMLDeclaration2042(declaration, ""));
  EXPECT_EQ(e.foyer(0).getDonnee2042()->Count(), 0u);
}

// Each reader: false and nothing for an empty container; true and nothing
// for items with an empty `base`; items with letters appended.
struct CasListe {
  const char* nom;
  // Wraps one reader behind a common signature, since every list has its own container and item
  // types. The container is built from the two arguments, and the reader's answer is returned.
  std::function<bool(Etude&, int vides, Lettres pleine)> lit;  // `vides` empty items, then one full one
  // Gives the present length of the list the reader fills, taken from household 0.
  std::function<size_t(Etude&)> taille;
  // One letter with the least value that still makes an item: "0" or an empty text for most lists,
  // "1" for the two investments, which are dropped when they have no value.
  Lettres lettres;
};

// Both types are deduced from the member pointer: `&Cfrais_reelsType::Addfrais_reel` gives the
// container and the item it accepts, so the table below names neither.
template <class Conteneur, class Item>
Conteneur Conteneur_(int vides, Lettres pleine, void (Conteneur::*ajoute)(Item&)) {
  Conteneur conteneur;
  for (int i = 0; i < vides; ++i) {
    // A named object made anew on each turn, because the Add calls take a non-const reference and
    // the binding moves the child. Each item has the same id "7"; the readers append without
    // matching on it.
    Item item = Element<Item>("7", {});
    (conteneur.*ajoute)(item);
  }
  // With no letters there is no full item, so `(0, {})` yields a truly empty container and `(2,
  // {})` one with two empty items.
  if (pleine.size() != 0) {
    Item item = Element<Item>("7", pleine);
    (conteneur.*ajoute)(item);
  }
  return conteneur;
}

TEST(Form2042Lists, ReadersAppendOnlyItemsWithLetters) {
  using namespace vestra;
  const CasListe cas[] = {
      {"frais_reels",
       [](Etude& e, int v, Lettres p) {
         return e.impl.ImportXMLDeclaration2042FraisReels(Conteneur_(v, p, &Cfrais_reelsType::Addfrais_reel));
       },
       [](Etude& e) { return e.foyer(0).getMajFraisReels()->GetFraisReelsInfos()->GetListeDetailsFrais().size(); },
       {{"FRL_Montant", "0"}}},
      {"personnes_a_charges",
       [](Etude& e, int v, Lettres p) {
         return e.impl.ImportXMLDeclaration2042PCH(Conteneur_(v, p, &Cpersonnes_a_chargesType::Addpersonne_a_charge));
       },
       [](Etude& e) { return e.foyer(0).getDonnee2042()->getListePercha()->getListePersCharge().size(); },
       {{"PCH_Prenom", ""}}},
      {"ifus",
       [](Etude& e, int v, Lettres p) {
         return e.impl.ImportXMLDeclaration2042IFU(Conteneur_(v, p, &CifusType::Addifu));
       },
       [](Etude& e) { return e.foyer(0).getDonneeIFU()->size(); }, {{"IFU_Interets", "0"}}},
      {"revenus_differes",
       [](Etude& e, int v, Lettres p) {
         return e.impl.ImportXMLDeclaration2042RevDiff(Conteneur_(v, p, &Crevenus_differesType::Addrevenu_differe));
       },
       [](Etude& e) { return e.foyer(0).getDonnee2042()->getRevenusDifferes().size(); }, {{"REVDIFF_Montant", "0"}}},
      {"investissements_logement",
       [](Etude& e, int v, Lettres p) {
         // The investment readers also take the release, as their items are converted when the
         // file is older; an empty one asks for no conversion. The other list readers in this
         // table receive the container alone.
         return e.impl.ImportXMLDeclaration2042InvLog(
             Conteneur_(v, p, &Cinvestissements_logementType::Addinvestissement_logement), "");
       },
       [](Etude& e) { return e.foyer(0).getDonnee2042()->getInvestissementsLogement().size(); },
       {{"INVLOG_Montant", "1"}}},
      {"investissements_entreprise",
       [](Etude& e, int v, Lettres p) {
         return e.impl.ImportXMLDeclaration2042InvEnt(
             Conteneur_(v, p, &Cinvestissements_entrepriseType::Addinvestissement_entreprise), "");
       },
       [](Etude& e) { return e.foyer(0).getDonnee2042()->getInvestissementsEntreprise().size(); },
       {{"INVENT_Montant", "1"}}},
      {"propriete2044reports",
       [](Etude& e, int v, Lettres p) {
         return e.impl.importXmlDeclaration2042Propriete44Reports(
             Conteneur_(v, p, &Cpropriete2044reportsType::Addpropriete2044report));
       },
       [](Etude& e) { return e.foyer(0).getDonnee2042()->getPropriete2044Reports().size(); },
       {{"PROP4442_RevenusFonciers", "0"}}},
  };
  // One study serves the four calls of a case, so the sizes add up: 0 after the empty container, 0
  // after two empty items, then 1, then 2.
  for (const CasListe& c : cas) {
    Etude e;
    e.ir().ajouteDonneeIR();
    // The answer tells whether the container held items, not whether something was appended: no
    // item gives false, two empty ones give true with the size still 0.
    EXPECT_FALSE(c.lit(e, 0, {})) << c.nom;
    EXPECT_TRUE(c.lit(e, 2, {})) << c.nom;
    EXPECT_EQ(c.taille(e), 0u) << c.nom;
    // Zero or empty values still make an item (the investments need a value).
    EXPECT_TRUE(c.lit(e, 1, c.lettres)) << c.nom;
    EXPECT_EQ(c.taille(e), 1u) << c.nom;
    EXPECT_TRUE(c.lit(e, 0, c.lettres)) << c.nom;  // appended, never cleared
    EXPECT_EQ(c.taille(e), 2u) << c.nom;
  }
}

TEST(Form2042Lists, EmptyInvestmentsDroppedAndBaseRules) {
  Etude e;
  e.ir().ajouteDonneeIR();
  TDonnee2042& f = *e.foyer(0).getDonnee2042();
  // Letters that leave an investment without value: dropped.
  EXPECT_TRUE(e.impl.ImportXMLDeclaration2042InvLog(
      Conteneur_(0, {{"INVLOG_Montant", ""}}, &vestra::Cinvestissements_logementType::Addinvestissement_logement),
      ""));
  EXPECT_TRUE(f.getInvestissementsLogement().empty());

  // Expense details and property records pass over an item without `base`;
  // the other lists take the binding's error for it.
  vestra::Cfrais_reelsType frais;
  vestra::Cfrais_reelType sansBase;
  frais.Addfrais_reel(sansBase);
  // True because the container does hold an item, even though that item has no `base` and is
  // passed over.
  EXPECT_TRUE(e.impl.ImportXMLDeclaration2042FraisReels(frais));
  vestra::Cinvestissements_entrepriseType entreprises;
  vestra::Cinvestissement_entrepriseType sansBase2;
  entreprises.Addinvestissement_entreprise(sansBase2);
  // The reader lets the exception through to its caller instead of turning it into a false answer.
  EXPECT_THROW(e.impl.ImportXMLDeclaration2042InvEnt(entreprises, ""), altova::CAltovaException);
}

TEST(Form2042, ReadingIdConversionResultsAndFirstContainerOnly) {
  struct Cas {
    const char* version;
    bool conversion;
  };
  // Three releases times two households give six runs, each with its own study. Neither an empty
  // release nor "2012.2" triggers a conversion; "2011.4" does.
  for (const Cas& c : {Cas{"", false}, Cas{"2012.2", false}, Cas{"2011.4", true}}) {
    for (const int indice : {0, 1}) {
      Etude e;
      // Two households exist in each run, whichever is current, so the index alone decides where
      // the declaration goes.
      e.ir().ajouteDonneeIR();
      e.ir().ajouteDonneeIR();
      e.donnee.setIndiceDonneeIR(indice);
      vestra::CdeclarationType declaration;
      declaration.Addid(altova::CSchemaString(indice == 0 ? "0" : "{G}"));
      declaration.Addcode(vestra::CdeclarationType_code("2042"));
      auto formulaire = Base<vestra::Cformulaire_principalType>({{"SALAIRES_V", "1000"}});
      declaration.Addformulaire_principal(formulaire);
      // The export writes no `resultat`, yet the reader must accept one when a file contains it.
      auto resultat = Base<vestra::CresultatType>({{"RES_ImpotNet", "2500"}});
      declaration.Addresultat(resultat);
      // The two containers are alike, so reading both would give two investments and two deferred
      // incomes where the checks expect one of each.
      for (int n = 0; n < 2; ++n) {
        vestra::Cdeclaration_2042Type listes;
        auto logements = Conteneur_(0, {{"INVLOG_Montant", "9"}},
                                    &vestra::Cinvestissements_logementType::Addinvestissement_logement);
        listes.Addinvestissements_logement(logements);
        auto revenus = Conteneur_(0, {{"REVDIFF_Montant", "9"}}, &vestra::Crevenus_differesType::Addrevenu_differe);
        listes.Addrevenus_differes(revenus);
        declaration.Adddeclaration_2042(listes);
      }
      ASSERT_TRUE(e.impl.ImportXMLDeclaration2042(declaration, c.version));
      TDonnee2042& f = *e.foyer(indice).getDonnee2042();
      const std::string cas = std::string(c.version) + "/" + std::to_string(indice);
      // An id of one character is no GUID.
      EXPECT_EQ(f.getGuid(), indice == 0 ? "" : "{G}") << cas;
      EXPECT_EQ(Valeur(f, "SALAIRES_V"), "1000") << cas;
      EXPECT_EQ(Conversions(&f), c.conversion ? 1 : 0) << cas;
      // Converting the form also raises a flag on the study itself, which stays down for an empty
      // or a recent release.
      EXPECT_EQ(e.donnee.getConversion(), c.conversion) << cas;
      // The second container is not read; investments converted, other lists not.
      ASSERT_EQ(f.getInvestissementsLogement().size(), 1u) << cas;
      EXPECT_EQ(NombreDeConversionsDe<TInvestissementLogement>(), c.conversion ? 1 : 0) << cas;
      EXPECT_EQ(f.getRevenusDifferes().size(), 1u) << cas;
      // Results go to the household's saved results; household 0's also to the study.
      EXPECT_EQ(Valeur(*e.donnee.GetResultat2042Sauvegardes(indice), "RES_ImpotNet"), "2500") << cas;
      // The household's own `Resultat2042()` stays empty: values that were read are kept apart in
      // the saved set checked above.
      EXPECT_EQ(e.foyer(indice).Resultat2042()->Count(), 0u) << cas;
      EXPECT_EQ(e.record().lettresResComp.Count(), indice == 0 ? 1u : 0u) << cas;
    }
  }
}

TEST(Form2042, ReadingTheSameDeclarationTwiceDoublesTheLists) {
  Etude source;
  source.ir().ajouteDonneeIR();
  RemplitFoyer(source, 0);
  vestra::CdeclarationType declaration;
  // The same declaration object is then read twice, so the reading must leave it intact; otherwise
  // the second pass would bring fewer items.
  ASSERT_TRUE(source.impl.ExportXMLDeclaration2042(declaration));
  Etude lu;
  lu.ir().ajouteDonneeIR();
  ASSERT_TRUE(lu.impl.ImportXMLDeclaration2042(declaration, ""));
  ASSERT_TRUE(lu.impl.ImportXMLDeclaration2042(declaration, ""));
  TDonneeIR& foyer = lu.foyer(0);
  TDonnee2042& f = *foyer.getDonnee2042();
  EXPECT_EQ(foyer.getMajFraisReels()->GetFraisReelsInfos()->GetListeDetailsFrais().size(), 2u);
  // 3 + 3 dependants; the other lists had one item each and reach 1 + 1.
  EXPECT_EQ(f.getListePercha()->getListePersCharge().size(), 6u);
  EXPECT_EQ(foyer.getDonneeIFU()->size(), 2u);
  EXPECT_EQ(f.getRevenusDifferes().size(), 2u);
  EXPECT_EQ(f.getInvestissementsLogement().size(), 2u);
  EXPECT_EQ(f.getInvestissementsEntreprise().size(), 2u);
  EXPECT_EQ(f.getPropriete2044Reports().size(), 2u);
}

}  // namespace
