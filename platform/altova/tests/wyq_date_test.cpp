// The suite's build of the kit: schema dates as the suite's dates.
#include <gtest/gtest.h>

#include "altova/wyq_date.h"

using namespace altova;

namespace {

TEST(XmlDate2wyqDate, TheDayAsWrittenOrTheNullDate) {
    struct Case {
        const char* text;  // nullptr: a null value
        wyq::Date date;
    };
    const Case cases[] = {
        {"2024-02-29", wyq::Date(2024, 2, 29, false)},
        {"1965-03-07Z", wyq::Date(1965, 3, 7, false)},
        {"2030-12-31+14:00", wyq::Date(2030, 12, 31, false)},  // the zone does not move the day
        {"0044-03-15-05:00", wyq::Date(44, 3, 15, false)},
        {"", wyq::Date()},
        {nullptr, wyq::Date()},
    };
    for (const Case& c : cases) {
        CSchemaDate value;
        value.Parse(c.text);
        EXPECT_EQ(xmlDate2wyqDate(value), c.date) << (c.text != nullptr ? c.text : "null");
    }
}

}  // namespace
