// Filling a study from fuzz bytes. Form objects get their values through the
// letter lists their own builders make (so that each value is on a letter
// the exchange writes) and the form libraries' transfers, or through their
// setters; records through their fields. Each value set is recorded as the
// host holds it: a text of a fixed-size field as the field keeps it, a
// string of the host's up to its first NUL. A study of type "2035" or "SCI"
// has no tax household (its text has none); another has one to three, or now
// and then none.
#include "exchange_study.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "exchange_lettres.h"
#include "exchange_regles.h"
#include "ltr42/conseil.h"
#include "ltr42/ltr42.h"
#include "vtqdonnee/donnee_vestra.h"

namespace fuzz::exchange {

namespace {

// Copies a text into a host field, cut to end within it, and records what
// the field holds.
template <size_t N>
void Copie(char (&champ)[N], const std::string& texte, Etat& record, const std::string& nom) {
  std::strncpy(champ, texte.c_str(), N - 1);
  champ[N - 1] = '\0';
  record.valeurs[nom] = champ;
}

template <class Nombre>
void Pose(Nombre& champ, Nombre valeur, Etat& record, const std::string& nom) {
  champ = valeur;
  record.valeurs[nom] = std::to_string(valeur);
}

void PoseDouble(double& champ, double valeur, Etat& record, const std::string& nom) {
  champ = valeur;
  record.valeurs[nom] = TexteDouble(valeur);
}

// Gives a few letters of the model's list of that kind a text (each letter
// chosen by its rank in the list, so that what the bytes mean does not
// depend on the list's length), recorded under `prefixe`. With `unAuMoins`,
// one letter at least gets a text that is not empty.
TListeLettres Lettres(Octets& octets, Sorte sorte, bool unAuMoins, Etat& record, const std::string& prefixe) {
  TListeLettres liste;
  for (const Lettre& lettre : LettresDe(sorte)) AjouteLettre(liste.address(), lettre.numero, nullptr, 0, 0, 1, 0);
  std::vector<structListeLettres*> lettres;
  for (structListeLettres* l = liste.first(); !FinListeLettre(l); l = VaLettreSuivante(l)) lettres.push_back(l);
  const auto rang = [&] {
    const size_t haut = octets.Octet();
    return ((haut << 8) | octets.Octet()) % lettres.size();
  };
  for (size_t nombre = octets.Jusqua(15); nombre > 0; --nombre) {
    structListeLettres* lettre = lettres[rang()];
    ChangeTexteLettre(lettre, octets.Texte().c_str());
  }
  bool unTexte = false;
  for (const structListeLettres* l : lettres) unTexte = unTexte || SiLettreExisteEtNonVide(l);
  if (unAuMoins && !unTexte) {
    structListeLettres* lettre = lettres[rang()];
    ChangeTexteLettre(lettre, ("v" + std::to_string(octets.Octet())).c_str());
  }
  for (const structListeLettres* l : lettres) {
    if (l->texte != nullptr) record.valeurs[prefixe + NomLettre(l->numero)] = l->texte;
  }
  return liste;
}

// An object that keeps its values by letter number, filled from a list.
template <class Objet>
void Remplit(Octets& octets, Objet& objet, Sorte sorte, bool unAuMoins, Etat& record,
             const std::string& prefixe = std::string()) {
  TListeLettres liste = Lettres(octets, sorte, unAuMoins, record, prefixe);
  objet.TransfertValeurs(liste.get(), kTexteVersChamp);
}

// A few items (sometimes none), most of them with one value at least; each
// is recorded as an item of the list `nom`.
template <class Item, class Ajoute>
void Items(Octets& octets, size_t plus, Sorte sorte, Etat& record, const std::string& nom, Ajoute ajoute) {
  std::vector<Etat>& liste = record.listes[nom];
  const size_t nombre = octets.Jusqua(plus);
  for (size_t i = 0; i < nombre; ++i) {
    Item item;
    Remplit(octets, item, sorte, octets.Octet() % 8 != 0, liste.emplace_back());
    ajoute(item);
  }
}

template <class Item>
void Items(Octets& octets, size_t plus, Sorte sorte, Etat& record, const std::string& nom, std::vector<Item>& items) {
  Items<Item>(octets, plus, sorte, record, nom, [&](const Item& item) { items.push_back(item); });
}

// How the forms of a study get their GUIDs: a count for those made here, and
// a mark put in front of every GUID of the study a text is read into, which
// no text carries (a text writes a control character as a space), so that
// none of its forms ever holds the id of a declaration of the text.
struct Guids {
  int compteur = 0;
  std::string marque;
};

// A form's GUID: none (the export makes one), one character, any text, or
// one of a few that two forms may share.
std::string Guid(Octets& octets, Guids& guids) {
  std::string guid;
  switch (octets.Octet() % 8) {
    case 0: return "";
    case 1: guid = std::string(1, static_cast<char>('A' + octets.Jusqua(25))); break;
    case 2: guid = octets.Texte(); break;
    case 3: guid = "{PARTAGE-" + std::to_string(octets.Jusqua(2)) + "}"; break;
    default: guid = "{GUID-" + std::to_string(++guids.compteur) + "}"; break;
  }
  return guid.empty() ? guid : guids.marque + guid;
}

template <class Formulaire>
void PoseGuid(Octets& octets, Formulaire& formulaire, Guids& guids, Etat& record, const std::string& nom) {
  formulaire.setGuid(Guid(octets, guids));
  record.valeurs[nom] = TexteHote(formulaire.getGuid());
}

void Notes(Octets& octets, TListeFeuillet* liste, Etat& record, const std::string& nom) {
  if (liste == nullptr) return;
  std::vector<Etat>& notes = record.listes[nom];
  const size_t nombre = octets.Jusqua(2);
  for (size_t i = 0; i < nombre; ++i) {
    TFeuillet feuillet{};
    Etat& note = notes.emplace_back();
    Copie(feuillet.titre, octets.Texte(), note, "titre");
    Copie(feuillet.corps, octets.Texte(), note, "corps");
    liste->push_back(feuillet);
  }
}

wyq::Date Date(Octets& octets) {
  if (octets.Octet() % 4 == 0) return wyq::Date();
  const int32_t annee = 1900 + static_cast<int32_t>(octets.Jusqua(200));
  const int32_t mois = 1 + static_cast<int32_t>(octets.Jusqua(11));
  const int32_t jour = 1 + static_cast<int32_t>(octets.Jusqua(27));
  return wyq::Date(annee, mois, jour, true);
}

void RemplitClient(Octets& octets, dmqfiscal::TEtatCivilFiscal& c, Etat& r) {
  const auto texte = [&](auto& champ, const char* nom) {
    if (octets.Oui()) Copie(champ, octets.Texte(), r, std::string("client.") + nom);
  };
  const auto entier = [&](int32_t& champ, const char* nom) {
    if (octets.Oui()) Pose(champ, static_cast<int32_t>(octets.Mot()), r, std::string("client.") + nom);
  };
  texte(c.nom, "nom");
  texte(c.prenom, "prenom");
  entier(c.civilite, "civilite");
  texte(c.adresse, "adresse");
  texte(c.codePostal, "codePostal");
  texte(c.ville, "ville");
  texte(c.telPers, "telPers");
  texte(c.telProf, "telProf");
  texte(c.fax, "fax");
  texte(c.telMobile, "telMobile");
  texte(c.email, "email");
  entier(c.jourNaissance, "jourNaissance");
  entier(c.moisNaissance, "moisNaissance");
  entier(c.anneeNaissance, "anneeNaissance");
}

void RemplitEtudeEtClient(Octets& octets, const Parametres& parametres, TDonneeVestra& donnee, Etat& r) {
  DonneeVestra& e = *donnee.GetDonneeVestra();
  RemplitClient(octets, *e.getEtatCivilDossier(), r);
  const auto texte = [&](auto& champ, const char* nom) {
    if (octets.Oui()) Copie(champ, octets.Texte(), r, std::string("etude.") + nom);
  };
  const auto court = [&](int16_t& champ, const char* nom) {
    if (octets.Oui()) Pose(champ, static_cast<int16_t>(octets.Mot()), r, std::string("etude.") + nom);
  };
  texte(e.descriptif, "descriptif");
  texte(e.information, "information");
  texte(e.dtCreation, "dtCreation");
  texte(e.hrCreation, "hrCreation");
  texte(e.dtMaj, "dtMaj");
  texte(e.hrMaj, "hrMaj");
  court(e.anneeBase, "anneeBase");
  court(e.anneeFiscale, "anneeFiscale");
  texte(e.vCreation, "vCreation");
  court(e.devise, "devise");
  texte(e.vModification, "vModification");
  texte(e.vModification2, "vModification2");
  texte(e.referenceDossier, "referenceDossier");
  texte(e.guid, "guid");
  if (octets.Oui()) {
    const double taux = octets.Double();
    e.SetTauxEvolutionIR(taux);
    r.valeurs["etude.taux"] = TexteDouble(taux);
  }
  donnee.GetParamVestra()->setTypeDossier(parametres.type);
  r.valeurs["etude.type"] = std::string(donnee.GetParamVestra()->getTypeDossier());
  donnee.GetParamVestra()->setNomFichierComp(octets.Texte().c_str());
  r.valeurs["etude.nomFichierComp"] = donnee.GetParamVestra()->getNomFichierComp();
  donnee.SetPassWrd(octets.Texte().c_str());
  r.valeurs["etude.motDePasse"] = donnee.GetPassWrd();
  donnee.setGuid(octets.Texte());
  r.valeurs["etude.id"] = TexteHote(donnee.getGuid());
  TListeLettres civil = Lettres(octets, Sorte::EtatCivil, false, r, "ec.");
  e.getEtatCivilDossier()->TransfertEC(civil.get(), kTexteVersChamp);
}

void RemplitConseils(Octets& octets, DonneeVestra& etude, Etat& r) {
  Remplit(octets, etude.dataPERP, Sorte::Perp, false, r, "perp.");
  Remplit(octets, etude.dataMadelin, Sorte::Madelin, false, r, "madelin.");
  Remplit(octets, etude.conseilValMob, Sorte::ValMob, false, r, "valmob.");
  TPaiementConseil& p = etude.paiement;
  const std::pair<double*, const char*> doubles[] = {
      {&p.ImpotPrec, "paiement.ImpotPrec"}, {&p.Impot, "paiement.Impot"}, {&p.ImpotEstiDGI, "paiement.ImpotEstiDGI"},
      {&etude.conseil.TauxFin1, "conseil.TauxFin1"}, {&etude.conseil.TauxFin2, "conseil.TauxFin2"}};
  for (const auto& [champ, nom] : doubles) PoseDouble(*champ, octets.Double(), r, nom);
  const std::pair<int16_t*, const char*> courts[] = {
      {&p.Regime, "paiement.Regime"},       {&p.Inutilise, "paiement.Inutilise"},
      {&p.MoisDerPaie, "paiement.MoisDerPaie"}, {&p.Modul, "paiement.Modul"},
      {&p.MoisModul, "paiement.MoisModul"}, {&p.InterSurVers, "paiement.InterSurVers"},
      {&p.MoisChangeReg, "paiement.MoisChangeReg"}, {&p.ModuleVisite, "paiement.ModuleVisite"},
      {&etude.conseil.SelCbDef, "conseil.SelCbDef"}, {&etude.conseil.SelCb1Fin, "conseil.SelCb1Fin"},
      {&etude.conseil.SelCb2Fin, "conseil.SelCb2Fin"}, {&etude.conseil.SelCbOpti, "conseil.SelCbOpti"},
      {&etude.conseil.SelCbDepDef, "conseil.SelCbDepDef"}};
  for (const auto& [champ, nom] : courts) Pose(*champ, static_cast<int16_t>(octets.Mot()), r, nom);
  TConseilFiscal& c = etude.conseil;
  const std::pair<int32_t*, const char*> longs[] = {
      {&c.AnneeInvDef, "conseil.AnneeInvDef"},   {&c.InvDef, "conseil.InvDef"},
      {&c.AnneeProdFin, "conseil.AnneeProdFin"}, {&c.InvFin, "conseil.InvFin"},
      {&c.AnneeInvOpti, "conseil.AnneeInvOpti"}, {&c.InvOpti, "conseil.InvOpti"},
      {&c.AnneeDepDef, "conseil.AnneeDepDef"},   {&c.InvDepDef, "conseil.InvDepDef"},
      {&c.FraisReelsJust, "conseil.FraisReelsJust"}, {&c.FraisReelsJustCli, "conseil.FraisReelsJustCli"},
      {&c.FraisReelsJustConj, "conseil.FraisReelsJustConj"}, {&c.FraisRembCli, "conseil.FraisRembCli"},
      {&c.FraisRembConj, "conseil.FraisRembConj"}};
  for (const auto& [champ, nom] : longs) Pose(*champ, static_cast<int32_t>(octets.Mot()), r, nom);
}

// Every amount of a record: zero or any double.
template <size_t N>
void Montants(Octets& octets, double (&montants)[N], Etat& item) {
  for (size_t i = 0; i < N; ++i) PoseDouble(montants[i], octets.Oui() ? octets.Double() : 0.0, item, "m" + std::to_string(i + 1));
}

void Remplit2042(Octets& octets, TDonneeIR& foyer, const TParamIR* parametresIR, Etat& r) {
  TDonnee2042& f = *foyer.getDonnee2042();
  Remplit(octets, f, Sorte::Formulaire2042, false, r, "2042.");
  Items<TDetailFrais>(octets, 2, Sorte::Frais, r, "2042.frais",
                      [&](const TDetailFrais& d) { foyer.getMajFraisReels()->GetFraisReelsInfos()->AddFRL(d); });
  Items<TPersCharge>(octets, 3, Sorte::PersonneCharge, r, "2042.pch",
                     [&](const TPersCharge& p) { f.getListePercha()->AjouteEnfantEntierAlaFin(p); });
  std::vector<Etat>& ifus = r.listes["2042.ifu"];
  for (size_t i = octets.Jusqua(2); i > 0; --i) {
    TDonneeUnIFU ifu{};
    Etat& item = ifus.emplace_back();
    Copie(ifu.etablissement, octets.Texte(), item, "etablissement");
    Montants(octets, ifu.montants, item);
    foyer.getDonneeIFU()->push_back(ifu);
  }
  Items<TRevenuDiffere>(octets, 2, Sorte::RevenuDiffere, r, "2042.revdiff", f.getRevenusDifferes());
  std::vector<Etat>& logements = r.listes["2042.invlog"];
  for (size_t i = octets.Jusqua(2); i > 0; --i) {
    TInvestissementLogement logement(parametresIR);
    Remplit(octets, logement, Sorte::InvLogement, octets.Oui(), logements.emplace_back());
    f.getInvestissementsLogement().push_back(logement);
  }
  std::vector<Etat>& entreprises = r.listes["2042.invent"];
  for (size_t i = octets.Jusqua(2); i > 0; --i) {
    TInvestissementEntreprise entreprise(parametresIR);
    Remplit(octets, entreprise, Sorte::InvEntreprise, octets.Oui(), entreprises.emplace_back());
    f.getInvestissementsEntreprise().push_back(entreprise);
  }
  std::vector<Etat>& reports = r.listes["2042.prop"];
  for (size_t i = octets.Jusqua(2); i > 0; --i) {
    TPropriete2044Pour2042 report{};
    Montants(octets, report.montants, reports.emplace_back());
    f.getPropriete2044Reports().push_back(report);
  }
}

void Remplit2044(Octets& octets, TDeclaration2044& f, Etat& r) {
  Remplit(octets, f, Sorte::Formulaire2044, false, r, "2044.");
  std::vector<Etat>& biens = r.listes["2044.proprietes"];
  for (size_t i = octets.Jusqua(3); i > 0; --i) {
    TPropriete2044 bien;
    Etat& item = biens.emplace_back();
    Remplit(octets, bien, Sorte::Element2044, octets.Octet() % 4 != 0, item);
    Items<TEmprunt>(octets, 3, Sorte::Element2044, item, "emprunts", bien.getEmprunts());
    Items<TTravaux>(octets, 2, Sorte::Element2044, item, "travaux", bien.getTravauxs());
    f.GetListeProp().push_back(bien);
  }
}

void Remplit2047(Octets& octets, dmqfiscal2047::TDeclaration2047& f, Etat& r) {
  Remplit(octets, *f.getGeneral2047(), Sorte::Formulaire2047, false, r, "2047.");
  const auto revenus = [&](auto& liste, const char* nom) {
    std::vector<Etat>& items = r.listes[nom];
    for (size_t i = octets.Jusqua(2); i > 0; --i) {
      typename std::decay_t<decltype(liste.GetElement(0))> element;
      Etat& item = items.emplace_back();
      element.setLibelle(octets.Texte());
      element.setPays(octets.Texte());
      // Now and then no foreign amount: an income with a tax credit counts
      // only with one.
      element.setMontantRevenuEtranger(octets.Octet() % 8 == 0 ? 0.0 : octets.Double());
      element.setImpotEtranger(octets.Double());
      item.valeurs["libelle"] = TexteHote(element.getLibelle());
      item.valeurs["pays"] = TexteHote(element.getPays());
      item.valeurs["montant"] = TexteDouble(element.getMontantRevenuEtranger());
      item.valeurs["impot"] = TexteDouble(element.getImpotEtranger());
      liste.AjouteElement(element);
    }
  };
  revenus(*f.getListeRevenuAvecCreditImpot(), "2047.credit");
  revenus(*f.getListeRevenuTauxEffectif(), "2047.taux");
  revenus(*f.getListeRevenuVMEtrangeres(), "2047.vm");
}

void Remplit2074(Octets& octets, TDeclaration2074& f, Etat& r) {
  Remplit(octets, f, Sorte::Formulaire2074, false, r, "2074.");
  Items<TVMCalculIF>(octets, 2, Sorte::Cession, r, "2074.titre_intermediaire",
                     f.getValeursMobilieres().getVMCalculIF());
  Items<TVMCalculContribuable>(octets, 2, Sorte::Cession, r, "2074.titre_indirect",
                               f.getValeursMobilieres().getVMCalculContribuable());
  Items<TVMCalculIFMixte>(octets, 2, Sorte::Cession, r, "2074.titre_direct",
                          f.getValeursMobilieres().getVMCalculIFMixte());
  Items<TPEA>(octets, 2, Sorte::Cession, r, "2074.pea", f.getTitres().getPEA());
  Items<TFCIMT>(octets, 2, Sorte::Cession, r, "2074.part_fcimt", f.getTitres().getFCIMT());
}

void RemplitFoyer(Octets& octets, DonneeVestra& etude, int indice, Guids& guids, Etat& racine, Etat& r) {
  TDonneeIR& foyer = *etude.getDonneeIR(indice);
  // Any text, none now and then (Texte), or one another household has too.
  foyer.setGuid(octets.Octet() % 4 == 0 ? std::string("{FOYER-PARTAGE}") : octets.Texte());
  r.valeurs["guid"] = TexteHote(foyer.getGuid());
  dmqfiscal::TIdentDonnee& identite = *foyer.getIdentDonnee();
  identite.setDateDebut(Date(octets));
  identite.setDateFin(Date(octets));
  r.valeurs["debut"] = TexteDate(identite.getDateDebut());
  r.valeurs["fin"] = TexteDate(identite.getDateFin());
  std::vector<Etat>& personnes = r.listes["personnes"];
  for (size_t i = octets.Jusqua(3); i > 0; --i) {
    identite.ajoutePersonne(octets.Texte());
    personnes.emplace_back().valeurs["v"] = TexteHote(identite.getListePersonnes().back());
  }
  const auto interrupteur = [&](void (TDonneeIR::*pose)(bool), const char* nom) {
    const bool on = octets.Oui();
    (foyer.*pose)(on);
    r.valeurs[nom] = on ? "1" : "0";
  };
  interrupteur(&TDonneeIR::setFiscaEtatCivilAutoUpdate, "etatCivilAuto");
  interrupteur(&TDonneeIR::setFisca2042AutoUpdate, "2042Auto");
  interrupteur(&TDonneeIR::setFisca2044AutoUpdate, "2044Auto");
  const double ajustement = octets.Double();
  foyer.setAjustementIR(ajustement);
  r.valeurs["ajustementIR"] = TexteDouble(ajustement);

  PoseGuid(octets, *foyer.getDonnee2042(), guids, r, "2042.guid");
  PoseGuid(octets, *foyer.Donnee2044(), guids, r, "2044.guid");
  PoseGuid(octets, *foyer.Declaration2047(), guids, r, "2047.guid");
  PoseGuid(octets, *foyer.getDonnee2074(), guids, r, "2074.guid");
  PoseGuid(octets, *foyer.getBouclierN(), guids, r, "bn.guid");
  PoseGuid(octets, *foyer.getBouclierN1(), guids, r, "bn1.guid");
  Remplit2042(octets, foyer, etude.getParamIR(), r);
  Remplit2044(octets, *foyer.Donnee2044(), r);
  Remplit2047(octets, *foyer.Declaration2047(), r);
  Remplit2074(octets, *foyer.getDonnee2074(), r);
  Remplit(octets, *foyer.getBouclierN(), Sorte::Bouclier, false, r, "bn.");
  Remplit(octets, *foyer.getBouclierN1(), Sorte::Bouclier, false, r, "bn1.");
  // The notes of its forms 2042, 2044, 2047 and 2074: the first two
  // households' in the study's slots, the others' in slots of their own.
  for (int forme = 0; forme < 4; ++forme) {
    const int slot = indice == 0 ? forme : indice == 1 ? 6 + forme : TDMQDonneeFiscale::kNombreListesFeuillets * indice + forme;
    Etat& lieu = indice < 2 ? racine : r;
    Notes(octets, etude.getListeFeuillets(slot), lieu, "notes." + std::to_string(indice < 2 ? slot : forme));
  }
}

// An annex list of a few elements, or now and then a few dozen. (Lists as
// long as a list holds are the unit tests' business: the memory check of
// the fuzz targets allows an input no more than 64 MB and 1 KB a byte.)
template <class Liste>
void Annexe(Octets& octets, Liste& liste, Etat& r, const std::string& nom) {
  const uint8_t choix = octets.Octet();
  const size_t nombre = choix == 0xFF ? 40 + octets.Jusqua(40) : choix % 4;
  std::vector<Etat>& items = r.listes[nom];
  for (size_t i = 0; i < nombre; ++i) {
    typename Liste::Element element;
    Remplit(octets, element, Sorte::Element2725, octets.Octet() % 8 != 0, items.emplace_back());
    liste.AjouteElement(element);
  }
}

// An annex-4 element of a category given as the text `categorie` (none when
// null), with some other letters.
void ElementAnnexe4(Octets& octets, dmqfiscal2725::TDonneeAnnexe4ISF& liste, const char* categorie, bool unAuMoins,
                    std::vector<Etat>& items) {
  Etat& item = items.emplace_back();
  TListeLettres lettres = Lettres(octets, Sorte::Element2725, unAuMoins, item, "");
  ChangeTexteLettre(CherchePremiereLettre(lettres.get(), dmqfiscal2725::kLettreCategorie), categorie);
  item.valeurs.erase(NomLettre(dmqfiscal2725::kLettreCategorie));
  if (categorie != nullptr) item.valeurs[NomLettre(dmqfiscal2725::kLettreCategorie)] = categorie;
  dmqfiscal2725::TDonneeAnnexe4 element;
  element.TransfertValeurs(lettres.get(), kTexteVersChamp);
  liste.AjouteElement(element);
}

// Annex 4 as the host may hold it: as a new study has it; its fixed
// elements (categories 1, 18 and 21) first, then elements of other
// categories; or elements of any category in any order, the fixed ones
// among them or not, now and then none at all.
void Annexe4(Octets& octets, dmqfiscal2725::TDonneeAnnexe4ISF& liste, Etat& r) {
  static const char* const kFixes[][3] = {{"1", "18", "21"}, {"01", " 18", "+21"}};
  static const char* const kAutres[] = {nullptr, "2", "5", "17", "22", "99", "0", "-1"};
  static const char* const kToutes[] = {nullptr, "1", "18", "21", "2", "5", "018", " 21", "+1", "99", "18x"};
  const uint8_t choix = octets.Octet() % 8;
  if (choix == 0) return;  // the list of a new study, which the record does not hold
  std::vector<Etat>& items = r.listes["2725.annexe4"];
  liste.getAnnexe4().clear();
  if (choix <= 5) {
    for (const char* categorie : kFixes[choix % 2]) ElementAnnexe4(octets, liste, categorie, false, items);
    for (size_t i = octets.Jusqua(3); i > 0; --i) {
      ElementAnnexe4(octets, liste, kAutres[octets.Jusqua(std::size(kAutres) - 1)], true, items);
    }
    return;
  }
  for (size_t i = octets.Jusqua(5); i > 0; --i) {
    const char* categorie = kToutes[octets.Jusqua(std::size(kToutes) - 1)];
    ElementAnnexe4(octets, liste, categorie, octets.Oui(), items);
  }
}

void Remplit2725(Octets& octets, DonneeVestra& etude, Guids& guids, Etat& r) {
  TDonnee2725& f = *etude.getDonnee2725();
  PoseGuid(octets, f, guids, r, "2725.guid");
  Remplit(octets, f, Sorte::Formulaire2725, false, r, "2725.");
  Annexe(octets, *f.DonneeAnnexe1ISF(), r, "2725.annexe1");
  Annexe(octets, *f.DonneeAnnexe2ISF(), r, "2725.annexe2");
  Annexe(octets, *f.DonneeAnnexe3ISF(), r, "2725.annexe3");
  Annexe(octets, *f.DonneeAnnexe3_2ISF(), r, "2725.annexe32");
  Annexe4(octets, *f.DonneeAnnexe4ISF(), r);
  Annexe(octets, *f.DonneeEtrangerISF(), r, "2725.etranger");
  Annexe(octets, *f.DonneeImpotISF(), r, "2725.impots");
  Remplit(octets, *f.DonneeRevenuISF(), Sorte::Element2725, false, r, "2725.revenus.");
  // The current elements, which the text does not carry.
  f.DonneeAnnexe1ISF()->setIndexAnnexe1(static_cast<int16_t>(octets.Mot()));
  f.DonneeImpotISF()->setIndexImpot(static_cast<int16_t>(octets.Mot()));
  Notes(octets, etude.getListeFeuillets(4), r, "notes.4");
}

void Remplit2035(Octets& octets, TDonnee_2035& f, Guids& guids, Etat& r) {
  PoseGuid(octets, f, guids, r, "2035.guid");
  Remplit(octets, f, Sorte::Formulaire2035, false, r, "2035.");
  Items<TGainsDivers>(octets, 2, Sorte::Formulaire2035, r, "2035.gains", f.getD2035A()->getGainsDivers());
  Items<TPertesDiverses>(octets, 2, Sorte::Formulaire2035, r, "2035.pertes", f.getD2035A()->getPertesDiverses());
  Items<TDiversADeduire>(octets, 2, Sorte::Formulaire2035, r, "2035.divADeduire", f.getD2035B()->getDiversADeduire());
  Items<TDiversAReintegrer>(octets, 2, Sorte::Formulaire2035, r, "2035.divAReintegrer", f.getD2035B()->getDiversAReintegrer());
  Items<TVehicule>(octets, 2, Sorte::Formulaire2035, r, "2035.vehicules", f.getD2035B()->getVehicule());
  Items<TPM>(octets, 2, Sorte::Formulaire2035, r, "2035.persMorales", f.getD2035F()->getPM());
  Items<TPP>(octets, 2, Sorte::Formulaire2035, r, "2035.persPhysiques", f.getD2035F()->getPP());
  Items<TFiliale>(octets, 2, Sorte::Formulaire2035, r, "2035.filiales", f.getD2035G()->getFiliale());
  Items<TEmployeur>(octets, 2, Sorte::Formulaire2035, r, "2035.employeurs", f.getD2035Suite()->getEmployeur());
  Items<TImmobilisation>(octets, 2, Sorte::Formulaire2035, r, "2035.immobilisations", f.getD2035Suite()->getImmobilisation());
  Items<TD2035SUITEAssocie>(octets, 2, Sorte::Formulaire2035, r, "2035.associes", f.getD2035Suite()->getAssocie());
  Items<TCabinetSecondaire>(octets, 2, Sorte::Formulaire2035, r, "2035.cabinetsSecondaires",
                            f.getD2035()->getDeclarant()->getCabinetSecondaire());
}

// A free-use code: now and then none.
std::string Code(Octets& octets, char lettre) {
  return octets.Octet() % 8 == 0 ? std::string() : lettre + std::to_string(octets.Octet());
}

void Remplit2072(Octets& octets, dmqfiscal2072::TDonnee2072& f, Guids& guids, Etat& r) {
  using namespace dmqfiscal2072;
  PoseGuid(octets, f, guids, r, "2072.guid");
  Remplit(octets, f, Sorte::Formulaire2072, false, r, "2072.");
  std::vector<Etat>& associes = r.listes["2072.associes"];
  for (size_t i = octets.Jusqua(2); i > 0; --i) {
    TAssocie2072 associe;
    Etat& item = associes.emplace_back();
    Remplit(octets, associe, Sorte::Formulaire2072, octets.Octet() % 4 != 0, item);
    Items<TQuotePartPropriete>(octets, 2, Sorte::Formulaire2072, item, "quoteParts",
                               associe.getBulletin2072()->getQuotePartPropriete());
    Items<TRepartitionOperationsSociete>(octets, 2, Sorte::Formulaire2072, item, "repartitions",
                                         associe.getBulletin2072()->getRepartitionOperationsSociete());
    std::vector<Etat>& jouissances = item.listes["jouissances"];
    for (size_t j = octets.Jusqua(2); j > 0; --j) {
      TListeProprieteJouissanceGratuite jouissance;
      jouissance.setCodePropriete(Code(octets, 'P'));
      jouissance.setCodeAssocie(Code(octets, 'A'));
      Etat& code = jouissances.emplace_back();
      code.valeurs["codePropriete"] = jouissance.getCodePropriete();
      code.valeurs["codeAssocie"] = jouissance.getCodeAssocie();
      associe.getListeProprieteJouissanceGratuite().push_back(jouissance);
    }
    f.getAssocie2072().push_back(associe);
  }
  std::vector<Etat>& proprietes = r.listes["2072.proprietes"];
  for (size_t i = octets.Jusqua(2); i > 0; --i) {
    TPropriete2072 propriete;
    Etat& item = proprietes.emplace_back();
    Remplit(octets, propriete, Sorte::Formulaire2072, octets.Octet() % 4 != 0, item);
    Items<TLocataire>(octets, 2, Sorte::Formulaire2072, item, "locataires", propriete.getLocataire());
    Items<TBeneficiaire>(octets, 2, Sorte::Formulaire2072, item, "beneficiaires", propriete.getBeneficiaire());
    Items<TComposant>(octets, 2, Sorte::Formulaire2072, item, "composants", propriete.getAmortissementComposant()->getComposant());
    f.getPropriete2072().push_back(propriete);
  }
  Items<TCession>(octets, 2, Sorte::Formulaire2072, r, "2072.cessions", f.getOperationSociete()->getCession());
  Items<TCessionParts>(octets, 2, Sorte::Formulaire2072, r, "2072.cessionParts", f.getCessionsPartsSociete()->getCessionParts());
}

// The known release labels, by year.
const std::vector<std::string>& Versions(const std::string& annee) {
  static const std::map<std::string, std::vector<std::string>> kVersions = {
      {"2009", {"2009.1", "2009.2", "2009.3", "2009.4"}},
      {"2010", {"2010.1", "2010.2", "2010.3", "2010.4"}},
      {"2011", {"2011.1", "2011.2", "2011.3", "2011.4", "2011.5"}},
      {"2012", {"2012.1", "2012.2"}}};
  return kVersions.at(annee);
}

}  // namespace

std::string Octets::Texte() {
  static const char* const kNombres[] = {"0",      "-0",     "100000", "1e+05", "0.0001", "1e-04", " 12",
                                         "0012",   "1,5",    "-1",     "nan",   "inf",    "12abc", "2147483648",
                                         "-32769", "65536",  "4.50",   "0x10",  "+7",     "."};
  static const char* const kSpeciaux[] = {"<",  "&amp;", "]]>",  "\"'", " a ", "\t", "\r\n", "\r",
                                          "\n", "\xA4",  "\x80", "\x81", "\x9D", "\xFF", " ",  "ID42_SALAIRES_V"};
  switch (Octet() % 8) {
    case 0: return std::string();
    case 1: return kNombres[Jusqua(std::size(kNombres) - 1)];
    case 2: {
      std::string texte(Jusqua(24), '\0');
      for (char& c : texte) c = static_cast<char>(Octet());
      return texte;
    }
    case 3: return std::string(size_t{Octet()} * 16, static_cast<char>('a' + Jusqua(25)));
    case 4: return kSpeciaux[Jusqua(std::size(kSpeciaux) - 1)];
    default: {
      std::string texte(Jusqua(12), 'x');
      for (char& c : texte) c = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_."[Jusqua(65)];
      return texte;
    }
  }
}

double Octets::Double() {
  static const double kValeurs[] = {0.0,
                                    -0.0,
                                    100000,
                                    1e7,
                                    0.0001,
                                    1e-5,
                                    0.1,
                                    1.0 / 3,
                                    1234.565,
                                    123456789.98765433,
                                    999999999999999.9,
                                    1e22,
                                    -1e300,
                                    DBL_MAX,
                                    -DBL_MAX,
                                    DBL_MIN,
                                    std::numeric_limits<double>::denorm_min()};
  static const double kNonFinis[] = {std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     std::numeric_limits<double>::quiet_NaN(),
                                     -std::numeric_limits<double>::quiet_NaN()};
  // Values no text carries as numbers come now and then (the writer refuses
  // them), and from any 64 bits.
  const uint8_t choix = Octet();
  if (choix < 128) return kValeurs[choix % std::size(kValeurs)];
  if (choix < 192) return static_cast<double>(static_cast<int32_t>(Mot())) / 100;
  if (choix >= 252) return kNonFinis[choix - 252];
  const uint64_t haut = Mot();
  const uint64_t bits = (haut << 32) | Mot();
  double valeur;
  std::memcpy(&valeur, &bits, sizeof valeur);
  return valeur;
}

// The first byte: setting 49, the root, whether the text read gets letters
// no dictionary knows, the type; the second: the release the text is read
// as written by, and whether it is also read into a study that holds data.
Parametres LitParametres(Octets& octets) {
  Parametres parametres;
  const uint8_t choix = octets.Octet();
  parametres.lettresVides = (choix & 1) != 0;
  parametres.racine = (choix & 2) != 0 ? 1 : 0;
  parametres.etrangeres = (choix & 4) != 0;
  switch ((choix >> 3) % 8) {
    case 0: parametres.type = "2035"; break;
    case 1: parametres.type = "SCI"; break;
    case 2: parametres.type = TexteHote(octets.Texte()).substr(0, 20); break;  // as the study keeps it
    default: parametres.type = "IR"; break;
  }
  const uint8_t lecture = octets.Octet();
  parametres.etudePleine = (lecture & 0x80) != 0;
  // A fiscal text of 2009 or 2010 goes to the converter of old files, which
  // is not the round trip's business: those years are read in whole-study
  // texts only.
  const bool fiscal = parametres.racine == 1;
  static const char* const kAnnees[] = {"2012", "2012", "2012", "2012", "2011", "2011", "2010", "2009"};
  const std::string annee = fiscal && (lecture & 7) >= 6 ? "2011" : kAnnees[lecture & 7];
  const std::vector<std::string>& versions = Versions(annee);
  parametres.version = (lecture & 7) < 3 ? VersionCourante() : versions[(lecture >> 3) % versions.size()];
  return parametres;
}

void RemplitEtude(Octets& octets, const Parametres& parametres, TDonneeVestra& donnee, Etat& record, bool lue) {
  DonneeVestra& etude = *donnee.GetDonneeVestra();
  Guids guids;
  if (lue) guids.marque = "\x01";
  RemplitEtudeEtClient(octets, parametres, donnee, record);
  RemplitConseils(octets, etude, record);
  auto& ir = dynamic_cast<TDonneeFiscaleIR&>(*etude.getDonneeFiscaleIR());
  const bool sansFoyer = parametres.type == "2035" || parametres.type == "SCI";
  const uint8_t choix = octets.Octet();
  const size_t foyers = sansFoyer || choix == 0xFF ? 0 : 1 + choix % 3;
  std::vector<Etat>& recordFoyers = record.listes["foyers"];
  for (size_t i = 0; i < foyers; ++i) {
    ir.ajouteDonneeIR();
    RemplitFoyer(octets, etude, static_cast<int>(i), guids, record, recordFoyers.emplace_back());
  }
  const int32_t code = static_cast<int32_t>(octets.Mot());
  donnee.GetParamVestra()->setCodeEtudeComp(code);
  record.valeurs["complement.code"] = std::to_string(code);
  const bool interrupteur = octets.Oui();
  etude.setFisca2725AutoUpdate(interrupteur);
  record.valeurs["complement.2725"] = interrupteur ? "1" : "0";
  const double ajustement = octets.Double();
  etude.SetAjustISF(ajustement);
  record.valeurs["complement.ajustISF"] = TexteDouble(ajustement);
  Remplit2725(octets, etude, guids, record);
  if (parametres.type == "2035") Remplit2035(octets, *donnee.GetDonnee2035(), guids, record);
  if (parametres.type == "SCI") {
    Remplit2072(octets, *donnee.GetDonnee2072(), guids, record);
    Notes(octets, etude.getListeFeuillets(5), record, "notes.5");
  }
}

}  // namespace fuzz::exchange
