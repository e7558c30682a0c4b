// Form 2072 (non-trading property company) of a study of type "SCI": the
// form's own letters and its lists (partners, properties, disposals,
// disposals of shares, and the lists nested in partners and properties).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vtqdonnee/donnee_base.h"
#include "vtqdonnee/formulaires.h"

namespace dmqfiscal2072 {

// These classes add nothing to TDonneeBase; being separate types, they keep the compiler from
// letting an item of one list be put into another.
class TLocataire : public TDonneeBase {};
class TBeneficiaire : public TDonneeBase {};
class TComposant : public TDonneeBase {};
class TQuotePartPropriete : public TDonneeBase {};
class TRepartitionOperationsSociete : public TDonneeBase {};
class TCession : public TDonneeBase {};
class TCessionParts : public TDonneeBase {};

class TAmortissementComposant {
 public:
  std::vector<TComposant>& getComposant() { return composants_; }

 private:
  std::vector<TComposant> composants_;
};

// The inherited transfer and Init handle the property's own letter values only. Tenants,
// beneficiaries and components are left untouched by them, so a caller has to go through those
// lists itself.
class TPropriete2072 : public TDonneeBase {
 public:
  std::vector<TLocataire>& getLocataire() { return locataires_; }
  std::vector<TBeneficiaire>& getBeneficiaire() { return beneficiaires_; }
  // Points into this property, so the pointer is lost when the list holding the property grows or
  // is cleared; fetch it again after adding one.
  TAmortissementComposant* getAmortissementComposant() { return &amortissement_; }

 private:
  std::vector<TLocataire> locataires_;
  std::vector<TBeneficiaire> beneficiaires_;
  TAmortissementComposant amortissement_;
};

// Holds no letters of its own: the partner's values are in TAssocie2072, and this class only
// groups two of the partner's nested lists.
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
  // Property and partner are linked by these text codes, not by pointers or positions, so the link
  // survives copying and reordering of the lists.
  std::string codePropriete_;
  std::string codeAssocie_;
};

// As with a property, the inherited transfer moves just the partner's own letters; the bulletin's
// lists and the free-use entries are reached through the accessors.
class TAssocie2072 : public TDonneeBase {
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

// The whole tree is held by value, so copying this object copies every nested list.
// TDonneeVestra::Contenu keeps such a copy of the form, and a raw pointer added here would end up
// shared between the study and its saved copy.
class TDonnee2072 : public TDonneeBaseGuid {
 public:
  std::vector<TAssocie2072>& getAssocie2072() { return associes_; }
  std::vector<TPropriete2072>& getPropriete2072() { return proprietes_; }
  TOperationSociete* getOperationSociete() { return &operations_; }
  TCessionsPartsSociete* getCessionsPartsSociete() { return &cessionsParts_; }

 private:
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
