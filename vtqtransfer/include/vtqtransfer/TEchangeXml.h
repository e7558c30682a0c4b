// The exchange of a whole study with the study-exchange (VESTRA) text: the
// host's facade. Each member forwards to the implementation's member of the
// same name.
#pragma once

#include <cstdint>
#include <string>

class TDonneeVestra;
class TEchangeXmlImpl;

class TEchangeXml {
 public:
  // The model is not owned; it must outlive the facade.
  explicit TEchangeXml(TDonneeVestra& donnee);
  ~TEchangeXml();
  TEchangeXml(const TEchangeXml&) = delete;
  TEchangeXml& operator=(const TEchangeXml&) = delete;

  bool chargementXML(const std::string& texte);
  bool sauvegardeXML(std::string& texte);
  bool importXml(const std::string& texte, bool clientEtEtudeSeuls);
  // Why the last import was refused (a text to show); empty after a success.
  std::string getMessageRefus() const;
  bool exportXml(std::string& texte, int32_t typeRacine);
  void InitDonneesComplementEtude();
  bool versionOK(const std::string& version);
  std::string getMajeurVersionDossier(const std::string& version);

 private:
  TEchangeXmlImpl* impl_;
};
