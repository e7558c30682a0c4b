// The declarations of a study: one per tax form, identified by the form
// object's GUID and tagged with the form's code; and their attached notes.
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "contexte_lecture.h"
#include "declarations_par_id.h"
#include "ecriture_etude.h"
#include "formulaires_communs.h"
#include "guids_etude.h"
#include "sections.h"
#include "versions.h"
#include "vtqdonnee/donnee_vestra.h"

namespace {

constexpr size_t kTailleTitre = 80;
constexpr size_t kTailleCorps = 3072;

void copieCoupee(char* destination, const std::string& source, size_t taille) {
  const size_t longueur = std::min(source.size(), taille);
  std::memcpy(destination, source.data(), longueur);
  destination[longueur] = '\0';
}

// The section that reads a declaration of that code, null when none does:
// a code outside the eight, a 2074 of an earlier year than the running
// release's (a file that does not say is of that year), a 2035 or a 2072
// where the study does not take them.
const vtqtransfer::SectionDeclaration* SectionLue(const std::string& code, const std::string& version,
                                                  bool autoriseBNC_SCI) {
  const vtqtransfer::SectionDeclaration* section = vtqtransfer::SectionParCode(code);
  if (section == nullptr) return nullptr;
  const bool anneeCourante = version.empty() || version.substr(0, 4) == vtqtransfer::VersionCourante().substr(0, 4);
  if (code == "2074" && !anneeCourante) return nullptr;
  if ((code == "2035" || code == "2072") && !autoriseBNC_SCI) return nullptr;
  return section;
}

// Writes one declaration under the GUID the write chose for its form: the
// section's writer when there is one, else the frame of the declaration and
// its attached notes. Appended when it succeeds.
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

// The ids of the declarations written so far, as the text carries them (two
// GUIDs that differ only in characters XML cannot carry are read back as
// one). A household reads every declaration that carries an id it lists: two
// forms under one id would each be read into the other's place. The write
// chooses a GUID of its own for each form (EcritureEtude), and a study an
// import leaves never holds two (GuidsEtude): two here are a fault of this
// library, and the study is refused before the text is written
// (altova::CXmlException).
class IdsEcrits {
 public:
  const std::string& Unique(const std::string& guid, const char* code) {
    const auto [ecrit, nouveau] = codes_.emplace(vtqtransfer::GuidEcrit(guid), code);
    if (!nouveau) {
      constexpr size_t kLongueurCitee = 40;
      const std::string cite = guid.size() > kLongueurCitee ? guid.substr(0, kLongueurCitee) + "..." : guid;
      throw altova::CXmlException(0, "les formulaires " + ecrit->second + " et " + code +
                                         " ont le même identifiant « " + cite + " »");
    }
    return guid;
  }

 private:
  std::map<std::string, std::string> codes_;
};

// Household `foyer` lists `id`, whose declaration at `position` household
// `lecteur` has read already: the text is refused.
[[noreturn]] void RefuseDejaLue(const std::string& id, int position, int lecteur, int foyer) {
  constexpr size_t kLongueurCitee = 40;
  const std::string cite = id.size() > kLongueurCitee ? id.substr(0, kLongueurCitee) + "..." : id;
  const std::string qui = lecteur == foyer ? "ce foyer fiscal" : "le foyer fiscal n° " + std::to_string(lecteur + 1);
  throw altova::CXmlException(0, "l'identifiant « " + cite + " » est listé une seconde fois : la déclaration n° " +
                                     std::to_string(position + 1) + " qu'il désigne est déjà lue par " + qui);
}

}  // namespace

void vtqtransfer::Rassemble(TEchangeXmlImpl& impl, DeclarationsParId& index, vestra::CdeclarationsType& declarations) {
  if (index.Rassemblees()) return;
  const int nombre = declarations.GetdeclarationCount();
  for (int i = 0; i < nombre; ++i) {
    const ContexteLecture lieu(impl, "déclaration n° " + std::to_string(i + 1));
    vestra::CdeclarationType declaration = declarations.GetdeclarationAt(i);
    index.Ajoute(declaration.Getid(), declaration);
  }
  index.FinDesDeclarations();
}

// Each form is written under the GUID the write chose for it; the household
// walked is made current in turn and the last one stays current, as it was
// should the write fail.
bool TEchangeXmlImpl::ExportXMLDeclarations(vestra::CdeclarationsType& declarations) {
  vtqtransfer::EcritureEtude ecriture(ecriture_, donnee_);
  const bool ok = ecritDeclarations(ecriture, declarations);
  ecriture.Reussie();
  return ok;
}

bool TEchangeXmlImpl::ecritDeclarations(vtqtransfer::EcritureEtude& ecriture,
                                        vestra::CdeclarationsType& declarations) {
  InfoParametreVestra& parametres = *donnee_.GetParamVestra();
  const std::string type = parametres.getTypeDossier();
  DonneeVestra* etude = donnee_.GetDonneeVestra();
  if (type == "2035") return EcritDeclaration(*this, ecriture.Guid(*donnee_.GetDonnee2035()), "2035", declarations);
  if (type == "SCI") return EcritDeclaration(*this, ecriture.Guid(*donnee_.GetDonnee2072()), "2072", declarations);

  IdsEcrits ids;
  auto* ir = dynamic_cast<TDonneeFiscaleIR*>(etude->getDonneeFiscaleIR());
  const size_t foyers = ir != nullptr ? ir->getListeDonneeIR().size() : 0;
  if (foyers > 0) {
    const int courant = parametres.getIndiceDonneeIR();
    ecriture.ARemettre([&parametres, courant] { parametres.setIndiceDonneeIR(courant); });
  }
  const auto ecrit = [&](auto& formulaire, const char* code) {
    return EcritDeclaration(*this, ids.Unique(ecriture.GuidDuParcours(formulaire), code), code, declarations);
  };
  for (size_t i = 0; i < foyers; ++i) {
    parametres.setIndiceDonneeIR(static_cast<int>(i));
    TDonneeIR& foyer = ir->getListeDonneeIR()[i];
    ecrit(*foyer.getDonnee2042(), "2042");
    ecrit(*foyer.Donnee2044(), "2044");
    ecrit(*foyer.Declaration2047(), "2047");
    ecrit(*foyer.getDonnee2074(), "2074");
    ecrit(*foyer.getBouclierN(), "BOUCLIER");
  }
  return ecrit(*etude->getDonneeFiscaleISF()->getDonnee2725(), "2725");
}

// A form takes the declaration's id as its GUID only when no other form the
// walk writes holds it already (GuidsEtude); otherwise it keeps its own.
bool TEchangeXmlImpl::importXmlDeclarationGenerique(vestra::CdeclarationType declaration,
                                                    const std::string& version) {
  const std::string code = declaration.Getcode();
  const vtqtransfer::SectionDeclaration* section =
      SectionLue(code, version, donnee_.GetParamVestra()->getAutoriseImportDossierBNC_SCI());
  if (section == nullptr) return true;
  const vtqtransfer::ContexteLecture lieu(*this, "formulaire " + code);
  if (section->lire == nullptr) {
    // No reader for this form: only its attached notes are read.
    if (section->slotNotes < 0 || !declaration.Hasnotes_jointes()) return true;
    return ImportXMLNotesJointes(slotNotesFoyer(section->slotNotes, section->slotNotesFoyer1),
                                 declaration.Getnotes_jointes());
  }
  const std::optional<vtqtransfer::Porteur> porteur =
      vtqtransfer::PorteurDuCode(code, donnee_.GetParamVestra()->getIndiceDonneeIR());
  if (!porteur) return (this->*section->lire)(declaration, version);
  std::optional<vtqtransfer::GuidsEtude> pourCetAppel;
  vtqtransfer::GuidsEtude& guids = guidsEtude_ != nullptr ? *guidsEtude_ : pourCetAppel.emplace(guidsEtude_, donnee_);
  const vtqtransfer::GuidsEtude::Avant avant = guids.Sauve(*porteur);
  const bool lu = (this->*section->lire)(declaration, version);
  const std::string apres = guids.Guid(*porteur);
  if (apres != avant.guid) {
    if (guids.PrisParUnAutre(apres, *porteur)) {
      guids.Remet(*porteur, avant);
    } else {
      guids.Note(apres, *porteur);
    }
  }
  return lu;
}

// Without households in the text, the forms of a household are read into the
// current one; a study that has none cannot take them, and the text is
// refused rather than read without them.
bool TEchangeXmlImpl::ImportXMLDeclarations(vestra::CdeclarationsType declarations, const std::string& version) {
  // The forms' GUIDs, kept for the whole call when no import keeps them.
  std::optional<vtqtransfer::GuidsEtude> guids;
  if (guidsEtude_ == nullptr) guids.emplace(guidsEtude_, donnee_);
  const int nombre = declarations.GetdeclarationCount();
  for (int i = 0; i < nombre; ++i) {
    const vtqtransfer::ContexteLecture lieu(*this, "déclaration n° " + std::to_string(i + 1));
    vestra::CdeclarationType declaration = declarations.GetdeclarationAt(i);
    const std::string code = declaration.Getcode();
    const vtqtransfer::SectionDeclaration* section =
        SectionLue(code, version, donnee_.GetParamVestra()->getAutoriseImportDossierBNC_SCI());
    if (section != nullptr && section->duFoyer && vtqtransfer::FoyerCourant(donnee_) == nullptr) {
      throw altova::CXmlException(
          0, "le formulaire " + code + " est celui d'un foyer fiscal, et ni le texte (donneeirs) ni l'étude n'en ont");
    }
    importXmlDeclarationGenerique(declaration, version);
  }
  return true;
}

// The households look their declarations up in the index that the household
// reader keeps for the whole text; called on its own, the declarations are
// gathered for this one call. Every declaration that carries the id is read,
// in document order. A declaration is read by one household, once: an id
// listed again (by the same household or another) whose declarations have
// been read already refuses the text, which would otherwise make the study
// grow with the square of its size.
bool TEchangeXmlImpl::ImportXMLDeclarationsViaDonneeIr(vestra::CdeclarationsType declarations,
                                                       const std::string& id, const std::string& version) {
  std::optional<vtqtransfer::DeclarationsParId> pourCetAppel;
  vtqtransfer::DeclarationsParId* index = declarationsParId_;
  if (index == nullptr || !index->Pour(declarations)) index = &pourCetAppel.emplace(declarationsParId_, declarations);
  vtqtransfer::Rassemble(*this, *index, declarations);
  if (const std::vector<int>* positions = index->Cherche(id)) {
    const int foyer = donnee_.GetParamVestra()->getIndiceDonneeIR();
    for (const int position : *positions) {
      if (index->Lue(position)) RefuseDejaLue(id, position, index->LuePar(position), foyer);
    }
    for (const int position : *positions) {
      const vtqtransfer::ContexteLecture lieu(*this, "déclaration n° " + std::to_string(position + 1));
      index->MarqueLue(position, foyer);
      importXmlDeclarationGenerique(index->Element(position), version);
    }
  }
  return true;
}

// A form of a tax household that no household of the text reads would be
// left out of the study: the text is refused instead. Forms the walk never
// reads (a 2074 of an earlier year) are not asked for.
void TEchangeXmlImpl::refuseFormulairesNonListes(vestra::CdeclarationsType declarations,
                                                 const vtqtransfer::DeclarationsParId& lues,
                                                 const std::string& version) {
  const int nombre = declarations.GetdeclarationCount();
  for (int i = 0; i < nombre; ++i) {
    if (lues.Lue(i)) continue;
    const vtqtransfer::ContexteLecture lieu(*this, "déclaration n° " + std::to_string(i + 1));
    const std::string code = declarations.GetdeclarationAt(i).Getcode();
    const vtqtransfer::SectionDeclaration* section =
        SectionLue(code, version, donnee_.GetParamVestra()->getAutoriseImportDossierBNC_SCI());
    if (section != nullptr && section->duFoyer) {
      throw altova::CXmlException(0, "le formulaire " + code + " est celui d'un foyer fiscal, et aucun foyer du texte "
                                                             "(donneeirs) ne le liste");
    }
  }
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
  const TListeFeuillet* liste = donnee_.GetDonneeVestra()->getListeFeuillets(choisi);
  if (liste == nullptr || liste->empty()) return true;
  vestra::Cnotes_jointesType notes;
  const bool ok = ExportXMLNotesJointes(choisi, notes);
  if (ok) declaration.Addnotes_jointes(notes);
  return ok;
}

bool TEchangeXmlImpl::ExportXMLNotesJointes(int slot, vestra::Cnotes_jointesType& notes) {
  const TListeFeuillet* liste = donnee_.GetDonneeVestra()->getListeFeuillets(slot);
  if (liste == nullptr) return false;
  for (size_t i = 0; i < liste->size(); ++i) {
    const TFeuillet& feuillet = (*liste)[i];
    vestra::Cnote_jointeType note;
    note.Addid(altova::CSchemaString(std::to_string(i)));
    // As much of each text as its reader keeps.
    note.Addtitre(altova::CSchemaString(std::string(feuillet.titre, strnlen(feuillet.titre, kTailleTitre))));
    note.Addcorps(altova::CSchemaString(std::string(feuillet.corps, strnlen(feuillet.corps, kTailleCorps))));
    notes.Addnote_jointe(note);
  }
  return static_cast<size_t>(notes.Getnote_jointeCount()) == liste->size();
}

bool TEchangeXmlImpl::ImportXMLNotesJointes(int slot, vestra::Cnotes_jointesType notes) {
  TListeFeuillet* liste = donnee_.GetDonneeVestra()->getListeFeuillets(slot);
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
