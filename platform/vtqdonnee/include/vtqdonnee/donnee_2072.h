// Form 2072 (non-trading property company) of a study of type "SCI": the
// form's own letters and its lists (partners, properties, disposals,
// disposals of shares, and the lists nested in partners and properties).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ltr42/ltr42.h"
#include "vtqdonnee/formulaires.h"
#include "vtqframework/model.h"

namespace dmqfiscal2072 {

// An object of the form: values by letter number, moved to and from a
// letter list, and brought up from an older release by `moulinette` (this
// stand-in rebuilds the list, ConvertitListe, counts its runs and notes how
// many values the object already held, which tells whether it ran before the
// transfer).
class TDonneeBase2072 : public TValeursLettres {
 public:
  // Direction 1: every letter of the list gets the object's value, or none
  // when the object holds none, so that one list serves object after object.
  // Direction 0: every letter of the list with a value is stored.
  virtual void Transfert(structListeLettres* list, TIndex index, int32_t direction);
  virtual void moulinette(const TMoulinetteInfo& info);
  int getNombreConversions() const { return conversions_; }
  const std::string& getDerniereConversion() const { return derniereConversion_; }
  // How many values the object held when it was last converted.
  size_t getValeursAvantConversion() const { return valeursAvantConversion_; }

 private:
  int conversions_ = 0;
  size_t valeursAvantConversion_ = 0;
  std::string derniereConversion_;
};

class TLocataire : public TDonneeBase2072 {};
class TBeneficiaire : public TDonneeBase2072 {};
class TComposant : public TDonneeBase2072 {};
class TQuotePartPropriete : public TDonneeBase2072 {};
class TRepartitionOperationsSociete : public TDonneeBase2072 {};
class TCession : public TDonneeBase2072 {};
class TCessionParts : public TDonneeBase2072 {};

class TAmortissementComposant {
 public:
  std::vector<TComposant>& getComposant() { return composants_; }

 private:
  std::vector<TComposant> composants_;
};

class TPropriete2072 : public TDonneeBase2072 {
 public:
  std::vector<TLocataire>& getLocataire() { return locataires_; }
  std::vector<TBeneficiaire>& getBeneficiaire() { return beneficiaires_; }
  TAmortissementComposant* getAmortissementComposant() { return &amortissement_; }

 private:
  std::vector<TLocataire> locataires_;
  std::vector<TBeneficiaire> beneficiaires_;
  TAmortissementComposant amortissement_;
};

class TBulletin2072 {
 public:
  std::vector<TQuotePartPropriete>& getQuotePartPropriete() { return quoteParts_; }
  std::vector<TRepartitionOperationsSociete>& getRepartitionOperationsSociete() { return repartitions_; }

 private:
  std::vector<TQuotePartPropriete> quoteParts_;
  std::vector<TRepartitionOperationsSociete> repartitions_;
};

// A property a partner uses free of charge.
class TListeProprieteJouissanceGratuite {
 public:
  std::string getCodePropriete() const { return codePropriete_; }
  void setCodePropriete(const std::string& code) { codePropriete_ = code; }
  std::string getCodeAssocie() const { return codeAssocie_; }
  void setCodeAssocie(const std::string& code) { codeAssocie_ = code; }

 private:
  std::string codePropriete_;
  std::string codeAssocie_;
};

class TAssocie2072 : public TDonneeBase2072 {
 public:
  TBulletin2072* getBulletin2072() { return &bulletin_; }
  std::vector<TListeProprieteJouissanceGratuite>& getListeProprieteJouissanceGratuite() { return jouissances_; }

 private:
  TBulletin2072 bulletin_;
  std::vector<TListeProprieteJouissanceGratuite> jouissances_;
};

class TOperationSociete {
 public:
  std::vector<TCession>& getCession() { return cessions_; }

 private:
  std::vector<TCession> cessions_;
};

class TCessionsPartsSociete {
 public:
  std::vector<TCessionParts>& getCessionParts() { return cessionParts_; }

 private:
  std::vector<TCessionParts> cessionParts_;
};

class TDonnee2072 : public TDonneeBase2072 {
 public:
  std::string getGuid() const { return guid_; }
  void setGuid(const std::string& guid) { guid_ = guid; }
  std::vector<TAssocie2072>& getAssocie2072() { return associes_; }
  std::vector<TPropriete2072>& getPropriete2072() { return proprietes_; }
  TOperationSociete* getOperationSociete() { return &operations_; }
  TCessionsPartsSociete* getCessionsPartsSociete() { return &cessionsParts_; }

 private:
  std::string guid_;
  std::vector<TAssocie2072> associes_;
  std::vector<TPropriete2072> proprietes_;
  TOperationSociete operations_;
  TCessionsPartsSociete cessionsParts_;
};

}  // namespace dmqfiscal2072

// Builds the empty form-2072 list: one letter without value per letter of
// the dictionary, in table order.
class TCreerLettrage_2072 {
 public:
  void Execute(structListeLettres** list, bool);
};
