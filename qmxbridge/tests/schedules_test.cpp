// Readers of schedules: dates and rhythm.
#include <gtest/gtest.h>

#include "test_qmx.h"

using qmxtest::Adaptateur;

namespace {

QMX_mapping::CecheanceType echeance(const std::string& inner) {
  return qmxtest::Lire("<qmx><etudes><etude id=\"E\"><fluxs><flux id=\"F\"><echeance>" + inner +
                       "</echeance></flux></fluxs></etude></etudes></qmx>")
      .Getetudes().GetetudeAt(0).Getfluxs().GetfluxAt(0).Getecheance();
}

TEST(GetInfoEcheance, PeriodicityAndRatio) {
  struct Case {
    const char* periodicite;  // the periodicite element, "" for none
    int16_t index;            // first overload
    int16_t indexRatio;       // second overload
    double ratio;
  };
  const Case cases[] = {
      {"<periodicite code=\"A\" frequence=\"M\"/>", 3, 0, 1.0 / 12.0},
      {"<periodicite code=\"T\" frequence=\"A\"/>", 1, 3, 4.0},
      {"<periodicite code=\"M\"/>", 0, 0, 1.0},
      {"<periodicite code=\"S\" frequence=\"S\"/>", 2, 2, 1.0},
      {"<periodicite code=\"U\" frequence=\"M\"/>", 4, 4, 1.0},
      {"<periodicite code=\"A\" frequence=\"X\"/>", 3, 3, 1.0},
      {"<periodicite frequence=\"M\"/>", 4, 4, 1.0},
      {"", 4, 4, 1.0},
  };
  Adaptateur manager("");
  for (const auto& c : cases) {
    QMX_mapping::CecheanceType e = echeance(c.periodicite);
    wyq::Date debut, fin;
    int16_t index = -1;
    manager.getInfoEcheance(e, debut, fin, index);
    EXPECT_EQ(index, c.index) << c.periodicite;
    double ratio = -1;
    index = -1;
    manager.getInfoEcheance(e, debut, fin, index, ratio);
    EXPECT_EQ(index, c.indexRatio) << c.periodicite;
    EXPECT_DOUBLE_EQ(ratio, c.ratio) << c.periodicite;
  }
}

TEST(GetInfoEcheance, DatesAreReadWhenTheyAreDates) {
  Adaptateur manager("");
  const wyq::Date avant(1999, 12, 31, false);
  struct Case {
    const char* dates;
    wyq::Date debut;
    wyq::Date fin;
  };
  const Case cases[] = {
      {"<debut>2024-01-15</debut><fin>2030-12-31Z</fin>", wyq::Date(2024, 1, 15, false), wyq::Date(2030, 12, 31, false)},
      {"<debut>2024-02-01+01:00</debut>", wyq::Date(2024, 2, 1, false), avant},
      {"<debut></debut><fin>pas une date</fin>", avant, avant},
      {"", avant, avant},
  };
  for (const auto& c : cases) {
    QMX_mapping::CecheanceType e = echeance(std::string(c.dates) + "<periodicite code=\"A\"/>");
    wyq::Date debut = avant, fin = avant;
    int16_t index = -1;
    manager.getInfoEcheance(e, debut, fin, index);
    EXPECT_EQ(debut, c.debut) << c.dates;
    EXPECT_EQ(fin, c.fin) << c.dates;
    EXPECT_EQ(index, 3);
  }
}

}  // namespace
