// Form 2035 (non-commercial income) of a study of that type: the form's own
// letters, and its pages holding the twelve lists of repeated items.
#pragma once

#include <string>
#include <vector>

#include "ltr42/ltr42.h"
#include "vtqdonnee/donnee_base.h"
#include "vtqdonnee/formulaires.h"

// An item of a form-2035 list: its values by letter number, moved to and
// from a letter list, and brought up from an older release by `moulinette`.
class TItem2035 : public TDonneeBase {};

class TGainsDivers : public TItem2035 {};
class TPertesDiverses : public TItem2035 {};
class TDiversADeduire : public TItem2035 {};
class TDiversAReintegrer : public TItem2035 {};
class TVehicule : public TItem2035 {};
class TPM : public TItem2035 {};
class TPP : public TItem2035 {};
class TFiliale : public TItem2035 {};
class TEmployeur : public TItem2035 {};
class TImmobilisation : public TItem2035 {};
class TD2035SUITEAssocie : public TItem2035 {};
class TCabinetSecondaire : public TItem2035 {};

class TDeclarantD2035 {
 public:
  std::vector<TCabinetSecondaire>& getCabinetSecondaire() { return cabinets_; }

 private:
  std::vector<TCabinetSecondaire> cabinets_;
};

class TD2035 {
 public:
  TDeclarantD2035* getDeclarant() { return &declarant_; }

 private:
  TDeclarantD2035 declarant_;
};

class TD2035SUITE {
 public:
  std::vector<TEmployeur>& getEmployeur() { return employeurs_; }
  std::vector<TImmobilisation>& getImmobilisation() { return immobilisations_; }
  std::vector<TD2035SUITEAssocie>& getAssocie() { return associes_; }

 private:
  std::vector<TEmployeur> employeurs_;
  std::vector<TImmobilisation> immobilisations_;
  std::vector<TD2035SUITEAssocie> associes_;
};

class TD2035A {
 public:
  std::vector<TGainsDivers>& getGainsDivers() { return gains_; }
  std::vector<TPertesDiverses>& getPertesDiverses() { return pertes_; }

 private:
  std::vector<TGainsDivers> gains_;
  std::vector<TPertesDiverses> pertes_;
};

class TD2035B {
 public:
  std::vector<TDiversADeduire>& getDiversADeduire() { return aDeduire_; }
  std::vector<TDiversAReintegrer>& getDiversAReintegrer() { return aReintegrer_; }
  std::vector<TVehicule>& getVehicule() { return vehicules_; }

 private:
  std::vector<TDiversADeduire> aDeduire_;
  std::vector<TDiversAReintegrer> aReintegrer_;
  std::vector<TVehicule> vehicules_;
};

class TD2035F {
 public:
  std::vector<TPM>& getPM() { return pm_; }
  std::vector<TPP>& getPP() { return pp_; }

 private:
  std::vector<TPM> pm_;
  std::vector<TPP> pp_;
};

class TD2035G {
 public:
  std::vector<TFiliale>& getFiliale() { return filiales_; }

 private:
  std::vector<TFiliale> filiales_;
};

class TDonnee_2035 : public TFormulaireDeclaration {
 public:
  // Direction 1: the form to the list; 0: the list to the form.
  virtual void TransfertLettres(structListeLettres* list, int32_t direction) { TransfertValeurs(list, direction); }
  TD2035* getD2035() { return &d2035_; }
  TD2035SUITE* getD2035Suite() { return &suite_; }
  TD2035A* getD2035A() { return &a_; }
  TD2035B* getD2035B() { return &b_; }
  TD2035F* getD2035F() { return &f_; }
  TD2035G* getD2035G() { return &g_; }

 private:
  TD2035 d2035_;
  TD2035SUITE suite_;
  TD2035A a_;
  TD2035B b_;
  TD2035F f_;
  TD2035G g_;
};

// Builds the empty form-2035 list: one letter without value per letter of
// the dictionary, in table order.
class TCreerLettrage_2035 {
 public:
  void Execute(structListeLettres** list, bool);
};
