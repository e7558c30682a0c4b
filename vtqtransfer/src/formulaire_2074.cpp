// Form 2074 of a tax household: the form's letters, its attached notes and
// its five lists of disposals.
#include "formulaires_communs.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

// Writes and reads form 2074 between the household model and its XML declaration. Both directions
// start from the current household and carry values through a letter list: on export the model
// fills the letters, which become XML; on import the XML fills the letters, which go into the
// model. One table ties the XML code of a disposal list to its title kind, and the per-list
// methods pick their model list from the code held by the `cessions` they receive. Letters from an
// old version are converted before they reach the model.
constexpr int kFormulaire2074 = 5;
constexpr int kSlotNotes2074 = 3;
constexpr int kSlotNotes2074Foyer1 = 9;

// One disposal list: the code of its `cessions` and its title kind.
struct ListeCessions {
  const char* code;
  TTables_2074::TYPE_TITRE type;
};

// In writing order.
constexpr ListeCessions kListes[] = {
    {"titre_intermediaire", TTables_2074::TITRE_INTERMEDIAIRE},
    {"titre_indirect", TTables_2074::TITRE_INDIRECT},
    {"titre_direct", TTables_2074::TITRE_DIRECT},
    {"pea", TTables_2074::TITRE_PEA},
    {"part_fcimt", TTables_2074::TITRE_FCIMT},
};

// The result points into the constant table, so it stays valid; an unknown code gives null, which
// both callers must test.
const ListeCessions* ListeParCode(const std::string& code) {
  for (const ListeCessions& liste : kListes) {
    if (code == liste.code) return &liste;
  }
  return nullptr;
}

// Calls `action` with the model list of that title kind.
template <class Action>
void AvecListe(TDeclaration2074& formulaire, TTables_2074::TYPE_TITRE type, Action action) {
  // `action` is compiled for each of the five lists, so it has to accept them all. A new title
  // kind needs a case here as well as a row in `kListes`; without the case `action` is not called
  // and the export counts zero titles.
  switch (type) {
    case TTables_2074::TITRE_INTERMEDIAIRE: action(formulaire.getValeursMobilieres().getVMCalculIF()); break;
    case TTables_2074::TITRE_INDIRECT: action(formulaire.getValeursMobilieres().getVMCalculContribuable()); break;
    case TTables_2074::TITRE_DIRECT: action(formulaire.getValeursMobilieres().getVMCalculIFMixte()); break;
    case TTables_2074::TITRE_PEA: action(formulaire.getTitres().getPEA()); break;
    case TTables_2074::TITRE_FCIMT: action(formulaire.getTitres().getFCIMT()); break;
  }
}

}  // namespace

bool TEchangeXmlImpl::ExportXMLDeclaration2074(vestra::CdeclarationType& declaration) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return false;
  {
    TListeLettres lettres;
    CreeLettrageD2074(lettres.address(), 0);
    foyer->getDonnee2074()->TransfertLettres(lettres.get(), 1);
    vestra::Cformulaire_principalType formulaire;
    ExportXMLLettreGenerique(formulaire, lettres.get(), kFormulaire2074);
    declaration.Addformulaire_principal(formulaire);
  }
  exportMDNotesJointes(kSlotNotes2074, kSlotNotes2074Foyer1, declaration);
  constexpr size_t kNombreListes = sizeof kListes / sizeof kListes[0];
  vestra::CcessionsType cessions[kNombreListes];
  // The code has to be set before the export call below, which reads it back to find the model
  // list.
  for (size_t i = 0; i < kNombreListes; ++i) cessions[i].Addcode(vestra::CcessionType_code(kListes[i].code));
  vestra::Cdeclaration_2074Type declaration2074;
  bool ecrite[kNombreListes] = {};
  for (size_t i = 0; i < kNombreListes; ++i) ecrite[i] = ExportXMLDeclaration2074Cessions(cessions[i]);
  bool uneListe = false;
  for (size_t i = 0; i < kNombreListes; ++i) {
    // Empty lists are left out. With titles only in `titre_direct` and `pea`, `ecrite` is {false,
    // false, true, true, false} and two `cessions` are added, in table order.
    if (!ecrite[i]) continue;
    declaration2074.Addcessions(cessions[i]);
    uneListe = true;
  }
  if (uneListe) declaration.Adddeclaration_2074(declaration2074);
  return true;
}

bool TEchangeXmlImpl::ExportXMLDeclaration2074Cessions(vestra::CcessionsType& cessions) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  const ListeCessions* liste = ListeParCode(cessions.Getcode());
  if (foyer == nullptr || liste == nullptr) return false;
  size_t nombre = 0;
  AvecListe(*foyer->getDonnee2074(), liste->type, [&](auto& titres) {
    // The count leaves the lambda through this captured variable; it stays 0 for an empty list,
    // and the caller then drops the element.
    nombre = titres.size();
    for (size_t i = 0; i < titres.size(); ++i) {
      TListeLettres lettres;
      // Each title gets its own fresh letter list, created with 1 where the main form passes 0.
      CreeLettrageD2074(lettres.address(), 1);
      titres[i].TransfertLettres(lettres.get(), 1);
      vestra::CcessionType cession;
      cession.Addid(vtqtransfer::IdPosition(i));
      vestra::CbaseType base;
      ExportXMLLettreGenerique(base, lettres.get(), kFormulaire2074);
      cession.Addbase(base);
      cessions.Addcession(cession);
    }
  });
  return nombre > 0;
}

bool TEchangeXmlImpl::ImportXMLDeclaration2074(vestra::CdeclarationType declaration, const std::string& version) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return true;
  TDeclaration2074& formulaire = *foyer->getDonnee2074();
  if (declaration.Hasid()) {
    const std::string id = declaration.Getid();
    // An id that is not a GUID is ignored and the form keeps the one it has.
    if (vtqtransfer::EstGuid(id)) formulaire.setGuid(id);
  }
  if (declaration.Hasformulaire_principal()) {
    TListeLettres lettres;
    ImportXMLLettreGenerique(declaration.Getformulaire_principal(), lettres.address(), kFormulaire2074);
    if (vtqtransfer::EstAncienneVersion(version)) {
      // Conversion works on the letters through their handle, so it must come before
      // `TransfertLettres` copies them into the form.
      formulaire.moulinetteFormulaire(TMoulinetteInfo(version, lettres.handle()));
      donnee_.GetParamVestra()->setConversion(true);
    }
    formulaire.TransfertLettres(lettres.get(), 0);
  }
  if (declaration.Hasdeclaration_2074()) {
    vestra::Cdeclaration_2074Type declaration2074 = declaration.Getdeclaration_2074();
    const int nombre = declaration2074.GetcessionsCount();
    for (int i = 0; i < nombre; ++i) ImportXMLDeclaration2074Cessions(declaration2074.GetcessionsAt(i), version);
  }
  if (declaration.Hasnotes_jointes()) {
    const int slot = slotNotesFoyer(kSlotNotes2074, kSlotNotes2074Foyer1);
    ImportXMLNotesJointes(slot, declaration.Getnotes_jointes());
  }
  return true;
}

bool TEchangeXmlImpl::ImportXMLDeclaration2074Cessions(vestra::CcessionsType cessions, const std::string& version) {
  const ListeCessions* liste = ListeParCode(cessions.Getcode());
  const int nombre = cessions.GetcessionCount();
  for (int i = 0; i < nombre; ++i) {
    vestra::CbaseType base = cessions.GetcessionAt(i).Getbase();
    // A disposal without letters adds no title, so later ones move up: if the second of three is
    // blank, the third becomes the second title added.
    if (base.GetlettreCount() == 0) continue;
    TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
    if (foyer == nullptr) return nombre > 0;
    TDeclaration2074& formulaire = *foyer->getDonnee2074();
    TListeLettres lettres;
    ImportXMLLettreGenerique(base, lettres.address(), kFormulaire2074);
    if (vtqtransfer::EstAncienneVersion(version)) {
      formulaire.getTitres().moulinette(TMoulinetteInfo(version, lettres.handle()));
      donnee_.GetParamVestra()->setConversion(true);
    }
    // An unknown code stores nothing, though an old version has already raised the conversion flag
    // by this point.
    if (liste == nullptr) continue;
    formulaire.Ajoute_Un_Titre(liste->type);
    // `back()` is the title just added, so this must directly follow `Ajoute_Un_Titre` with the
    // same kind.
    AvecListe(formulaire, liste->type, [&](auto& titres) { titres.back().TransfertLettres(lettres.get(), 0); });
  }
  // Counts the `cession` elements present in the text, including those skipped above.
  return nombre > 0;
}
