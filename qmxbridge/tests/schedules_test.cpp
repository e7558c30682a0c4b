// Readers of schedules: dates and rhythm.
#include <gtest/gtest.h>

#include "test_qmx.h"

using qmxtest::Adaptateur;

namespace {

// Wraps the fragment in the smallest tree that leads to a schedule and walks back down to it. The
// parsed document is a temporary, so the returned wrapper has to keep it alive.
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
  // The first overload's index follows the code alone: M 0, T 1, S 2, A 3, anything else 4. The
  // second takes the frequence's index when both are known, and the ratio is the code's periods
  // per frequence: T with A gives index 3 and 4.0, A with M gives 0 and 1/12. An absent or unknown
  // frequence keeps the code's index with ratio 1, and an unknown or missing code gives 4 whatever
  // the frequence.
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
    // No row expects -1, so an overload that leaves the index unset fails.
    int16_t index = -1;
    manager.getInfoEcheance(e, debut, fin, index);
    EXPECT_EQ(index, c.index) << c.periodicite;
    double ratio = -1;
    // Without this reset, the first call's index could pass for the second's in the rows where
    // both are equal.
    index = -1;
    manager.getInfoEcheance(e, debut, fin, index, ratio);
    EXPECT_EQ(index, c.indexRatio) << c.periodicite;
    EXPECT_DOUBLE_EQ(ratio, c.ratio) << c.periodicite;
  }
}

TEST(GetInfoEcheance, DatesAreReadWhenPresent) {
  Adaptateur manager("");
  // Seeds both dates with a day no row contains, so an untouched value can be told from one that
  // was read.
  const wyq::Date avant(1999, 12, 31, false);
  struct Case {
    const char* dates;
    wyq::Date debut;
    wyq::Date fin;
  };
  // A zone suffix does not shift the day: 2024-02-01+01:00 stays 1 February. Spaces around a date
  // are ignored.
  const Case cases[] = {
      {"<debut>2024-01-15</debut><fin>2030-12-31Z</fin>", wyq::Date(2024, 1, 15, false), wyq::Date(2030, 12, 31, false)},
      {"<debut>2024-02-01+01:00</debut>", wyq::Date(2024, 2, 1, false), avant},
      {"<debut> 9999-12-31 </debut><fin>0001-01-01</fin>", wyq::Date(9999, 12, 31, false), wyq::Date(1, 1, 1, false)},
      // An optional date left empty is no date: the caller's value stays.
      {"<debut></debut><fin/>", avant, avant},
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

// A schedule date that is no date stops the reader with the kit's "Format
// error"; in a run, the manager reports it in the response.
TEST(GetInfoEcheance, ADateThatIsNoDateIsReported) {
  // One bad date is enough, even after a valid debut. An element holding only spaces is an error,
  // unlike the empty element, which counts as absent.
  const char* const dates[] = {
      "<debut>pas une date</debut>",
      "<debut>2024-01-15</debut><fin>31/12/2030</fin>",
      "<fin>2024-02</fin>",
      "<debut>   </debut>",
  };
  for (const char* date : dates) {
    SCOPED_TRACE(date);
    const std::string request =
        "<qmx version=\"2.4\"><services><service id=\"S1\"/></services><etudes><etude id=\"E\"><fluxs>"
        "<flux id=\"F\"><echeance>" + std::string(date) + "<periodicite code=\"A\"/></echeance></flux>"
        "</fluxs></etude></etudes></qmx>";
    // Set only after the reader returns, so it stays false when the exception leaves the adapter's
    // body.
    bool lu = false;
    Adaptateur adapter(request, [&](Adaptateur& self, QMX_mapping::Cqmx_type& in, QMX_mapping::Cqmx_type&) {
      QMX_mapping::CecheanceType e = in.Getetudes().GetetudeAt(0).Getfluxs().GetfluxAt(0).Getecheance();
      wyq::Date debut, fin;
      int16_t index = -1;
      double ratio = 0;
      // The overload with a ratio is tried here and the one without it below, so both are seen to
      // refuse each date.
      self.getInfoEcheance(e, debut, fin, index, ratio);
      lu = true;
    });
    const qmxtest::Statut statut = qmxtest::StatutDe(adapter.Execute());
    EXPECT_FALSE(lu);
    EXPECT_EQ(statut.code, "ERR");
    EXPECT_EQ(statut.messages,
              (std::vector<qmxtest::Message>{{"ERR", "Problème sur le parsing du flux xml : Format error"}}));

    // Called directly, the reader throws, and the kit's context comes back.
    Adaptateur manager("");
    QMX_mapping::CecheanceType e = echeance(date);
    wyq::Date debut, fin;
    int16_t index = -1;
    // Taken just before the call, so the comparison shows that the context is restored when the
    // reader leaves by an exception.
    const intptr_t before = MappingXML::GetContext();
    EXPECT_THROW(manager.getInfoEcheance(e, debut, fin, index), altova::CAltovaException);
    EXPECT_EQ(MappingXML::GetContext(), before);
  }
}

}  // namespace
