#include <cstddef>

#include "dmqparams/param_ir.h"
#include "ltr42/ltr42.h"

namespace {

struct ConstantLetter {
  int16_t letter;
  size_t parameter;  // index in the tax parameters
};

constexpr ConstantLetter kConstants[] = {
    {ltr42::kLettreTranche3, ParamIRSingleton::kSeuils + 3}, {ltr42::kLettreTranche4, ParamIRSingleton::kSeuils + 4},
    {ltr42::kLettreTranche5, ParamIRSingleton::kSeuils + 5}, {ltr42::kLettreTranche6, ParamIRSingleton::kSeuils + 6},
    {ltr42::kLettreTaux2, ParamIRSingleton::kTaux + 2},      {ltr42::kLettreTaux3, ParamIRSingleton::kTaux + 3},
    {ltr42::kLettreTaux4, ParamIRSingleton::kTaux + 4},      {ltr42::kLettreTaux5, ParamIRSingleton::kTaux + 5},
    {ltr42::kLettreTaux6, ParamIRSingleton::kTaux + 6},
};

}  // namespace

void TransfertCst2042(structListeLettres* list, int direction) {
  ParamIRSingleton* params = ParamIRSingleton::GetInstance();
  for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    for (const ConstantLetter& c : kConstants) {
      if (c.letter != l->numero) continue;
      double value = params->Get(c.parameter);
      // A constant comes back from its letter as it went, whatever its
      // value; a text that is no number is read as the movers read it.
      if (direction != kTexteVersChamp || !LitDoubleLettre(l->texte, value)) {
        TransfertDouble(&value, l->texte, direction);
      }
      if (direction == kTexteVersChamp) params->Set(c.parameter, value);
    }
  }
}
