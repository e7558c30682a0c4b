// The model of the income-tax scale screen: moves the bracket constants
// between the tax parameters and the screen's letters, and fills the labels
// with the current bracket limits.
#pragma once

#include "vtqdonnee/info_barem.h"
#include "vtqframework/model.h"
#include "wyq/loader.h"

class TDllsingleton;

class TMdBaremeIR : public TModelAbstract {
 public:
  explicit TMdBaremeIR(TInfoBarem* info);
  ~TMdBaremeIR() override;

  void DonneesVersLettrage(structListeLettres* values, structListeLettres* labels) override;
  void LettrageVersDonnees(structListeLettres* values, structListeLettres* labels) override;
  void Calcul() override {}
  void Select(structListeLettres* list) override;
  void Select(structListeLettres*, TIndex) override {}
  int Controle(structListeLettres* list) override { return Controle(list, TIndex()); }
  int Controle(structListeLettres*, TIndex) override { return 0; }
  void Update() override {}
  void Initialise() override {}
  void Termine() override {}
  char* DonneTexteMessage(structMessage* message, char** text) override;
  void MajLibelleStatic(structListeLettres* labels) override;
  void setLettreFigeant(structListeLettres*) override {}

  // Does nothing: the tokens are registered by MajStaticsManager.
  void InitStaticsManager();
  // Registers the four bracket-limit tokens with the current amounts.
  void MajStaticsManager();

 private:
  TDllsingleton* DllSingleton;
  TInfoBarem* InfoBarem;
  wyq::loader::Handle ModelModule;
};

// The model of the scale screen; null when there is no memory for it.
extern "C" TModelAbstract* CreeModelBaremeIR(TInfoBarem* info);
