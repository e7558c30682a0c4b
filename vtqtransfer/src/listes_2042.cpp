// The item lists of form 2042: one container per list, one item per element
// of the model's collection, each item an `id` (its position, not read back)
// and its letters as `base`. Readers append, in document order, the items
// whose `base` holds letters.
#include <iterator>
#include <memory>

#include "formulaires_communs.h"
#include "lettres_nombres.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

// Gives the item its letters as `base` and appends it to the container.
template <class Item, class Conteneur>
void AjouteItem(TEchangeXmlImpl& impl, Conteneur& conteneur, void (Conteneur::*ajoute)(Item&), Item& item,
                structListeLettres* lettres) {
  vestra::CbaseType base;
  impl.ExportXMLLettreGenerique(base, lettres, vtqtransfer::kFormulaire2042);
  item.Addbase(base);
  (conteneur.*ajoute)(item);
}

// One item per position: the item and its id first, then a fresh list that
// `remplit` creates and fills for that position, freed once the item is in
// the container.
template <class Item, class Conteneur, class Remplit>
bool EcritListe(TEchangeXmlImpl& impl, Conteneur& conteneur, void (Conteneur::*ajoute)(Item&), size_t nombre,
                Remplit remplit) {
  vtqtransfer::IdsDesItems ids;
  for (size_t i = 0; i < nombre; ++i) {
    Item item;
    item.Addid(ids.Id(i));
    TListeLettres lettres;
    remplit(lettres.address(), i);
    AjouteItem(impl, conteneur, ajoute, item, lettres.get());
  }
  return true;
}

// Reads the items in document order (their `id` is not read). For each one,
// `travail` makes the item's work object first; then the item's `base` is
// taken (with `baseFacultative` an item without one is passed over,
// otherwise reading the absent `base` is the binding's error), and when it
// holds letters they are read into a new list, handed to `lit` with the work
// object (the list pointer itself: a release conversion may replace the
// list). The work object is deleted, then the list freed, when the item is
// done. True when the container held at least one item.
template <class ItemAt, class Travail, class Lit>
bool LisListe(TEchangeXmlImpl& impl, int nombre, ItemAt itemAt, bool baseFacultative, Travail travail, Lit lit) {
  for (int i = 0; i < nombre; ++i) {
    auto element = itemAt(i);
    TListeLettres lettres;
    auto objet = travail();
    if (baseFacultative && !element.Hasbase()) continue;
    vestra::CbaseType base = element.Getbase();
    if (base.GetlettreCount() == 0) continue;
    impl.ImportXMLLettreGenerique(base, lettres.address(), vtqtransfer::kFormulaire2042);
    vtqtransfer::NombresStricts(lettres.handle(), vtqtransfer::NomsDuFormulaire(vtqtransfer::kFormulaire2042),
                                [&] { lit(*objet, lettres.handle()); });
  }
  return nombre > 0;
}

// The amounts of a list of records (IFU items, carried property records)
// travel as numbers: one that is not finite refuses the export before
// anything is written.
template <class Enregistrement>
void VerifieMontants(const std::vector<Enregistrement>& enregistrements, const char* quoi, const std::string& foyer) {
  for (size_t i = 0; i < enregistrements.size(); ++i) {
    const auto& montants = enregistrements[i].montants;
    for (size_t m = 0; m < std::size(montants); ++m) {
      vtqtransfer::VerifieNombreFini(montants[m], "le montant n° " + std::to_string(m + 1) + " de l'élément n° " +
                                                      std::to_string(i + 1) + " " + quoi + " " + foyer);
    }
  }
}

// An investment read from a file of another release is converted first; an
// empty one is dropped.
template <class Investissement>
void LisInvestissement(Investissement& investissement, structListeLettres*& lettres, const std::string& version,
                       void (*transfert)(structListeLettres*, Investissement*, int32_t),
                       std::vector<Investissement>& investissements) {
  if (vtqtransfer::EstAncienneVersion(version)) investissement.moulinette(TMoulinetteInfo(version, lettres));
  transfert(lettres, &investissement, 0);
  if (!investissement.estVide()) investissements.push_back(investissement);
}

}  // namespace

bool TEchangeXmlImpl::ExportXMLDeclaration2042FraisReels(vestra::Cfrais_reelsType& liste) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return true;
  std::vector<TDetailFrais*> details = foyer->getMajFraisReels()->GetFraisReelsInfos()->GetListeDetailsFrais();
  return EcritListe(*this, liste, &vestra::Cfrais_reelsType::Addfrais_reel, details.size(),
                    [&](structListeLettres** l, size_t i) {
                      CreeLettrageFRL(l, 0);
                      TransfertFraisReel(*l, details[i], 1);
                    });
}

bool TEchangeXmlImpl::ImportXMLDeclaration2042FraisReels(vestra::Cfrais_reelsType liste) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  const int nombre = liste.Getfrais_reelCount();
  if (foyer == nullptr) return nombre > 0;
  TFraisReelsInfos* infos = foyer->getMajFraisReels()->GetFraisReelsInfos();
  // One record serves every item.
  TDetailFrais detail;
  return LisListe(
      *this, nombre, [&](int i) { return liste.Getfrais_reelAt(i); }, true, [&] { return &detail; },
      [&](TDetailFrais& d, structListeLettres* l) {
        d.init();
        TransfertFraisReel(l, &d, 0);
        infos->AddFRL(d);
      });
}

bool TEchangeXmlImpl::ExportXMLDeclaration2042PCH(vestra::Cpersonnes_a_chargesType& liste) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return true;
  // One list refilled for each dependant in turn.
  vtqtransfer::IdsDesItems ids;
  TListeLettres lettres;
  CreeLettragePerchas(lettres.address(), 1);
  size_t position = 0;
  for (TPersCharge& enfant : foyer->getDonnee2042()->getListePercha()->getListePersCharge()) {
    vestra::Cpersonne_a_chargeType item;
    item.Addid(ids.Id(position++));
    TransfertPCH(lettres.get(), &enfant, 1);
    AjouteItem(*this, liste, &vestra::Cpersonnes_a_chargesType::Addpersonne_a_charge, item, lettres.get());
  }
  return true;
}

bool TEchangeXmlImpl::ImportXMLDeclaration2042PCH(vestra::Cpersonnes_a_chargesType liste) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  const int nombre = liste.Getpersonne_a_chargeCount();
  if (foyer == nullptr) return nombre > 0;
  TListePercha* enfants = foyer->getDonnee2042()->getListePercha();
  return LisListe(
      *this, nombre, [&](int i) { return liste.Getpersonne_a_chargeAt(i); }, false,
      [] { return std::make_unique<TPersCharge>(); },
      [&](TPersCharge& enfant, structListeLettres* l) {
        TransfertPCH(l, &enfant, 0);
        enfants->AjouteEnfantEntierAlaFin(enfant);
      });
}

bool TEchangeXmlImpl::ExportXMLDeclaration2042IFU(vestra::CifusType& liste) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return true;
  TDonneeIFU* ifu = foyer->getDonneeIFU();
  VerifieMontants(*ifu, "de l'IFU", vtqtransfer::DuFoyerCourant(donnee_));
  return EcritListe(*this, liste, &vestra::CifusType::Addifu, ifu->size(), [&](structListeLettres** l, size_t i) {
    CreeLettrageIFU(l, 1);
    TransfertIFU(*l, ifu, static_cast<int32_t>(i), 1);
  });
}

bool TEchangeXmlImpl::ImportXMLDeclaration2042IFU(vestra::CifusType liste) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  const int nombre = liste.GetifuCount();
  if (foyer == nullptr) return nombre > 0;
  TDonneeIFU* ifu = foyer->getDonneeIFU();
  return LisListe(
      *this, nombre, [&](int i) { return liste.GetifuAt(i); }, false,
      [] { return std::make_unique<TDonneeUnIFU>(); },  // a blank record: no name, amounts at zero
      [&](TDonneeUnIFU& un, structListeLettres* l) {
        TransfertUnIFU(l, &un, 0);
        ifu->push_back(un);
      });
}

bool TEchangeXmlImpl::ExportXMLDeclaration2042RevDiff(vestra::Crevenus_differesType& liste) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return true;
  std::vector<TRevenuDiffere>& revenus = foyer->getDonnee2042()->getRevenusDifferes();
  return EcritListe(*this, liste, &vestra::Crevenus_differesType::Addrevenu_differe, revenus.size(),
                    [&](structListeLettres** l, size_t i) {
                      CreeLettrageRevDiff(l, 1);
                      TransfertRevenusDifferes(*l, &revenus[i], 1);
                    });
}

bool TEchangeXmlImpl::ImportXMLDeclaration2042RevDiff(vestra::Crevenus_differesType liste) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  const int nombre = liste.Getrevenu_differeCount();
  if (foyer == nullptr) return nombre > 0;
  std::vector<TRevenuDiffere>& revenus = foyer->getDonnee2042()->getRevenusDifferes();
  return LisListe(
      *this, nombre, [&](int i) { return liste.Getrevenu_differeAt(i); }, false,
      [] { return std::make_unique<TRevenuDiffere>(); },
      [&](TRevenuDiffere& revenu, structListeLettres* l) {
        TransfertRevenusDifferes(l, &revenu, 0);
        revenus.push_back(revenu);
      });
}

bool TEchangeXmlImpl::ExportXMLDeclaration2042InvLog(vestra::Cinvestissements_logementType& liste) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return true;
  std::vector<TInvestissementLogement>& investissements = foyer->getDonnee2042()->getInvestissementsLogement();
  return EcritListe(*this, liste, &vestra::Cinvestissements_logementType::Addinvestissement_logement,
                    investissements.size(), [&](structListeLettres** l, size_t i) {
                      CreeLettrageInvLogement(l, 0);
                      TransfertInvestissementsLogement(*l, &investissements[i], 1);
                    });
}

bool TEchangeXmlImpl::ImportXMLDeclaration2042InvLog(vestra::Cinvestissements_logementType liste,
                                                     const std::string& version) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  const int nombre = liste.Getinvestissement_logementCount();
  if (foyer == nullptr) return nombre > 0;
  std::vector<TInvestissementLogement>& investissements = foyer->getDonnee2042()->getInvestissementsLogement();
  return LisListe(
      *this, nombre, [&](int i) { return liste.Getinvestissement_logementAt(i); }, false,
      [&] { return std::make_unique<TInvestissementLogement>(donnee_.GetDonneeVestra()->getParamIR()); },
      [&](TInvestissementLogement& investissement, structListeLettres*& l) {
        LisInvestissement(investissement, l, version, TransfertInvestissementsLogement, investissements);
      });
}

bool TEchangeXmlImpl::ExportXMLDeclaration2042InvEnt(vestra::Cinvestissements_entrepriseType& liste) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return true;
  std::vector<TInvestissementEntreprise>& investissements = foyer->getDonnee2042()->getInvestissementsEntreprise();
  return EcritListe(*this, liste, &vestra::Cinvestissements_entrepriseType::Addinvestissement_entreprise,
                    investissements.size(), [&](structListeLettres** l, size_t i) {
                      CreeLettrageInvEntreprise(l, 0);
                      TransfertInvestissementsEntreprise(*l, &investissements[i], 1);
                    });
}

bool TEchangeXmlImpl::ImportXMLDeclaration2042InvEnt(vestra::Cinvestissements_entrepriseType liste,
                                                     const std::string& version) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  const int nombre = liste.Getinvestissement_entrepriseCount();
  if (foyer == nullptr) return nombre > 0;
  std::vector<TInvestissementEntreprise>& investissements = foyer->getDonnee2042()->getInvestissementsEntreprise();
  return LisListe(
      *this, nombre, [&](int i) { return liste.Getinvestissement_entrepriseAt(i); }, false,
      [&] { return std::make_unique<TInvestissementEntreprise>(donnee_.GetDonneeVestra()->getParamIR()); },
      [&](TInvestissementEntreprise& investissement, structListeLettres*& l) {
        LisInvestissement(investissement, l, version, TransfertInvestissementsEntreprise, investissements);
      });
}

bool TEchangeXmlImpl::exportXmlDeclaration2042Propriete44Reports(vestra::Cpropriete2044reportsType& liste) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return true;
  std::vector<TPropriete2044Pour2042>& proprietes = foyer->getDonnee2042()->getPropriete2044Reports();
  VerifieMontants(proprietes, "du report de propriété", vtqtransfer::DuFoyerCourant(donnee_));
  return EcritListe(*this, liste, &vestra::Cpropriete2044reportsType::Addpropriete2044report, proprietes.size(),
                    [&](structListeLettres** l, size_t i) {
                      CreeLettragePROP4442(l, 1);
                      TransfertPropriete2044Pour2042(*l, &proprietes[i], 1);
                    });
}

bool TEchangeXmlImpl::importXmlDeclaration2042Propriete44Reports(vestra::Cpropriete2044reportsType liste) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  const int nombre = liste.Getpropriete2044reportCount();
  if (foyer == nullptr) return nombre > 0;
  std::vector<TPropriete2044Pour2042>& proprietes = foyer->getDonnee2042()->getPropriete2044Reports();
  return LisListe(
      *this, nombre, [&](int i) { return liste.Getpropriete2044reportAt(i); }, true,
      [] { return std::make_unique<TPropriete2044Pour2042>(); },  // every byte at zero
      [&](TPropriete2044Pour2042& propriete, structListeLettres* l) {
        TransfertPropriete2044Pour2042(l, &propriete, 0);
        proprietes.push_back(propriete);
      });
}
