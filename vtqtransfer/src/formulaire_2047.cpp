// Form 2047 (foreign incomes) of a tax household: the form's general
// letters, its attached notes and its three lists of incomes, one `revenus`
// per list tagged with the list's code.
#include <functional>

#include "formulaires_communs.h"
#include "lettres_nombres.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

constexpr int kFormulaire2047 = 3;
constexpr int kSlotNotes2047 = 2;
constexpr int kSlotNotes2047Foyer1 = 8;
constexpr int kNombreListes2047 = 3;  // by code index: tax credit, effective rate, foreign securities

// The index keys of the income lists, by code index.
constexpr int32_t kCleAvecCreditImpot = 600;
constexpr int32_t kCleTauxEffectif = 601;
constexpr int32_t kCleVMEtrangeres = 602;

// The income list of a code index (0, 1 or 2), for writing: its size and the
// move of its element at a position to a letter list.
// Its amounts travel as numbers: `verifie` refuses the export of an income
// whose amount is not finite, before anything is written.
struct ListeRevenus {
  int32_t nombre = 0;
  std::function<void(structListeLettres*, int32_t)> ecrit;
  std::function<void(const std::string& foyer)> verifie = [](const std::string&) {};
};

template <class Liste>
ListeRevenus Ecriture(Liste* liste, int32_t cle) {
  return {liste->GetNbElement(),
          [liste, cle](structListeLettres* lettres, int32_t position) {
            TIndex index;
            index.setValeurIndex(cle, position);
            liste->Transfert(lettres, index, 1);
          },
          [liste](const std::string& foyer) {
            for (int32_t i = 0; i < liste->GetNbElement(); ++i) {
              const std::string revenu = " du revenu n° " + std::to_string(i + 1) + " de la 2047 " + foyer;
              vtqtransfer::VerifieNombreFini(liste->GetElement(i).getMontantRevenuEtranger(), "le montant" + revenu);
              vtqtransfer::VerifieNombreFini(liste->GetElement(i).getImpotEtranger(), "l'impôt" + revenu);
            }
          }};
}

ListeRevenus EcritureParCode(dmqfiscal2047::TDeclaration2047& formulaire, int code) {
  switch (code) {
    case 0: return Ecriture(formulaire.getListeRevenuAvecCreditImpot(), kCleAvecCreditImpot);
    case 1: return Ecriture(formulaire.getListeRevenuTauxEffectif(), kCleTauxEffectif);
    case 2: return Ecriture(formulaire.getListeRevenuVMEtrangeres(), kCleVMEtrangeres);
    default: return {};
  }
}

// Reads one income into the work object, through the call's empty index,
// and appends a copy when `garde` accepts it; a file of another release is
// converted first.
template <class Revenu, class Liste, class Garde>
void LisRevenu(TDonneeVestra& donnee, Revenu& travail, const TIndex& index, Liste* liste, structListeLettres*& lettres,
               const std::string& version, Garde garde) {
  travail.Init();
  if (vtqtransfer::EstAncienneVersion(version)) {
    travail.moulinette(TMoulinetteInfo(version, lettres));
    donnee.GetParamVestra()->setConversion(true);
  }
  vtqtransfer::NombresStricts(lettres, vtqtransfer::NomsDuFormulaire(kFormulaire2047),
                              [&] { travail.Transfert(lettres, index, 0); });
  if (garde(travail)) liste->AjouteElement(travail);
}

bool Toujours(const dmqfiscal2047::TRevenu2047&) { return true; }

}  // namespace

bool TEchangeXmlImpl::ExportXMLDeclaration2047(vestra::CdeclarationType& declaration) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return false;
  {
    TListeLettres lettres;
    CreeLettrageD2047(lettres.address(), 0);
    foyer->Declaration2047()->getGeneral2047()->Transfert(lettres.get(), TIndex(), 1);
    vestra::Cformulaire_principalType formulaire;
    ExportXMLLettreGenerique(formulaire, lettres.get(), kFormulaire2047);
    declaration.Addformulaire_principal(formulaire);
  }
  exportMDNotesJointes(kSlotNotes2047, kSlotNotes2047Foyer1, declaration);
  // The three lists are written first, then gathered under a new declaration_2047.
  vestra::CrevenusType revenus[kNombreListes2047];
  for (int code = 0; code < kNombreListes2047; ++code) {
    revenus[code].Addcode(vestra::CrevenuType_code(code));
    ExportXMLDeclaration2047Revenus(revenus[code]);
  }
  vestra::Cdeclaration_2047Type listes;
  for (vestra::CrevenusType& liste : revenus) listes.Addrevenus(liste);
  declaration.Adddeclaration_2047(listes);
  return true;
}

bool TEchangeXmlImpl::ExportXMLDeclaration2047Revenus(vestra::CrevenusType& revenus) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return true;
  const ListeRevenus liste = EcritureParCode(*foyer->Declaration2047(), revenus.Getcode().GetEnumerationValue());
  liste.verifie(vtqtransfer::DuFoyerCourant(donnee_));
  TListeLettres lettres;
  CreeLettrageD2047(lettres.address(), 1);
  for (int32_t i = 0; i < liste.nombre; ++i) {
    liste.ecrit(lettres.get(), i);
    vestra::CrevenuType revenu;
    revenu.Addid(vtqtransfer::IdPosition(static_cast<size_t>(i)));
    vestra::CbaseType base;
    ExportXMLLettreGenerique(base, lettres.get(), kFormulaire2047);
    revenu.Addbase(base);
    revenus.Addrevenu(revenu);
  }
  return true;
}

bool TEchangeXmlImpl::ImportXMLDeclaration2047(vestra::CdeclarationType declaration, const std::string& version) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return false;
  dmqfiscal2047::TDeclaration2047* formulaire = foyer->Declaration2047();
  if (declaration.Hasid()) {
    const std::string id = declaration.Getid();
    if (vtqtransfer::EstGuid(id)) formulaire->setGuid(id);
  }
  if (declaration.Hasformulaire_principal()) {
    TListeLettres lettres;
    ImportXMLLettreGenerique(declaration.Getformulaire_principal(), lettres.address(), kFormulaire2047);
    if (vtqtransfer::EstAncienneVersion(version)) {
      formulaire->getGeneral2047()->moulinette(TMoulinetteInfo(version, lettres.handle()));
      donnee_.GetParamVestra()->setConversion(true);
    }
    formulaire->getGeneral2047()->Transfert(lettres.get(), TIndex(), 0);
  }
  if (declaration.Hasdeclaration_2047()) {
    vestra::Cdeclaration_2047Type listes = declaration.Getdeclaration_2047();
    const int nombre = listes.GetrevenusCount();
    for (int i = 0; i < nombre; ++i) ImportXMLDeclaration2047Revenus(listes.GetrevenusAt(i), version);
  }
  if (declaration.Hasnotes_jointes()) {
    ImportXMLNotesJointes(slotNotesFoyer(kSlotNotes2047, kSlotNotes2047Foyer1), declaration.Getnotes_jointes());
  }
  return true;
}

bool TEchangeXmlImpl::ImportXMLDeclaration2047Revenus(vestra::CrevenusType revenus, const std::string& version) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  // One work object of each kind and one empty index for the whole call.
  dmqfiscal2047::TRevenuAvecCreditImpot avecCredit;
  dmqfiscal2047::TRevenuTauxEffectif tauxEffectif;
  dmqfiscal2047::TRevenuVMEtrangeres vmEtrangeres;
  const TIndex index{};
  const int code = revenus.Getcode().GetEnumerationValue();
  const int nombre = revenus.GetrevenuCount();
  for (int i = 0; i < nombre && foyer != nullptr; ++i) {
    vestra::CbaseType base = revenus.GetrevenuAt(i).Getbase();
    if (base.GetlettreCount() == 0) continue;
    TListeLettres lettres;
    ImportXMLLettreGenerique(base, lettres.address(), kFormulaire2047);
    dmqfiscal2047::TDeclaration2047* formulaire = foyer->Declaration2047();
    switch (code) {
      case 0:
        // An income with a tax credit counts only with a foreign income.
        LisRevenu(donnee_, avecCredit, index, formulaire->getListeRevenuAvecCreditImpot(), lettres.handle(), version,
                  [](const dmqfiscal2047::TRevenu2047& r) { return r.getMontantRevenuEtranger() != 0.0; });
        break;
      case 1:
        LisRevenu(donnee_, tauxEffectif, index, formulaire->getListeRevenuTauxEffectif(), lettres.handle(), version,
                  Toujours);
        break;
      case 2:
        LisRevenu(donnee_, vmEtrangeres, index, formulaire->getListeRevenuVMEtrangeres(), lettres.handle(), version,
                  Toujours);
        break;
      default:
        break;  // a code outside the three: the letters are dropped
    }
  }
  return nombre > 0;
}
