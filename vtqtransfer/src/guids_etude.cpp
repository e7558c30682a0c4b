/*
 * Keeps a two-way index between GUIDs and the forms holding them, so that a form being read can be
 * tested for a clash without scanning the whole study. The first call to Sauve, Note or
 * PrisParUnAutre fills it through Remplit; later changes enter through Note, which Remet also
 * calls. Index entries are only hints: PrisParUnAutre reads the form's present GUID again before
 * it answers. Keys and comparisons use the text GuidEcrit gives, while Sauve and Remet carry the
 * GUID whole.
 */
#include "guids_etude.h"

#include <algorithm>

#include "vtqdonnee/donnee_vestra.h"

namespace vtqtransfer {

namespace {

std::vector<TDonneeIR>* Foyers(TDonneeVestra& donnee) {
  auto* ir = dynamic_cast<TDonneeFiscaleIR*>(donnee.GetDonneeVestra()->getDonneeFiscaleIR());
  return ir != nullptr ? &ir->getListeDonneeIR() : nullptr;
}

// The pointer goes into the households' vector, so it must not be kept across a change of that
// vector.
TDonneeIR* Foyer(TDonneeVestra& donnee, int foyer) {
  std::vector<TDonneeIR>* foyers = Foyers(donnee);
  if (foyers == nullptr || foyer < 0 || static_cast<size_t>(foyer) >= foyers->size()) return nullptr;
  return &(*foyers)[static_cast<size_t>(foyer)];
}

// Runs `f` on the form that `porteur` names, when it is there.
template <class F>
void SurLeFormulaire(TDonneeVestra& donnee, const Porteur& porteur, F f) {
  // The 2725 is settled first: its household index is -1, for which Foyer answers null.
  if (porteur.forme == Porteur::kForme2725) {
    f(*donnee.GetDonneeVestra()->getDonneeFiscaleISF()->getDonnee2725());
    return;
  }
  TDonneeIR* foyer = Foyer(donnee, porteur.foyer);
  if (foyer == nullptr) return;
  switch (porteur.forme) {
    case 0: f(*foyer->getDonnee2042()); break;
    case 1: f(*foyer->Donnee2044()); break;
    case 2: f(*foyer->Declaration2047()); break;
    case 3: f(*foyer->getDonnee2074()); break;
    default: f(*foyer->getBouclierN()); break;
  }
}

}  // namespace

std::string GuidEcrit(const std::string& guid) {
  std::string ecrit = guid.c_str();
  for (char& c : ecrit) {
    // The cast matters where char is signed: a byte such as 0xE9 would be negative, hence below
    // 0x20, and become a space.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') c = ' ';
  }
  return ecrit;
}

std::optional<Porteur> PorteurDuCode(const std::string& code, int foyer) {
  if (code == "2725") return Porteur{};
  for (int forme = 0; forme < kFormesDuFoyer; ++forme) {
    if (code == kCodesDuFoyer[forme]) return Porteur{foyer, forme};
  }
  return std::nullopt;
}

GuidsEtude::Avant GuidsEtude::Sauve(const Porteur& porteur) {
  if (!rempli_) Remplit();
  Avant avant;
  avant.guid = Guid(porteur);
  if (porteur.forme == 4) {
    if (TDonneeIR* foyer = Foyer(donnee_, porteur.foyer)) avant.guidN1 = foyer->getBouclierN1()->getGuid();
  }
  return avant;
}

void GuidsEtude::Remet(const Porteur& porteur, const Avant& avant) {
  SurLeFormulaire(donnee_, porteur, [&](auto& formulaire) { formulaire.setGuid(avant.guid); });
  if (porteur.forme == 4) {
    if (TDonneeIR* foyer = Foyer(donnee_, porteur.foyer)) foyer->getBouclierN1()->setGuid(avant.guidN1);
  }
  Note(avant.guid, porteur);
}

std::string GuidsEtude::Guid(const Porteur& porteur) const {
  std::string guid;
  SurLeFormulaire(donnee_, porteur, [&](auto& formulaire) { guid = formulaire.getGuid(); });
  return guid;
}

void GuidsEtude::Remplit() {
  // Set before the loop, because Note calls Remplit while this is false and would recurse without
  // end.
  rempli_ = true;
  if (std::vector<TDonneeIR>* foyers = Foyers(donnee_)) {
    for (size_t foyer = 0; foyer < foyers->size(); ++foyer) {
      for (int forme = 0; forme < kFormesDuFoyer; ++forme) {
        const Porteur porteur{static_cast<int>(foyer), forme};
        Note(Guid(porteur), porteur);
      }
    }
  }
  Note(Guid(Porteur{}), Porteur{});
}

bool GuidsEtude::PrisParUnAutre(const std::string& guid, const Porteur& moi) {
  if (!rempli_) Remplit();
  const std::string ecrit = GuidEcrit(guid);
  const auto trouve = porteurs_.find(ecrit);
  if (trouve == porteurs_.end()) return false;
  for (const Porteur& porteur : trouve->second) {
    // A noted holder whose GUID has changed since, or whose household is gone (Guid then gives an
    // empty text), does not count.
    if (!(porteur == moi) && GuidEcrit(Guid(porteur)) == ecrit) return true;
  }
  return false;
}

void GuidsEtude::Note(const std::string& guid, const Porteur& porteur) {
  if (!rempli_) Remplit();
  const std::string ecrit = GuidEcrit(guid);
  std::string& note = notes_[{porteur.foyer, porteur.forme}];
  // A repeat leaves the index alone, so a form stands at most once under a GUID.
  if (note == ecrit) return;
  if (!note.empty()) {
    // The form no longer holds the GUID noted before: it leaves its holders.
    const auto ancien = porteurs_.find(note);
    if (ancien != porteurs_.end()) {
      std::vector<Porteur>& porteurs = ancien->second;
      porteurs.erase(std::remove(porteurs.begin(), porteurs.end(), porteur), porteurs.end());
      if (porteurs.empty()) porteurs_.erase(ancien);
    }
  }
  note = ecrit;
  // An empty GUID is never a key, so forms without one do not clash with each other.
  if (!ecrit.empty()) porteurs_[ecrit].push_back(porteur);
}

}  // namespace vtqtransfer
