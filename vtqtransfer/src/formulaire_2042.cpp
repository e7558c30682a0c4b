// Form 2042 of a tax household: the form's letters, its saved results (read
// only), its attached notes and its seven item lists.
#include "formulaires_communs.h"
#include "lettres_nombres.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

// Writes and reads form 2042 for the current household, which is looked up through donnee_. Each
// direction takes the form's letters first, through a letter list, and leaves every item list to
// its own method. The reader also takes in saved results, which the writer does not produce, and
// deals with the notes last. The two constants are the candidate note slots; the reader lets
// slotNotesFoyer turn them into the one slot it fills.
constexpr int kSlotNotes2042 = 0;
constexpr int kSlotNotes2042Foyer1 = 6;

}  // namespace

bool TEchangeXmlImpl::ExportXMLDeclaration2042(vestra::CdeclarationType& declaration) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  // Without a current household nothing is added to the declaration.
  if (foyer == nullptr) return false;
  {
    TListeLettres lettres;
    CreeLettrageD2042(lettres.address(), 0);
    // The third argument of Transfert2042 gives the direction: 1 here moves the form to the
    // letters, 0 in the import moves the letters to the form.
    vtqtransfer::NombresStricts(lettres.handle(), vtqtransfer::NomsDuFormulaire(vtqtransfer::kFormulaire2042),
                                [&] { Transfert2042(lettres.get(), foyer->getDonnee2042(), 1, 0, 1); });
    vestra::Cformulaire_principalType formulaire;
    ExportXMLLettreGenerique(formulaire, lettres.get(), vtqtransfer::kFormulaire2042);
    declaration.Addformulaire_principal(formulaire);
  }
  exportMDNotesJointes(kSlotNotes2042, kSlotNotes2042Foyer1, declaration);

  // Every list element is added, even when its method put nothing in it, and the results of those
  // methods are not looked at.
  vestra::Cdeclaration_2042Type listes;
  vestra::Cfrais_reelsType fraisReels;
  ExportXMLDeclaration2042FraisReels(fraisReels);
  listes.Addfrais_reels(fraisReels);
  vestra::Cpersonnes_a_chargesType personnes;
  ExportXMLDeclaration2042PCH(personnes);
  listes.Addpersonnes_a_charges(personnes);
  vestra::CifusType ifus;
  ExportXMLDeclaration2042IFU(ifus);
  listes.Addifus(ifus);
  vestra::Crevenus_differesType revenus;
  ExportXMLDeclaration2042RevDiff(revenus);
  listes.Addrevenus_differes(revenus);
  vestra::Cinvestissements_logementType logement;
  ExportXMLDeclaration2042InvLog(logement);
  listes.Addinvestissements_logement(logement);
  vestra::Cinvestissements_entrepriseType entreprise;
  ExportXMLDeclaration2042InvEnt(entreprise);
  listes.Addinvestissements_entreprise(entreprise);
  vestra::Cpropriete2044reportsType proprietes;
  exportXmlDeclaration2042Propriete44Reports(proprietes);
  listes.Addpropriete2044reports(proprietes);
  declaration.Adddeclaration_2042(listes);
  return true;
}

// The current household's index is read again wherever it is used.
bool TEchangeXmlImpl::ImportXMLDeclaration2042(vestra::CdeclarationType declaration, const std::string& version) {
  // The lambda below relies on this check: it dereferences the household at each use without
  // testing it again.
  if (vtqtransfer::FoyerCourant(donnee_) == nullptr) return false;
  const auto formulaire = [this] { return vtqtransfer::FoyerCourant(donnee_)->getDonnee2042(); };
  if (declaration.Hasid()) {
    const std::string id = declaration.Getid();
    if (vtqtransfer::EstGuid(id)) formulaire()->setGuid(id);
  }
  if (declaration.Hasformulaire_principal()) {
    TListeLettres lettres;
    ImportXMLLettreGenerique(declaration.Getformulaire_principal(), lettres.address(), vtqtransfer::kFormulaire2042);
    if (vtqtransfer::EstAncienneVersion(version)) {
      // The conversion works with the letters of an older file and has to precede the transfer;
      // setConversion then records that one took place.
      formulaire()->moulinette(TMoulinetteInfo(version, lettres.handle()));
      donnee_.GetParamVestra()->setConversion(true);
    }
    vtqtransfer::NombresStricts(lettres.handle(), vtqtransfer::NomsDuFormulaire(vtqtransfer::kFormulaire2042),
                                [&] { Transfert2042(lettres.get(), formulaire(), 0, 0, 0); });
  }
  if (declaration.Hasresultat()) {
    TListeLettres lettres;
    ImportXMLLettreGenerique(declaration.Getresultat(), lettres.address(), vtqtransfer::kFormulaire2042);
    // Only the household at index 0 also hands its result letters to the common data; for index 1
    // just the saved results of that index are filled.
    if (donnee_.GetParamVestra()->getIndiceDonneeIR() == 0) {
      donnee_.GetDonneeVestra()->SetListeLettreResComp(lettres.get());
    }
    TransfertResultat2042(lettres.get(),
                          donnee_.GetResultat2042Sauvegardes(donnee_.GetParamVestra()->getIndiceDonneeIR()), 0, 1);
  }
  if (declaration.Hasdeclaration_2042()) {
    vestra::Cdeclaration_2042Type listes = declaration.Getdeclaration_2042();
    // The version goes only to the two investment readers; the other five are called without it.
    if (listes.Hasfrais_reels()) ImportXMLDeclaration2042FraisReels(listes.Getfrais_reels());
    if (listes.Haspersonnes_a_charges()) ImportXMLDeclaration2042PCH(listes.Getpersonnes_a_charges());
    if (listes.Hasifus()) ImportXMLDeclaration2042IFU(listes.Getifus());
    if (listes.Hasrevenus_differes()) ImportXMLDeclaration2042RevDiff(listes.Getrevenus_differes());
    if (listes.Hasinvestissements_logement()) {
      ImportXMLDeclaration2042InvLog(listes.Getinvestissements_logement(), version);
    }
    if (listes.Hasinvestissements_entreprise()) {
      ImportXMLDeclaration2042InvEnt(listes.Getinvestissements_entreprise(), version);
    }
    if (listes.Haspropriete2044reports()) importXmlDeclaration2042Propriete44Reports(listes.Getpropriete2044reports());
  }
  if (declaration.Hasnotes_jointes()) {
    ImportXMLNotesJointes(slotNotesFoyer(kSlotNotes2042, kSlotNotes2042Foyer1), declaration.Getnotes_jointes());
  }
  return true;
}
