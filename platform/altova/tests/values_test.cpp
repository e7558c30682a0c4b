// Value classes of the kit: parse, text forms, flags, conversions; number
// texts must not depend on the process locale.
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "altova/schema_types.h"

using namespace altova;

namespace {

// Runs the body under a French numeric locale when the system has one.
class FrenchLocale {
public:
    FrenchLocale() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_old = old != nullptr ? old : "C";
        m_active = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
    }
    ~FrenchLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    bool Active() const { return m_active; }

private:
    std::string m_old;
    bool m_active;
};

std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const CAltovaException& e) {
        return e.GetInfo();
    }
    return "no exception";
}

}  // namespace

TEST(KitValues, NullEmptyAndValueFlags) {
    CSchemaString null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_FALSE(null.IsEmpty());
    EXPECT_EQ(static_cast<std::string>(null), "");

    // A string parsed from "" is a text of length zero, neither null nor
    // empty, so a type of at least one character refuses it; the empty flag
    // comes from Empty() and from the standard-string constructor.
    CSchemaString parsedEmpty("");
    EXPECT_FALSE(parsedEmpty.IsNull());
    EXPECT_FALSE(parsedEmpty.IsEmpty());
    EXPECT_EQ(static_cast<std::string>(parsedEmpty), "");
    CSchemaString empty(std::string{});
    EXPECT_FALSE(empty.IsNull());
    EXPECT_TRUE(empty.IsEmpty());
    CSchemaString emptied("x");
    emptied.Empty();
    EXPECT_TRUE(emptied.IsEmpty());
    EXPECT_EQ(static_cast<std::string>(emptied), "");
    CSchemaString reparsed;
    reparsed.Parse("");
    EXPECT_FALSE(reparsed.IsNullOrEmpty());
    emptied.Parse("");
    EXPECT_FALSE(emptied.IsNullOrEmpty());  // a parse clears the flag Empty() set
    CSchemaLong emptyNumber("");
    EXPECT_TRUE(emptyNumber.IsEmpty());
    EXPECT_EQ(static_cast<std::string>(emptyNumber), "");
    CSchemaDate emptyDate("");
    EXPECT_TRUE(emptyDate.IsEmpty());

    // Parse says whether the text held anything to read.
    CSchemaString text;
    EXPECT_FALSE(text.Parse(nullptr));
    EXPECT_TRUE(text.IsNull());
    EXPECT_FALSE(text.Parse(""));
    EXPECT_TRUE(text.Parse("x"));
    EXPECT_FALSE(emptyDate.Parse(""));
    EXPECT_TRUE(emptyDate.Parse("2007-03-05"));
    EXPECT_TRUE(emptyNumber.Parse("1"));

    CSchemaLong number(int64_t{0});
    EXPECT_FALSE(number.IsNullOrEmpty());
    EXPECT_EQ(static_cast<std::string>(number), "0");

    // std::string keeps embedded NULs, const char* stops at the first one.
    std::string withNul("ab\0cd", 5);
    EXPECT_EQ(CSchemaString(withNul).GetValue().size(), 5u);
    EXPECT_EQ(CSchemaString(withNul.c_str()).GetValue(), "ab");
}

TEST(KitValues, IntegerParse) {
    struct Case {
        const char* text;
        int64_t value;
    };
    for (const Case& c : {Case{"42", 42}, Case{"  -17", -17}, Case{"+8", 8}, Case{"12  ", 12},
                          Case{"\t007\n", 7}, Case{"9223372036854775807", INT64_MAX},
                          Case{"-9223372036854775808", INT64_MIN}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CSchemaLong(c.text).GetValue(), c.value);
    }
    for (const char* bad : {"12a", "a12", "1 2", "1.5", "-", " ", "9223372036854775808", "0x10"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Message([&] { CSchemaLong v(bad); }), "Values are not convertable");
    }
    EXPECT_EQ(CSchemaInt("2147483647").GetValue(), INT32_MAX);
    EXPECT_EQ(Message([] { CSchemaInt v("2147483648"); }), "Values are not convertable");
    EXPECT_EQ(static_cast<std::string>(CSchemaLong(int64_t{-5})), "-5");
}

TEST(KitValues, DecimalParseAndText) {
    struct Parse {
        const char* text;
        double value;
    };
    for (const Parse& c : {Parse{"12,5", 12.5}, Parse{"12.5", 12.5}, Parse{"  -3.25xyz", -3.25},
                           Parse{"1e3", 1.0}, Parse{"abc", 0.0}, Parse{"+.5", 0.5},
                           Parse{"7.", 7.0}}) {
        SCOPED_TRACE(c.text);
        CSchemaDecimal d(c.text);
        EXPECT_DOUBLE_EQ(d.GetValue(), c.value);
        EXPECT_FALSE(d.IsNullOrEmpty());
    }
    struct Text {
        double value;
        const char* text;
    };
    for (const Text& c : {Text{1.0, "1"}, Text{0.0, "0"}, Text{-0.0, "-0"}, Text{0.1, "0.1"},
                          Text{1234.5, "1234.5"}, Text{-2.25, "-2.25"},
                          Text{1e20, "100000000000000000000"}, Text{0.000123, "0.000123"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(static_cast<std::string>(CSchemaDecimal(c.value)), c.text);
    }
    EXPECT_EQ(static_cast<std::string>(CSchemaDouble(2.5)), "2.50");
}

// An infinity or a NaN has no number text that reads back as it (the
// decimal form reads "inf" and "nan" as 0): every number form refuses it
// with "Out of range!", whichever way the value came in. The value itself
// stays what it was given.
TEST(KitValues, NonFiniteNumbersHaveNoText) {
    for (double value : {double{INFINITY}, -double{INFINITY}, double{NAN}, -double{NAN}}) {
        SCOPED_TRACE(value);
        const CSchemaDouble d(value);
        CSchemaDecimal assigned(1.5);
        assigned.Assign(d);
        const struct {
            const char* what;
            std::function<std::string()> text;
        } forms[] = {
            {"double", [&] { return static_cast<std::string>(d); }},
            {"decimal", [&] { return static_cast<std::string>(CSchemaDecimal(value)); }},
            {"decimal assigned from the double", [&] { return static_cast<std::string>(assigned); }},
            {"fixed, no digits", [&] { return number::FormatFixed(value, 0); }},
            {"fixed, 11 digits", [&] { return number::FormatFixed(value, 11); }},
            {"decimal form", [&] { return number::FormatDecimal(value); }},
        };
        for (const auto& form : forms) {
            EXPECT_EQ(Message([&] { (void)form.text(); }), "Out of range!") << form.what;
        }
        EXPECT_FALSE(assigned.IsNullOrEmpty());
        EXPECT_EQ(std::isnan(assigned.GetValue()), std::isnan(value));
        EXPECT_EQ(Message([&] { (void)d.ToInt64(); }), "Out of range!");
    }
    // The largest finite doubles keep their text.
    EXPECT_EQ(static_cast<std::string>(CSchemaDecimal(-DBL_MAX)).size(), 310U);
    EXPECT_EQ(static_cast<std::string>(CSchemaDouble(DBL_MAX)).size(), 312U);
}

// Both decimal numbers (codes 10 and 11) read the one decimal form: no
// exponent, no INF or NaN.
TEST(KitValues, DoublesReadTheDecimalForm) {
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c : {Case{"1.5E2", 1.5}, Case{"2e-3", 2.0}, Case{"-INF", 0.0},
                          Case{"INF", 0.0}, Case{"NaN", 0.0}, Case{" 7,25 ", 7.25}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CSchemaDouble(c.text).GetValue(), c.value);
        EXPECT_EQ(CSchemaDecimal(c.text).GetValue(), c.value);
    }
}

// Digits beyond a double's range, or too close to zero for any double, read
// as the nearest double: never as an infinity, whose text would read back as
// 0. Seen as a string, the tiny one converts to 0 as well.
TEST(KitValues, DecimalTextsBeyondADoubleReadAsTheNearest) {
    const std::string tiny = "0." + std::string(330, '0') + "1";
    const std::string huge = "1" + std::string(400, '0');
    const std::string smallest = "0." + std::string(323, '0') + "494065645841246544";  // 4.94e-324
    struct Case {
        std::string text;
        double value;
    };
    for (const Case& c :
         {Case{tiny, 0.0}, Case{"-" + tiny, -0.0}, Case{huge, DBL_MAX}, Case{"-" + huge, -DBL_MAX},
          Case{smallest, 4.9406564584124654e-324}, Case{"0," + tiny.substr(2), 0.0}}) {
        SCOPED_TRACE(c.text.substr(0, 20));
        for (int code : {10, 11}) {
            const CSchemaType& value =
                code == 10 ? static_cast<const CSchemaType&>(CSchemaDouble(c.text.c_str()))
                           : static_cast<const CSchemaType&>(CSchemaDecimal(c.text.c_str()));
            const double read = value.GetNumberInterface()->ToDouble();
            EXPECT_EQ(read, c.value) << code;
            EXPECT_EQ(std::signbit(read), std::signbit(c.value)) << code;
        }
        // the kit's text of the value reads back as the same double
        const CSchemaDecimal read(c.text.c_str());
        EXPECT_EQ(CSchemaDecimal(static_cast<std::string>(read).c_str()).GetValue(),
                  read.GetValue());
    }
    EXPECT_EQ(Message([&] { EXPECT_EQ(CSchemaString(tiny).ToDouble(), 0.0); }), "no exception");
    EXPECT_EQ(Message([&] { EXPECT_EQ(CSchemaString(tiny + "e5").ToDouble(), 0.0); }),
              "no exception");
    EXPECT_EQ(Message([&] { (void)CSchemaString(huge + "e-5").ToDouble(); }), "Out of range!");
}

// Exact binary ties round to even; other values to the nearest.
TEST(KitValues, FixedNotationRounding) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    for (const Case& c : {Case{0.125, 2, "0.12"}, Case{0.375, 2, "0.38"}, Case{2.5, 0, "2"},
                          Case{3.5, 0, "4"}, Case{-0.125, 2, "-0.12"}, Case{2.675, 2, "2.67"},
                          Case{1.005, 2, "1.00"}, Case{12.34567, 4, "12.3457"}, Case{1e30, 2,
                          "1000000000000000019884624838656.00"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(number::FormatFixed(c.value, c.digits), c.text);
    }
    // What printf's "%.*f" writes in the C locale, for any finite value.
    for (double value : {0.125, -2.675, 1e30, DBL_MAX, -DBL_MIN, 4.9e-324, -0.0}) {
        for (int digits : {0, 2, 5, 11}) {
            char printed[400];
            std::snprintf(printed, sizeof printed, "%.*f", digits, value);
            EXPECT_EQ(number::FormatFixed(value, digits), printed) << digits;
        }
    }
}

TEST(KitValues, NumberTextsIgnoreTheLocale) {
    FrenchLocale french;
    if (!french.Active()) {
        GTEST_SKIP() << "no French locale on this system";
    }
    EXPECT_EQ(static_cast<std::string>(CSchemaDecimal(1234.5)), "1234.5");
    EXPECT_EQ(number::FormatFixed(0.035, 11), "0.03500000000");
    EXPECT_DOUBLE_EQ(CSchemaDecimal("1234.5").GetValue(), 1234.5);
    EXPECT_DOUBLE_EQ(CSchemaDecimal("1234,5").GetValue(), 1234.5);
    EXPECT_EQ(CSchemaLong(" 1234 ").GetValue(), 1234);
    EXPECT_EQ(static_cast<std::string>(CSchemaDouble(-0.5)), "-0.50");
}

// A text that holds a number converts like the number; one beyond the
// target's range is "Out of range!", one that holds no number "Values are
// not convertable".
TEST(KitValues, ConversionsFromStrings) {
    const std::string plusQuUnDouble = "1" + std::string(400, '0');
    const struct {
        const char* nom;
        std::function<void()> conversion;
        const char* message;
    } cas[] = {
        {"long", [] { EXPECT_EQ(CSchemaString("-2147483648").ToLong(), INT32_MIN); }, "no exception"},
        {"long above", [] { (void)CSchemaString("3000000000").ToLong(); }, "Out of range!"},
        {"long below", [] { (void)CSchemaString(" -2147483649 ").ToLong(); }, "Out of range!"},
        {"long of no number", [] { (void)CSchemaString("12a").ToLong(); }, "Values are not convertable"},
        {"int64", [] { EXPECT_EQ(CSchemaString("9223372036854775807").ToInt64(), INT64_MAX); }, "no exception"},
        {"int64 above", [] { (void)CSchemaString("9223372036854775808").ToInt64(); }, "Out of range!"},
        {"int64 of a long text", [] { (void)CSchemaString(std::string(40, '9')).ToInt64(); }, "Out of range!"},
        {"int64 of a decimal", [] { (void)CSchemaString("1.5").ToInt64(); }, "Values are not convertable"},
        {"double", [] { EXPECT_DOUBLE_EQ(CSchemaString("1e308").ToDouble(), 1e308); }, "no exception"},
        {"double of 401 digits", [&] { (void)CSchemaString(plusQuUnDouble).ToDouble(); }, "Out of range!"},
        {"double of -1e400", [] { (void)CSchemaString("-1e400").ToDouble(); }, "Out of range!"},
        {"double of INF", [] { EXPECT_TRUE(std::isinf(CSchemaString("INF").ToDouble())); }, "no exception"},
        {"double of 1e-400", [] { EXPECT_EQ(CSchemaString("1e-400").ToDouble(), 0.0); }, "no exception"},
        {"float", [] { EXPECT_FLOAT_EQ(CSchemaString("2.5").ToFloat(), 2.5f); }, "no exception"},
        {"float above", [] { (void)CSchemaString("1e39").ToFloat(); }, "Out of range!"},
        {"float of 401 digits", [&] { (void)CSchemaString(plusQuUnDouble).ToFloat(); }, "Out of range!"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(Message(c.conversion), c.message);
    }
    // Reading such a text into a number stays "Values are not convertable".
    EXPECT_EQ(Message([] { CSchemaInt v("3000000000"); }), "Values are not convertable");
}

TEST(KitValues, ConversionsAndAssign) {
    EXPECT_EQ(Message([] { (void)CSchemaLong(int64_t{1} << 40).ToLong(); }), "Out of range!");
    EXPECT_EQ(Message([] { (void)CSchemaDecimal(1e300).ToInt64(); }), "Out of range!");
    EXPECT_EQ(Message([] { (void)CSchemaDecimal(1e300).ToFloat(); }), "Out of range!");
    EXPECT_EQ(CSchemaDecimal(-7.9).ToLong(), -7);

    CSchemaLong n;
    n.Assign(CSchemaDecimal(12.0));
    EXPECT_EQ(n.GetValue(), 12);
    n.Assign(CSchemaString("34"));
    EXPECT_EQ(n.GetValue(), 34);
    EXPECT_EQ(Message([&] { n.Assign(CSchemaDate("2007-03-05")); }), "");
    EXPECT_EQ(Message([&] { n.Assign(CSchemaString("x")); }), "Values are not convertable");
    n.Assign(CSchemaLong());
    EXPECT_TRUE(n.IsNull());

    CSchemaString s;
    s.Assign(CSchemaDecimal(2.5));
    EXPECT_EQ(s.GetValue(), "2.5");
}

TEST(KitValues, Calendars) {
    struct Case {
        const char* text;
        const char* printed;
    };
    for (const Case& c : {Case{"2007-03-05", "2007-03-05"}, Case{"0987-12-31", "0987-12-31"},
                          Case{" 2007-03-05Z ", "2007-03-05Z"},
                          Case{"2007-03-05+01:30", "2007-03-05+01:30"},
                          Case{"-0044-03-15", "-0044-03-15"}, Case{"2024-02-29", "2024-02-29"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(static_cast<std::string>(CSchemaDate(c.text)), c.printed);
    }
    for (const char* bad : {"2007-3-5", "2007-02-29", "2007-13-01", "05/03/2007", "abc",
                            "2007-03-05T10:00:00", "2007-03-05+15:00", " "}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Message([&] { CSchemaDate d(bad); }), "Format error");
    }
    EXPECT_EQ(static_cast<std::string>(CSchemaYearMonth("1900-01")), "1900-01");
    EXPECT_EQ(Message([] { CSchemaYearMonth m("2007-03-05"); }), "Format error");
    EXPECT_EQ(static_cast<std::string>(CSchemaDateTime("2007-03-05T10:20:30.25Z")),
              "2007-03-05T10:20:30.25Z");
    EXPECT_EQ(static_cast<std::string>(CSchemaYear("2011")), "2011");

    // A date narrows to a month and widens to midnight; a month has no day.
    CSchemaYearMonth month;
    month.Assign(CSchemaDate("2007-03-05"));
    EXPECT_EQ(static_cast<std::string>(month), "2007-03");
    CSchemaDateTime moment;
    moment.Assign(CSchemaDate("2007-03-05"));
    EXPECT_EQ(static_cast<std::string>(moment), "2007-03-05T00:00:00");
    CSchemaDate date;
    EXPECT_EQ(Message([&] { date.Assign(CSchemaYearMonth("2007-03")); }), "Types incompatible!");
    EXPECT_EQ(Message([&] { date.Assign(CSchemaLong(int64_t{3})); }), "Types incompatible!");
    date.Assign(CSchemaString("2010-01-02"));
    EXPECT_EQ(static_cast<std::string>(date), "2010-01-02");
}

// Seconds are written with the fewest digits that read back as the same
// double: the text written always reads back, to the same value.
TEST(KitValues, FractionalSecondsReadBackAsWritten) {
    struct Case {
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        {"2007-03-05T23:59:59.99999999999999", "2007-03-05T23:59:59.99999999999999"},
        // nearer to the next minute than any double below it: the last one
        {"2007-03-05T23:59:59.9999999999999999999Z", "2007-03-05T23:59:59.99999999999999Z"},
        {"2007-03-05T10:00:00.9999999", "2007-03-05T10:00:00.9999999"},
        {"2007-03-05T10:00:00.1234567891+01:00", "2007-03-05T10:00:00.1234567891+01:00"},
        {"2007-03-05T10:00:00.0000001", "2007-03-05T10:00:00.0000001"},
        {"2007-03-05T10:00:09.50", "2007-03-05T10:00:09.5"},
        {"2007-03-05T10:00:00." + std::string(400, '0') + "1", "2007-03-05T10:00:00"},
        {"2007-03-05T10:00:00.000", "2007-03-05T10:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const CSchemaDateTime read(c.text.c_str());
        const std::string written = static_cast<std::string>(read);
        EXPECT_EQ(written, c.written);
        CSchemaDateTime again;
        EXPECT_EQ(Message([&] { again = CSchemaDateTime(written.c_str()); }), "no exception");
        EXPECT_EQ(again.GetParts().second, read.GetParts().second);
        EXPECT_EQ(static_cast<std::string>(again), written);
    }
    // A time alone, and the seconds of a duration, read the same way.
    using Kinds = CSchemaTypeCalendar;
    EXPECT_EQ(
        Kinds::Format(static_cast<Kinds::CTime>(CSchemaString("23:59:59.9999999")), Kinds::k_Time),
        "23:59:59.9999999");
    EXPECT_EQ(static_cast<Kinds::CDuration>(CSchemaString("PT59.99999999999999S")).seconds,
              0x1.dffffffffffffp+5);
    // Seconds outside a minute, which no text gives, are written as its nearest end.
    CalendarParts parts;
    parts.second = 60.0;
    EXPECT_EQ(Kinds::Format(parts, Kinds::k_Time), "00:00:59.99999999999999");
    parts.second = -1.0;
    EXPECT_EQ(Kinds::Format(parts, Kinds::k_Time), "00:00:00");
}

namespace {

using Calendar = CSchemaTypeCalendar;

// The nine kinds a value converts to, in the kit's order.
constexpr int kKinds[] = {Calendar::k_Duration, Calendar::k_Time,      Calendar::k_Day,
                          Calendar::k_Month,    Calendar::k_MonthDay,  Calendar::k_Year,
                          Calendar::k_YearMonth, Calendar::k_Date,     Calendar::k_DateTime};

std::string DurationText(const Calendar::CDuration& d) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%sP%dY%dM%dDT%dH%dM%gS", d.negative ? "-" : "", d.years,
                  d.months, d.days, d.hours, d.minutes, d.seconds);
    return buffer;
}

// The value converted to the kind, as that kind's text, or the exception's text.
std::string Converted(const Calendar& value, int kind) {
    try {
        switch (kind) {
            case Calendar::k_Duration: return DurationText(static_cast<Calendar::CDuration>(value));
            case Calendar::k_Time: return Calendar::Format(static_cast<Calendar::CTime>(value), kind);
            case Calendar::k_Day: return Calendar::Format(static_cast<Calendar::CDay>(value), kind);
            case Calendar::k_Month: return Calendar::Format(static_cast<Calendar::CMonth>(value), kind);
            case Calendar::k_MonthDay: return Calendar::Format(static_cast<Calendar::CMonthDay>(value), kind);
            case Calendar::k_Year: return Calendar::Format(static_cast<Calendar::CYear>(value), kind);
            case Calendar::k_YearMonth: return Calendar::Format(static_cast<Calendar::CYearMonth>(value), kind);
            case Calendar::k_Date: return Calendar::Format(static_cast<Calendar::CDate>(value), kind);
            default: return Calendar::Format(static_cast<Calendar::CDateTime>(value), kind);
        }
    } catch (const CAltovaException& e) {
        return e.GetInfo();
    }
}

const std::string kNo = "Types incompatible!";

}  // namespace

// A calendar value converts to the kinds whose parts it holds (a date also to
// the date-time of its midnight), its zone kept; to the others it is "Types
// incompatible!". Called through the calendar face, as Assign does.
TEST(KitValues, CalendarConversionsByKind) {
    const CSchemaDateTime moment("2007-03-05T10:20:30.5+01:00");
    const CSchemaDate date("2007-03-05Z");
    const CSchemaYearMonth month("2007-03");
    const CSchemaYear year("2011");
    struct Row {
        const char* what;
        const Calendar* value;
        std::vector<std::string> expected;  // duration, time, day, month, month-day, year, year-month, date, date-time
    };
    const Row rows[] = {
        {"date-time", moment.GetCalendarInterface(),
         {kNo, "10:20:30.5+01:00", "---05+01:00", "--03+01:00", "--03-05+01:00", "2007+01:00",
          "2007-03+01:00", "2007-03-05+01:00", "2007-03-05T10:20:30.5+01:00"}},
        {"date", date.GetCalendarInterface(),
         {kNo, kNo, "---05Z", "--03Z", "--03-05Z", "2007Z", "2007-03Z", "2007-03-05Z", "2007-03-05T00:00:00Z"}},
        {"year-month", month.GetCalendarInterface(), {kNo, kNo, kNo, "--03", kNo, "2007", "2007-03", kNo, kNo}},
        {"year", year.GetCalendarInterface(), {kNo, kNo, kNo, kNo, kNo, "2011", kNo, kNo, kNo}},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.value, nullptr) << row.what;
        for (std::size_t k = 0; k < std::size(kKinds); ++k) {
            SCOPED_TRACE(std::string(row.what) + " to kind " + std::to_string(kKinds[k]));
            EXPECT_EQ(Converted(*row.value, kKinds[k]), row.expected[k]);
        }
    }
    EXPECT_EQ(date.CalendarType(), Calendar::k_Date);
    EXPECT_EQ(date.GetNumberInterface(), nullptr);

    // Assign goes through the same conversions: an incompatible kind throws
    // even for a null value, and leaves the target as it was.
    CSchemaDate target("2001-01-01");
    EXPECT_EQ(Message([&] { target.Assign(CSchemaYearMonth()); }), kNo);
    EXPECT_EQ(static_cast<std::string>(target), "2001-01-01");
    target.Assign(moment);
    EXPECT_EQ(static_cast<std::string>(target), "2007-03-05+01:00");
    target.Assign(CSchemaDateTime());
    EXPECT_TRUE(target.IsNull());
}

// A string reads its text as the kind asked for, "Format error" when it is
// not one.
TEST(KitValues, StringsReadAsEachKind) {
    struct Case {
        const char* text;
        int kind;
        const char* expected;
    };
    const Case cases[] = {
        {"P1Y2M3DT4H5M6.5S", Calendar::k_Duration, "P1Y2M3DT4H5M6.5S"},
        {" -PT90M ", Calendar::k_Duration, "-P0Y0M0DT0H90M0S"},
        {"P", Calendar::k_Duration, "Format error"},
        {"P1DT", Calendar::k_Duration, "Format error"},
        {"P1H", Calendar::k_Duration, "Format error"},
        {"P1.5Y", Calendar::k_Duration, "Format error"},
        {"P2M1Y", Calendar::k_Duration, "Format error"},
        {"10:20:30", Calendar::k_Time, "10:20:30"},
        {"23:59:59.25Z", Calendar::k_Time, "23:59:59.25Z"},
        {"24:00:00", Calendar::k_Time, "Format error"},
        {"---31", Calendar::k_Day, "---31"},
        {"---32", Calendar::k_Day, "Format error"},
        {"--12-02:00", Calendar::k_Month, "--12-02:00"},
        {"--13", Calendar::k_Month, "Format error"},
        {"--02-29", Calendar::k_MonthDay, "--02-29"},
        {"--02-30", Calendar::k_MonthDay, "Format error"},
        {"2011", Calendar::k_Year, "2011"},
        {"2011-04", Calendar::k_YearMonth, "2011-04"},
        {"2007-03-05", Calendar::k_Date, "2007-03-05"},
        {"2007-03-05", Calendar::k_DateTime, "Format error"},
        {"2007-03-05T10:20:30Z", Calendar::k_DateTime, "2007-03-05T10:20:30Z"},
        {"2007-03-05", Calendar::k_Time, "Format error"},
        {"", Calendar::k_Date, "Format error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as kind " + std::to_string(c.kind));
        const CSchemaString text(c.text);
        EXPECT_EQ(Converted(*text.GetCalendarInterface(), c.kind), c.expected);
    }
    EXPECT_EQ(CSchemaString("2007").CalendarType(), Calendar::k_none);
}

TEST(KitValues, BooleanAndBase64) {
    EXPECT_TRUE(CSchemaBoolean("true").ToBool());
    EXPECT_TRUE(CSchemaBoolean(" 1 ").ToBool());
    EXPECT_FALSE(CSchemaBoolean("false").ToBool());
    EXPECT_EQ(static_cast<std::string>(CSchemaBoolean(true)), "true");
    EXPECT_EQ(Message([] { CSchemaBoolean b("OUI"); }), "Values are not convertable");

    std::string bytes("\x00\xff\x80 binary", 10);
    CSchemaBase64Binary filled;
    filled.SetData(bytes.data(), bytes.size());
    std::string text = filled;
    EXPECT_EQ(CSchemaBase64Binary(text.c_str()).GetBytes(), bytes);
    filled.SetData("Man", 3);
    EXPECT_EQ(static_cast<std::string>(filled), "TWFu");
    EXPECT_EQ(CSchemaBase64Binary("TW E=\n").GetBytes(), "Ma");
    EXPECT_EQ(Message([] { CSchemaBase64Binary b("T!=="); }), "Format error");
    EXPECT_EQ(Message([] { CSchemaBase64Binary b("TWF"); }), "Format error");
}
