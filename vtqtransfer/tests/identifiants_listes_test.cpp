// Households list their declarations by id, and a declaration is read by one
// household, once: an id listed a second time, by the same household or by
// another, whose declarations have been read refuses the text, and the study
// is as it was. What a text makes of the study grows with the text: counted
// in dependants, one per declaration, at two sizes in one run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/etude.h"
#include "support/formulaires.h"
#include "support/travaux_demandes.h"
#include "vtqtransfer/TEchangeXml.h"

namespace identifiants_listes {

using vtqtransfer::test::Coherences;
using vtqtransfer::test::Etude;

// A fiscal text of `foyers` households, household f listing the ids
// `listes(f)`, and of `declarations` declarations of code 2042, declaration d
// carrying the id `idDe(d)` and one dependant.
std::string Texte(int foyers, const std::function<std::vector<std::string>(int)>& listes, int declarations,
                  const std::function<std::string(int)>& idDe) {
  vestra::CfiscaliteType fiscalite;
  fiscalite.Addversion(vestra::CSchemaInt64(1));
  fiscalite.AddversionDossier(altova::CSchemaString("2012.2"));
  vestra::CdonneeirsType donneeirs;
  for (int f = 0; f < foyers; ++f) {
    vestra::CdonneeirType donneeir;
    donneeir.Addid(altova::CSchemaString("{FOYER-" + std::to_string(f) + "}"));
    vestra::Cdeclaration_idsType ids;
    for (const std::string& id : listes(f)) {
      vestra::Cdeclaration_idType listee(id);
      ids.Adddeclaration_id(listee);
    }
    donneeir.Adddeclaration_ids(ids);
    donneeirs.Adddonneeir(donneeir);
  }
  fiscalite.Adddonneeirs(donneeirs);
  vestra::CdeclarationsType lesDeclarations;
  for (int d = 0; d < declarations; ++d) {
    vestra::CdeclarationType declaration = vtqtransfer::test::Declaration(idDe(d).c_str(), "2042");
    vestra::Cdeclaration_2042Type listes2042;
    vestra::Cpersonnes_a_chargesType personnes;
    vestra::Cpersonne_a_chargeType personne = vtqtransfer::test::Element<vestra::Cpersonne_a_chargeType>(
        "0", {{"PCH_Prenom", ("Enfant " + std::to_string(d)).c_str()}});
    personnes.Addpersonne_a_charge(personne);
    listes2042.Addpersonnes_a_charges(personnes);
    declaration.Adddeclaration_2042(listes2042);
    lesDeclarations.Adddeclaration(declaration);
  }
  fiscalite.Adddeclarations(lesDeclarations);
  vestra::CvestraDoc document;
  document.SetRootElementName("", "fiscalite");
  document.SetEncoding("ISO-8859-1");
  return document.SaveToString(fiscalite, true, true);
}

size_t Personnes(Etude& e) {
  size_t n = 0;
  for (TDonneeIR& foyer : e.ir().getListeDonneeIR()) {
    n += foyer.getDonnee2042()->getListePercha()->getListePersCharge().size();
  }
  return n;
}

std::string Etat(Etude& e) {
  std::string texte;
  EXPECT_TRUE(e.impl.exportXml(texte, TEchangeXmlImpl::kRacineFiscalite));
  return texte;
}

const auto kX = [](int) { return std::string("{X}"); };
const auto kPropre = [](int d) { return "{D-" + std::to_string(d) + "}"; };

TEST(ListedIds, AnIdListedTwiceRefusesTheTextAndTheStudyStaysAsItWas) {
  const struct {
    const char* cas;
    int foyers;
    int fois;  // how many times each household lists {X}; 0: n times
    const char* motif;
  } refus[] = {
      {"one household lists {X} n times", 1, 0, "déjà lue par ce foyer fiscal"},
      {"two households list {X}", 2, 1, "déjà lue par le foyer fiscal n° 1"},
  };
  for (const int n : {100, 200}) {
    for (const auto& r : refus) {
      const size_t fois = static_cast<size_t>(r.fois == 0 ? n : r.fois);
      const auto listes = [fois](int) { return std::vector<std::string>(fois, "{X}"); };
      Etude e;
      e.Remplit();
      const std::string avant = Etat(e);
      TEchangeXml echange(e.donnee);
      EXPECT_FALSE(echange.chargementXML(Texte(r.foyers, listes, n, kX))) << r.cas << ", n = " << n;
      EXPECT_NE(echange.getMessageRefus().find("l'identifiant « {X} » est listé une seconde fois"), std::string::npos)
          << echange.getMessageRefus();
      EXPECT_NE(echange.getMessageRefus().find(r.motif), std::string::npos) << echange.getMessageRefus();
      EXPECT_EQ(Etat(e), avant) << r.cas;
      EXPECT_EQ(Coherences(&e.donnee), 0);
    }
  }
}

TEST(ListedIds, WhatIsReadGrowsWithTheText) {
  const struct {
    const char* cas;
    int foyers;  // -1: one per declaration
    std::function<std::vector<std::string>(int)> listes;
    std::function<std::string(int)> idDe;
  } lus[] = {
      {"one household lists {X} once, n declarations carry it", 1,
       [](int) { return std::vector<std::string>{"{X}"}; }, kX},
      {"n households, each listing its own declaration", -1,
       [](int f) { return std::vector<std::string>{"{D-" + std::to_string(f) + "}"}; }, kPropre},
      // An older writer lists the forms that had no GUID yet as empty ids:
      // listed again and again, they designate no declaration.
      {"empty ids listed by every household", -1,
       [](int f) { return std::vector<std::string>{"", "{D-" + std::to_string(f) + "}", "", ""}; }, kPropre},
      // A first export of a writer that lists the forms before giving them
      // their GUIDs: each household's empty id designates its own 2042.
      {"each household lists its 2042 under an empty id", -1, [](int) { return std::vector<std::string>{""}; },
       kPropre},
  };
  for (const auto& l : lus) {
    for (const int n : {100, 200}) {
      Etude e;
      TEchangeXml echange(e.donnee);
      ASSERT_TRUE(echange.chargementXML(Texte(l.foyers < 0 ? n : l.foyers, l.listes, n, l.idDe)))
          << l.cas << ": " << echange.getMessageRefus();
      EXPECT_EQ(Personnes(e), static_cast<size_t>(n)) << l.cas;  // each declaration read once
      if (l.foyers < 0) {
        // Each household its own.
        for (const int f : {0, n / 2, n - 1}) {
          const auto& enfants = e.foyer(f).getDonnee2042()->getListePercha()->getListePersCharge();
          ASSERT_EQ(enfants.size(), 1u) << l.cas << ", household " << f;
          EXPECT_EQ(*enfants.front().Get(StringAsId42("PCH_Prenom")), "Enfant " + std::to_string(f)) << l.cas;
        }
      }
    }
  }
}

}  // namespace identifiants_listes
