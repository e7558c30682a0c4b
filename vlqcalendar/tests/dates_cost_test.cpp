// Moving a date by days costs the same work whatever the span: the blocks of
// the calendar's code run for a month and for four thousand years.
#include <gtest/gtest.h>

#include "vlqcalendar/vlqcalendar.h"
#include "suite/work_count.h"

namespace {

using suite::test::WorkOf;

TEST(DatesCostTest, AddingDaysCostsTheSameWhateverTheSpan) {
  struct Case {
    int32_t date, shortSpan, longSpan, longEnd;
  };
  const Case cases[] = {
      {20240115, 30, 1460000, 60210520},
      {99990115, -30, -1460000, 60010911},
      {20240115, -31, -700000, 1070704},
  };
  for (const Case& c : cases) {
    int32_t end = 0;
    const uint64_t shortWork = WorkOf([&] { end = Ajoute_Periode(c.date, 0, c.shortSpan); });
    const uint64_t longWork = WorkOf([&] { end = Ajoute_Periode(c.date, 0, c.longSpan); });
    EXPECT_EQ(end, c.longEnd) << c.date << " " << c.longSpan;
    // The same steps at both spans; a walk month by month would take about
    // 4 800 more for the long one.
    EXPECT_LE(longWork, shortWork + shortWork / 4) << c.date << ": " << shortWork << " blocks for " << c.shortSpan
                                                   << " days, " << longWork << " for " << c.longSpan;
  }
}

}  // namespace
