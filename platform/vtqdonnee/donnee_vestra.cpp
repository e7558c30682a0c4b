#include "vtqdonnee/donnee_vestra.h"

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
