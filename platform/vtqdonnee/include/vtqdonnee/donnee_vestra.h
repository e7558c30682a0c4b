// The host's study model: a study (client file) with its type, identifiers,
// description and reference, its tax households each with their form-2042
// entries and results, and its wealth-tax form 2725.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ltr42/ltr42.h"
#include "vtqdonnee/donnee_2725.h"

// One tax household.
class TDonneeIR {
 public:
  TDonnee2042* getDonnee2042() { return &donnee2042_; }
  TResultat2042* Resultat2042() { return &resultat2042_; }
  std::string getGuid() const { return guid_; }
  void setGuid(const std::string& guid) { guid_ = guid; }

 private:
  std::string guid_;
  TDonnee2042 donnee2042_;
  TResultat2042 resultat2042_;
};

class TDonneeFiscale {
 public:
  virtual ~TDonneeFiscale() = default;
};

// The income-tax part of a study: its households, in order.
class TDonneeFiscaleIR : public TDonneeFiscale {
 public:
  std::vector<TDonneeIR>& getListeDonneeIR() { return foyers_; }

 private:
  std::vector<TDonneeIR> foyers_;
};

// The study's fiscal data.
class TDMQDonneeFiscale {
 public:
  TDMQDonneeFiscale() = default;
  TDMQDonneeFiscale(const TDMQDonneeFiscale&) = default;
  TDMQDonneeFiscale(TDMQDonneeFiscale&&) = default;
  TDMQDonneeFiscale& operator=(const TDMQDonneeFiscale&) = default;
  TDMQDonneeFiscale& operator=(TDMQDonneeFiscale&&) = default;
  virtual ~TDMQDonneeFiscale() = default;
  TDonneeFiscale* getDonneeFiscaleIR() { return &ir_; }
  TDonnee2725* getDonnee2725() { return &isf_; }

 private:
  TDonneeFiscaleIR ir_;
  TDonnee2725 isf_;
};

// The study record; it is also the study's fiscal data.
struct DonneeVestra : TDMQDonneeFiscale {
  int16_t devise = 0;  // the study's currency
};

// The study's parameters: the client file it is loaded from.
class InfoParametreVestra {
 public:
  void setNomFichierAscii(const char* nom) { nomFichierAscii_ = nom != nullptr ? nom : ""; }
  void setNomFichierComp(const char* nom) { nomFichierComp_ = nom != nullptr ? nom : ""; }
  const std::string& getNomFichierAscii() const { return nomFichierAscii_; }
  const std::string& getNomFichierComp() const { return nomFichierComp_; }

 private:
  std::string nomFichierAscii_;
  std::string nomFichierComp_;
};

class TDonneeVestra : public InfoParametreVestra {
 public:
  // The window and instance handles and the two start values of the host.
  TDonneeVestra(void* window, void* instance, int16_t, int16_t);
  virtual ~TDonneeVestra();
  TDonneeVestra(const TDonneeVestra&) = delete;
  TDonneeVestra& operator=(const TDonneeVestra&) = delete;

  DonneeVestra* getDonneeVestra() { return donnee_.get(); }
  TDMQDonneeFiscale* GetDonneeVestra() { return donnee_.get(); }

  // Starts an empty study in that currency (the file's parameters stay).
  void init(int16_t devise);

  void setGuid(const std::string& guid) { guid_ = guid; }
  std::string getGuid() const { return guid_; }
  const char* GetTypeDossier() const { return type_.c_str(); }
  void SetTypeDossier(const std::string& type) { type_ = type; }
  char* GetDescriptif() { return descriptif_.data(); }
  void SetDescriptif(const std::string& descriptif) { descriptif_ = descriptif; }
  std::string getReferenceDossier() const { return reference_; }
  void setReferenceDossier(const std::string& reference) { reference_ = reference; }

  // Household `index`, null when there is none.
  TDonneeIR* getDonneeIR(int index);

 private:
  std::unique_ptr<DonneeVestra> donnee_;
  std::string guid_;
  std::string type_;
  std::string descriptif_;
  std::string reference_;
};
