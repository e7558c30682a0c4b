// Form 2044 of a tax household: the form's letters, its attached notes and
// its rental properties, each with its loans and its works.
#include "formulaires_communs.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

// Moves form 2044 of the current household to and from the XML, one level at a time: form,
// properties, then the loans and works of each property. Each level goes through a letter list,
// and loans and works share one writing and one reading template. The reader fills a local
// property with its letters and its nested items before it appends it to the household, so the
// nested methods work on the property passed to them and not on the household.
constexpr int kFormulaire2044 = 2;
constexpr int kSlotNotes2044 = 1;
constexpr int kSlotNotes2044Foyer1 = 7;

// Writes one list of items (loans or works), each as an `id` and a `base`.
template <class Liste, class Element, class Item>
bool EcritItems(TEchangeXmlImpl& impl, Liste& liste, std::vector<Item>& items,
                void (Liste::*ajoute)(Element&)) {
  // The second argument is 1 for properties, loans and works and 0 for the form's own letters. One
  // list is reused for all the items, each transfer refreshing it.
  TListeLettres lettres;
  CreeLettrageD2044(lettres.address(), 1);
  for (size_t i = 0; i < items.size(); ++i) {
    items[i].TransfertLettres(lettres.get(), 1);
    Element element;
    element.Addid(vtqtransfer::IdPosition(i));
    vestra::CbaseType base;
    impl.ExportXMLLettreGenerique(base, lettres.get(), kFormulaire2044);
    // The base is added whatever the export returned, so an item without values still takes its
    // place in the XML; LisItems skips it if the base holds no letter.
    element.Addbase(base);
    (liste.*ajoute)(element);
  }
  return true;
}

// Reads one list of items: those whose `base` holds letters are appended.
template <class Liste, class Item>
bool LisItems(TEchangeXmlImpl& impl, const Liste& liste, int nombre, std::vector<Item>& items,
              const std::string& version) {
  // The caller passes liste as a callable that returns the element at i, with the count beside it,
  // because loans and works have differently named accessors. Skipped items leave no gap: if the
  // second of three has an empty base, the vector gains two.
  for (int i = 0; i < nombre; ++i) {
    vestra::CbaseType base = liste(i).Getbase();
    if (base.GetlettreCount() == 0) continue;
    TListeLettres lettres;
    impl.ImportXMLLettreGenerique(base, lettres.address(), kFormulaire2044);
    Item item;
    // An older file is converted between the reading of the letters and their transfer, since the
    // conversion receives the letter list.
    if (vtqtransfer::EstAncienneVersion(version)) item.moulinette(TMoulinetteInfo(version, lettres.handle()));
    item.TransfertLettres(lettres.get(), 0);
    items.push_back(item);
  }
  return nombre > 0;
}

}  // namespace

bool TEchangeXmlImpl::ExportXMLDeclaration2044(vestra::CdeclarationType& declaration) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return false;
  {
    TListeLettres lettres;
    CreeLettrageD2044(lettres.address(), 0);
    foyer->Donnee2044()->TransfertLettres(lettres.get(), 1);
    vestra::Cformulaire_principalType formulaire;
    ExportXMLLettreGenerique(formulaire, lettres.get(), kFormulaire2044);
    declaration.Addformulaire_principal(formulaire);
  }
  exportMDNotesJointes(kSlotNotes2044, kSlotNotes2044Foyer1, declaration);
  vestra::CproprietesType proprietes;
  vestra::Cdeclaration_2044Type declaration2044;
  // The proprietes element is attached whatever ok says; the flag only becomes the result.
  const bool ok = ExportXMLDeclaration2044Proprietes(proprietes);
  declaration2044.Addproprietes(proprietes);
  declaration.Adddeclaration_2044(declaration2044);
  return ok;
}

bool TEchangeXmlImpl::ExportXMLDeclaration2044Proprietes(vestra::CproprietesType& proprietes) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return false;
  TListeLettres lettres;
  CreeLettrageD2044(lettres.address(), 1);
  // A reference, not a copy: the nested exports take a non-const property and get the household's
  // own object.
  std::vector<TPropriete2044>& liste = foyer->Donnee2044()->GetListeProp();
  for (size_t i = 0; i < liste.size(); ++i) {
    TPropriete2044& bien = liste[i];
    bien.TransfertLettres(lettres.get(), 1);
    vestra::CproprieteType propriete;
    propriete.Addid(vtqtransfer::IdPosition(i));
    vestra::CbaseType base;
    ExportXMLLettreGenerique(base, lettres.get(), kFormulaire2044);
    propriete.Addbase(base);
    vestra::CempruntsType emprunts;
    // A property without loans or works still gets both elements, empty.
    ExportXMLDeclaration2044Emprunts(emprunts, bien);
    propriete.Addemprunts(emprunts);
    vestra::CtravauxsType travaux;
    ExportXMLDeclaration2044Travaux(travaux, bien);
    propriete.Addtravauxs(travaux);
    proprietes.Addpropriete(propriete);
  }
  return true;
}

bool TEchangeXmlImpl::ExportXMLDeclaration2044Emprunts(vestra::CempruntsType& emprunts, TPropriete2044& propriete) {
  return EcritItems(*this, emprunts, propriete.getEmprunts(), &vestra::CempruntsType::Addemprunt);
}

bool TEchangeXmlImpl::ExportXMLDeclaration2044Travaux(vestra::CtravauxsType& travaux, TPropriete2044& propriete) {
  return EcritItems(*this, travaux, propriete.getTravauxs(), &vestra::CtravauxsType::Addtravaux);
}

bool TEchangeXmlImpl::ImportXMLDeclaration2044(vestra::CdeclarationType declaration, const std::string& version) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  // No current household counts as nothing to do: the import returns true, whereas the export
  // returns false.
  if (foyer == nullptr) return true;
  TDeclaration2044& formulaire = *foyer->Donnee2044();
  if (declaration.Hasid()) {
    const std::string id = declaration.Getid();
    if (vtqtransfer::EstGuid(id)) formulaire.setGuid(id);
  }
  if (declaration.Hasformulaire_principal()) {
    TListeLettres lettres;
    ImportXMLLettreGenerique(declaration.Getformulaire_principal(), lettres.address(), kFormulaire2044);
    if (vtqtransfer::EstAncienneVersion(version)) {
      formulaire.moulinette(TMoulinetteInfo(version, lettres.handle()));
      donnee_.GetParamVestra()->setConversion(true);
    }
    formulaire.TransfertLettres(lettres.get(), 0);
  }
  if (declaration.Hasdeclaration_2044()) {
    vestra::Cdeclaration_2044Type declaration2044 = declaration.Getdeclaration_2044();
    if (declaration2044.Hasproprietes()) ImportXMLDeclaration2044Proprietes(declaration2044.Getproprietes(), version);
  }
  if (declaration.Hasnotes_jointes()) {
    const int slot = slotNotesFoyer(kSlotNotes2044, kSlotNotes2044Foyer1);
    ImportXMLNotesJointes(slot, declaration.Getnotes_jointes());
  }
  return true;
}

bool TEchangeXmlImpl::ImportXMLDeclaration2044Proprietes(vestra::CproprietesType proprietes,
                                                         const std::string& version) {
  const int nombre = proprietes.GetproprieteCount();
  for (int i = 0; i < nombre; ++i) {
    vestra::CproprieteType propriete = proprietes.GetproprieteAt(i);
    vestra::CbaseType base = propriete.Getbase();
    // Built afresh for each element, so the emptiness test below speaks of this element's loans
    // and works alone.
    TPropriete2044 bien;
    TListeLettres lettres;
    const bool aDesLettres = base.GetlettreCount() > 0;
    if (aDesLettres) {
      ImportXMLLettreGenerique(base, lettres.address(), kFormulaire2044);
      if (vtqtransfer::EstAncienneVersion(version)) bien.moulinette(TMoulinetteInfo(version, lettres.handle()));
      bien.TransfertLettres(lettres.get(), 0);
    }
    // Both lists go into the local property before it is pushed, because push_back copies bien and
    // later additions would not reach the copy.
    if (propriete.Hasemprunts()) ImportXMLDeclaration2044Emprunts(propriete.Getemprunts(), bien, version);
    if (propriete.Hastravauxs()) ImportXMLDeclaration2044Travaux(propriete.Gettravauxs(), bien, version);
    // A property without letters of its own (the writer leaves its `base`
    // empty when it holds no value) is kept for its loans and works; one
    // that brings nothing back is dropped.
    if (!aDesLettres && bien.getEmprunts().empty() && bien.getTravauxs().empty()) continue;
    // Looked up once per property; if there is no current household the property read is
    // discarded, while the result still follows the number of elements.
    TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
    if (foyer != nullptr) foyer->Donnee2044()->GetListeProp().push_back(bien);
  }
  return nombre > 0;
}

bool TEchangeXmlImpl::ImportXMLDeclaration2044Emprunts(vestra::CempruntsType emprunts, TPropriete2044& propriete,
                                                       const std::string& version) {
  // The lambda captures emprunts by reference, which holds because LisItems has finished with it
  // when it returns.
  return LisItems(*this, [&](int i) { return emprunts.GetempruntAt(i); }, emprunts.GetempruntCount(),
                  propriete.getEmprunts(), version);
}

bool TEchangeXmlImpl::ImportXMLDeclaration2044Travaux(vestra::CtravauxsType travaux, TPropriete2044& propriete,
                                                      const std::string& version) {
  return LisItems(*this, [&](int i) { return travaux.GettravauxAt(i); }, travaux.GettravauxCount(),
                  propriete.getTravauxs(), version);
}
