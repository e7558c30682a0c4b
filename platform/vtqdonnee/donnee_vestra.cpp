/*
 * Holds a study's content and gives access by index to its households and sheet lists, with null
 * for an index that has none. Sauvegarde and Restaure take and put back a full copy, while init
 * starts again with a new content object. UpdateReports and coherenceDossier do no computing here:
 * they register a job with ltr42::travaux.
 */
#include "vtqdonnee/donnee_vestra.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "ltr42/travaux_formulaires.h"

TDonneeVestra::TDonneeVestra(void*, void*, int16_t, int16_t) : donnee_(std::make_unique<DonneeVestra>()) {}

TDonneeVestra::~TDonneeVestra() = default;

// Pointers into the former content are dead after this call, unlike after Restaure. The file
// version, the password and the 2035 and 2072 data are not reset.
void TDonneeVestra::init(int16_t devise) {
  donnee_ = std::make_unique<DonneeVestra>();
  donnee_->devise = devise;
  guid_.clear();
  type_.clear();
  descriptif_.clear();
  reference_.clear();
}

// The result points into the household vector, so adding a household can invalidate it.
TDonneeIR* TDonneeVestra::getDonneeIR(int index) {
  auto& foyers = static_cast<TDonneeFiscaleIR*>(donnee_->getDonneeFiscaleIR())->getListeDonneeIR();
  return index >= 0 && static_cast<size_t>(index) < foyers.size() ? &foyers[static_cast<size_t>(index)] : nullptr;
}

dmqfiscal::TIdentDonnee* TDonneeFiscaleIR::getIdentDonnee(TDonneeIR::typeDeclarant declarant) {
  return declarant >= 0 && static_cast<size_t>(declarant) < foyers_.size()
             ? foyers_[static_cast<size_t>(declarant)].getIdentDonnee()
             : nullptr;
}

TDonneeIR* TDMQDonneeFiscale::getDonneeIR(TDonneeIR::typeDeclarant declarant) {
  auto& foyers = ir_.getListeDonneeIR();
  return declarant >= 0 && static_cast<size_t>(declarant) < foyers.size() ? &foyers[static_cast<size_t>(declarant)]
                                                                          : nullptr;
}

// With N lists per household, slots 0 to N - 1 are the study's own; from 2N on, the quotient is
// the household and the remainder its list, so slot 2N + 3 is list 3 of household 2.
TListeFeuillet* TDMQDonneeFiscale::getListeFeuillets(int slot) {
  if (slot >= 0 && slot < kNombreListesFeuillets) return &feuillets_[slot];
  constexpr int kPremierFoyerPropre = 2;  // households 0 and 1 use the study's slots
  // Takes in negative slots as well as N to 2N - 1.
  if (slot < kPremierFoyerPropre * kNombreListesFeuillets) return nullptr;
  TDonneeIR* foyer = getDonneeIR(slot / kNombreListesFeuillets);
  return foyer != nullptr ? foyer->getListeFeuillets(slot % kNombreListesFeuillets) : nullptr;
}

TListeFeuillet* TDonneeIR::getListeFeuillets(int slot) {
  return slot >= 0 && slot < kNombreListesFeuillets ? &feuillets_[slot] : nullptr;
}

// The content is copied by value, so later edits do not reach the snapshot. A field added to the
// study must be added both here and in Restaure.
std::unique_ptr<TDonneeVestra::Contenu> TDonneeVestra::Sauvegarde() const {
  return std::unique_ptr<Contenu>(new Contenu{*this, versionDossier_, motDePasse_, donnee2035_, donnee2072_, *donnee_,
                                              guid_, type_, descriptif_, reference_});
}

// Copied into the objects the study already has, so that what points into
// them (the income-tax parameters the 2042 investments were built with)
// still does.
void TDonneeVestra::Restaure(const Contenu& contenu) {
  static_cast<InfoParametreVestra&>(*this) = contenu.parametres;
  versionDossier_ = contenu.versionDossier;
  motDePasse_ = contenu.motDePasse;
  donnee2035_ = contenu.donnee2035;
  donnee2072_ = contenu.donnee2072;
  *donnee_ = contenu.donnee;
  guid_ = contenu.guid;
  type_ = contenu.type;
  descriptif_ = contenu.descriptif;
  reference_ = contenu.reference;
}

void InfoParametreVestra::setTypeDossier(const std::string& type) {
  // A longer type is cut to leave room for the terminator.
  const size_t length = std::min(type.size(), sizeof typeDossier_ - 1);
  std::memcpy(typeDossier_, type.data(), length);
  typeDossier_[length] = '\0';
}

int TDonneeVestra::getNbDonneesIR() {
  return static_cast<int>(static_cast<TDonneeFiscaleIR*>(donnee_->getDonneeFiscaleIR())->getListeDonneeIR().size());
}

void TDMQDonneeFiscale::UpdateReports() {
  ltr42::travaux::EnregistreTravail(ltr42::travaux::Genre::MiseAJourReports, this, typeid(*this));
}

void TDonneeVestra::coherenceDossier() {
  ltr42::travaux::EnregistreTravail(ltr42::travaux::Genre::Coherence, this, typeid(*this));
}
