// Filling a study from fuzz bytes. Form objects get their values through the
// letter lists their own builders make (so that each value is on a letter
// the exchange writes) and the form libraries' transfers, or through their
// setters; records through their fields.
//
// What the readers keep is what the exchange's rules say, so the builder
// stays within them where a reader is bound to change what was written:
// - an item of a list (a property, a loan, an annex element, an income...)
//   carries one value at least: a reader drops an item without any, and an
//   income with a tax credit has a foreign income;
// - the annex 4 starts with the fixed elements its reader makes (InitListe),
//   and the elements added after them are of other categories: the reader
//   puts the fixed ones in first, also into a list that was empty, and lets
//   an element of their category take their place;
// - notes and texts of the host's fixed-size fields end within their field;
// - a study of type "2035" or "SCI" has no tax household (its text has
//   none); another has one to three, or now and then none.
#include "exchange_study.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ltr42/conseil.h"
#include "ltr42/ltr42.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace fuzz::exchange {

namespace {

using Createur = void (*)(structListeLettres**, int32_t);

// Copies a text into a host field, cut to end within it.
template <size_t N>
void Copie(char (&champ)[N], const std::string& texte) {
  std::strncpy(champ, texte.c_str(), N - 1);
  champ[N - 1] = '\0';
}

// Gives some letters of a list made by `cree` a text. With `unAuMoins`, one
// letter at least gets a text that is not empty.
TListeLettres Lettres(Octets& octets, Createur cree, int32_t mode, bool unAuMoins) {
  TListeLettres liste;
  cree(liste.address(), mode);
  bool unTexte = false;
  for (structListeLettres* l = liste.first(); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    if (octets.Lus() || octets.Octet() % 4 != 0) continue;
    const std::string texte = octets.Texte();
    ChangeTexteLettre(l, texte.c_str());
    unTexte = unTexte || SiLettreExisteEtNonVide(l);
  }
  if (unAuMoins && !unTexte && liste.get() != nullptr) {
    structListeLettres* premiere = liste.first();
    for (size_t saut = octets.Octet(); saut > 0 && VaLettreSuivante(premiere) != nullptr; --saut) {
      premiere = VaLettreSuivante(premiere);
    }
    ChangeTexteLettre(premiere, ("v" + std::to_string(octets.Octet())).c_str());
  }
  return liste;
}

// An object that keeps its values by letter number, filled from a list.
template <class Objet>
void Remplit(Octets& octets, Objet& objet, Createur cree, int32_t mode, bool unAuMoins) {
  TListeLettres liste = Lettres(octets, cree, mode, unAuMoins);
  objet.TransfertValeurs(liste.get(), kTexteVersChamp);
}

// A few items (sometimes none), each with one value at least.
template <class Item, class Ajoute>
void Items(Octets& octets, size_t plus, Createur cree, int32_t mode, Ajoute ajoute) {
  const size_t nombre = octets.Jusqua(plus);
  for (size_t i = 0; i < nombre; ++i) {
    Item item;
    Remplit(octets, item, cree, mode, true);
    ajoute(item);
  }
}

template <class Item>
void Items(Octets& octets, size_t plus, Createur cree, int32_t mode, std::vector<Item>& items) {
  Items<Item>(octets, plus, cree, mode, [&](const Item& item) { items.push_back(item); });
}

// The list builders whose mode argument these forms' sections pass.
void Cree2035(structListeLettres** liste, int32_t) { TCreerLettrage_2035().Execute(liste, false); }
void Cree2072(structListeLettres** liste, int32_t) { TCreerLettrage_2072().Execute(liste, false); }
void CreeEC(structListeLettres** liste, int32_t) { TCreerLettrage_EC().Execute(liste, false); }

// A form's GUID: none (the export makes one), one character, any text, or
// one of a few that two forms may share.
std::string Guid(Octets& octets, int& compteur) {
  switch (octets.Octet() % 8) {
    case 0: return "";
    case 1: return std::string(1, static_cast<char>('A' + octets.Jusqua(25)));
    case 2: return octets.Texte();
    case 3: return "{PARTAGE-" + std::to_string(octets.Jusqua(2)) + "}";
    default: return "{GUID-" + std::to_string(++compteur) + "}";
  }
}

void Notes(Octets& octets, TListeFeuillet* liste) {
  if (liste == nullptr) return;
  const size_t nombre = octets.Jusqua(2);
  for (size_t i = 0; i < nombre; ++i) {
    TFeuillet feuillet{};
    Copie(feuillet.titre, octets.Texte());
    Copie(feuillet.corps, octets.Texte());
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

void RemplitEtudeEtClient(Octets& octets, const Parametres& parametres, TDonneeVestra& donnee, TEchangeXmlImpl& impl) {
  {
    TListeLettres liste;
    impl.creeLettrageClient(liste.address(), 0);
    for (structListeLettres* l = liste.first(); !FinListeLettre(l); l = VaLettreSuivante(l)) {
      if (octets.Oui()) ChangeTexteLettre(l, octets.Texte().c_str());
    }
    impl.transfertClient(liste.get(), kTexteVersChamp);
  }
  {
    TListeLettres liste;
    impl.creeLettrageEtude(liste.address(), 0);
    for (structListeLettres* l = liste.first(); !FinListeLettre(l); l = VaLettreSuivante(l)) {
      if (octets.Oui()) ChangeTexteLettre(l, octets.Texte().c_str());
    }
    impl.transfertEtude(liste.get(), kTexteVersChamp);
  }
  donnee.GetParamVestra()->setTypeDossier(parametres.type);
  donnee.setGuid(octets.Texte());
  donnee.GetDonneeVestra()->SetTauxEvolutionIR(octets.Double());
  TListeLettres civil = Lettres(octets, CreeEC, 0, false);
  donnee.GetDonneeVestra()->getEtatCivilDossier()->TransfertEC(civil.get(), kTexteVersChamp);
}

void RemplitConseils(Octets& octets, DonneeVestra& etude) {
  Remplit(octets, etude.dataPERP, CreeLettragePERP, 0, false);
  Remplit(octets, etude.dataMadelin, CreeLettrageMadelin, 0, false);
  Remplit(octets, etude.conseilValMob, CreeLettrageVELDOR, 0, false);
  TPaiementConseil& p = etude.paiement;
  p.ImpotPrec = octets.Double();
  p.Impot = octets.Double();
  p.ImpotEstiDGI = octets.Double();
  for (int16_t* champ : {&p.Regime, &p.Inutilise, &p.MoisDerPaie, &p.Modul, &p.MoisModul, &p.InterSurVers,
                         &p.MoisChangeReg, &p.ModuleVisite}) {
    *champ = static_cast<int16_t>(octets.Mot());
  }
  TConseilFiscal& c = etude.conseil;
  c.TauxFin1 = octets.Double();
  c.TauxFin2 = octets.Double();
  for (int16_t* champ : {&c.SelCbDef, &c.SelCb1Fin, &c.SelCb2Fin, &c.SelCbOpti, &c.SelCbDepDef}) {
    *champ = static_cast<int16_t>(octets.Mot());
  }
  for (int32_t* champ : {&c.AnneeInvDef, &c.InvDef, &c.AnneeProdFin, &c.InvFin, &c.AnneeInvOpti, &c.InvOpti,
                         &c.AnneeDepDef, &c.InvDepDef, &c.FraisReelsJust, &c.FraisReelsJustCli,
                         &c.FraisReelsJustConj, &c.FraisRembCli, &c.FraisRembConj}) {
    *champ = static_cast<int32_t>(octets.Mot());
  }
}

void Remplit2042(Octets& octets, TDonneeIR& foyer, const TParamIR* parametresIR) {
  TDonnee2042& f = *foyer.getDonnee2042();
  Remplit(octets, f, CreeLettrageD2042, 0, false);
  Items<TDetailFrais>(octets, 2, CreeLettrageFRL, 0,
                      [&](const TDetailFrais& d) { foyer.getMajFraisReels()->GetFraisReelsInfos()->AddFRL(d); });
  Items<TPersCharge>(octets, 3, CreeLettragePerchas, 1,
                     [&](const TPersCharge& p) { f.getListePercha()->AjouteEnfantEntierAlaFin(p); });
  const size_t ifus = octets.Jusqua(2);
  for (size_t i = 0; i < ifus; ++i) {
    TDonneeUnIFU ifu{};
    Copie(ifu.etablissement, octets.Texte());
    for (double& montant : ifu.montants) montant = octets.Oui() ? octets.Double() : 0.0;
    foyer.getDonneeIFU()->push_back(ifu);
  }
  Items<TRevenuDiffere>(octets, 2, CreeLettrageRevDiff, 0, f.getRevenusDifferes());
  const size_t logements = octets.Jusqua(2);
  for (size_t i = 0; i < logements; ++i) {
    TInvestissementLogement logement(parametresIR);
    Remplit(octets, logement, CreeLettrageInvLogement, 0, true);
    f.getInvestissementsLogement().push_back(logement);
  }
  const size_t entreprises = octets.Jusqua(2);
  for (size_t i = 0; i < entreprises; ++i) {
    TInvestissementEntreprise entreprise(parametresIR);
    Remplit(octets, entreprise, CreeLettrageInvEntreprise, 0, true);
    f.getInvestissementsEntreprise().push_back(entreprise);
  }
  const size_t reports = octets.Jusqua(2);
  for (size_t i = 0; i < reports; ++i) {
    TPropriete2044Pour2042 report{};
    for (double& montant : report.montants) montant = octets.Oui() ? octets.Double() : 0.0;
    f.getPropriete2044Reports().push_back(report);
  }
}

void Remplit2044(Octets& octets, TDeclaration2044& f) {
  Remplit(octets, f, CreeLettrageD2044, 0, false);
  const size_t proprietes = octets.Jusqua(3);
  for (size_t i = 0; i < proprietes; ++i) {
    TPropriete2044 bien;
    Remplit(octets, bien, CreeLettrageD2044, 1, true);
    Items<TEmprunt>(octets, 3, CreeLettrageD2044, 1, bien.getEmprunts());
    Items<TTravaux>(octets, 2, CreeLettrageD2044, 1, bien.getTravauxs());
    f.GetListeProp().push_back(bien);
  }
}

void Remplit2047(Octets& octets, dmqfiscal2047::TDeclaration2047& f) {
  Remplit(octets, *f.getGeneral2047(), CreeLettrageD2047, 0, false);
  const auto revenu = [&](auto& liste, bool avecRevenuEtranger) {
    const size_t nombre = octets.Jusqua(2);
    for (size_t i = 0; i < nombre; ++i) {
      typename std::decay_t<decltype(liste.GetElement(0))> element;
      element.setLibelle(octets.Texte());
      element.setPays(octets.Texte());
      element.setMontantRevenuEtranger(octets.Double());
      element.setImpotEtranger(octets.Double());
      if (avecRevenuEtranger && element.getMontantRevenuEtranger() == 0.0) element.setMontantRevenuEtranger(1);
      liste.AjouteElement(element);
    }
  };
  revenu(*f.getListeRevenuAvecCreditImpot(), true);
  revenu(*f.getListeRevenuTauxEffectif(), false);
  revenu(*f.getListeRevenuVMEtrangeres(), false);
}

void Remplit2074(Octets& octets, TDeclaration2074& f) {
  Remplit(octets, f, CreeLettrageD2074, 0, false);
  Items<TVMCalculIF>(octets, 2, CreeLettrageD2074, 1, f.getValeursMobilieres().getVMCalculIF());
  Items<TVMCalculContribuable>(octets, 2, CreeLettrageD2074, 1, f.getValeursMobilieres().getVMCalculContribuable());
  Items<TVMCalculIFMixte>(octets, 2, CreeLettrageD2074, 1, f.getValeursMobilieres().getVMCalculIFMixte());
  Items<TPEA>(octets, 2, CreeLettrageD2074, 1, f.getTitres().getPEA());
  Items<TFCIMT>(octets, 2, CreeLettrageD2074, 1, f.getTitres().getFCIMT());
}

void RemplitFoyer(Octets& octets, DonneeVestra& etude, int indice, int& guids) {
  TDonneeIR& foyer = *etude.getDonneeIR(indice);
  foyer.setGuid(octets.Texte());
  dmqfiscal::TIdentDonnee& identite = *foyer.getIdentDonnee();
  identite.setDateDebut(Date(octets));
  identite.setDateFin(Date(octets));
  for (size_t i = octets.Jusqua(3); i > 0; --i) identite.ajoutePersonne(octets.Texte());
  foyer.setFiscaEtatCivilAutoUpdate(octets.Oui());
  foyer.setFisca2042AutoUpdate(octets.Oui());
  foyer.setFisca2044AutoUpdate(octets.Oui());
  foyer.setAjustementIR(octets.Double());

  foyer.getDonnee2042()->setGuid(Guid(octets, guids));
  foyer.Donnee2044()->setGuid(Guid(octets, guids));
  foyer.Declaration2047()->setGuid(Guid(octets, guids));
  foyer.getDonnee2074()->setGuid(Guid(octets, guids));
  foyer.getBouclierN()->setGuid(Guid(octets, guids));
  foyer.getBouclierN1()->setGuid(Guid(octets, guids));
  Remplit2042(octets, foyer, etude.getParamIR());
  Remplit2044(octets, *foyer.Donnee2044());
  Remplit2047(octets, *foyer.Declaration2047());
  Remplit2074(octets, *foyer.getDonnee2074());
  Remplit(octets, *foyer.getBouclierN(), CreeLettrageBF, 0, false);
  Remplit(octets, *foyer.getBouclierN1(), CreeLettrageBF, 0, false);
  // The notes of its forms 2042, 2044, 2047 and 2074.
  const int premier = indice == 0 ? 0 : indice == 1 ? 6 : TDMQDonneeFiscale::kNombreListesFeuillets * indice;
  for (int forme = 0; forme < 4; ++forme) Notes(octets, etude.getListeFeuillets(premier + forme));
}

// An annex list of a few elements, or now and then a few dozen. (Lists as
// long as a list holds are the unit tests' business: the memory check of
// the fuzz targets allows an input no more than 64 MB and 1 KB a byte.)
template <class Liste>
void Annexe(Octets& octets, Liste& liste, int16_t categorie) {
  const uint8_t choix = octets.Octet();
  const size_t nombre = choix == 0xFF ? 40 + octets.Jusqua(40) : choix % 4;
  typename Liste::Element element;
  for (size_t i = 0; i < nombre; ++i) {
    element.Init();
    Remplit(octets, element, CreeLettrageDISF, 1, true);
    if (categorie != 0) element.Set(dmqfiscal2725::kLettreCategorie, std::to_string(categorie));
    liste.AjouteElement(element);
  }
}

void Remplit2725(Octets& octets, DonneeVestra& etude, int& guids) {
  TDonnee2725& f = *etude.getDonnee2725();
  f.setGuid(Guid(octets, guids));
  Remplit(octets, f, CreeLettrageDISF, 0, false);
  Annexe(octets, *f.DonneeAnnexe1ISF(), 0);
  Annexe(octets, *f.DonneeAnnexe2ISF(), 0);
  Annexe(octets, *f.DonneeAnnexe3ISF(), 0);
  Annexe(octets, *f.DonneeAnnexe3_2ISF(), 0);
  dmqfiscal2725::TDonneeAnnexe4ISF& annexe4 = *f.DonneeAnnexe4ISF();
  annexe4.InitListe();
  for (dmqfiscal2725::TDonneeAnnexe4& fixe : annexe4.getAnnexe4()) {
    const int32_t categorie = fixe.getCategorie();
    Remplit(octets, fixe, CreeLettrageDISF, 1, false);
    fixe.Set(dmqfiscal2725::kLettreCategorie, std::to_string(categorie));
  }
  const int16_t autres[] = {2, 5, 17, 22, 99};
  Annexe(octets, annexe4, autres[octets.Jusqua(4)]);
  Annexe(octets, *f.DonneeEtrangerISF(), 0);
  Annexe(octets, *f.DonneeImpotISF(), 0);
  Remplit(octets, *f.DonneeRevenuISF(), CreeLettrageDISF, 1, false);
  f.DonneeAnnexe1ISF()->setIndexAnnexe1(static_cast<int16_t>(octets.Mot()));
  f.DonneeImpotISF()->setIndexImpot(static_cast<int16_t>(octets.Mot()));
  Notes(octets, etude.getListeFeuillets(4));
}

void Remplit2035(Octets& octets, TDonnee_2035& f, int& guids) {
  f.setGuid(Guid(octets, guids));
  Remplit(octets, f, Cree2035, 0, false);
  Items<TGainsDivers>(octets, 2, Cree2035, 0, f.getD2035A()->getGainsDivers());
  Items<TPertesDiverses>(octets, 2, Cree2035, 0, f.getD2035A()->getPertesDiverses());
  Items<TDiversADeduire>(octets, 2, Cree2035, 0, f.getD2035B()->getDiversADeduire());
  Items<TDiversAReintegrer>(octets, 2, Cree2035, 0, f.getD2035B()->getDiversAReintegrer());
  Items<TVehicule>(octets, 2, Cree2035, 0, f.getD2035B()->getVehicule());
  Items<TPM>(octets, 2, Cree2035, 0, f.getD2035F()->getPM());
  Items<TPP>(octets, 2, Cree2035, 0, f.getD2035F()->getPP());
  Items<TFiliale>(octets, 2, Cree2035, 0, f.getD2035G()->getFiliale());
  Items<TEmployeur>(octets, 2, Cree2035, 0, f.getD2035Suite()->getEmployeur());
  Items<TImmobilisation>(octets, 2, Cree2035, 0, f.getD2035Suite()->getImmobilisation());
  Items<TD2035SUITEAssocie>(octets, 2, Cree2035, 0, f.getD2035Suite()->getAssocie());
  Items<TCabinetSecondaire>(octets, 2, Cree2035, 0, f.getD2035()->getDeclarant()->getCabinetSecondaire());
}

void Remplit2072(Octets& octets, dmqfiscal2072::TDonnee2072& f, int& guids) {
  using namespace dmqfiscal2072;
  f.setGuid(Guid(octets, guids));
  Remplit(octets, f, Cree2072, 0, false);
  const size_t associes = octets.Jusqua(2);
  for (size_t i = 0; i < associes; ++i) {
    TAssocie2072 associe;
    Remplit(octets, associe, Cree2072, 0, true);
    Items<TQuotePartPropriete>(octets, 2, Cree2072, 0, associe.getBulletin2072()->getQuotePartPropriete());
    Items<TRepartitionOperationsSociete>(octets, 2, Cree2072, 0,
                                         associe.getBulletin2072()->getRepartitionOperationsSociete());
    for (size_t j = octets.Jusqua(2); j > 0; --j) {
      TListeProprieteJouissanceGratuite jouissance;
      jouissance.setCodePropriete("P" + std::to_string(octets.Octet()));
      jouissance.setCodeAssocie("A" + std::to_string(octets.Octet()));
      associe.getListeProprieteJouissanceGratuite().push_back(jouissance);
    }
    f.getAssocie2072().push_back(associe);
  }
  const size_t proprietes = octets.Jusqua(2);
  for (size_t i = 0; i < proprietes; ++i) {
    TPropriete2072 propriete;
    Remplit(octets, propriete, Cree2072, 0, true);
    Items<TLocataire>(octets, 2, Cree2072, 0, propriete.getLocataire());
    Items<TBeneficiaire>(octets, 2, Cree2072, 0, propriete.getBeneficiaire());
    Items<TComposant>(octets, 2, Cree2072, 0, propriete.getAmortissementComposant()->getComposant());
    f.getPropriete2072().push_back(propriete);
  }
  Items<TCession>(octets, 2, Cree2072, 0, f.getOperationSociete()->getCession());
  Items<TCessionParts>(octets, 2, Cree2072, 0, f.getCessionsPartsSociete()->getCessionParts());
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
                                    std::numeric_limits<double>::denorm_min(),
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN()};
  const uint8_t choix = Octet();
  if (choix < 128) return kValeurs[choix % std::size(kValeurs)];
  if (choix < 192) return static_cast<double>(static_cast<int32_t>(Mot())) / 100;
  uint64_t bits = (uint64_t{Mot()} << 32) | Mot();
  double valeur;
  std::memcpy(&valeur, &bits, sizeof valeur);
  return valeur;
}

Parametres LitParametres(Octets& octets) {
  Parametres parametres;
  const uint8_t choix = octets.Octet();
  parametres.lettresVides = (choix & 1) != 0;
  parametres.racine = (choix & 2) != 0 ? TEchangeXmlImpl::kRacineFiscalite : 0;
  parametres.ancienneVersion = (choix & 4) != 0;
  switch ((choix >> 3) % 8) {
    case 0: parametres.type = "2035"; break;
    case 1: parametres.type = "SCI"; break;
    case 2: parametres.type = octets.Texte(); break;
    default: parametres.type = "IR"; break;
  }
  return parametres;
}

void RemplitEtude(Octets& octets, const Parametres& parametres, TDonneeVestra& donnee, TEchangeXmlImpl& impl) {
  DonneeVestra& etude = *donnee.GetDonneeVestra();
  int guids = 0;
  RemplitEtudeEtClient(octets, parametres, donnee, impl);
  RemplitConseils(octets, etude);
  auto& ir = dynamic_cast<TDonneeFiscaleIR&>(*etude.getDonneeFiscaleIR());
  const bool sansFoyer = parametres.type == "2035" || parametres.type == "SCI";
  const uint8_t choix = octets.Octet();
  const size_t foyers = sansFoyer || choix == 0xFF ? 0 : 1 + choix % 3;
  for (size_t i = 0; i < foyers; ++i) {
    ir.ajouteDonneeIR();
    RemplitFoyer(octets, etude, static_cast<int>(i), guids);
  }
  {
    TListeLettres complement;
    impl.CreeLettrageComplementEtude(complement.address(), 0);
    for (structListeLettres* l = complement.first(); !FinListeLettre(l); l = VaLettreSuivante(l)) {
      if (octets.Oui()) ChangeTexteLettre(l, octets.Texte().c_str());
    }
    impl.TransfertComplementEtude(complement.get(), kTexteVersChamp);
  }
  Remplit2725(octets, etude, guids);
  if (parametres.type == "2035") Remplit2035(octets, *donnee.GetDonnee2035(), guids);
  if (parametres.type == "SCI") {
    Remplit2072(octets, *donnee.GetDonnee2072(), guids);
    Notes(octets, etude.getListeFeuillets(5));
  }
}

}  // namespace fuzz::exchange
