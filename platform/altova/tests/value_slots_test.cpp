// The virtual operations of the kit's value classes, in their slot order, as
// the schema's value classes inherit them (see suite/vtable_slots.h for how
// slots are read).
#include <vector>

#include <gtest/gtest.h>

#include "altova/schema_types.h"
#include "suite/vtable_slots.h"

using namespace altova;
using Calendar = CSchemaTypeCalendar;

namespace {

void ExpectSlots(const std::vector<suite::test::Slot>& slots) {
    for (const suite::test::Slot& s : slots) {
        EXPECT_EQ(s.slot, s.expected) << s.name;
    }
}

// A class that overrides nothing but its destructor, to find the
// destructor's slots in its base's table.
struct DateWithOwnDestructor : CSchemaDate {
    ~DateWithOwnDestructor() override {}
};
struct StringWithOwnDestructor : CSchemaString {
    ~StringWithOwnDestructor() override {}
};

}  // namespace

// The destructor (slots 0 and 1), the value's operations, the two faces, the
// numeric operations, then the calendar kind and the nine conversions.
TEST(KitValueSlots, StringInTheKitsOrder) {
    ExpectSlots({
        SLOT(CSchemaString::ToBool, 2),
        SLOT(CSchemaString::operator std::string, 3),
        SLOT(CSchemaString::Empty, 4),
        SLOT(CSchemaString::Parse, 5),
        SLOT(CSchemaString::Assign, 6),
        SLOT(CSchemaString::GetNumberInterface, 7),
        SLOT(CSchemaString::GetCalendarInterface, 8),
        SLOT(CSchemaString::NumericType, 9),
        SLOT(CSchemaString::ToLong, 10),
        SLOT(CSchemaString::ToInt64, 11),
        SLOT(CSchemaString::ToFloat, 12),
        SLOT(CSchemaString::ToDouble, 13),
        SLOT(CSchemaString::CalendarType, 14),
        SLOT(CSchemaString::operator Calendar::CDuration, 15),
        SLOT(CSchemaString::operator Calendar::CTime, 16),
        SLOT(CSchemaString::operator Calendar::CDay, 17),
        SLOT(CSchemaString::operator Calendar::CMonth, 18),
        SLOT(CSchemaString::operator Calendar::CMonthDay, 19),
        SLOT(CSchemaString::operator Calendar::CYear, 20),
        SLOT(CSchemaString::operator Calendar::CYearMonth, 21),
        SLOT(CSchemaString::operator Calendar::CDate, 22),
        SLOT(CSchemaString::operator Calendar::CDateTime, 23),
    });
    CSchemaString plain;
    StringWithOwnDestructor derived;
    EXPECT_EQ(suite::test::OverriddenSlots(&derived, &plain, 0, 23), (std::set<std::ptrdiff_t>{0, 1}));
}

// The text form, the nine conversions and the kind, then ToBool, Empty,
// Parse and Assign, and the destructor last.
TEST(KitValueSlots, CalendarInTheKitsOrder) {
    ExpectSlots({
        SLOT(CSchemaDate::operator std::string, 0),
        SLOT(CSchemaDate::operator Calendar::CDuration, 1),
        SLOT(CSchemaDate::operator Calendar::CTime, 2),
        SLOT(CSchemaDate::operator Calendar::CDay, 3),
        SLOT(CSchemaDate::operator Calendar::CMonth, 4),
        SLOT(CSchemaDate::operator Calendar::CMonthDay, 5),
        SLOT(CSchemaDate::operator Calendar::CYear, 6),
        SLOT(CSchemaDate::operator Calendar::CYearMonth, 7),
        SLOT(CSchemaDate::operator Calendar::CDate, 8),
        SLOT(CSchemaDate::operator Calendar::CDateTime, 9),
        SLOT(CSchemaDate::CalendarType, 10),
        SLOT(CSchemaDate::ToBool, 11),
        SLOT(CSchemaDate::Empty, 12),
        SLOT(CSchemaDate::Parse, 13),
        SLOT(CSchemaDate::Assign, 14),
    });
    CSchemaDate plain;
    DateWithOwnDestructor derived;
    EXPECT_EQ(suite::test::OverriddenSlots(&derived, &plain, 0, 16), (std::set<std::ptrdiff_t>{15, 16}));
}
