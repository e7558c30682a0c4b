#include "vtqdonnee/donnee_vestra.h"

#include <algorithm>
#include <cstring>

TDonneeVestra::TDonneeVestra(void*, void*, int16_t, int16_t) : donnee_(std::make_unique<DonneeVestra>()) {}

TDonneeVestra::~TDonneeVestra() = default;

void TDonneeVestra::init(int16_t devise) {
  donnee_ = std::make_unique<DonneeVestra>();
  donnee_->devise = devise;
  guid_.clear();
  type_.clear();
  descriptif_.clear();
  reference_.clear();
}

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

TListeFeuillet* TDMQDonneeFiscale::getListeFeuillets(int slot) {
  return slot >= 0 && slot < kNombreListesFeuillets ? &feuillets_[slot] : nullptr;
}

void InfoParametreVestra::setTypeDossier(const std::string& type) {
  const size_t length = std::min(type.size(), sizeof typeDossier_ - 1);
  std::memcpy(typeDossier_, type.data(), length);
  typeDossier_[length] = '\0';
}

int TDonneeVestra::getNbDonneesIR() {
  return static_cast<int>(static_cast<TDonneeFiscaleIR*>(donnee_->getDonneeFiscaleIR())->getListeDonneeIR().size());
}
