// Form 2074 (capital gains on securities) of a tax household: the form's own
// values and its five lists of disposals.
#pragma once

#include <cstdint>
#include <vector>

#include "vtqdonnee/donnee_base.h"

class TVMCalculIF : public TDonneeBase {};
class TVMCalculContribuable : public TDonneeBase {};
class TVMCalculIFMixte : public TDonneeBase {};
class TPEA : public TDonneeBase {};
class TFCIMT : public TDonneeBase {};

class TValeursMobilieres {
 public:
  std::vector<TVMCalculIF>& getVMCalculIF() { return calculIF_; }
  std::vector<TVMCalculContribuable>& getVMCalculContribuable() { return calculContribuable_; }
  std::vector<TVMCalculIFMixte>& getVMCalculIFMixte() { return calculIFMixte_; }

 private:
  std::vector<TVMCalculIF> calculIF_;
  std::vector<TVMCalculContribuable> calculContribuable_;
  std::vector<TVMCalculIFMixte> calculIFMixte_;
};

// The titles part; it converts letters of an older release for the disposals.
class TTitres : public TDonneeBase {
 public:
  std::vector<TPEA>& getPEA() { return pea_; }
  std::vector<TFCIMT>& getFCIMT() { return fcimt_; }

 private:
  std::vector<TPEA> pea_;
  std::vector<TFCIMT> fcimt_;
};

struct TTables_2074 {
  enum TYPE_TITRE { TITRE_INTERMEDIAIRE = 2, TITRE_INDIRECT = 3, TITRE_DIRECT = 4, TITRE_PEA = 5, TITRE_FCIMT = 6 };
};

class TDeclaration2074 : public TDonneeBaseGuid {
 public:
  TValeursMobilieres& getValeursMobilieres() { return valeurs_; }
  TTitres& getTitres() { return titres_; }
  // Appends a new empty disposal at the end of the list of that kind; an
  // unknown kind adds nothing.
  void Ajoute_Un_Titre(TTables_2074::TYPE_TITRE type);
  // Conversion of the form-level data read from a file of an older release
  // (the form object's own moulinette is not the one to call for them).
  void moulinetteFormulaire(const TMoulinetteInfo& info) { formulaire_.moulinette(info); }

 private:
  TValeursMobilieres valeurs_;
  TTitres titres_;
  TDonneeBase formulaire_;
};

// Builds the empty 2074 list: mode 0 the form's own letters, 1 the letters of
// one disposal. Appended to the list.
void CreeLettrageD2074(structListeLettres** list, int32_t mode);
