/*
 * Picks the GUIDs that forms are written under and holds back the new ones until the outermost
 * writer reports success. Nested objects forward to the outermost one, sharing its map of choices
 * and its undo list. Choices are keyed by form address, so the forms must stay in place until the
 * write ends.
 */
#include "ecriture_etude.h"

#include <unordered_set>

#include "guids_etude.h"
#include "vtqdonnee/donnee_vestra.h"

namespace vtqtransfer {

EcritureEtude::EcritureEtude(EcritureEtude*& place, TDonneeVestra& donnee) : place_(place), englobante_(place), donnee_(donnee) {
  // A nested object never registers itself, so its end neither closes the write nor undoes
  // anything.
  if (englobante_ == nullptr) place_ = this;
}

EcritureEtude::~EcritureEtude() {
  if (englobante_ != nullptr) return;
  if (!reussie_) {
    // Newest first: for a value moved from 1 to 2 to 3, 2 is put back, then 1.
    for (auto remet = aRemettre_.rbegin(); remet != aRemettre_.rend(); ++remet) (*remet)();
  }
  place_ = nullptr;
}

void EcritureEtude::Reussie() {
  if (englobante_ != nullptr) return;
  for (auto& [formulaire, choisi] : guids_) {
    // A form no writer asked for was not written, so it keeps its old GUID.
    if (choisi.ecrit && choisi.pose) choisi.pose();
  }
  reussie_ = true;
}

void EcritureEtude::ARemettre(std::function<void()> remet) { Ouverte().aRemettre_.push_back(std::move(remet)); }

const std::string& EcritureEtude::Prend(const void* formulaire) {
  GuidChoisi& choisi = guids_.at(formulaire);
  choisi.ecrit = true;
  return choisi.guid;
}

void EcritureEtude::ChoisitGuidsDuParcours() {
  parcours_ = true;
  std::unordered_set<std::string> ecrits;  // as the text carries them
  // The form's GUID, or a new one when it has none, or when a form before
  // it holds it.
  const auto choisit = [&](auto& formulaire, std::string guid) {
    const std::string tenu = formulaire.getGuid().c_str();
    if (!EstGuid(guid)) guid = KLB::GenerateStringGUID();
    while (!ecrits.insert(GuidEcrit(guid)).second) guid = KLB::GenerateStringGUID();
    GuidChoisi& choisi = guids_[&formulaire];
    choisi.guid = guid;
    if (guid != tenu) choisi.pose = [&formulaire, guid] { formulaire.setGuid(guid); };
    return guid;
  };
  const auto propre = [&](auto& formulaire) { choisit(formulaire, formulaire.getGuid().c_str()); };
  DonneeVestra* etude = donnee_.GetDonneeVestra();
  if (auto* ir = dynamic_cast<TDonneeFiscaleIR*>(etude->getDonneeFiscaleIR())) {
    for (TDonneeIR& foyer : ir->getListeDonneeIR()) {
      propre(*foyer.getDonnee2042());
      propre(*foyer.Donnee2044());
      propre(*foyer.Declaration2047());
      propre(*foyer.getDonnee2074());
      // The year N-1 shield goes with the year-N one when it holds the same
      // GUID, or when neither has one.
      TBouclier& bouclierN = *foyer.getBouclierN();
      TBouclier& bouclierN1 = *foyer.getBouclierN1();
      const std::string n = bouclierN.getGuid().c_str();
      const std::string n1 = bouclierN1.getGuid().c_str();
      const std::string guid = choisit(bouclierN, EstGuid(n) ? n : std::string());
      // With n = A, only n1 = A follows; with n none, only an n1 that is none too.
      const bool ensemble = EstGuid(n1) ? n1 == n : !EstGuid(n);
      if (ensemble && guid != n1) {
        GuidChoisi& choisi = guids_[&bouclierN];
        // Replaces the setter from `choisit`, which would update year N alone; year N-1 has no map
        // entry of its own.
        choisi.pose = [&bouclierN, &bouclierN1, guid] {
          bouclierN.setGuid(guid);
          bouclierN1.setGuid(guid);
        };
      }
    }
  }
  propre(*etude->getDonneeFiscaleISF()->getDonnee2725());
}

}  // namespace vtqtransfer
