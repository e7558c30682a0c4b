// The sections of the document that live in their own files, reached by the
// frame (advisers, study complement) and by the declarations walk (the
// content of each tax form). A section is added by writing its members in
// TEchangeXmlImpl and filling its row here (sections.cpp); a null member
// means the section is not part of the library:
// - a form without writer still gets its `declaration` with `id`, `code` and
//   its attached notes; without reader only its attached notes are read;
// - an advice kind without writer writes no `conseiller`, without reader its
//   element is passed over;
// - without study-complement members, no `complement_etude` is written or
//   read, and the export's result is true.
#pragma once

#include <string>

#include "vtqtransfer/TEchangeXmlImpl.h"

namespace vtqtransfer {

struct SectionDeclaration {
  const char* code;  // the `code` of the declaration
  bool duFoyer;      // a form of a tax household, read into the current one
  int slotNotes;     // slot of its attached notes, -1 when it has none
  int slotNotesFoyer1;
  bool (TEchangeXmlImpl::*ecrire)(vestra::CdeclarationType&);
  bool (TEchangeXmlImpl::*lire)(vestra::CdeclarationType, const std::string&);
};

// The row of a declaration code, null for a code outside the eight.
const SectionDeclaration* SectionParCode(const std::string& code);

// An advice kind's writer and reader; the payment and tax-advice writers only
// read the study, and are const members.
template <class Element, class Ecrivain = bool (TEchangeXmlImpl::*)(Element&)>
struct SectionConseil {
  Ecrivain ecrire;
  bool (TEchangeXmlImpl::*lire)(Element);
};
template <class Element>
using SectionConseilConst = SectionConseil<Element, bool (TEchangeXmlImpl::*)(Element&) const>;

struct SectionsConseil {
  SectionConseil<vestra::CperpType> perp;
  SectionConseil<vestra::CmadelinType> madelin;
  SectionConseilConst<vestra::CpaiementType> paiement;
  SectionConseil<vestra::Cvaleur_mobiliereType> valeurMobiliere;
  SectionConseilConst<vestra::CconseilType> conseil;
};
const SectionsConseil& SectionsConseils();

struct SectionComplement {
  bool (TEchangeXmlImpl::*ecrire)(vestra::Ccomplement_etudeType&);
  bool (TEchangeXmlImpl::*lire)(vestra::Ccomplement_etudeType);
};
const SectionComplement& SectionComplementEtude();

}  // namespace vtqtransfer
