// A study of type "IR" filled in every section the export writes, with any
// number of tax households, each with values of its own.
#pragma once

#include <cstring>
#include <string>

#include "ltr42/ltr42.h"
#include "etude.h"

namespace vtqtransfer::test {

// Household `i` must already exist, since `e.foyer(i)` dereferences what the study returns for
// that index. Most values carry `i`, so data read back into the wrong household shows up as a
// difference.
inline void RemplitFoyer(Etude& e, int i) {
  const std::string n = std::to_string(i);
  TDonneeIR& foyer = e.foyer(i);
  foyer.setGuid("{FOYER-" + n + "}");
  dmqfiscal::TIdentDonnee* identite = foyer.getIdentDonnee();
  // The start day moves with the household, 1 January for household 0 and 3 January for household
  // 2, so `i` must stay at 30 or below to give a real day.
  identite->setDateDebut(wyq::Date(2011, 1, 1 + i, true));
  identite->setDateFin(wyq::Date(2011, 12, 31, true));
  identite->ajoutePersonne("Déclarant " + n);
  identite->ajoutePersonne("Conjoint " + n);
  foyer.setFisca2042AutoUpdate(i % 2 == 0);
  // Gives 10.25, 20.5, 30.75 and so on: multiples of a quarter, which a double holds exactly.
  foyer.setAjustementIR(10.25 * (i + 1));

  TDonnee2042& f42 = *foyer.getDonnee2042();
  f42.setGuid("{2042-" + n + "}");
  f42.Set(ltr42::kLettreAnnee, "2011");
  f42.Set(StringAsId42("SALAIRES_V"), std::to_string(30000 + i));
  TDetailFrais frais;
  frais.Set(StringAsId42("FRL_Nature"), "Repas " + n);
  foyer.getMajFraisReels()->GetFraisReelsInfos()->AddFRL(frais);
  TPersCharge enfant;
  enfant.Set(StringAsId42("PCH_Prenom"), "Léa " + n);
  f42.getListePercha()->AjouteEnfantEntierAlaFin(enfant);
  TDonneeUnIFU ifu{};
  std::strcpy(ifu.etablissement, "Banque");
  // Index 1 is the amount that modele_texte.cpp pairs with the letter "IFU_Interets"; the braces
  // above leave the other amounts at 0.
  ifu.montants[1] = 150.5 + i;
  foyer.getDonneeIFU()->push_back(ifu);
  TRevenuDiffere revenu;
  revenu.Set(StringAsId42("REVDIFF_Montant"), std::to_string(5000 + i));
  f42.getRevenusDifferes().push_back(revenu);
  TInvestissementLogement logement(e.record().getParamIR());
  logement.Set(StringAsId42("INVLOG_Dispositif"), "Scellier " + n);
  f42.getInvestissementsLogement().push_back(logement);
  TInvestissementEntreprise entreprise(e.record().getParamIR());
  entreprise.Set(StringAsId42("INVENT_Societe"), "PME " + n);
  f42.getInvestissementsEntreprise().push_back(entreprise);
  TPropriete2044Pour2042 report{};
  report.montants[0] = 8000 + i;
  f42.getPropriete2044Reports().push_back(report);

  TDeclaration2044& f44 = *foyer.Donnee2044();
  f44.setGuid("{2044-" + n + "}");
  Remplit2044(f44, i);

  dmqfiscal2047::TDeclaration2047& f47 = *foyer.Declaration2047();
  f47.setGuid("{2047-" + n + "}");
  f47.getGeneral2047()->Set(2501, std::to_string(45000 + i));
  dmqfiscal2047::TRevenuAvecCreditImpot etranger;
  etranger.setLibelle("Dividendes " + n);
  etranger.setPays("Suisse");
  // Keep this amount nonzero: the reader in modele_texte.cpp expects no entry in this list for a
  // revenue whose amount is 0.
  etranger.setMontantRevenuEtranger(1000 + i);
  etranger.setImpotEtranger(150);
  f47.getListeRevenuAvecCreditImpot()->AjouteElement(etranger);

  TDeclaration2074& f74 = *foyer.getDonnee2074();
  f74.setGuid("{2074-" + n + "}");
  f74.Set(3949, std::to_string(2500 + i));
  TPEA pea;
  pea.Set(3700, "PEA n°" + n);
  f74.getTitres().getPEA().push_back(pea);

  foyer.getBouclierN()->setGuid("{BOUCLIER-" + n + "}");
  // Both shield objects take the same GUID; only their letter 4502 tells them apart, 15000 against
  // 14000 for household 0.
  foyer.getBouclierN1()->setGuid("{BOUCLIER-" + n + "}");
  foyer.getBouclierN()->Set(4502, std::to_string(15000 + i));
  foyer.getBouclierN1()->Set(4502, std::to_string(14000 + i));

  // Notes of the household's 2042, 2044, 2047 and 2074.
  for (int forme = 0; forme < 4; ++forme) {
    // Household 0 takes slots 0 to 3, household 1 takes 6 to 9, household 2 takes 20 to 23. Slot 4
    // stays free for the wealth-tax note that `RemplitTout` adds.
    const int slot = i == 0 ? forme : i == 1 ? forme + 6 : 10 * i + forme;
    e.AjouteNote(slot, "Note " + std::to_string(forme), "Foyer " + n + ", formulaire " + std::to_string(forme));
  }
}

// Expects a study without households: the loop appends each one but fills it by index, so on a
// study that already had some it would refill those and leave the new ones blank. With `foyers` at
// 0 the study-wide sections are still filled.
inline void RemplitTout(Etude& e, int foyers) {
  e.donnee.GetParamVestra()->setTypeDossier("IR");
  e.donnee.setGuid("{ETUDE}");
  e.donnee.SetPassWrd("secret");
  DonneeVestra& r = e.record();
  std::strcpy(r.descriptif, "Étude de M. Dupré");
  std::strcpy(r.information, "Renseignements");
  r.anneeFiscale = 2012;
  r.SetTauxEvolutionIR(1.5);
  auto* ec = r.getEtatCivilDossier();
  std::strcpy(ec->nom, "Dupré");
  std::strcpy(ec->ville, "Orléans");
  ec->anneeNaissance = 1965;
  // Differs in case from the `nom` field above, so a mix-up between field and letter is visible.
  ec->Set(5001, "DUPRÉ");
  ec->Set(5009, "Orléans");

  r.dataPERP.Set(62, "1500");
  r.dataMadelin.Set(25, "320.5");
  r.conseilValMob.Set(45, "Plus-value réalisée");
  r.paiement.ImpotPrec = 1234.5;
  r.paiement.Regime = 2;
  // Negative, as is `FraisRembConj` below, so a lost sign would show.
  r.paiement.ModuleVisite = -7;
  r.conseil.AnneeInvDef = 2011;
  r.conseil.TauxFin2 = 4.5;
  r.conseil.FraisRembConj = -1;

  e.donnee.GetParamVestra()->setCodeEtudeComp(12);
  r.setFisca2725AutoUpdate(true);
  r.SetAjustISF(99.5);

  for (int i = 0; i < foyers; ++i) {
    // Must come before `RemplitFoyer`, which looks the household up by its index.
    e.ir().ajouteDonneeIR();
    RemplitFoyer(e, i);
  }

  TDonnee2725& isf = *r.getDonneeFiscaleISF()->getDonnee2725();
  isf.setGuid("{2725}");
  isf.Set(3005, "120000");
  dmqfiscal2725::TDonneeAnnexe1 a1;
  a1.Set(3100, "Résidence");
  isf.DonneeAnnexe1ISF()->AjouteElement(a1);
  dmqfiscal2725::TDonneeAnnexe2 a2;
  a2.Set(3100, "Forêt");
  isf.DonneeAnnexe2ISF()->AjouteElement(a2);
  dmqfiscal2725::TDonneeAnnexe3 a3;
  a3.Set(3101, "300");
  isf.DonneeAnnexe3ISF()->AjouteElement(a3);
  dmqfiscal2725::TDonneeAnnexe3_2 a32;
  a32.Set(3101, "320");
  isf.DonneeAnnexe3_2ISF()->AjouteElement(a32);
  // Annex 4 is written by index instead of by appending, so its list is set up first.
  isf.DonneeAnnexe4ISF()->InitListe();
  isf.DonneeAnnexe4ISF()->getAnnexe4()[1].Set(3101, "7000");  // category 18
  dmqfiscal2725::TDonneeEtranger etranger;
  etranger.Set(3100, "Chalet");
  isf.DonneeEtrangerISF()->AjouteElement(etranger);
  // Two entries with different amounts, so a dropped or reordered one can be noticed.
  for (const char* montant : {"1200", "800"}) {
    dmqfiscal2725::TDonneeImpot impot;
    impot.Set(3103, montant);
    isf.DonneeImpotISF()->AjouteElement(impot);
  }
  isf.DonneeRevenuISF()->Set(3104, "64000");
  e.AjouteNote(4, "ISF", "Note de l'ISF");
}

// The text with the password's value left out: it travels scrambled with
// random fillers, so it differs at every export (it is checked apart).
inline std::string SansMotDePasse(std::string texte) {
  // Matches this exact spelling of the tag; another attribute or other quotes would leave the
  // password in place.
  const std::string debut = "<lettre code=\"MotDePasse\">";
  const size_t position = texte.find(debut);
  if (position == std::string::npos) return texte;
  const size_t valeur = position + debut.size();
  // The whole value becomes one asterisk, whatever its length. The closing tag is sought from the
  // value onward, because earlier letters end with the same tag; if none followed, everything to
  // the end of the text would be replaced.
  return texte.replace(valeur, texte.find("</lettre>", valeur) - valeur, "*");
}

}  // namespace vtqtransfer::test
