/*
 * Flattens a study held in memory into a tree of named texts, and works out on such trees what a
 * study should hold once a text has been read into it. Releve and ReleveFoyer walk the model's
 * objects, writing values under dotted names and lists as child states. NouvelleEtude and
 * NouveauFoyer give the same kind of tree for a blank study and a blank household, and Applique
 * and Complete lay one tree over another without touching the model. PremiereDifference then names
 * the first place where two trees part. Since trees are compared by name and text alone, the
 * walking side and the blank side must spell names, zeros and empty dates the same way.
 */
#include "exchange_etat.h"

#include <charconv>
#include <cstring>
#include <iterator>

#include "ltr42/conseil.h"
#include "ltr42/ltr42.h"
#include "vtqdonnee/donnee_vestra.h"

namespace fuzz::exchange {

namespace {

// Bounds the one Champ call whose length is given by hand. It must not exceed the real buffer, or
// strnlen could read past its end when no null is found.
constexpr size_t kTailleType = 21;  // the study parameters' buffer of the study's type

// The quotes keep an empty value visible in a message: it shows as a pair of quotes, which cannot
// be taken for the "(aucune)" of a missing entry.
std::string Cite(const std::string* valeur) { return valeur != nullptr ? "« " + *valeur + " »" : "(aucune)"; }

// Fills `premiere` with the first difference and does nothing more once it holds text, so the
// caller must pass it empty. Values are compared before lists. `lieu` is the path down to the
// current state, grown at each recursion, so that a message can start with
// "foyers[0].2044.proprietes[1].".
void Difference(const Etat& attendu, const Etat& obtenu, const std::string& lieu, std::string& premiere) {
  auto a = attendu.valeurs.begin();
  auto o = obtenu.valeurs.begin();
  // Walks two sorted maps side by side: when the front names differ, the smaller one is missing
  // from the other map. With a, c expected and a, b, c obtained, the a entries match and both
  // sides advance, then b < c reports b as obtained but not expected. The iterators move only on a
  // match; the other branches fill `premiere`, which ends the loop.
  while (premiere.empty() && (a != attendu.valeurs.end() || o != obtenu.valeurs.end())) {
    if (o == obtenu.valeurs.end() || (a != attendu.valeurs.end() && a->first < o->first)) {
      premiere = lieu + a->first + ": attendu " + Cite(&a->second) + ", obtenu (aucune)";
    } else if (a == attendu.valeurs.end() || o->first < a->first) {
      premiere = lieu + o->first + ": attendu (aucune), obtenu " + Cite(&o->second);
    } else if (a->second != o->second) {
      premiere = lieu + a->first + ": attendu " + Cite(&a->second) + ", obtenu " + Cite(&o->second);
    } else {
      ++a;
      ++o;
    }
  }
  // Stands for a list that one side lacks, so a missing list and an empty one compare as equal.
  // Functions here may therefore create an empty list or leave it out without causing a
  // difference.
  static const std::vector<Etat> kAucun;
  // Gathers the list names of both sides, each once and in sorted order; the mapped int carries
  // nothing.
  std::map<std::string, int> noms;
  for (const auto& [nom, liste] : attendu.listes) noms[nom] = 0;
  for (const auto& [nom, liste] : obtenu.listes) noms[nom] = 0;
  for (const auto& [nom, rien] : noms) {
    if (!premiere.empty()) return;
    const auto trouveA = attendu.listes.find(nom);
    const auto trouveO = obtenu.listes.find(nom);
    const std::vector<Etat>& la = trouveA != attendu.listes.end() ? trouveA->second : kAucun;
    const std::vector<Etat>& lo = trouveO != obtenu.listes.end() ? trouveO->second : kAucun;
    // Elements present on both sides are compared before the sizes, so a message points at a value
    // where it can. With 3 elements expected and 2 obtained, a difference inside element 1 is
    // reported rather than the counts.
    for (size_t i = 0; i < la.size() && i < lo.size() && premiere.empty(); ++i) {
      Difference(la[i], lo[i], lieu + nom + "[" + std::to_string(i) + "].", premiere);
    }
    // Reached with `premiere` still empty only when the shared elements agree: the lists then
    // differ by their tail alone.
    if (premiere.empty() && la.size() != lo.size()) {
      premiere = lieu + nom + ": attendu " + std::to_string(la.size()) + " éléments, obtenu " +
                 std::to_string(lo.size());
    }
  }
}

// The texts of a field of text, of numbers.
std::string Champ(const char* champ, size_t taille) { return std::string(champ, strnlen(champ, taille)); }
// Takes the bound from the array's type, so a field filled to its last byte with no terminating
// null is read up to N characters and no further.
template <size_t N>
std::string Champ(const char (&champ)[N]) {
  return Champ(champ, N);
}
// Used for integers. Doubles go through TexteDouble, so that two close but different values keep
// different texts.
template <class N>
std::string Nombre(N valeur) {
  return std::to_string(valeur);
}

// A null list adds nothing. Otherwise the notes keep their order, which counts because Difference
// pairs list elements by index.
void ReleveNotes(Etat& etat, TListeFeuillet* notes, const std::string& nom) {
  if (notes == nullptr) return;
  std::vector<Etat>& liste = etat.listes[nom];
  for (const TFeuillet& feuillet : *notes) {
    Etat& note = liste.emplace_back();
    note.valeurs["titre"] = Champ(feuillet.titre);
    note.valeurs["corps"] = Champ(feuillet.corps);
  }
}

// A list of objects that keep their values by letter number.
template <class Objet>
void ReleveItems(Etat& etat, const std::string& nom, const std::vector<Objet>& objets, Sorte sorte) {
  // The reference stays valid while the loop runs, since nothing else is added to this vector and
  // map entries do not move.
  std::vector<Etat>& liste = etat.listes[nom];
  // No prefix is needed inside an element: the list's name and the index already place the letter,
  // as in "2072.cessions[0].L5".
  for (const Objet& objet : objets) ReleveLettres(liste.emplace_back(), "", objet, sorte);
}

// Names count from 1 while the array counts from 0: montants[0] is written as "m1" and the last
// amount as "m" followed by N.
template <size_t N>
void ReleveMontants(Etat& item, const double (&montants)[N]) {
  for (size_t i = 0; i < N; ++i) item.valeurs["m" + std::to_string(i + 1)] = TexteDouble(montants[i]);
}

// Reads the list by count and index, from 0 to GetNbElement() - 1, and gives each income plain
// names rather than letter numbers.
template <class Liste>
void ReleveRevenus(Etat& etat, const std::string& nom, Liste& revenus) {
  std::vector<Etat>& liste = etat.listes[nom];
  for (int32_t i = 0; i < revenus.GetNbElement(); ++i) {
    const dmqfiscal2047::TRevenu2047& revenu = revenus.GetElement(i);
    Etat& item = liste.emplace_back();
    item.valeurs["libelle"] = TexteHote(revenu.getLibelle());
    item.valeurs["pays"] = TexteHote(revenu.getPays());
    item.valeurs["montant"] = TexteDouble(revenu.getMontantRevenuEtranger());
    item.valeurs["impot"] = TexteDouble(revenu.getImpotEtranger());
  }
}

// A name added here needs its blank value in NouvelleEtude as well. Otherwise a state built from
// the blank study lacks the name, unless the text carries it, and the comparison reports it.
void ReleveClientEtEtude(Etat& e, TDonneeVestra& donnee) {
  DonneeVestra& r = *donnee.GetDonneeVestra();
  const dmqfiscal::TEtatCivilFiscal& c = *r.getEtatCivilDossier();
  e.valeurs["client.nom"] = Champ(c.nom);
  e.valeurs["client.prenom"] = Champ(c.prenom);
  e.valeurs["client.civilite"] = Nombre(c.civilite);
  e.valeurs["client.adresse"] = Champ(c.adresse);
  e.valeurs["client.codePostal"] = Champ(c.codePostal);
  e.valeurs["client.ville"] = Champ(c.ville);
  e.valeurs["client.telPers"] = Champ(c.telPers);
  e.valeurs["client.telProf"] = Champ(c.telProf);
  e.valeurs["client.fax"] = Champ(c.fax);
  e.valeurs["client.telMobile"] = Champ(c.telMobile);
  e.valeurs["client.email"] = Champ(c.email);
  e.valeurs["client.jourNaissance"] = Nombre(c.jourNaissance);
  e.valeurs["client.moisNaissance"] = Nombre(c.moisNaissance);
  e.valeurs["client.anneeNaissance"] = Nombre(c.anneeNaissance);
  e.valeurs["etude.descriptif"] = Champ(r.descriptif);
  e.valeurs["etude.information"] = Champ(r.information);
  e.valeurs["etude.dtCreation"] = Champ(r.dtCreation);
  e.valeurs["etude.hrCreation"] = Champ(r.hrCreation);
  e.valeurs["etude.dtMaj"] = Champ(r.dtMaj);
  e.valeurs["etude.hrMaj"] = Champ(r.hrMaj);
  e.valeurs["etude.vCreation"] = Champ(r.vCreation);
  e.valeurs["etude.vModification"] = Champ(r.vModification);
  e.valeurs["etude.vModification2"] = Champ(r.vModification2);
  e.valeurs["etude.anneeBase"] = Nombre(r.anneeBase);
  e.valeurs["etude.anneeFiscale"] = Nombre(r.anneeFiscale);
  e.valeurs["etude.devise"] = Nombre(r.devise);
  e.valeurs["etude.referenceDossier"] = Champ(r.referenceDossier);
  e.valeurs["etude.guid"] = Champ(r.guid);
  e.valeurs["etude.taux"] = TexteDouble(r.GetTauxEvolutionIR());
  e.valeurs["etude.type"] = Champ(donnee.GetParamVestra()->getTypeDossier(), kTailleType);
  e.valeurs["etude.nomFichierComp"] = TexteHote(donnee.GetParamVestra()->getNomFichierComp());
  e.valeurs["etude.motDePasse"] = donnee.GetPassWrd();
  e.valeurs["etude.id"] = TexteHote(donnee.getGuid());
}

// Three objects keep their values by letter and each gets its own prefix; the payment and tax
// advice structures are read member by member under the members' names.
void ReleveConseils(Etat& e, DonneeVestra& r) {
  ReleveLettres(e, "perp.", r.dataPERP, Sorte::Perp);
  ReleveLettres(e, "madelin.", r.dataMadelin, Sorte::Madelin);
  ReleveLettres(e, "valmob.", r.conseilValMob, Sorte::ValMob);
  const TPaiementConseil& p = r.paiement;
  e.valeurs["paiement.ImpotPrec"] = TexteDouble(p.ImpotPrec);
  e.valeurs["paiement.Impot"] = TexteDouble(p.Impot);
  e.valeurs["paiement.ImpotEstiDGI"] = TexteDouble(p.ImpotEstiDGI);
  e.valeurs["paiement.Regime"] = Nombre(p.Regime);
  e.valeurs["paiement.Inutilise"] = Nombre(p.Inutilise);
  e.valeurs["paiement.MoisDerPaie"] = Nombre(p.MoisDerPaie);
  e.valeurs["paiement.Modul"] = Nombre(p.Modul);
  e.valeurs["paiement.MoisModul"] = Nombre(p.MoisModul);
  e.valeurs["paiement.InterSurVers"] = Nombre(p.InterSurVers);
  e.valeurs["paiement.MoisChangeReg"] = Nombre(p.MoisChangeReg);
  e.valeurs["paiement.ModuleVisite"] = Nombre(p.ModuleVisite);
  const TConseilFiscal& c = r.conseil;
  e.valeurs["conseil.TauxFin1"] = TexteDouble(c.TauxFin1);
  e.valeurs["conseil.TauxFin2"] = TexteDouble(c.TauxFin2);
  // Each name sits beside its member so that key and value stay together; the loop below turns the
  // first pair into "conseil.SelCbDef".
  const std::pair<const char*, int16_t> courts[] = {{"SelCbDef", c.SelCbDef},
                                                    {"SelCb1Fin", c.SelCb1Fin},
                                                    {"SelCb2Fin", c.SelCb2Fin},
                                                    {"SelCbOpti", c.SelCbOpti},
                                                    {"SelCbDepDef", c.SelCbDepDef}};
  // The prefix has to be made a std::string first, because two character pointers cannot be joined
  // with +.
  for (const auto& [nom, valeur] : courts) e.valeurs[std::string("conseil.") + nom] = Nombre(valeur);
  const std::pair<const char*, int32_t> longs[] = {
      {"AnneeInvDef", c.AnneeInvDef},   {"InvDef", c.InvDef},
      {"AnneeProdFin", c.AnneeProdFin}, {"InvFin", c.InvFin},
      {"AnneeInvOpti", c.AnneeInvOpti}, {"InvOpti", c.InvOpti},
      {"AnneeDepDef", c.AnneeDepDef},   {"InvDepDef", c.InvDepDef},
      {"FraisReelsJust", c.FraisReelsJust}, {"FraisReelsJustCli", c.FraisReelsJustCli},
      {"FraisReelsJustConj", c.FraisReelsJustConj}, {"FraisRembCli", c.FraisRembCli},
      {"FraisRembConj", c.FraisRembConj}};
  for (const auto& [nom, valeur] : longs) e.valeurs[std::string("conseil.") + nom] = Nombre(valeur);
}

// The current element of each annex list is no value of the text: it is
// not walked.
void Releve2725(Etat& e, TDonnee2725& f) {
  e.valeurs["2725.guid"] = TexteHote(f.getGuid());
  ReleveLettres(e, "2725.", f, Sorte::Formulaire2725);
  // The longer prefix keeps the letters of the form and of its income object apart. Were both to
  // hold letter 5 under "2725.", the second would overwrite the first; here they are "2725.L5" and
  // "2725.revenus.L5".
  ReleveLettres(e, "2725.revenus.", *f.DonneeRevenuISF(), Sorte::Element2725);
  ReleveItems(e, "2725.annexe1", f.DonneeAnnexe1ISF()->getElements(), Sorte::Element2725);
  ReleveItems(e, "2725.annexe2", f.DonneeAnnexe2ISF()->getElements(), Sorte::Element2725);
  ReleveItems(e, "2725.annexe3", f.DonneeAnnexe3ISF()->getElements(), Sorte::Element2725);
  ReleveItems(e, "2725.annexe32", f.DonneeAnnexe3_2ISF()->getElements(), Sorte::Element2725);
  // FusionDe and NouvelleEtude know this list by its name, and FusionDe knows "2725.impots" too.
  // Renamed here alone, the list would no longer meet its blank entries and would fall under the
  // default rule of appending.
  ReleveItems(e, "2725.annexe4", f.DonneeAnnexe4ISF()->getElements(), Sorte::Element2725);
  ReleveItems(e, "2725.etranger", f.DonneeEtrangerISF()->getElements(), Sorte::Element2725);
  ReleveItems(e, "2725.impots", f.DonneeImpotISF()->getImpot(), Sorte::Element2725);
}

// The lists come from several parts of the form but all sit under "2035." with no mention of the
// part, so two parts must not use the same list name.
void Releve2035(Etat& e, TDonnee_2035& f) {
  e.valeurs["2035.guid"] = TexteHote(f.getGuid());
  ReleveLettres(e, "2035.", f, Sorte::Formulaire2035);
  ReleveItems(e, "2035.gains", f.getD2035A()->getGainsDivers(), Sorte::Formulaire2035);
  ReleveItems(e, "2035.pertes", f.getD2035A()->getPertesDiverses(), Sorte::Formulaire2035);
  ReleveItems(e, "2035.divADeduire", f.getD2035B()->getDiversADeduire(), Sorte::Formulaire2035);
  ReleveItems(e, "2035.divAReintegrer", f.getD2035B()->getDiversAReintegrer(), Sorte::Formulaire2035);
  ReleveItems(e, "2035.vehicules", f.getD2035B()->getVehicule(), Sorte::Formulaire2035);
  ReleveItems(e, "2035.persMorales", f.getD2035F()->getPM(), Sorte::Formulaire2035);
  ReleveItems(e, "2035.persPhysiques", f.getD2035F()->getPP(), Sorte::Formulaire2035);
  ReleveItems(e, "2035.filiales", f.getD2035G()->getFiliale(), Sorte::Formulaire2035);
  ReleveItems(e, "2035.employeurs", f.getD2035Suite()->getEmployeur(), Sorte::Formulaire2035);
  ReleveItems(e, "2035.immobilisations", f.getD2035Suite()->getImmobilisation(), Sorte::Formulaire2035);
  ReleveItems(e, "2035.associes", f.getD2035Suite()->getAssocie(), Sorte::Formulaire2035);
  ReleveItems(e, "2035.cabinetsSecondaires", f.getD2035()->getDeclarant()->getCabinetSecondaire(), Sorte::Formulaire2035);
}

// Associates and properties hold lists of their own, so each becomes a state with nested lists,
// giving paths such as "2072.associes[1].quoteParts[0].L3".
void Releve2072(Etat& e, dmqfiscal2072::TDonnee2072& f) {
  e.valeurs["2072.guid"] = TexteHote(f.getGuid());
  ReleveLettres(e, "2072.", f, Sorte::Formulaire2072);
  std::vector<Etat>& associes = e.listes["2072.associes"];
  for (dmqfiscal2072::TAssocie2072& associe : f.getAssocie2072()) {
    // `item` refers into the vector and stays valid for this round only, as the next emplace_back
    // may move the elements. What follows adds to the item's own lists, never to `associes`.
    Etat& item = associes.emplace_back();
    ReleveLettres(item, "", associe, Sorte::Formulaire2072);
    ReleveItems(item, "quoteParts", associe.getBulletin2072()->getQuotePartPropriete(), Sorte::Formulaire2072);
    ReleveItems(item, "repartitions", associe.getBulletin2072()->getRepartitionOperationsSociete(), Sorte::Formulaire2072);
    std::vector<Etat>& jouissances = item.listes["jouissances"];
    for (const auto& jouissance : associe.getListeProprieteJouissanceGratuite()) {
      // These entries are described by two codes rather than by letters, hence the plain names.
      Etat& j = jouissances.emplace_back();
      j.valeurs["codePropriete"] = TexteHote(jouissance.getCodePropriete());
      j.valeurs["codeAssocie"] = TexteHote(jouissance.getCodeAssocie());
    }
  }
  std::vector<Etat>& proprietes = e.listes["2072.proprietes"];
  for (dmqfiscal2072::TPropriete2072& propriete : f.getPropriete2072()) {
    Etat& item = proprietes.emplace_back();
    ReleveLettres(item, "", propriete, Sorte::Formulaire2072);
    ReleveItems(item, "locataires", propriete.getLocataire(), Sorte::Formulaire2072);
    ReleveItems(item, "beneficiaires", propriete.getBeneficiaire(), Sorte::Formulaire2072);
    ReleveItems(item, "composants", propriete.getAmortissementComposant()->getComposant(), Sorte::Formulaire2072);
  }
  ReleveItems(e, "2072.cessions", f.getOperationSociete()->getCession(), Sorte::Formulaire2072);
  ReleveItems(e, "2072.cessionParts", f.getCessionsPartsSociete()->getCessionParts(), Sorte::Formulaire2072);
}

// The household without its notes, which the study or the household keeps
// depending on its index.
Etat ReleveFoyerSansNotes(TDonneeIR& foyer) {
  Etat e;
  e.valeurs["guid"] = TexteHote(foyer.getGuid());
  const dmqfiscal::TIdentDonnee& identite = *foyer.getIdentDonnee();
  e.valeurs["debut"] = TexteDate(identite.getDateDebut());
  e.valeurs["fin"] = TexteDate(identite.getDateFin());
  std::vector<Etat>& personnes = e.listes["personnes"];
  // Each person becomes an element with a single value, so the comparison covers both the order
  // and the number of persons.
  for (const std::string& personne : identite.getListePersonnes()) personnes.emplace_back().valeurs["v"] = TexteHote(personne);
  // Passing through int gives a number as text, in line with the "0" that NouveauFoyer sets for
  // these three names.
  e.valeurs["etatCivilAuto"] = Nombre(int{foyer.getFiscaEtatCivilAutoUpdate()});
  e.valeurs["2042Auto"] = Nombre(int{foyer.getFisca2042AutoUpdate()});
  e.valeurs["2044Auto"] = Nombre(int{foyer.getFisca2044AutoUpdate()});
  e.valeurs["ajustementIR"] = TexteDouble(foyer.getAjustementIR());

  TDonnee2042& f42 = *foyer.getDonnee2042();
  e.valeurs["2042.guid"] = TexteHote(f42.getGuid());
  ReleveLettres(e, "2042.", f42, Sorte::Formulaire2042);
  std::vector<Etat>& frais = e.listes["2042.frais"];
  // This list holds pointers, and each one is dereferenced directly: it must contain no null.
  for (TDetailFrais* detail : foyer.getMajFraisReels()->GetFraisReelsInfos()->GetListeDetailsFrais()) {
    ReleveLettres(frais.emplace_back(), "", *detail, Sorte::Frais);
  }
  std::vector<Etat>& enfants = e.listes["2042.pch"];
  for (const TPersCharge& enfant : f42.getListePercha()->getListePersCharge()) {
    ReleveLettres(enfants.emplace_back(), "", enfant, Sorte::PersonneCharge);
  }
  std::vector<Etat>& ifus = e.listes["2042.ifu"];
  for (const TDonneeUnIFU& ifu : *foyer.getDonneeIFU()) {
    Etat& item = ifus.emplace_back();
    item.valeurs["etablissement"] = Champ(ifu.etablissement);
    ReleveMontants(item, ifu.montants);
  }
  ReleveItems(e, "2042.revdiff", f42.getRevenusDifferes(), Sorte::RevenuDiffere);
  ReleveItems(e, "2042.invlog", f42.getInvestissementsLogement(), Sorte::InvLogement);
  ReleveItems(e, "2042.invent", f42.getInvestissementsEntreprise(), Sorte::InvEntreprise);
  std::vector<Etat>& reports = e.listes["2042.prop"];
  for (const TPropriete2044Pour2042& report : f42.getPropriete2044Reports()) ReleveMontants(reports.emplace_back(), report.montants);

  TDeclaration2044& f44 = *foyer.Donnee2044();
  e.valeurs["2044.guid"] = TexteHote(f44.getGuid());
  ReleveLettres(e, "2044.", f44, Sorte::Formulaire2044);
  std::vector<Etat>& biens = e.listes["2044.proprietes"];
  // Loans and works stay nested under their property, so an element that moves to another property
  // shows up as a difference.
  for (TPropriete2044& bien : f44.GetListeProp()) {
    Etat& item = biens.emplace_back();
    ReleveLettres(item, "", bien, Sorte::Element2044);
    ReleveItems(item, "emprunts", bien.getEmprunts(), Sorte::Element2044);
    ReleveItems(item, "travaux", bien.getTravauxs(), Sorte::Element2044);
  }

  dmqfiscal2047::TDeclaration2047& f47 = *foyer.Declaration2047();
  e.valeurs["2047.guid"] = TexteHote(f47.getGuid());
  ReleveLettres(e, "2047.", *f47.getGeneral2047(), Sorte::Formulaire2047);
  ReleveRevenus(e, "2047.credit", *f47.getListeRevenuAvecCreditImpot());
  ReleveRevenus(e, "2047.taux", *f47.getListeRevenuTauxEffectif());
  ReleveRevenus(e, "2047.vm", *f47.getListeRevenuVMEtrangeres());

  TDeclaration2074& f74 = *foyer.getDonnee2074();
  e.valeurs["2074.guid"] = TexteHote(f74.getGuid());
  ReleveLettres(e, "2074.", f74, Sorte::Formulaire2074);
  ReleveItems(e, "2074.titre_intermediaire", f74.getValeursMobilieres().getVMCalculIF(), Sorte::Cession);
  ReleveItems(e, "2074.titre_indirect", f74.getValeursMobilieres().getVMCalculContribuable(), Sorte::Cession);
  ReleveItems(e, "2074.titre_direct", f74.getValeursMobilieres().getVMCalculIFMixte(), Sorte::Cession);
  ReleveItems(e, "2074.pea", f74.getTitres().getPEA(), Sorte::Cession);
  ReleveItems(e, "2074.part_fcimt", f74.getTitres().getFCIMT(), Sorte::Cession);

  // Two objects of the same sort are read here; only the prefixes "bn." and "bn1." keep their
  // letters from overwriting each other.
  e.valeurs["bn.guid"] = TexteHote(foyer.getBouclierN()->getGuid());
  ReleveLettres(e, "bn.", *foyer.getBouclierN(), Sorte::Bouclier);
  e.valeurs["bn1.guid"] = TexteHote(foyer.getBouclierN1()->getGuid());
  ReleveLettres(e, "bn1.", *foyer.getBouclierN1(), Sorte::Bouclier);
  return e;
}

// Only the presence of the mark counts; the text stored under it is not read.
bool SansLettres(const Etat& item) { return item.valeurs.count(kSansLettres) != 0; }

// The taxes due of `base` with those of a text read into them: the list
// grows to hold every entry (with blank taxes); a tax with letters takes the
// place of the tax at its position, one without letters changes no tax.
std::vector<Etat> ParPosition(const std::vector<Etat>& base, const std::vector<Etat>& lues) {
  // With taxes A, B in the base and X, one without letters, Z in the text, the list grows to three
  // and becomes X, B, Z.
  std::vector<Etat> resultat = base;
  // Only ever grows the list: a text with one tax leaves the base's later taxes in place. The
  // growth must come before the loop, which writes at every position of `lues` that has letters.
  if (resultat.size() < lues.size()) resultat.resize(lues.size());
  for (size_t p = 0; p < lues.size(); ++p) {
    if (!SansLettres(lues[p])) resultat[p] = lues[p];
  }
  return resultat;
}

}  // namespace

// The null date is tested before formatting and gets words of its own. NouveauFoyer writes the
// same words for "debut" and "fin", so the two must change together.
std::string TexteDate(const wyq::Date& date) { return date.IsNull() ? "(pas de date)" : date.str(wyq::Date::kFormatISO); }

// Returns an empty text when the two states agree. Otherwise the message starts with the path of
// the entry and gives the expected value, then the obtained one.
std::string PremiereDifference(const Etat& attendu, const Etat& obtenu) {
  std::string premiere;
  Difference(attendu, obtenu, "", premiere);
  return premiere;
}

// Shared by ReleveLettres and NouvelleEtude, so that a letter has one spelling on both sides: 12
// gives "L12".
std::string NomLettre(int16_t numero) { return "L" + std::to_string(numero); }

// std::to_chars without a precision gives the shortest text that reads back as the same double,
// whatever the locale: 0.1 gives "0.1" and 0 gives "0", the text NouvelleEtude uses. Equal texts
// thus mean the same number, though a negative zero gives "-0" and differs from "0". The 64
// characters are more than the longest such text needs.
std::string TexteDouble(double valeur) {
  char texte[64];
  const auto fin = std::to_chars(texte, texte + sizeof texte, valeur).ptr;
  // Built from the two ends because to_chars writes no terminating null.
  return std::string(texte, fin);
}

// Rebuilding the string from c_str() cuts it at its first null character: "ab", a null, then "cd"
// becomes "ab". What follows a null therefore never counts in a comparison.
std::string TexteHote(const std::string& texte) { return texte.c_str(); }

// Looks up the letters listed for `sorte` rather than walking the object, then compares the number
// found with the object's own count. With 5 letters held and 3 of them listed, the entry "autres
// lettres" is "2", so a letter outside the list still shows up as a difference.
void ReleveLettres(Etat& etat, const std::string& prefixe, const TValeursLettres& objet, Sorte sorte) {
  size_t trouvees = 0;
  for (const Lettre& lettre : LettresDe(sorte)) {
    const std::string* valeur = objet.Get(lettre.numero);
    // An absent letter leaves no entry, whereas a letter holding an empty text leaves an empty
    // one: the two compare as different.
    if (valeur == nullptr) continue;
    etat.valeurs[prefixe + NomLettre(lettre.numero)] = *valeur;
    // The total is right only if LettresDe gives each number once; a number listed twice would be
    // counted twice.
    ++trouvees;
  }
  // Letters the model does not fill: none is expected anywhere.
  if (objet.Count() != trouvees) etat.valeurs[prefixe + "autres lettres"] = std::to_string(objet.Count() - trouvees);
}

// Adds the notes the household itself keeps, one list per slot, named "notes.0", "notes.1" and so
// on.
Etat ReleveFoyer(TDonneeIR& foyer) {
  Etat e = ReleveFoyerSansNotes(foyer);
  for (int slot = 0; slot < TDMQDonneeFiscale::kNombreListesFeuillets; ++slot) {
    ReleveNotes(e, foyer.getListeFeuillets(slot), "notes." + std::to_string(slot));
  }
  return e;
}

// Gives the whole study as one state. The names at the top level carry their form's prefix, since
// study, advice and forms all share this one map.
Etat Releve(TDonneeVestra& donnee) {
  Etat e;
  DonneeVestra& r = *donnee.GetDonneeVestra();
  e.valeurs["version"] = donnee.getVersionDossier();
  ReleveClientEtEtude(e, donnee);
  ReleveLettres(e, "ec.", *r.getEtatCivilDossier(), Sorte::EtatCivil);
  ReleveConseils(e, r);
  e.valeurs["complement.code"] = Nombre(donnee.GetParamVestra()->getCodeEtudeComp());
  e.valeurs["complement.2725"] = Nombre(int{r.getFisca2725AutoUpdate()});
  e.valeurs["complement.ajustISF"] = TexteDouble(r.GetAjustISF());
  // These are the lists kept by the study, written at the top level; notes kept by a household
  // appear inside its element of "foyers".
  for (int slot = 0; slot < TDMQDonneeFiscale::kNombreListesFeuillets; ++slot) {
    ReleveNotes(e, r.getListeFeuillets(slot), "notes." + std::to_string(slot));
  }
  std::vector<Etat>& foyers = e.listes["foyers"];
  // If the data is null or of another type, the cast gives null and "foyers" stays an empty list.
  if (auto* ir = dynamic_cast<TDonneeFiscaleIR*>(r.getDonneeFiscaleIR())) {
    for (size_t i = 0; i < ir->getListeDonneeIR().size(); ++i) {
      TDonneeIR& foyer = ir->getListeDonneeIR()[i];
      // Households 0 and 1 are read without notes, as theirs belong to the study's slots read
      // above; from index 2 on, a household brings its own, for example under "foyers[2].notes.0".
      foyers.push_back(i < 2 ? ReleveFoyerSansNotes(foyer) : ReleveFoyer(foyer));
    }
  }
  Releve2725(e, *r.getDonneeFiscaleISF()->getDonnee2725());
  Releve2035(e, *donnee.GetDonnee2035());
  Releve2072(e, *donnee.GetDonnee2072());
  return e;
}

// Builds the state expected of a blank study of the given type. It holds no letters except the
// annex 4 categories, because ReleveLettres writes no entry for an absent letter.
Etat NouvelleEtude(const std::string& type) {
  Etat e;
  e.valeurs["version"] = "";
  for (const char* texte : {"client.nom", "client.prenom", "client.adresse", "client.codePostal", "client.ville",
                            "client.telPers", "client.telProf", "client.fax", "client.telMobile", "client.email",
                            "etude.descriptif", "etude.information", "etude.dtCreation", "etude.hrCreation",
                            "etude.dtMaj", "etude.hrMaj", "etude.vCreation", "etude.vModification",
                            "etude.vModification2", "etude.referenceDossier", "etude.guid", "etude.nomFichierComp",
                            "etude.motDePasse", "etude.id", "2725.guid", "2035.guid", "2072.guid"}) {
    e.valeurs[texte] = "";
  }
  // "0" is what both Nombre and TexteDouble give for zero, so whole numbers and amounts can share
  // this list.
  for (const char* nombre :
       {"client.civilite", "client.jourNaissance", "client.moisNaissance", "client.anneeNaissance",
        "etude.anneeBase", "etude.anneeFiscale", "etude.devise", "etude.taux", "paiement.ImpotPrec",
        "paiement.Impot", "paiement.ImpotEstiDGI", "paiement.Regime", "paiement.Inutilise", "paiement.MoisDerPaie",
        "paiement.Modul", "paiement.MoisModul", "paiement.InterSurVers", "paiement.MoisChangeReg",
        "paiement.ModuleVisite", "conseil.TauxFin1", "conseil.TauxFin2", "conseil.SelCbDef", "conseil.SelCb1Fin",
        "conseil.SelCb2Fin", "conseil.SelCbOpti", "conseil.SelCbDepDef", "conseil.AnneeInvDef", "conseil.InvDef",
        "conseil.AnneeProdFin", "conseil.InvFin", "conseil.AnneeInvOpti", "conseil.InvOpti", "conseil.AnneeDepDef",
        "conseil.InvDepDef", "conseil.FraisReelsJust", "conseil.FraisReelsJustCli", "conseil.FraisReelsJustConj",
        "conseil.FraisRembCli", "conseil.FraisRembConj", "complement.code", "complement.2725",
        "complement.ajustISF"}) {
    e.valeurs[nombre] = "0";
  }
  e.valeurs["etude.type"] = type;
  std::vector<Etat>& annexe4 = e.listes["2725.annexe4"];
  // A blank study already has three annex 4 elements, each with its category letter alone. Their
  // order matters, as elements are compared by index.
  for (const char* categorie : {"1", "18", "21"}) annexe4.emplace_back().valeurs[NomLettre(kCategorie2725)] = categorie;
  return e;
}

// The starting point of each household in Applique and Complete. The names must be those
// ReleveFoyerSansNotes writes whatever the household holds; letters and lists are left out because
// a blank one has none.
Etat NouveauFoyer() {
  Etat e;
  for (const char* texte : {"guid", "2042.guid", "2044.guid", "2047.guid", "2074.guid", "bn.guid", "bn1.guid"}) {
    e.valeurs[texte] = "";
  }
  e.valeurs["debut"] = e.valeurs["fin"] = "(pas de date)";
  for (const char* nombre : {"etatCivilAuto", "2042Auto", "2044Auto", "ajustementIR"}) e.valeurs[nombre] = "0";
  return e;
}

// Says how a list read from a text joins the one already there. A list not named here is appended,
// so a new list that should behave otherwise needs its own line.
Fusion FusionDe(const std::string& liste) {
  if (liste == "2725.annexe4") return Fusion::Remplace;
  if (liste == "2725.impots") return Fusion::ParPosition;
  return Fusion::Ajoute;
}

// Gives the state expected after a text holding `porte` is read into a study in state `base`.
// Values in `porte` win and the others keep the base's; lists follow FusionDe, except households.
// With one gain in the base and two in the text, "2035.gains" ends with three.
Etat Applique(const Etat& base, const Etat& porte, const Etat& foyerNeuf) {
  // Working on a copy leaves `base` unchanged and lets `base` and `porte` be the same object.
  Etat resultat = base;
  for (const auto& [nom, valeur] : porte.valeurs) resultat.valeurs[nom] = valeur;
  for (const auto& [nom, lues] : porte.listes) {
    std::vector<Etat>& liste = resultat.listes[nom];
    if (nom == "foyers") {
      if (lues.empty()) continue;  // a text without household leaves the study's in place
      liste.clear();
      // Each household starts from the blank one, not from the base's household at that index: two
      // households in the base and one in the text leave one, with nothing kept from the former
      // two.
      for (const Etat& foyer : lues) liste.push_back(Applique(foyerNeuf, foyer, foyerNeuf));
      continue;
    }
    switch (FusionDe(nom)) {
      case Fusion::Ajoute: liste.insert(liste.end(), lues.begin(), lues.end()); break;
      // A list present in `porte` but empty clears the base's; only a list whose name is missing
      // from `porte` leaves it as it was.
      case Fusion::Remplace: liste = lues; break;
      case Fusion::ParPosition: liste = ParPosition(liste, lues); break;
    }
  }
  return resultat;
}

// Unlike Applique, does not ask FusionDe: every list named in `record` takes the place of the
// base's, even when empty. With two households in the base and an empty "foyers" in the record,
// none remain, where Applique would keep both. Values and lists the record does not name stay as
// in the base.
Etat Complete(const Etat& base, const Etat& record, const Etat& foyerNeuf) {
  Etat resultat = base;
  for (const auto& [nom, valeur] : record.valeurs) resultat.valeurs[nom] = valeur;
  for (const auto& [nom, liste] : record.listes) {
    std::vector<Etat>& cible = resultat.listes[nom];
    cible.clear();
    // Only households are completed from a blank one, which fills in the names the record leaves
    // out; elements of other lists are taken exactly as recorded.
    for (const Etat& item : liste) cible.push_back(nom == "foyers" ? Complete(foyerNeuf, item, foyerNeuf) : item);
  }
  return resultat;
}

}  // namespace fuzz::exchange
