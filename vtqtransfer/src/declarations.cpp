// The declarations of a study: one per tax form, identified by the form
// object's GUID and tagged with the form's code; and their attached notes.
#include <algorithm>
#include <cstring>

#include "contexte_lecture.h"
#include "guids_foyer.h"
#include "sections.h"
#include "versions.h"
#include "vtqdonnee/donnee_vestra.h"
#include "wyqmisc/wyqmisc.h"

namespace {

constexpr size_t kTailleTitre = 80;
constexpr size_t kTailleCorps = 3072;

// The form object's GUID, generated and stored back when it has none.
template <class Formulaire>
std::string guidDe(Formulaire& formulaire) {
  std::string guid = formulaire.getGuid();
  if (guid.empty()) {
    guid = KLB::GenerateStringGUID();
    formulaire.setGuid(guid);
  }
  return guid;
}

void copieCoupee(char* destination, const std::string& source, size_t taille) {
  const size_t longueur = std::min(source.size(), taille);
  std::memcpy(destination, source.data(), longueur);
  destination[longueur] = '\0';
}

// Writes one declaration: the section's writer when there is one, else the
// frame of the declaration and its attached notes. Appended when it succeeds.
bool EcritDeclaration(TEchangeXmlImpl& impl, const std::string& guid, const char* code,
                      vestra::CdeclarationsType& declarations) {
  const vtqtransfer::SectionDeclaration* section = vtqtransfer::SectionParCode(code);
  vestra::CdeclarationType declaration;
  declaration.Addid(altova::CSchemaString(guid));
  declaration.Addcode(vestra::CdeclarationType_code(code));
  bool ok = true;
  if (section != nullptr && section->ecrire != nullptr) {
    ok = (impl.*section->ecrire)(declaration);
  } else if (section != nullptr && section->slotNotes >= 0) {
    ok = impl.exportMDNotesJointes(section->slotNotes, section->slotNotesFoyer1, declaration);
  }
  if (ok) declarations.Adddeclaration(declaration);
  return ok;
}

}  // namespace

vtqtransfer::GuidsFoyer vtqtransfer::GuidsDuFoyer(TDonneeIR& foyer) {
  GuidsFoyer guids{guidDe(*foyer.getDonnee2042()), guidDe(*foyer.Donnee2044()), guidDe(*foyer.Declaration2047()),
                   guidDe(*foyer.getDonnee2074()), foyer.getBouclierN()->getGuid()};
  if (guids.bouclier.empty()) {
    guids.bouclier = guidDe(*foyer.getBouclierN());
    if (foyer.getBouclierN1()->getGuid().empty()) foyer.getBouclierN1()->setGuid(guids.bouclier);
  }
  return guids;
}

bool TEchangeXmlImpl::ExportXMLDeclarations(vestra::CdeclarationsType& declarations) {
  const std::string type = donnee_.GetParamVestra()->getTypeDossier();
  DonneeVestra* etude = donnee_.getDonneeVestra();
  if (type == "2035") return EcritDeclaration(*this, guidDe(*donnee_.GetDonnee2035()), "2035", declarations);
  if (type == "SCI") return EcritDeclaration(*this, guidDe(*donnee_.GetDonnee2072()), "2072", declarations);

  auto* ir = dynamic_cast<TDonneeFiscaleIR*>(etude->getDonneeFiscaleIR());
  const size_t foyers = ir != nullptr ? ir->getListeDonneeIR().size() : 0;
  for (size_t i = 0; i < foyers; ++i) {
    donnee_.GetParamVestra()->setIndiceDonneeIR(static_cast<int>(i));
    const vtqtransfer::GuidsFoyer guids = vtqtransfer::GuidsDuFoyer(ir->getListeDonneeIR()[i]);
    EcritDeclaration(*this, guids.d2042, "2042", declarations);
    EcritDeclaration(*this, guids.d2044, "2044", declarations);
    EcritDeclaration(*this, guids.d2047, "2047", declarations);
    EcritDeclaration(*this, guids.d2074, "2074", declarations);
    EcritDeclaration(*this, guids.bouclier, "BOUCLIER", declarations);
  }
  return EcritDeclaration(*this, guidDe(*etude->getDonneeFiscaleISF()->getDonnee2725()), "2725", declarations);
}

bool TEchangeXmlImpl::importXmlDeclarationGenerique(vestra::CdeclarationType declaration,
                                                    const std::string& version) {
  const std::string code = declaration.Getcode();
  const vtqtransfer::SectionDeclaration* section = vtqtransfer::SectionParCode(code);
  if (section == nullptr) return true;
  const vtqtransfer::ContexteLecture lieu(*this, "formulaire " + code);
  const bool anneeCourante =
      version.empty() || version.substr(0, 4) == vtqtransfer::VersionCourante().substr(0, 4);
  if (code == "2074" && !anneeCourante) return true;
  if ((code == "2035" || code == "2072") && !donnee_.GetParamVestra()->getAutoriseImportDossierBNC_SCI()) {
    return true;
  }
  if (section->lire != nullptr) return (this->*section->lire)(declaration, version);
  // No reader for this form: only its attached notes are read.
  if (section->slotNotes < 0 || !declaration.Hasnotes_jointes()) return true;
  return ImportXMLNotesJointes(slotNotesFoyer(section->slotNotes, section->slotNotesFoyer1),
                               declaration.Getnotes_jointes());
}

bool TEchangeXmlImpl::ImportXMLDeclarations(vestra::CdeclarationsType declarations, const std::string& version) {
  const int nombre = declarations.GetdeclarationCount();
  for (int i = 0; i < nombre; ++i) {
    const vtqtransfer::ContexteLecture lieu(*this, "déclaration n° " + std::to_string(i + 1));
    importXmlDeclarationGenerique(declarations.GetdeclarationAt(i), version);
  }
  return true;
}

bool TEchangeXmlImpl::ImportXMLDeclarationsViaDonneeIr(vestra::CdeclarationsType declarations,
                                                       const std::string& id, const std::string& version) {
  const int nombre = declarations.GetdeclarationCount();
  for (int i = 0; i < nombre; ++i) {
    const vtqtransfer::ContexteLecture lieu(*this, "déclaration n° " + std::to_string(i + 1));
    vestra::CdeclarationType declaration = declarations.GetdeclarationAt(i);
    const std::string guid = declaration.Getid();
    if (guid == id) importXmlDeclarationGenerique(declaration, version);
  }
  return true;
}

int TEchangeXmlImpl::slotNotesFoyer(int slot, int slotFoyer1) {
  if (slot == slotFoyer1) return slot;
  const int foyer = donnee_.GetParamVestra()->getIndiceDonneeIR();
  if (foyer == 0) return slot;
  if (foyer == 1) return slotFoyer1;
  return TDMQDonneeFiscale::kNombreListesFeuillets * foyer + slot;
}

bool TEchangeXmlImpl::exportMDNotesJointes(int slot, int slotFoyer1, vestra::CdeclarationType& declaration) {
  const int choisi = slotNotesFoyer(slot, slotFoyer1);
  const TListeFeuillet* liste = donnee_.getDonneeVestra()->getListeFeuillets(choisi);
  if (liste == nullptr || liste->empty()) return true;
  vestra::Cnotes_jointesType notes;
  const bool ok = ExportXMLNotesJointes(choisi, notes);
  if (ok) declaration.Addnotes_jointes(notes);
  return ok;
}

bool TEchangeXmlImpl::ExportXMLNotesJointes(int slot, vestra::Cnotes_jointesType& notes) {
  const TListeFeuillet* liste = donnee_.getDonneeVestra()->getListeFeuillets(slot);
  if (liste == nullptr) return false;
  for (size_t i = 0; i < liste->size(); ++i) {
    const TFeuillet& feuillet = (*liste)[i];
    vestra::Cnote_jointeType note;
    note.Addid(altova::CSchemaString(std::to_string(i)));
    note.Addtitre(altova::CSchemaString(std::string(feuillet.titre, strnlen(feuillet.titre, sizeof feuillet.titre))));
    note.Addcorps(altova::CSchemaString(std::string(feuillet.corps, strnlen(feuillet.corps, sizeof feuillet.corps))));
    notes.Addnote_jointe(note);
  }
  return static_cast<size_t>(notes.Getnote_jointeCount()) == liste->size();
}

bool TEchangeXmlImpl::ImportXMLNotesJointes(int slot, vestra::Cnotes_jointesType notes) {
  TListeFeuillet* liste = donnee_.getDonneeVestra()->getListeFeuillets(slot);
  if (liste == nullptr) return false;
  const int nombre = notes.Getnote_jointeCount();
  for (int i = 0; i < nombre; ++i) {
    vestra::Cnote_jointeType note = notes.Getnote_jointeAt(i);
    TFeuillet feuillet{};
    copieCoupee(feuillet.titre, note.Gettitre(), kTailleTitre);
    copieCoupee(feuillet.corps, note.Getcorps(), kTailleCorps);
    liste->push_back(feuillet);
  }
  return liste->size() == static_cast<size_t>(nombre);
}
