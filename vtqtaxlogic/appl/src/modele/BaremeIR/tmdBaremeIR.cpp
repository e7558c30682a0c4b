/*
 * Fills the scale screen's letters from the tax parameters, reads them back, and builds the labels
 * from resource texts with tokens replaced by amounts. The host obtains the model from
 * CreeModelBaremeIR, and the constructor registers the tokens before any label is filled.
 * TransfertCst2042 serves both directions, with 1 towards the letters and 0 towards the
 * parameters. Each label refresh registers the tokens again, so a changed parameter shows without
 * making a new model.
 */
#include "tmdBaremeIR.h"

#include <new>

#include "dmqparams/param_ir.h"
#include "ltr42/ltr42.h"
#include "vtqlistedll/dll_singleton.h"
#include "wyq/assert.h"
#include "wyqmisc/wyqmisc.h"

namespace {

constexpr uint32_t kCouleurEcran = 15725815;  // 0xEFF4F7
// The order matters: entry n is paired with Seuil(n + 3), so #TRANCHE_INF2# shows Seuil(4).
constexpr const char* kTokens[] = {"#TRANCHE_INF1#", "#TRANCHE_INF2#", "#TRANCHE_INF3#", "#TRANCHE_INF4#"};
constexpr int kTokenKind = 7;

std::string amountText(double value) {
  // The amount through the format "%1%": the text unchanged.
  return KLB::montant2str(value, "", 0);
}

}  // namespace

TMdBaremeIR::TMdBaremeIR(TInfoBarem* info)
    : TModelAbstract(info), DllSingleton(TDllsingleton::GetInstance()), InfoBarem(info), ModelModule(nullptr) {
  MajStaticsManager();
  if (InfoBarem != nullptr) InfoBarem->setCouleur(kCouleurEcran);
  // The model's library, already loaded as a rule (it runs this code), is
  // looked for among the loaded libraries first and loaded only when absent.
  const std::string& library = DllSingleton->GetNomDll();
  ModelModule = wyq::loader::Find(library);
  if (ModelModule == nullptr) ModelModule = wyq::loader::Load(library);
  if (ModelModule == nullptr) {
    // The failure is reported, not thrown, so the model is still made with a null handle. The
    // tests compare these arguments exactly, 62 included.
    wyq::Assert::Error("hdll", "appl/src/modele/BaremeIR/tmdBaremeIR", 62, 3,
                       "Problème au chargement de la dll du modele du bareme IR");
  }
}

// The model's library stays loaded.
TMdBaremeIR::~TMdBaremeIR() = default;

void TMdBaremeIR::InitStaticsManager() {}

void TMdBaremeIR::MajStaticsManager() {
  const ParamIRSingleton* params = ParamIRSingleton::GetInstance();
  for (size_t n = 0; n < 4; ++n) {
    getStaticsManager().AddTokenInCollection(kTokens[n], amountText(params->Seuil(n + 3)), kTokenKind);
  }
}

void TMdBaremeIR::DonneesVersLettrage(structListeLettres* values, structListeLettres* labels) {
  if (values != nullptr) TransfertCst2042(values, 1);
  if (labels != nullptr) TransfertCst2042(labels, 1);
  // This comes after the transfer because it rewrites the text of every label. With null labels it
  // still refreshes the tokens.
  MajLibelleStatic(labels);
}

void TMdBaremeIR::LettrageVersDonnees(structListeLettres* values, structListeLettres* labels) {
  if (values != nullptr) TransfertCst2042(values, 0);
  if (labels != nullptr) TransfertCst2042(labels, 0);
}

void TMdBaremeIR::Select(structListeLettres* list) {
  for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) l->flag = 1;
}

char* TMdBaremeIR::DonneTexteMessage(structMessage*, char** text) { return text != nullptr ? *text : nullptr; }

void TMdBaremeIR::MajLibelleStatic(structListeLettres* labels) {
  MajStaticsManager();
  for (structListeLettres* l = VaPremiereLettre(labels); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    // Declared inside the loop so that a letter with no resource text gets an empty label, not the
    // text of the letter before it.
    std::string text;
    if (InfoBarem != nullptr) {
      TRessourceManager* resources = InfoBarem->getRessourceManager();
      resources->Add(DllSingleton->GetNomDll());
      resources->Load(l->numero, text);
    }
    // With Seuil(4) at 25710, "De #TRANCHE_INF2#" becomes "De 25 710". A text without tokens stays
    // as it is.
    ChangeTexteLettre(l, getStaticsManager().RemplaceTexte(text, "#").c_str());
  }
}

// Null when there is no memory for the model: nothing is thrown to the host.
extern "C" TModelAbstract* CreeModelBaremeIR(TInfoBarem* info) {
  try {
    return new TMdBaremeIR(info);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
