// The adviser's working data of a study: the PERP, Madelin and securities
// letter lists, and the payment and tax-advice values of the study record.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "formulaires_communs.h"
#include "ltr42/conseil.h"
#include "noms_lettres.h"
#include "vtqdonnee/donnee_vestra.h"
#include "vtqdonnee/utilitaires.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

using vtqtransfer::kItemLettresVides;
using vtqtransfer::kTailleNom;

namespace {

// Writes a block's letters, named in the form-2042 dictionary.
template <class Bloc>
void ecritLettres(vestra::Clistelettre_type& element, void (*cree)(structListeLettres**, int32_t),
                  void (*transfert)(structListeLettres*, Bloc*, int32_t), Bloc* bloc) {
  // Read once per block, this option decides whether letters that hold no value are still written;
  // it governs the test further down the loop.
  const bool lettresVides = LectureItemOuiNonDefautNon(kItemLettresVides);
  TListeLettres liste;
  // The list has to be created before the transfer, which then fills the texts of its letters from
  // the block. The list, not the block, is what the loop walks.
  cree(liste.address(), 0);
  transfert(liste.get(), bloc, kChampVersTexte);
  for (structListeLettres* l = liste.first(); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    // One byte more than the size passed below, and zeroed, so a name that takes up all kTailleNom
    // characters still ends in a zero.
    char nom[kTailleNom + 1] = {};
    // A letter number for which the dictionary returns 0 has no code to be written under, so the
    // letter is left out.
    if (Lettrage2042_GetNom(l->numero, nom, kTailleNom) == 0) continue;
    // This test has to come before the std::string below, which must not be built from a null
    // pointer. It holds even when empty letters are wanted.
    if (l->texte == nullptr) continue;
    if (!SiLettreExisteEtNonVide(l) && !lettresVides) continue;
    vestra::ClettreType lettre{std::string(l->texte)};
    lettre.Addcode(altova::CSchemaString(nom));
    element.Addlettre(lettre);
  }
}

// Reads the letters into the block; an element without letters leaves it as it was.
template <class Bloc>
void litLettres(const vestra::Clistelettre_type& element, void (*transfert)(structListeLettres*, Bloc*, int32_t),
                Bloc* bloc) {
  const int nombre = element.GetlettreCount();
  // Without this return the transfer below would run with an empty list. The count is of elements,
  // not of usable codes: letters that all lack a code still lead to the transfer.
  if (nombre == 0) return;
  TListeLettres liste;
  for (int i = 0; i < nombre; ++i) {
    vestra::ClettreType lettre = element.GetlettreAt(i);
    if (!lettre.Hascode()) continue;
    const std::string code = lettre.Getcode();
    const std::string texte = lettre;
    // StringAsId42 turns the name back into a number in the same form-2042 dictionary that
    // ecritLettres took it from, so the two must change together.
    AjouteLettre(liste.address(), StringAsId42(code.c_str()), texte.c_str(), 0, 0, 1, 1);
  }
  // Runs once, after every letter has been gathered, with the same function as the export but in
  // the opposite direction.
  transfert(liste.get(), bloc, kTexteVersChamp);
}

// The numeric members of `paiement` and `conseil`: name, record field and how
// the field travels.
enum class Champ { Double, Court, Long };
// One row drives both directions. `champ` fixes how many bytes are copied at `decalage` (8 for
// Double, 2 for Court, 4 for Long), so it must match the declared type of the field; a wider
// choice would run over its neighbour.
struct Membre {
  const char* nom;
  size_t decalage;
  Champ champ;
};

// The field's name is also the name of its XML element: renaming a field in the record changes the
// text format, and files already written would no longer be read.
#define MEMBRE(Bloc, nom, champ) {#nom, offsetof(Bloc, nom), Champ::champ}
// Elements are written in the order of the rows but read back by name. A row added here becomes a
// required element on import, since litMembres throws when one is absent.
const Membre kPaiement[] = {
    MEMBRE(TPaiementConseil, ImpotPrec, Double),     MEMBRE(TPaiementConseil, Regime, Court),
    MEMBRE(TPaiementConseil, Inutilise, Court),      MEMBRE(TPaiementConseil, MoisDerPaie, Court),
    MEMBRE(TPaiementConseil, Impot, Double),         MEMBRE(TPaiementConseil, Modul, Court),
    MEMBRE(TPaiementConseil, MoisModul, Court),      MEMBRE(TPaiementConseil, ImpotEstiDGI, Double),
    MEMBRE(TPaiementConseil, InterSurVers, Court),   MEMBRE(TPaiementConseil, MoisChangeReg, Court),
    MEMBRE(TPaiementConseil, ModuleVisite, Court),
};
const Membre kConseil[] = {
    MEMBRE(TConseilFiscal, AnneeInvDef, Long),        MEMBRE(TConseilFiscal, InvDef, Long),
    MEMBRE(TConseilFiscal, SelCbDef, Court),          MEMBRE(TConseilFiscal, AnneeProdFin, Long),
    MEMBRE(TConseilFiscal, InvFin, Long),             MEMBRE(TConseilFiscal, SelCb1Fin, Court),
    MEMBRE(TConseilFiscal, SelCb2Fin, Court),         MEMBRE(TConseilFiscal, TauxFin1, Double),
    MEMBRE(TConseilFiscal, TauxFin2, Double),         MEMBRE(TConseilFiscal, AnneeInvOpti, Long),
    MEMBRE(TConseilFiscal, InvOpti, Long),            MEMBRE(TConseilFiscal, SelCbOpti, Court),
    MEMBRE(TConseilFiscal, AnneeDepDef, Long),        MEMBRE(TConseilFiscal, InvDepDef, Long),
    MEMBRE(TConseilFiscal, SelCbDepDef, Court),       MEMBRE(TConseilFiscal, FraisReelsJust, Long),
    MEMBRE(TConseilFiscal, FraisReelsJustCli, Long),  MEMBRE(TConseilFiscal, FraisReelsJustConj, Long),
    MEMBRE(TConseilFiscal, FraisRembCli, Long),       MEMBRE(TConseilFiscal, FraisRembConj, Long),
};
#undef MEMBRE

// Copies bytes rather than dereferencing a cast pointer, so neither alignment nor aliasing rules
// matter.
template <class Field>
Field lit(const unsigned char* bloc, size_t decalage) {
  Field valeur;
  std::memcpy(&valeur, bloc + decalage, sizeof valeur);
  return valeur;
}

// Callers name Field explicitly, because it sets the number of bytes stored; deduced from the
// argument, it could differ from the field's width.
template <class Field>
void ecrit(unsigned char* bloc, size_t decalage, Field valeur) {
  std::memcpy(bloc + decalage, &valeur, sizeof valeur);
}

// N is deduced from the table, so a new row is picked up without any count to update.
template <size_t N>
void ecritMembres(vestra::CvestraNode& element, const Membre (&membres)[N], const unsigned char* bloc) {
  const int kind = altova::CNode::Element;
  for (const Membre& m : membres) {
    switch (m.champ) {
      case Champ::Double: {
        // The kit prints an infinity or a NaN as printf does ("inf", "nan"),
        // a text its decimal reader refuses: such a value is out of range.
        const double valeur = lit<double>(bloc, m.decalage);
        // Thrown before the value is added, though the members of earlier rows are already in
        // `element`.
        if (!std::isfinite(valeur)) throw altova::CAltovaException(0, altova::messages::kOutOfRange);
        altova::frame::AddValue(element, kind, m.nom, vestra::CSchemaDouble(valeur));
        break;
      }
      case Champ::Court:
        altova::frame::AddValue(element, kind, m.nom, vestra::CSchemaShort(lit<int16_t>(bloc, m.decalage)));
        break;
      case Champ::Long:
        // The 32-bit field is widened with its sign to the 64-bit schema type, so -1 is written as
        // -1.
        altova::frame::AddValue(element, kind, m.nom, vestra::CSchemaInt64(lit<int32_t>(bloc, m.decalage)));
        break;
    }
  }
}

// Each member is stored as soon as it is read; a member that is absent or
// not a number throws, and the import that reads the whole study puts the
// record back as it was.
template <size_t N>
void litMembres(const vestra::CvestraNode& element, const Membre (&membres)[N], unsigned char* bloc) {
  const int kind = altova::CNode::Element;
  for (const Membre& m : membres) {
    switch (m.champ) {
      case Champ::Double: {
        // An infinity or a NaN, which the binding's double reads, is no
        // value the record can be written with again: the text is refused.
        const double valeur = vestra::LitValeur<vestra::CSchemaDouble>(element, kind, m.nom);
        // Tested before the store, so the refused value never reaches the record; the rows before
        // it are already stored.
        if (!std::isfinite(valeur)) {
          throw altova::CXmlException(0, std::string("la valeur de « ") + m.nom + " » n'est pas un nombre fini");
        }
        ecrit<double>(bloc, m.decalage, valeur);
        break;
      }
      case Champ::Court:
        ecrit<int16_t>(bloc, m.decalage, vestra::LitValeur<vestra::CSchemaShort>(element, kind, m.nom));
        break;
      case Champ::Long: {
        const int64_t valeur = vestra::LitValeur<vestra::CSchemaInt64>(element, kind, m.nom);
        // Keeps the low 32 bits. Values within the int32_t range come back unchanged: -1 is masked
        // to 4294967295, then converted back to -1. A larger value wraps: 4294967296 is stored as
        // 0.
        ecrit<int32_t>(bloc, m.decalage, static_cast<int32_t>(static_cast<uint32_t>(valeur & 0xFFFFFFFF)));
        break;
      }
    }
  }
}

}  // namespace

// Not const, unlike the payment and tax-advice exports, because the transfer function serves both
// directions and takes a non-const block.
bool TEchangeXmlImpl::ExportXMLConseillerPERP(vestra::CperpType& perp) {
  ecritLettres(perp, CreeLettragePERP, TransfertPERP, &donnee_.GetDonneeVestra()->dataPERP);
  return true;
}

bool TEchangeXmlImpl::ImportXMLConseillerPERP(vestra::CperpType perp) {
  litLettres(perp, TransfertPERP, &donnee_.GetDonneeVestra()->dataPERP);
  return true;
}

bool TEchangeXmlImpl::ExportXMLConseillerMadelin(vestra::CmadelinType& madelin) {
  ecritLettres(madelin, CreeLettrageMadelin, TransfertMadelin, &donnee_.GetDonneeVestra()->dataMadelin);
  return true;
}

bool TEchangeXmlImpl::ImportXMLConseillerMadelin(vestra::CmadelinType madelin) {
  litLettres(madelin, TransfertMadelin, &donnee_.GetDonneeVestra()->dataMadelin);
  return true;
}

// The list's creator, the transfer function and the block must belong together; the import below
// has to use the same transfer and block.
bool TEchangeXmlImpl::ExportXMLConseillerValMob(vestra::Cvaleur_mobiliereType& valeurs) {
  ecritLettres(valeurs, CreeLettrageVELDOR, TransfertConseilValMob, &donnee_.GetDonneeVestra()->conseilValMob);
  return true;
}

bool TEchangeXmlImpl::ImportXMLConseillerValMob(vestra::Cvaleur_mobiliereType valeurs) {
  litLettres(valeurs, TransfertConseilValMob, &donnee_.GetDonneeVestra()->conseilValMob);
  return true;
}

// The result is true whenever the call returns; a value that cannot be written leaves as an
// exception from ecritMembres.
bool TEchangeXmlImpl::ExportXMLConseillerPaiement(vestra::CpaiementType& paiement) const {
  ecritMembres(paiement, kPaiement, reinterpret_cast<const unsigned char*>(&donnee_.getDonneeVestra()->paiement));
  return true;
}

bool TEchangeXmlImpl::ImportXMLConseillerPaiement(vestra::CpaiementType paiement) {
  litMembres(paiement, kPaiement, reinterpret_cast<unsigned char*>(&donnee_.GetDonneeVestra()->paiement));
  return true;
}

// The offsets in kConseil are counted from the start of TConseilFiscal, so the table is valid only
// with the address of `conseil`, here and in the import.
bool TEchangeXmlImpl::ExportXMLConseillerFiscal(vestra::CconseilType& conseil) const {
  ecritMembres(conseil, kConseil, reinterpret_cast<const unsigned char*>(&donnee_.getDonneeVestra()->conseil));
  return true;
}

bool TEchangeXmlImpl::ImportXMLConseillerFiscal(vestra::CconseilType conseil) {
  litMembres(conseil, kConseil, reinterpret_cast<unsigned char*>(&donnee_.GetDonneeVestra()->conseil));
  return true;
}
