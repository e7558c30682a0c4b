#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "ltr42/ltr42.h"
#include "ltr42/travaux_formulaires.h"

namespace {

using Lettre = std::tuple<int16_t, std::string, int32_t, int32_t>;  // number, value, indexes

std::vector<Lettre> Lettres(structListeLettres* liste) {
  std::vector<Lettre> lettres;
  for (structListeLettres* l = VaPremiereLettre(liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    lettres.emplace_back(l->numero, l->texte != nullptr ? l->texte : "<null>", l->indice, l->indice2);
  }
  return lettres;
}

// The conversion gives the caller a new list holding the same letters, the
// letters of tables with their indexes; a list the list's adders could not
// make again is left where it is.
TEST(Conversion2042, RebuildsTheListLetterForLetterThroughTheAdders) {
  TListeLettres liste;
  AjouteLettre(liste.address(), 20, "1000", 0, 0, 1, 1);
  AjouteLettre(liste.address(), 21, nullptr, 0, 0, 1, 0);
  AjouteTabLettre(liste.get(), 3, 200, "Repas", 0);
  AjouteTabTabLettre(liste.get(), 1, 2, 201, "", 0);
  AjouteLettre(liste.address(), 22, "5", 0, 0, 1, 1);
  const std::vector<Lettre> avant = Lettres(liste.get());
  structListeLettres* ancienne = liste.get();

  ltr42::travaux::Oublie();
  TDonnee2042 formulaire;
  TMoulinetteInfo info("2011.2", liste.handle());
  info.setMiseAJourAutoEtatCivil(true);
  formulaire.moulinette(info);
  EXPECT_NE(liste.get(), ancienne);
  EXPECT_EQ(Lettres(liste.get()), avant);
  // Recorded with what it was given, for the tests of its callers.
  ASSERT_EQ(ltr42::travaux::Nombre(ltr42::travaux::Genre::Conversion, &formulaire), 1u);
  const ltr42::travaux::Travail* recorded = ltr42::travaux::DerniereConversion(&formulaire);
  EXPECT_EQ(recorded->version, "2011.2");
  EXPECT_TRUE(recorded->miseAJourAuto);
  EXPECT_EQ(recorded->type, typeid(TDonnee2042).name());

  TListeLettres table;
  AjouteLettre(table.address(), 5, "a", 0, 0, 1, 1);
  AjouteTabLettre(table.get(), 0, 6, "b", 0);
  table.get()->indice = 4;  // a first letter of a table: no adder starts a list with one
  TListeLettres marquee;
  AjouteLettre(marquee.address(), 7, "c", 0, 0, 1, 1);
  marquee.get()->format = 'M';
  for (TListeLettres* laissee : {&table, &marquee}) {
    structListeLettres* avantConversion = laissee->get();
    ConvertitListe(TMoulinetteInfo("2011.2", laissee->handle()));
    EXPECT_EQ(laissee->get(), avantConversion);
  }

  structListeLettres* vide = nullptr;
  ConvertitListe(TMoulinetteInfo("2011.2", vide));
  EXPECT_EQ(vide, nullptr);
}

}  // namespace
