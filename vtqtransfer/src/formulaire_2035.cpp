// Form 2035: the form's own letters and its twelve lists of repeated items,
// each item an `id` and a `base` of form-2035 letters.
#include <string>

#include "formulaires_communs.h"
#include "listes_formulaire.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

// Copies form 2035 between the data objects and the XML by way of letter lists: an object's fields
// go to letters, and a generic routine turns these into XML, or the reverse. Two templates do this
// for a repeated list, and a macro table stamps out one export and one import method per list from
// them. The two methods at the end handle the form's own letters first and then run through the
// table. The outcome of the own letters decides whether the lists are attached or read.
constexpr int kFormulaire2035 = 0;

using vtqtransfer::MembresListe;

// The container's accessors come in as member pointers, so one body serves element types whose
// accessors have different names. An empty collection leaves the container empty and still returns
// true.
template <class Conteneur, class Element, class Collection>
bool ecritListe2035(TEchangeXmlImpl& impl, Conteneur& conteneur, const MembresListe<Conteneur, Element>& membres,
                    Collection& collection) {
  vtqtransfer::IdsDesItems ids;
  // One list serves all the items and is not rebuilt between them, so each transfer has to refresh
  // its letters before the export reads them.
  TListeLettres liste;
  TCreerLettrage_2035().Execute(liste.address(), false);
  bool resultat = true;
  for (size_t i = 0; i < collection.size(); ++i) {
    collection[i].TransfertLettres(liste.get(), kChampVersTexte);
    Element item;
    item.Addid(ids.Id(i));
    vestra::CbaseType base;
    resultat = impl.ExportXMLLettreGenerique(base, liste.get(), kFormulaire2035);
    if (resultat) {
      item.Addbase(base);
      (conteneur.*membres.ajoute)(item);
    }
  }
  return resultat;
}

// Appends the items read; an item whose `base` holds no letter is dropped.
template <class Conteneur, class Element, class Collection>
bool litListe2035(TEchangeXmlImpl& impl, const Conteneur& conteneur, const MembresListe<Conteneur, Element>& membres,
                  Collection& collection, const std::string& version) {
  // The return value tells whether the XML held items, not whether one was kept: three items with
  // empty bases give true and add nothing.
  const int nombre = (conteneur.*membres.compte)();
  for (int i = 0; i < nombre; ++i) {
    typename Collection::value_type objet;
    vestra::CbaseType base = (conteneur.*membres.item)(i).Getbase();
    if (base.GetlettreCount() == 0) continue;
    // A new list per item keeps letters of the previous item from filling gaps in this one.
    TListeLettres liste;
    if (impl.ImportXMLLettreGenerique(base, liste.address(), kFormulaire2035)) {
      // The conversion of an older file is given the letter list, so it must come before the
      // transfer that copies the letters to the fields.
      if (vtqtransfer::EstAncienneVersion(version)) objet.moulinette(TMoulinetteInfo(version, liste.handle()));
      objet.TransfertLettres(liste.get(), kTexteVersChamp);
    }
    collection.push_back(objet);
  }
  return nombre > 0;
}

}  // namespace

// The twelve lists: member suffix, element name, collection of the form.
#define LISTES_2035(X)                                                               \
  X(Gains, gain35, getD2035A()->getGainsDivers())                                    \
  X(Pertes, perte35, getD2035A()->getPertesDiverses())                               \
  X(DivADeduire, divADeduire35, getD2035B()->getDiversADeduire())                    \
  X(DivAReintegrer, divAReintegrer35, getD2035B()->getDiversAReintegrer())           \
  X(Vehicules, vehicule35, getD2035B()->getVehicule())                               \
  X(PersMorales, persMorale35, getD2035F()->getPM())                                 \
  X(PersPhysiques, persPhysique35, getD2035F()->getPP())                             \
  X(Filiales, filiale35, getD2035G()->getFiliale())                                  \
  X(Employeurs, employeur35, getD2035Suite()->getEmployeur())                        \
  X(Immobilisations, immobilisation35, getD2035Suite()->getImmobilisation())         \
  X(Associes, associe35, getD2035Suite()->getAssocie())                              \
  X(CabinetsSecondaires, cabinetSec35, getD2035()->getDeclarant()->getCabinetSecondaire())

// For the row Gains, gain35 this defines kMembresGains from Addgain35, Getgain35Count and
// Getgain35At, then ExportXMLDeclaration2035Gains and ImportXMLDeclaration2035Gains on
// vestra::Cgain35sType. The third column is appended to GetDonnee2035()->, so it must be a call
// path that starts at the form and ends in the collection.
#define MEMBRES_LISTE_2035(Nom, element, collection)                                                                 \
  namespace {                                                                                                        \
  const MembresListe<vestra::C##element##sType, vestra::C##element##Type> kMembres##Nom{                             \
      &vestra::C##element##sType::Add##element, &vestra::C##element##sType::Get##element##Count,                     \
      &vestra::C##element##sType::Get##element##At};                                                                 \
  }                                                                                                                  \
  bool TEchangeXmlImpl::ExportXMLDeclaration2035##Nom(vestra::C##element##sType& liste) {                            \
    return ecritListe2035(*this, liste, kMembres##Nom, donnee_.GetDonnee2035()->collection);                         \
  }                                                                                                                  \
  bool TEchangeXmlImpl::ImportXMLDeclaration2035##Nom(vestra::C##element##sType liste, const std::string& version) { \
    return litListe2035(*this, liste, kMembres##Nom, donnee_.GetDonnee2035()->collection, version);                  \
  }
LISTES_2035(MEMBRES_LISTE_2035)
#undef MEMBRES_LISTE_2035

bool TEchangeXmlImpl::ExportXMLDeclaration2035(vestra::CdeclarationType& declaration) {
  bool resultat = false;
  {
    TListeLettres liste;
    TCreerLettrage_2035().Execute(liste.address(), false);
    donnee_.GetDonnee2035()->TransfertLettres(liste.get(), kChampVersTexte);
    vestra::Cformulaire_principalType formulaire;
    resultat = ExportXMLLettreGenerique(formulaire, liste.get(), kFormulaire2035);
    if (resultat) declaration.Addformulaire_principal(formulaire);
  }
  vestra::Cdeclaration_2035Type listes;
  bool unExporte = false;
#define ECRIT_LISTE_2035(Nom, element, collection)               \
  {                                                              \
    vestra::C##element##sType conteneur;                         \
    const bool ok = ExportXMLDeclaration2035##Nom(conteneur);    \
    unExporte = unExporte || ok;                                 \
    if (resultat && ok) listes.Add##element##s(conteneur);       \
  }
  // The export of each list runs even if the form's own letters failed; the container is attached
  // only when both succeeded. Because the result goes into ok first, the || that updates unExporte
  // cannot skip a call.
  LISTES_2035(ECRIT_LISTE_2035)
#undef ECRIT_LISTE_2035
  if (unExporte) declaration.Adddeclaration_2035(listes);
  return resultat;
}

bool TEchangeXmlImpl::ImportXMLDeclaration2035(vestra::CdeclarationType declaration, const std::string& version) {
  if (declaration.Hasid()) {
    const std::string guid = declaration.Getid();
    // An id of one character, such as "0", is not taken as a guid, and the form keeps the one it
    // has.
    if (guid.size() > 1) donnee_.GetDonnee2035()->setGuid(guid);
  }
  // Stays true when the element is absent, so a declaration without own letters still has its
  // lists read.
  bool resultat = true;
  if (declaration.Hasformulaire_principal()) {
    TListeLettres liste;
    resultat = ImportXMLLettreGenerique(declaration.Getformulaire_principal(), liste.address(), kFormulaire2035);
    donnee_.GetDonnee2035()->TransfertLettres(liste.get(), kTexteVersChamp);
  }
  if (resultat && declaration.Getdeclaration_2035Count() > 0) {
    const vestra::Cdeclaration_2035Type listes = declaration.Getdeclaration_2035At(0);
#define LIS_LISTE_2035(Nom, element, collection) \
  if (listes.Has##element##s()) ImportXMLDeclaration2035##Nom(listes.Get##element##s(), version);
    LISTES_2035(LIS_LISTE_2035)
#undef LIS_LISTE_2035
  }
  return resultat;
}
