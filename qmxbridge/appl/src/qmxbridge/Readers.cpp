// Readers of schedules, evaluations and models, and the compartment writer.
// A member that is absent is not read: its output keeps the caller's value.
#include <cstdint>
#include <limits>

#include "qmxbridge/MappingXML.h"
#include "qmxbridge/SchemaValues.h"

namespace {

constexpr int16_t kSansPeriodicite = 4;

// "M" 0, "T" 1, "S" 2, "A" 3; anything else 4.
int16_t indexOf(const std::string& code) {
  if (code.empty()) return kSansPeriodicite;
  switch (code[0]) {
    case 'M': return 0;
    case 'T': return 1;
    case 'S': return 2;
    case 'A': return 3;
    default: return kSansPeriodicite;
  }
}

constexpr double kMonths[] = {1.0, 3.0, 6.0, 12.0};

struct Rythme {
  int16_t periodicite = kSansPeriodicite;
  int16_t frequence = kSansPeriodicite;
};

Rythme readSchedule(QMX_mapping::CecheanceType& schedule, wyq::Date& debut, wyq::Date& fin) {
  if (schedule.Hasdebut()) debut = qmxbridge::DateDe(schedule.Getdebut());
  if (schedule.Hasfin()) fin = qmxbridge::DateDe(schedule.Getfin());
  Rythme rythme;
  if (!schedule.Hasperiodicite()) return rythme;
  QMX_mapping::Cperiodicite_type periodicite = schedule.Getperiodicite();
  if (periodicite.Hascode()) rythme.periodicite = indexOf(std::string(periodicite.Getcode()));
  rythme.frequence = rythme.periodicite;
  if (rythme.periodicite == kSansPeriodicite || !periodicite.Hasfrequence()) return rythme;
  const int16_t frequence = indexOf(std::string(periodicite.Getfrequence()));
  if (frequence != kSansPeriodicite) rythme.frequence = frequence;
  return rythme;
}

int32_t toInt32(const altova::CSchemaType& value) {
  const double number = qmxbridge::NombreDe(value);
  if (number > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (number < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(number);
}

}  // namespace

void MappingXML::getInfoEcheance(QMX_mapping::CecheanceType& schedule, wyq::Date& debut,
                                 wyq::Date& fin, int16_t& periodicite) {
  MappingXML_Context guard(*this);
  periodicite = readSchedule(schedule, debut, fin).periodicite;
  guard.fin_Context();
}

void MappingXML::getInfoEcheance(QMX_mapping::CecheanceType& schedule, wyq::Date& debut,
                                 wyq::Date& fin, int16_t& periodicite, double& ratio) {
  MappingXML_Context guard(*this);
  const Rythme rythme = readSchedule(schedule, debut, fin);
  periodicite = rythme.periodicite;
  ratio = 1.0;
  if (rythme.frequence != rythme.periodicite) {
    ratio = kMonths[rythme.frequence] / kMonths[rythme.periodicite];
    periodicite = rythme.frequence;
  }
  guard.fin_Context();
}

void MappingXML::GetEvaluation(QMX_mapping::Cevaluation_type& evaluation, double& montant,
                               double& tauxValeur, double& tauxIndexation, double& tauxPrecompte,
                               int32_t& nbMoisPrecompte, int32_t& nbMoisDiffereFraisVp) {
  using qmxbridge::NombreDe;
  MappingXML_Context guard(*this);
  if (evaluation.Hastaux_valeur()) {
    QMX_mapping::Ctaux_valeur_stock_type taux = evaluation.Gettaux_valeur();
    if (taux.Hastaux()) tauxValeur = NombreDe(taux.Gettaux());
  }
  if (evaluation.Hasmontant()) {
    QMX_mapping::Cmontant_stock_type valeur = evaluation.Getmontant();
    if (valeur.Hasvaleur()) montant = NombreDe(valeur.Getvaleur());
    if (valeur.Hasindexation()) {
      QMX_mapping::Cindexation_montant_stock_type indexation = valeur.Getindexation();
      if (indexation.Hastaux()) tauxIndexation = NombreDe(indexation.Gettaux());
    }
  }
  if (evaluation.Hastaux_precompte_valeur()) {
    QMX_mapping::Ctaux_valeur_stock_type taux = evaluation.Gettaux_precompte_valeur();
    if (taux.Hastaux()) tauxPrecompte = NombreDe(taux.Gettaux());
  }
  if (evaluation.Hasnb_mois_precompte()) nbMoisPrecompte = toInt32(evaluation.Getnb_mois_precompte());
  if (evaluation.Hasnb_mois_differe_frais_vp()) {
    nbMoisDiffereFraisVp = toInt32(evaluation.Getnb_mois_differe_frais_vp());
  }
  guard.fin_Context();
}

std::string MappingXML::getModeleFlux(QMX_mapping::Cflux_type& flux) {
  MappingXML_Context guard(*this);
  if (!flux.Hasmodeles()) return {};
  QMX_mapping::Cmodeles_flux_type modeles = flux.Getmodeles();
  if (!modeles.Hasmodele_flux()) return {};
  QMX_mapping::Cmodele_fluxType modele = modeles.Getmodele_flux();
  return modele.Hascode() ? std::string(modele.Getcode()) : std::string();
}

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
  QMX_mapping::CcompartimentType compartiment;
  compartiment.Addcode(QMX_mapping::Ccompartiment_type_code(code.c_str()));
  compartiment.Addmontant(QMX_mapping::Cmontant_type(qmxbridge::Arrondi2(montant)));
  compartiment.Addcumul_primes(QMX_mapping::Cmontant_type(qmxbridge::Arrondi2(cumulPrimes)));
  compartiments.Addcompartiment(compartiment);
  guard.fin_Context();
}
