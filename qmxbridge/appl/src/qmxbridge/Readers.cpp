// Readers of evaluations and models, and the compartment writer.
// A member that is absent, or present without a value (an empty element or
// attribute), is not read: its output keeps the caller's value.
#include <cmath>
#include <cstdint>
#include <limits>

#include "qmxbridge/MappingXML.h"
#include "qmxbridge/SchemaValues.h"
#include "wyqmisc/wyqmisc.h"

namespace {

using qmxbridge::LireNombre;

// A count of months, within the range of its output.
void lireEntier(const altova::CSchemaType& value, int32_t& out) {
  double number = 0;
  if (!LireNombre(value, number)) return;
  // The bounds are tested before the cast because converting a double outside the int32_t range is
  // undefined in C++. A count of 3000000000 is stored as 2147483647.
  if (number > std::numeric_limits<int32_t>::max()) {
    out = std::numeric_limits<int32_t>::max();
  } else if (number < std::numeric_limits<int32_t>::min()) {
    out = std::numeric_limits<int32_t>::min();
  } else {
    // The cast drops the fraction toward zero: 12.9 months gives 12, and -0.5 gives 0.
    out = static_cast<int32_t>(number);
  }
}

}  // namespace

// The six outputs are filled independently, so one missing member does not stop the others from
// being read. Nothing is reset here: the caller must set its defaults before the call, since it
// gets no sign of which outputs were found.
void MappingXML::GetEvaluation(QMX_mapping::Cevaluation_type& evaluation, double& montant,
                               double& tauxValeur, double& tauxIndexation, double& tauxPrecompte,
                               int32_t& nbMoisPrecompte, int32_t& nbMoisDiffereFraisVp) {
  MappingXML_Context guard(*this);
  if (evaluation.Hastaux_valeur()) {
    QMX_mapping::Ctaux_valeur_stock_type taux = evaluation.Gettaux_valeur();
    if (taux.Hastaux()) LireNombre(taux.Gettaux(), tauxValeur);
  }
  if (evaluation.Hasmontant()) {
    QMX_mapping::Cmontant_stock_type valeur = evaluation.Getmontant();
    if (valeur.Hasvaleur()) LireNombre(valeur.Getvaleur(), montant);
    // The indexation rate sits inside the amount element. Without montant, tauxIndexation keeps
    // the caller's value too, but a montant that has no valeur still has its rate read.
    if (valeur.Hasindexation()) {
      QMX_mapping::Cindexation_montant_stock_type indexation = valeur.Getindexation();
      if (indexation.Hastaux()) LireNombre(indexation.Gettaux(), tauxIndexation);
    }
  }
  if (evaluation.Hastaux_precompte_valeur()) {
    QMX_mapping::Ctaux_valeur_stock_type taux = evaluation.Gettaux_precompte_valeur();
    if (taux.Hastaux()) LireNombre(taux.Gettaux(), tauxPrecompte);
  }
  if (evaluation.Hasnb_mois_precompte()) lireEntier(evaluation.Getnb_mois_precompte(), nbMoisPrecompte);
  if (evaluation.Hasnb_mois_differe_frais_vp()) {
    lireEntier(evaluation.Getnb_mois_differe_frais_vp(), nbMoisDiffereFraisVp);
  }
  guard.fin_Context();
}

// Walks from modeles to modele_flux to code and gives "" at the first missing step. The early
// returns need no fin_Context call, because the guard's destructor puts the previous context back.
std::string MappingXML::getModeleFlux(QMX_mapping::Cflux_type& flux) {
  MappingXML_Context guard(*this);
  if (!flux.Hasmodeles()) return {};
  QMX_mapping::Cmodeles_flux_type modeles = flux.Getmodeles();
  if (!modeles.Hasmodele_flux()) return {};
  QMX_mapping::Cmodele_fluxType modele = modeles.Getmodele_flux();
  // The returned string is built before the locals are destroyed, so the code is still read under
  // this manager's context.
  return modele.Hascode() ? std::string(modele.Getcode()) : std::string();
}

// Same walk as getModeleFlux, on the stock's modele_financier. A caller cannot tell a missing
// model from a model without a code: both give "".
std::string MappingXML::getModeleFinancier(QMX_mapping::Cstock_type& stock) {
  MappingXML_Context guard(*this);
  if (!stock.Hasmodeles()) return {};
  QMX_mapping::Cmodeles_stock_type modeles = stock.Getmodeles();
  if (!modeles.Hasmodele_financier()) return {};
  QMX_mapping::Cmodele_financier_type modele = modeles.Getmodele_financier();
  return modele.Hascode() ? std::string(modele.Getcode()) : std::string();
}

void MappingXML::AddCompartiment(QMX_mapping::CcompartimentsType& compartiments, std::string code,
                                 double montant, double cumulPrimes) {
  MappingXML_Context guard(*this);
  // An amount is written as a decimal with two fraction digits: an infinity
  // or a NaN has none, and would be read back as 0.00.
  if (!std::isfinite(montant) || !std::isfinite(cumulPrimes)) {
    // Thrown before anything is built, so compartiments is unchanged, and the guard restores the
    // context as the exception leaves.
    throw altova::CAltovaException(0, altova::messages::kOutOfRange);
  }
  QMX_mapping::CcompartimentType compartiment;
  compartiment.Addcode(QMX_mapping::Ccompartiment_type_code(code.c_str()));
  compartiment.Addmontant(QMX_mapping::Cmontant_type(KLB::Arrondi(montant, 2)));
  compartiment.Addcumul_primes(QMX_mapping::Cmontant_type(KLB::Arrondi(cumulPrimes, 2)));
  // Attached last, once its three members are set: an exception while they are built leaves no
  // partial entry in the list.
  compartiments.Addcompartiment(compartiment);
  guard.fin_Context();
}
