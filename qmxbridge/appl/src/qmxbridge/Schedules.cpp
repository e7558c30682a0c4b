// Readers of schedules: dates and rhythm. A member that is absent is not
// read: its output keeps the caller's value.
#include <cstdint>

#include "altova/wyq_date.h"
#include "qmxbridge/MappingXML.h"
#include "qmxbridge/SchemaValues.h"

namespace {

// The element's text read as a schema date ("2024-01-31", a zone allowed)
// and converted by the kit. An empty text is the optional date's "no date":
// the caller's value stays. A text that is no date throws the kit's "Format
// error", which the run reports.
void lireDate(const altova::CNode& element, wyq::Date& date) {
  altova::CSchemaDate value;
  value.Parse(qmxbridge::TexteDe(element).c_str());
  if (!value.IsNullOrEmpty()) date = altova::xmlDate2wyqDate(value);
}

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
  if (schedule.Hasdebut()) lireDate(schedule.Getdebut(), debut);
  if (schedule.Hasfin()) lireDate(schedule.Getfin(), fin);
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

