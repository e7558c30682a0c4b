// The host's facade and the two entry points that load and save a study.
#include "vtqtransfer/TEchangeXml.h"

#include "vtqdonnee/donnee_vestra.h"
#include "vtqtransfer/TEchangeXmlImpl.h"

// Forwards the host's calls to an implementation object, which the constructor creates over the
// host's study and the destructor deletes. Loading is an import followed by a coherence pass over
// the study, while saving is an export with a fixed root type.
TEchangeXml::TEchangeXml(TDonneeVestra& donnee) : impl_(new TEchangeXmlImpl(donnee)) {}

TEchangeXml::~TEchangeXml() {
  delete impl_;
  impl_ = nullptr;
}

bool TEchangeXml::chargementXML(const std::string& texte) { return impl_->chargementXML(texte); }
bool TEchangeXml::sauvegardeXML(std::string& texte) { return impl_->sauvegardeXML(texte); }
bool TEchangeXml::importXml(const std::string& texte, bool seuls) { return impl_->importXml(texte, seuls); }
std::string TEchangeXml::getMessageRefus() const { return impl_->getMessageRefus(); }
bool TEchangeXml::exportXml(std::string& texte, int32_t type) { return impl_->exportXml(texte, type); }
void TEchangeXml::InitDonneesComplementEtude() { impl_->InitDonneesComplementEtude(); }
bool TEchangeXml::versionOK(const std::string& version) { return impl_->versionOK(version); }
std::string TEchangeXml::getMajeurVersionDossier(const std::string& version) {
  return impl_->getMajeurVersionDossier(version);
}

bool TEchangeXmlImpl::chargementXML(const std::string& texte) {
  // A refused import returns here, so the coherence pass runs only on a study whose import
  // succeeded.
  if (!importXml(texte, false)) return false;
  donnee_.coherenceDossier();
  return true;
}

bool TEchangeXmlImpl::sauvegardeXML(std::string& texte) { return exportXml(texte, kRacineFiscalite); }
