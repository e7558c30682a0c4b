// Form 2072: the form's own letters, its attached notes and its lists
// (partners, properties, disposals, disposals of shares, and the lists
// nested in partners and properties); list items carry an `id` and a `base`
// of form-2072 letters, the free-use items two codes.
#include <string>

#include "formulaires_communs.h"
#include "listes_formulaire.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

// Exchanges form 2072 with the XML: own letters, attached notes, and four lists, two of which hold
// nested lists. Two templates walk a list; they take the accessors of the XML types as member
// pointers and the nested lists as a function object. For a partner or a property that object
// calls back the export and import methods, which enter the same templates one level down, except
// for the free-use items, which are handled by hand. On reading, an item is complete, nested lists
// included, before it is appended to its vector.
constexpr int kFormulaire2072 = 4;
constexpr int kSlotNotes2072 = 5;

using dmqfiscal2072::TAssocie2072;
using dmqfiscal2072::TPropriete2072;
using vtqtransfer::MembresListe;

// When a property is converted: after its transfer, the others before.
enum class Conversion { AvantTransfert, ApresTransfert };

// Items without nested lists: nothing to write or read, nothing brought back.
struct SansEnfants {
  template <class Element, class Objet>
  void operator()(Element&, Objet&) const {}
  template <class Element, class Objet>
  bool operator()(const Element&, Objet&, const std::string&) const {
    // With no nested list to rescue it, an item whose base has no letters is dropped by
    // litListe2072.
    return false;
  }
};

// Every object becomes an item, even one without values, and the result is true in all cases. The
// default Enfants makes the last argument unnecessary for lists without nesting.
template <class Conteneur, class Element, class Objet, class Enfants = SansEnfants>
bool ecritListe2072(TEchangeXmlImpl& impl, Conteneur& conteneur, const MembresListe<Conteneur, Element>& membres,
                    std::vector<Objet>& objets, Enfants enfants = Enfants()) {
  // Shared by all the items of this list; a nested list comes through its own call of the template
  // and so has its own letter list, which leaves this one undisturbed.
  TListeLettres liste;
  TCreerLettrage_2072().Execute(liste.address(), false);
  for (size_t i = 0; i < objets.size(); ++i) {
    objets[i].Transfert(liste.get(), TIndex(), kChampVersTexte);
    Element item;
    item.Addid(vtqtransfer::IdPosition(i));
    vestra::CbaseType base;
    impl.ExportXMLLettreGenerique(base, liste.get(), kFormulaire2072);
    item.Addbase(base);
    // Runs after the base is in place and before the item is added, so that the item enters the
    // container with its nested lists.
    enfants(item, objets[i]);
    (conteneur.*membres.ajoute)(item);
  }
  return true;
}

// Appends the items read. An item whose `base` holds no letter is kept only
// when its nested lists bring an element back (the writer leaves the `base`
// of an object without values empty); otherwise it is dropped.
template <class Conteneur, class Element, class Objet, class Enfants = SansEnfants>
bool litListe2072(TEchangeXmlImpl& impl, const Conteneur& conteneur, const MembresListe<Conteneur, Element>& membres,
                  std::vector<Objet>& objets, const std::string& version,
                  Conversion conversion = Conversion::AvantTransfert, Enfants enfants = Enfants()) {
  // The result is true as soon as the XML held an item, kept or not; EnfantsAssocie and
  // EnfantsPropriete therefore look at the vectors rather than at it.
  const int nombre = (conteneur.*membres.compte)();
  for (int i = 0; i < nombre; ++i) {
    const Element item = (conteneur.*membres.item)(i);
    Objet objet;
    vestra::CbaseType base = item.Getbase();
    const bool aDesLettres = base.GetlettreCount() > 0;
    // Fresh for each item, so letters missing from this base are not made up from the previous
    // one.
    TListeLettres liste;
    if (aDesLettres) {
      impl.ImportXMLLettreGenerique(base, liste.address(), kFormulaire2072);
      // For an older file just one of the two conversion places runs, and for a current one
      // neither does. Before the transfer, a conversion can change the letters that will fill the
      // fields; after it, the object already holds its values and the letters are still at hand.
      const bool convertir = vtqtransfer::EstAncienneVersion(version);
      if (convertir && conversion == Conversion::AvantTransfert) {
        objet.moulinette(TMoulinetteInfo(version, liste.handle()));
      }
      objet.Transfert(liste.get(), TIndex(), kTexteVersChamp);
      if (convertir && conversion == Conversion::ApresTransfert) {
        objet.moulinette(TMoulinetteInfo(version, liste.handle()));
      }
    }
    // Called even without letters, since the nested lists then decide whether the item stays. They
    // are read into the local objet, before push_back copies it.
    const bool desEnfants = enfants(item, objet, version);
    // With letters the item stays whatever the nested lists brought; with an empty base and one
    // tenant read back it stays too; with an empty base and no nested element it goes.
    if (!aDesLettres && !desEnfants) continue;
    objets.push_back(objet);
  }
  return nombre > 0;
}

// MEMBRES(associe72) defines kMembres_associe72 from Addassocie72, Getassocie72Count and
// Getassocie72At. The argument must match the names in the XML classes letter for letter, as they
// are pasted together from it.
#define MEMBRES(element)                                                                             \
  const MembresListe<vestra::C##element##sType, vestra::C##element##Type> kMembres_##element{        \
      &vestra::C##element##sType::Add##element, &vestra::C##element##sType::Get##element##Count,    \
      &vestra::C##element##sType::Get##element##At};
MEMBRES(associe72)
MEMBRES(propriete72)
MEMBRES(cession72)
MEMBRES(cessionPart72)
MEMBRES(locataire72)
MEMBRES(beneficiaire72)
MEMBRES(composant72)
MEMBRES(quotePart72)
MEMBRES(repartitionOperation72)
#undef MEMBRES

// The lists nested in a partner, in a property.
struct EnfantsAssocie {
  // Refers to the exchange object that creates this helper for a single template call, and must
  // not outlive it.
  TEchangeXmlImpl& impl;
  // A partner without nested items still gets the three elements, empty.
  void operator()(vestra::Cassocie72Type& item, TAssocie2072& associe) const {
    vestra::CquotePart72sType quoteParts;
    impl.ExportXMLDeclaration2072QuoteParts(quoteParts, associe);
    item.AddquotePart72s(quoteParts);
    vestra::CrepartitionOperation72sType repartitions;
    impl.ExportXMLDeclaration2072RepartitionOperations(repartitions, associe);
    item.AddrepartitionOperation72s(repartitions);
    vestra::Cjouissance72sType jouissances;
    impl.ExportXMLDeclaration2072LstJouissance(jouissances, associe);
    item.Addjouissance72s(jouissances);
  }
  // True when one of the lists read brought an element back.
  bool operator()(const vestra::Cassocie72Type& item, TAssocie2072& associe, const std::string& version) const {
    // The results of the three readers are left aside: they are true when the XML held items, even
    // if each of them was dropped.
    if (item.HasquotePart72s()) impl.ImportXMLDeclaration2072QuoteParts(item.GetquotePart72s(), associe, version);
    if (item.HasrepartitionOperation72s()) {
      impl.ImportXMLDeclaration2072RepartitionOperations(item.GetrepartitionOperation72s(), associe, version);
    }
    if (item.Hasjouissance72s()) impl.ImportXMLDeclaration2072LstJouissance(item.Getjouissance72s(), associe, version);
    dmqfiscal2072::TBulletin2072& bulletin = *associe.getBulletin2072();
    // One entry in any of the three vectors is enough to keep a partner whose base is empty;
    // litListe2072 ignores the answer when the base has letters.
    return !bulletin.getQuotePartPropriete().empty() || !bulletin.getRepartitionOperationsSociete().empty() ||
           !associe.getListeProprieteJouissanceGratuite().empty();
  }
};

// Same contract as EnfantsAssocie, for the tenants, beneficiaries and components of a property;
// the components sit in its depreciation object, not in the property itself.
struct EnfantsPropriete {
  TEchangeXmlImpl& impl;
  void operator()(vestra::Cpropriete72Type& item, TPropriete2072& propriete) const {
    vestra::Clocataire72sType locataires;
    impl.ExportXMLDeclaration2072Locataires(locataires, propriete);
    item.Addlocataire72s(locataires);
    vestra::Cbeneficiaire72sType beneficiaires;
    impl.ExportXMLDeclaration2072Beneficiaires(beneficiaires, propriete);
    item.Addbeneficiaire72s(beneficiaires);
    vestra::Ccomposant72sType composants;
    impl.ExportXMLDeclaration2072Composants(composants, propriete);
    item.Addcomposant72s(composants);
  }
  // True when one of the lists read brought an element back.
  bool operator()(const vestra::Cpropriete72Type& item, TPropriete2072& propriete, const std::string& version) const {
    if (item.Haslocataire72s()) impl.ImportXMLDeclaration2072Locataires(item.Getlocataire72s(), propriete, version);
    if (item.Hasbeneficiaire72s()) {
      impl.ImportXMLDeclaration2072Beneficiaires(item.Getbeneficiaire72s(), propriete, version);
    }
    if (item.Hascomposant72s()) impl.ImportXMLDeclaration2072Composants(item.Getcomposant72s(), propriete, version);
    return !propriete.getLocataire().empty() || !propriete.getBeneficiaire().empty() ||
           !propriete.getAmortissementComposant()->getComposant().empty();
  }
};

}  // namespace

// The form's own letters are written in every case. Only the notes can turn the result to false,
// and then the four lists are still exported but not attached, leaving an empty declaration_2072.
bool TEchangeXmlImpl::ExportXMLDeclaration2072(vestra::CdeclarationType& declaration) {
  dmqfiscal2072::TDonnee2072& formulaire = *donnee_.GetDonnee2072();
  bool resultat = true;
  {
    TListeLettres liste;
    TCreerLettrage_2072().Execute(liste.address(), false);
    formulaire.Transfert(liste.get(), TIndex(), kChampVersTexte);
    vestra::Cformulaire_principalType principal;
    ExportXMLLettreGenerique(principal, liste.get(), kFormulaire2072);
    declaration.Addformulaire_principal(principal);
  }
  // A missing or empty sheet list is not a failure: no notes element is added and the result stays
  // true.
  const TListeFeuillet* notes = donnee_.getDonneeVestra()->getListeFeuillets(kSlotNotes2072);
  if (notes != nullptr && !notes->empty()) {
    vestra::Cnotes_jointesType element;
    resultat = ExportXMLNotesJointes(kSlotNotes2072, element);
    if (resultat) declaration.Addnotes_jointes(element);
  }
  vestra::Cdeclaration_2072Type listes;
  vestra::Cassocie72sType associes;
  ExportXMLDeclaration2072Associes(associes);
  if (resultat) listes.Addassocie72s(associes);
  vestra::Cpropriete72sType proprietes;
  ExportXMLDeclaration2072Proprietes(proprietes);
  if (resultat) listes.Addpropriete72s(proprietes);
  vestra::Ccession72sType cessions;
  ExportXMLDeclaration2072Cessions(cessions);
  if (resultat) listes.Addcession72s(cessions);
  vestra::CcessionPart72sType cessionParts;
  ExportXMLDeclaration2072CessionParts(cessionParts);
  if (resultat) listes.AddcessionPart72s(cessionParts);
  declaration.Adddeclaration_2072(listes);
  return resultat;
}

// The order is id, own letters, lists, notes, and each part is optional. The result is true
// whatever was found.
bool TEchangeXmlImpl::ImportXMLDeclaration2072(vestra::CdeclarationType declaration, const std::string& version) {
  dmqfiscal2072::TDonnee2072& formulaire = *donnee_.GetDonnee2072();
  if (declaration.Hasid()) {
    const std::string guid = declaration.Getid();
    // Needs at least two characters: an id of "0" leaves the guid unchanged.
    if (guid.size() >= 2) formulaire.setGuid(guid);
  }
  if (declaration.Hasformulaire_principal()) {
    TListeLettres liste;
    ImportXMLLettreGenerique(declaration.Getformulaire_principal(), liste.address(), kFormulaire2072);
    if (vtqtransfer::EstAncienneVersion(version)) {
      // The conversion is given the letters before the transfer, as for partners and unlike
      // properties; setConversion notes it in the parameters.
      formulaire.moulinette(TMoulinetteInfo(version, liste.handle()));
      donnee_.GetParamVestra()->setConversion(true);
    }
    formulaire.Transfert(liste.get(), TIndex(), kTexteVersChamp);
  }
  if (declaration.Getdeclaration_2072Count() > 0) {
    const vestra::Cdeclaration_2072Type listes = declaration.Getdeclaration_2072At(0);
    if (listes.Hasassocie72s()) ImportXMLDeclaration2072Associes(listes.Getassocie72s(), version);
    if (listes.Haspropriete72s()) ImportXMLDeclaration2072Proprietes(listes.Getpropriete72s(), version);
    if (listes.Hascession72s()) ImportXMLDeclaration2072Cessions(listes.Getcession72s(), version);
    if (listes.HascessionPart72s()) ImportXMLDeclaration2072CessionParts(listes.GetcessionPart72s(), version);
  }
  if (declaration.Hasnotes_jointes()) ImportXMLNotesJointes(kSlotNotes2072, declaration.Getnotes_jointes());
  return true;
}

bool TEchangeXmlImpl::ExportXMLDeclaration2072Associes(vestra::Cassocie72sType& liste) {
  return ecritListe2072(*this, liste, kMembres_associe72, donnee_.GetDonnee2072()->getAssocie2072(),
                        EnfantsAssocie{*this});
}
// The conversion moment is spelled out although it is the default, because EnfantsAssocie comes
// after it in the argument list.
bool TEchangeXmlImpl::ImportXMLDeclaration2072Associes(vestra::Cassocie72sType liste, const std::string& version) {
  return litListe2072(*this, liste, kMembres_associe72, donnee_.GetDonnee2072()->getAssocie2072(), version,
                      Conversion::AvantTransfert, EnfantsAssocie{*this});
}

bool TEchangeXmlImpl::ExportXMLDeclaration2072Proprietes(vestra::Cpropriete72sType& liste) {
  return ecritListe2072(*this, liste, kMembres_propriete72, donnee_.GetDonnee2072()->getPropriete2072(),
                        EnfantsPropriete{*this});
}
// Properties are the one list converted after the transfer: moulinette then finds the fields
// already filled. Their nested lists use the default and are converted before the transfer, each
// item by itself.
bool TEchangeXmlImpl::ImportXMLDeclaration2072Proprietes(vestra::Cpropriete72sType liste,
                                                         const std::string& version) {
  return litListe2072(*this, liste, kMembres_propriete72, donnee_.GetDonnee2072()->getPropriete2072(), version,
                      Conversion::ApresTransfert, EnfantsPropriete{*this});
}

bool TEchangeXmlImpl::ExportXMLDeclaration2072Cessions(vestra::Ccession72sType& liste) {
  return ecritListe2072(*this, liste, kMembres_cession72, donnee_.GetDonnee2072()->getOperationSociete()->getCession());
}
bool TEchangeXmlImpl::ImportXMLDeclaration2072Cessions(vestra::Ccession72sType liste, const std::string& version) {
  return litListe2072(*this, liste, kMembres_cession72, donnee_.GetDonnee2072()->getOperationSociete()->getCession(),
                      version);
}

bool TEchangeXmlImpl::ExportXMLDeclaration2072CessionParts(vestra::CcessionPart72sType& liste) {
  return ecritListe2072(*this, liste, kMembres_cessionPart72,
                        donnee_.GetDonnee2072()->getCessionsPartsSociete()->getCessionParts());
}
// A share disposal with an empty base is dropped, as it has no nested list that could keep it.
bool TEchangeXmlImpl::ImportXMLDeclaration2072CessionParts(vestra::CcessionPart72sType liste,
                                                           const std::string& version) {
  return litListe2072(*this, liste, kMembres_cessionPart72,
                      donnee_.GetDonnee2072()->getCessionsPartsSociete()->getCessionParts(), version);
}

bool TEchangeXmlImpl::ExportXMLDeclaration2072Locataires(vestra::Clocataire72sType& liste,
                                                         TPropriete2072& propriete) {
  return ecritListe2072(*this, liste, kMembres_locataire72, propriete.getLocataire());
}
// Fills the property passed in, which during an import is the local object of litListe2072, not
// yet in the form's vector.
bool TEchangeXmlImpl::ImportXMLDeclaration2072Locataires(vestra::Clocataire72sType liste, TPropriete2072& propriete,
                                                         const std::string& version) {
  return litListe2072(*this, liste, kMembres_locataire72, propriete.getLocataire(), version);
}

bool TEchangeXmlImpl::ExportXMLDeclaration2072Beneficiaires(vestra::Cbeneficiaire72sType& liste,
                                                            TPropriete2072& propriete) {
  return ecritListe2072(*this, liste, kMembres_beneficiaire72, propriete.getBeneficiaire());
}
bool TEchangeXmlImpl::ImportXMLDeclaration2072Beneficiaires(vestra::Cbeneficiaire72sType liste,
                                                            TPropriete2072& propriete, const std::string& version) {
  return litListe2072(*this, liste, kMembres_beneficiaire72, propriete.getBeneficiaire(), version);
}

bool TEchangeXmlImpl::ExportXMLDeclaration2072Composants(vestra::Ccomposant72sType& liste,
                                                         TPropriete2072& propriete) {
  return ecritListe2072(*this, liste, kMembres_composant72, propriete.getAmortissementComposant()->getComposant());
}
// Must fill the same vector that EnfantsPropriete tests, or a property kept only for its
// components would be lost.
bool TEchangeXmlImpl::ImportXMLDeclaration2072Composants(vestra::Ccomposant72sType liste, TPropriete2072& propriete,
                                                         const std::string& version) {
  return litListe2072(*this, liste, kMembres_composant72, propriete.getAmortissementComposant()->getComposant(),
                      version);
}

// The shares live in the partner's bulletin, which has to exist: it is dereferenced directly here
// and in EnfantsAssocie.
bool TEchangeXmlImpl::ExportXMLDeclaration2072QuoteParts(vestra::CquotePart72sType& liste, TAssocie2072& associe) {
  return ecritListe2072(*this, liste, kMembres_quotePart72, associe.getBulletin2072()->getQuotePartPropriete());
}
bool TEchangeXmlImpl::ImportXMLDeclaration2072QuoteParts(vestra::CquotePart72sType liste, TAssocie2072& associe,
                                                         const std::string& version) {
  return litListe2072(*this, liste, kMembres_quotePart72, associe.getBulletin2072()->getQuotePartPropriete(), version);
}

bool TEchangeXmlImpl::ExportXMLDeclaration2072RepartitionOperations(vestra::CrepartitionOperation72sType& liste,
                                                                    TAssocie2072& associe) {
  return ecritListe2072(*this, liste, kMembres_repartitionOperation72,
                        associe.getBulletin2072()->getRepartitionOperationsSociete());
}
bool TEchangeXmlImpl::ImportXMLDeclaration2072RepartitionOperations(vestra::CrepartitionOperation72sType liste,
                                                                    TAssocie2072& associe,
                                                                    const std::string& version) {
  return litListe2072(*this, liste, kMembres_repartitionOperation72,
                      associe.getBulletin2072()->getRepartitionOperationsSociete(), version);
}

// These items have no letters, just two codes, which is why the templates are not used. The id is
// taken from the position before the test: of three entries with the second lacking a code, the
// first and third are written with the ids of positions 0 and 2.
bool TEchangeXmlImpl::ExportXMLDeclaration2072LstJouissance(vestra::Cjouissance72sType& liste,
                                                            TAssocie2072& associe) {
  const auto& jouissances = associe.getListeProprieteJouissanceGratuite();
  for (size_t i = 0; i < jouissances.size(); ++i) {
    vestra::Cjouissance72Type item;
    item.Addid(vtqtransfer::IdPosition(i));
    const std::string propriete = vtqtransfer::TexteHote(jouissances[i].getCodePropriete());
    const std::string codeAssocie = vtqtransfer::TexteHote(jouissances[i].getCodeAssocie());
    if (propriete.empty() || codeAssocie.empty()) continue;  // dropped: its id stays unused
    item.AddcodePropriete(altova::CSchemaString(propriete));
    item.AddcodeAssocie(altova::CSchemaString(codeAssocie));
    liste.Addjouissance72(item);
  }
  return true;
}

// The version is not used, as there are no letters to convert. The result is true when the XML
// held items, even if none had both codes.
bool TEchangeXmlImpl::ImportXMLDeclaration2072LstJouissance(vestra::Cjouissance72sType liste,
                                                            TAssocie2072& associe, const std::string&) {
  const int nombre = liste.Getjouissance72Count();
  for (int i = 0; i < nombre; ++i) {
    const vestra::Cjouissance72Type item = liste.Getjouissance72At(i);
    dmqfiscal2072::TListeProprieteJouissanceGratuite jouissance;
    jouissance.setCodePropriete(item.GetcodePropriete());
    jouissance.setCodeAssocie(item.GetcodeAssocie());
    // Tested on the object after the setters, so what counts is the code as stored. Both codes are
    // needed, the same rule the writer applies.
    if (!jouissance.getCodePropriete().empty() && !jouissance.getCodeAssocie().empty()) {
      associe.getListeProprieteJouissanceGratuite().push_back(jouissance);
    }
  }
  return nombre > 0;
}
