// The tax shields of a tax household, years N and N-1, in one declaration.
#include "formulaires_communs.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

namespace {

// Writes and reads the two tax shields of the current household through a temporary letter list.
// On export a shield fills the list, the list becomes a `base` element and the entry is labelled
// with its year; on import the same path runs backwards. Both directions depend on one order, year
// N first and N-1 second.
constexpr int kFormulaireBouclier = 7;

// Fills `element` with the year and the shield's letters and appends it to
// `boucliers` while its letter list is still held.
void EcritBouclier(TEchangeXmlImpl& impl, vestra::CboucliersType& boucliers, vestra::CbouclierType& element,
                   TBouclier* bouclier, int annee) {
  TListeLettres lettres;
  CreeLettrageBF(lettres.address(), 0);
  // The last argument is the direction: 1 moves the shield into the letters, and LisBouclier
  // passes 0 for the way back.
  TransfertBF(lettres.get(), bouclier, 1);
  vestra::CbaseType base;
  impl.ExportXMLLettreGenerique(base, lettres.get(), kFormulaireBouclier);
  element.Addid(altova::CSchemaString(std::to_string(annee)));
  element.Addbase(base);
  boucliers.Addbouclier(element);
}

void LisBouclier(TEchangeXmlImpl& impl, vestra::CbouclierType element, TBouclier* bouclier) {
  TListeLettres lettres;
  impl.ImportXMLLettreGenerique(element.Getbase(), lettres.address(), kFormulaireBouclier);
  TransfertBF(lettres.get(), bouclier, 0);
}

}  // namespace

bool TEchangeXmlImpl::ExportXMLDeclarationBF(vestra::CdeclarationType& declaration) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return false;
  // Year N comes from the household's 2042 data: with 2010 there, the entries are labelled 2010
  // and 2009.
  const int annee = foyer->getDonnee2042()->getAnnee();
  vestra::Cdeclaration_bouclierType declarationBouclier;
  vestra::CboucliersType boucliers;
  vestra::CbouclierType anneeN;
  vestra::CbouclierType anneeN1;
  EcritBouclier(*this, boucliers, anneeN, foyer->getBouclierN(), annee);
  EcritBouclier(*this, boucliers, anneeN1, foyer->getBouclierN1(), annee - 1);
  declarationBouclier.Addboucliers(boucliers);
  declaration.Adddeclaration_bouclier(declarationBouclier);
  return true;
}

bool TEchangeXmlImpl::ImportXMLDeclarationBF(vestra::CdeclarationType declaration, const std::string&) {
  TDonneeIR* foyer = vtqtransfer::FoyerCourant(donnee_);
  if (foyer == nullptr) return true;
  if (declaration.Hasid()) {
    const std::string id = declaration.Getid();
    // An id that fails this test leaves both GUIDs as they were; one that passes goes to both
    // shields, even when no shield entry follows.
    if (vtqtransfer::EstGuid(id)) {
      foyer->getBouclierN()->setGuid(id);
      foyer->getBouclierN1()->setGuid(id);
    }
  }
  if (!declaration.Hasdeclaration_bouclier()) return true;
  vestra::Cdeclaration_bouclierType declarationBouclier = declaration.Getdeclaration_bouclier();
  // Entries are told apart by position; a missing one is left alone.
  if (!declarationBouclier.Hasboucliers()) return true;
  vestra::CboucliersType boucliers = declarationBouclier.Getboucliers();
  const int nombre = boucliers.GetbouclierCount();
  // The year written as the entry's id is not compared with the household's, and entries after the
  // second are ignored.
  if (nombre > 0) LisBouclier(*this, boucliers.GetbouclierAt(0), foyer->getBouclierN());
  if (nombre > 1) LisBouclier(*this, boucliers.GetbouclierAt(1), foyer->getBouclierN1());
  return true;
}
