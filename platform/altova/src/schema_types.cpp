/*
 * Reads XML Schema text into strings, booleans, calendar values, durations and base 64 bytes, and
 * writes values back as text. The Parse overrides build on CSchemaType::Parse, which settles the
 * null and empty flags before the text itself is read. Boolean and calendar targets ask a source
 * for its number or calendar interface in Assign; a source that answers k_none is a string, and
 * its text is parsed. Calendar reading and conversion go by the set of parts a kind holds, which
 * PartsOf gives as bits.
 */
#include "altova/schema_types.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace altova {
namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without the blanks around it.
std::string Trimmed(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && Blank(text[first])) {
        ++first;
    }
    while (last > first && Blank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

}  // namespace

CBaseObject::~CBaseObject() = default;
CSchemaType::~CSchemaType() = default;

bool CSchemaType::ToBool() const { return false; }

void CSchemaType::Empty() { SetFlags(false, true); }

// A cast by the object's run-time type, null when it does not also derive from CSchemaTypeNumber.
// CSchemaBoolean::Assign takes that null as the sign to refuse the source.
const CSchemaTypeNumber* CSchemaType::GetNumberInterface() const {
    return dynamic_cast<const CSchemaTypeNumber*>(this);
}

const CSchemaTypeCalendar* CSchemaType::GetCalendarInterface() const {
    return dynamic_cast<const CSchemaTypeCalendar*>(this);
}

// True means that there is text for an override to read. The test looks at the first character
// alone, so blanks count as text: " " passes here, and the boolean and calendar readers, which
// trim it to nothing, then throw.
bool CSchemaType::Parse(const char* text) {
    if (text == nullptr) {
        SetFlags(true, false);
        return false;
    }
    if (*text == '\0') {
        SetFlags(false, true);
        return false;
    }
    SetFlags(false, false);
    return true;
}

// ---- string ----

CSchemaString::CSchemaString(const std::string& text) : m_value(text) {
    // A zero-length text sets the empty flag here, whereas Parse("") leaves it clear.
    SetFlags(false, text.empty());
}

CSchemaString::~CSchemaString() = default;

// An exact comparison without trimming: " true" and "TRUE" are false here and raise no error,
// unlike in CSchemaBoolean::Parse.
bool CSchemaString::ToBool() const { return m_value == "true" || m_value == "1"; }

CSchemaString::operator std::string() const { return IsNullOrEmpty() ? std::string() : m_value; }

void CSchemaString::Empty() {
    m_value.clear();
    CSchemaType::Empty();
}

bool CSchemaString::Parse(const char* text) {
    m_value.clear();
    // The result comes from the base, so "" returns false although it is then kept as a value.
    const bool any = CSchemaType::Parse(text);
    if (text != nullptr) {
        // A text is kept as it reads, "" too: a text of length zero, neither
        // null nor empty. Only Empty() marks a string empty.
        m_value = text;
        SetFlags(false, false);
    }
    return any;
}

void CSchemaString::Assign(const CSchemaType& other) {
    if (&other == this) {
        return;
    }
    m_value = static_cast<std::string>(other);
    // Text cannot tell null from empty, since both convert to "", so the flags have to travel
    // separately.
    CopyFlags(other);
}

// A string offers both interfaces whatever it holds, and answers k_none to NumericType and
// CalendarType. The Assign methods of the boolean and calendar types rely on that answer to parse
// the text instead of converting a value.
const CSchemaTypeNumber* CSchemaString::GetNumberInterface() const { return this; }
const CSchemaTypeCalendar* CSchemaString::GetCalendarInterface() const { return this; }

int CSchemaString::NumericType() const { return CSchemaTypeNumber::k_none; }
int32_t CSchemaString::ToLong() const {
    return static_cast<int32_t>(number::ConvertInteger(m_value.c_str(), INT32_MIN, INT32_MAX));
}
int64_t CSchemaString::ToInt64() const {
    return number::ConvertInteger(m_value.c_str(), INT64_MIN, INT64_MAX);
}
float CSchemaString::ToFloat() const { return number::ToFloat(ToDouble()); }
double CSchemaString::ToDouble() const { return number::ConvertDouble(m_value.c_str()); }
int CSchemaString::CalendarType() const { return CSchemaTypeCalendar::k_none; }

namespace {

// The text read as a calendar value of the given kind.
template <class Kind>
Kind ReadAs(const std::string& text) {
    Kind value;
    // The string's flags are not consulted. A zero-length text fits no kind, so converting a null
    // or empty string throws.
    if (!CSchemaTypeCalendar::ParseDateTime(text, Kind::kKind, value)) {
        throw CAltovaException(0, messages::kFormatError);
    }
    return value;
}

}  // namespace

CSchemaString::operator CDuration() const {
    CDuration duration;
    // Durations need their own reader: PartsOf gives them no parts, and ParseDateTime refuses a
    // kind without parts.
    if (!ParseDuration(m_value, duration)) {
        throw CAltovaException(0, messages::kFormatError);
    }
    return duration;
}
CSchemaString::operator CTime() const { return ReadAs<CTime>(m_value); }
CSchemaString::operator CDay() const { return ReadAs<CDay>(m_value); }
CSchemaString::operator CMonth() const { return ReadAs<CMonth>(m_value); }
CSchemaString::operator CMonthDay() const { return ReadAs<CMonthDay>(m_value); }
CSchemaString::operator CYear() const { return ReadAs<CYear>(m_value); }
CSchemaString::operator CYearMonth() const { return ReadAs<CYearMonth>(m_value); }
CSchemaString::operator CDate() const { return ReadAs<CDate>(m_value); }
CSchemaString::operator CDateTime() const { return ReadAs<CDateTime>(m_value); }

// ---- boolean ----

CSchemaBoolean::~CSchemaBoolean() = default;

CSchemaBoolean::operator std::string() const {
    if (IsNullOrEmpty()) {
        return std::string();
    }
    return m_value ? "true" : "false";
}

bool CSchemaBoolean::Parse(const char* text) {
    // Reset first, so that a null, empty or refused text leaves false rather than the previous
    // value.
    m_value = false;
    if (!CSchemaType::Parse(text)) {
        return false;
    }
    const std::string word = Trimmed(text);
    if (word == "true" || word == "1") {
        m_value = true;
    } else if (word != "false" && word != "0") {
        throw CAltovaException(0, messages::kNotConvertable);
    }
    return true;
}

void CSchemaBoolean::Assign(const CSchemaType& other) {
    if (const auto* b = dynamic_cast<const CSchemaBoolean*>(&other)) {
        *this = *b;
        return;
    }
    const CSchemaTypeNumber* n = other.GetNumberInterface();
    if (n == nullptr) {
        throw CAltovaException(0, "");
    }
    // A null string converts to "", which Parse flags as empty, so the null flag has to be put
    // back after the call.
    if (n->NumericType() == CSchemaTypeNumber::k_none) {
        Parse(static_cast<std::string>(other).c_str());
        if (other.IsNull()) {
            SetFlags(true, false);
        }
        return;
    }
    m_value = other.ToBool();
    CopyFlags(other);
}

// ---- calendar ----

namespace {

// The parts each kind holds.
enum PartSet { kYearPart = 1, kMonthPart = 2, kDayPart = 4, kTimePart = 8 };

// The parts are bits, so a kind is a sum: k_Date is 1 + 2 + 4 = 7, and k_DateTime adds 8 to make
// 15. Zero marks a kind that can be neither read by ParseDateTime nor converted.
int PartsOf(int kind) {
    switch (kind) {
        case CSchemaTypeCalendar::k_Time: return kTimePart;
        case CSchemaTypeCalendar::k_Day: return kDayPart;
        case CSchemaTypeCalendar::k_Month: return kMonthPart;
        case CSchemaTypeCalendar::k_MonthDay: return kMonthPart | kDayPart;
        case CSchemaTypeCalendar::k_Year: return kYearPart;
        case CSchemaTypeCalendar::k_YearMonth: return kYearPart | kMonthPart;
        case CSchemaTypeCalendar::k_Date: return kYearPart | kMonthPart | kDayPart;
        case CSchemaTypeCalendar::k_DateTime: return kYearPart | kMonthPart | kDayPart | kTimePart;
        default: return 0;  // a duration, or no calendar kind
    }
}

// A value of one kind converts to another when it holds every part of the
// other; a date also converts to the date-time of its midnight.
bool Convertible(int from, int to) {
    int held = PartsOf(from);
    int needed = PartsOf(to);
    // Without this test a needed of 0 would count as a subset of whatever is held and pass below.
    if (held == 0 || needed == 0) {
        return false;
    }
    // needed & ~held leaves the missing parts. From k_DateTime (15) to k_YearMonth (3) nothing is
    // missing; from k_Month (2) to k_MonthDay (6) the result is 4, the day, and the conversion is
    // refused.
    return (needed & ~held) == 0 ||
           (from == CSchemaTypeCalendar::k_Date && to == CSchemaTypeCalendar::k_DateTime);
}

// The parts the kind holds, the others at their defaults; the zone stays.
CalendarParts Keep(const CalendarParts& parts, int kind) {
    const int held = PartsOf(kind);
    CalendarParts kept;
    kept.hasTimezone = parts.hasTimezone;
    kept.timezoneMinutes = parts.timezoneMinutes;
    if (held & kYearPart) {
        kept.year = parts.year;
    }
    if (held & kMonthPart) {
        kept.month = parts.month;
    }
    if (held & kDayPart) {
        kept.day = parts.day;
    }
    if (held & kTimePart) {
        kept.hour = parts.hour;
        kept.minute = parts.minute;
        kept.second = parts.second;
    }
    return kept;
}

// Works for negative years too, because a remainder of zero has no sign. 2000 is a leap year, 1900
// is not.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table.
int DaysIn(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// The last second of a minute a double holds: the double before 60.
constexpr double kLastSecond = 0x1.dffffffffffffp+5;

// Takes exactly count digits and moves p only on success; out may hold a partial number after a
// failure. The closing NUL is not a digit, so a short text ends the loop before it reads past the
// end.
bool ReadDigits(const char*& p, int count, int& out) {
    out = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9') {
            return false;
        }
        out = out * 10 + (p[i] - '0');
    }
    p += count;
    return true;
}

// Reads the expected character; false (and p unmoved) for any other.
bool Expect(const char*& p, char c) {
    if (*p != c) {
        return false;
    }
    ++p;
    return true;
}

// The seconds whose whole digits run from `whole` to p, where p stands on
// the point of a fraction or after them: the double nearest to the whole
// text (0 for one too close to zero for any double), its fraction at least
// one digit.
bool ReadSeconds(const char* whole, const char*& p, double& seconds) {
    if (Expect(p, '.')) {
        if (*p < '0' || *p > '9') {
            return false;
        }
        while (*p >= '0' && *p <= '9') {
            ++p;
        }
    }
    // The whole number is converted in one go, so it is rounded once; adding a separately read
    // fraction to the whole seconds could round twice.
    const std::from_chars_result read = std::from_chars(whole, p, seconds);
    // Out of range, from_chars leaves seconds as it was but still moves ptr past the number, so
    // the value is set here and the test below holds.
    if (read.ec == std::errc::result_out_of_range) {
        seconds = 0.0;  // a few digits before the point cannot be too large
    }
    return read.ptr == p;
}

// [-]YYYY with four to nine digits.
bool ReadYear(const char*& p, int& year) {
    bool negative = Expect(p, '-');
    const char* start = p;
    while (*p >= '0' && *p <= '9') {
        ++p;
    }
    std::size_t digits = static_cast<std::size_t>(p - start);
    // Nine digits reach 999999999 at most, which an int holds; ten could overflow in ReadDigits.
    if (digits < 4 || digits > 9) {
        return false;
    }
    // The loop above has already checked these digits and moved p behind them, so the result needs
    // no test and start can be used up.
    ReadDigits(start, static_cast<int>(digits), year);
    if (negative) {
        year = -year;
    }
    return true;
}

// hh:mm:ss[.f]; a fraction too close to the next minute for a double to
// hold reads as the last second of the minute.
bool ReadTime(const char*& p, CalendarParts& parts) {
    if (!ReadDigits(p, 2, parts.hour) || !Expect(p, ':') || !ReadDigits(p, 2, parts.minute) ||
        !Expect(p, ':') || parts.hour > 23 || parts.minute > 59) {
        return false;
    }
    // Remembers the first digit, because ReadDigits moves p on and ReadSeconds converts the number
    // from its start: 59.5 is read as one double, not as 59 and .5.
    const char* seconds = p;
    int whole = 0;
    if (!ReadDigits(p, 2, whole) || whole > 59 || !ReadSeconds(seconds, p, parts.second)) {
        return false;
    }
    // 59.99999999999999999 rounds to 60.0 as a double, which would be outside the minute.
    parts.second = std::min(parts.second, kLastSecond);
    return true;
}

// Z, +hh:mm, -hh:mm or nothing.
bool ReadZone(const char*& p, CalendarParts& parts) {
    if (Expect(p, 'Z')) {
        parts.hasTimezone = true;
        return true;
    }
    // No zone is valid, so this succeeds without moving p. If something else stands here, the
    // caller's test for the end of the text refuses it.
    if (*p != '+' && *p != '-') {
        return true;
    }
    int sign = *p++ == '-' ? -1 : 1;
    int hours = 0;
    int minutes = 0;
    if (!ReadDigits(p, 2, hours) || !Expect(p, ':') || !ReadDigits(p, 2, minutes) || hours > 14 ||
        minutes > 59) {
        return false;
    }
    parts.hasTimezone = true;
    // The sign covers the minutes as well: -05:30 becomes -(5 * 60 + 30) = -330.
    parts.timezoneMinutes = sign * (hours * 60 + minutes);
    return true;
}

// hh:mm:ss, with the fraction of the second when there is one: the fewest
// digits that read back as the same double. Seconds outside a minute are
// written as its nearest end, so that the text always reads back.
std::string TimeText(const CalendarParts& parts) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:", parts.hour, parts.minute);
    // Comparisons with NaN are false, so a NaN ends up as 0.0 too.
    const double second = parts.second >= 0.0 ? std::min(parts.second, kLastSecond) : 0.0;
    // the smallest double takes 324 fraction digits
    char digits[400];
    // The fixed format keeps exponents out, which ReadTime could not read back: 0.00001 must not
    // become 1e-05. The digits come without padding, so 7.5 gets a "0" in front to make 07.5.
    auto written = std::to_chars(digits, digits + sizeof digits, second, std::chars_format::fixed);
    return buffer + std::string(second < 10.0 ? "0" : "") + std::string(digits, written.ptr);
}

}  // namespace

bool CSchemaTypeCalendar::ParseDateTime(const std::string& text, int kind, CalendarParts& parts) {
    const int held = PartsOf(kind);
    if (held == 0) {
        return false;
    }
    const std::string body = Trimmed(text);
    const char* p = body.c_str();
    // Filled locally and handed over at the end, so that a refused text leaves the caller's parts
    // untouched.
    CalendarParts result;
    if (held & kYearPart) {
        if (!ReadYear(p, result.year)) {
            return false;
        }
        if ((held & kMonthPart) &&
            (!Expect(p, '-') || !ReadDigits(p, 2, result.month) || result.month < 1 || result.month > 12)) {
            return false;
        }
        // The order of the tests matters: the month has passed its range check before DaysIn
        // indexes with it. 2023-02-29 fails against 28 days, 2024-02-29 passes.
        if ((held & kDayPart) && (!Expect(p, '-') || !ReadDigits(p, 2, result.day) || result.day < 1 ||
                                  result.day > DaysIn(result.year, result.month))) {
            return false;
        }
        if ((held & kTimePart) && !Expect(p, 'T')) {
            return false;
        }
    } else if (held & (kMonthPart | kDayPart)) {
        // --MM, --MM-DD, ---DD; a month-day of February may be the 29th.
        if (!Expect(p, '-') || !Expect(p, '-')) {
            return false;
        }
        if ((held & kMonthPart) && (!ReadDigits(p, 2, result.month) || result.month < 1 || result.month > 12)) {
            return false;
        }
        // The hyphen taken here is the third of ---DD or the one between month and day in --MM-DD.
        // For ---DD the month is still at its default, and that month's length limits the day.
        if ((held & kDayPart) && (!Expect(p, '-') || !ReadDigits(p, 2, result.day) || result.day < 1 ||
                                  result.day > DaysIn(2000, result.month))) {
            return false;
        }
    }
    if ((held & kTimePart) && !ReadTime(p, result)) {
        return false;
    }
    // The zone comes last in each kind's form, and text left over after it makes the whole
    // invalid.
    if (!ReadZone(p, result) || *p != '\0') {
        return false;
    }
    parts = result;
    return true;
}

bool CSchemaTypeCalendar::ParseDuration(const std::string& text, CDuration& duration) {
    const std::string body = Trimmed(text);
    const char* p = body.c_str();
    CDuration result;
    result.negative = Expect(p, '-');
    if (!Expect(p, 'P')) {
        return false;
    }
    // The designators in their order; M is months before the T, minutes after.
    static const char kDesignators[] = "YMDHMS";
    int* const fields[5] = {&result.years, &result.months, &result.days, &result.hours, &result.minutes};
    // Index of the first designator still allowed. It moves past each one used, which enforces the
    // order and refuses repeats: after 3Y it is 1, so a second Y is not found.
    int next = 0;
    bool inTime = false;
    bool any = false;
    bool anyTime = false;
    while (*p != '\0') {
        if (Expect(p, 'T')) {
            if (inTime) {
                return false;
            }
            inTime = true;
            // Skipping to H is what separates the two meanings of M: in PT5M the search starts at
            // 3 and stops at 4, minutes, while in P5M it starts at 0 and stops at 1, months.
            next = 3;
            continue;
        }
        int64_t whole = 0;
        const char* start = p;
        while (*p >= '0' && *p <= '9') {
            whole = whole * 10 + (*p++ - '0');
            // Tested after each digit, so whole cannot outgrow its 64 bits however long the number
            // is, and the later cast to int loses nothing.
            if (whole > INT32_MAX) {
                return false;
            }
        }
        if (p == start) {
            return false;
        }
        const bool hasFraction = *p == '.';
        double seconds = 0.0;
        // Run for each number, because the designator that tells whether it is seconds comes after
        // it. The call also moves p past a fraction.
        if (!ReadSeconds(start, p, seconds)) {
            return false;
        }
        const int end = inTime ? 6 : 3;
        int at = next;
        while (at < end && kDesignators[at] != *p) {
            ++at;
        }
        // Reaching end means that the letter is unknown, out of order, on the wrong side of the T,
        // or absent, as in P5. A fraction is accepted for seconds alone: PT1.5S reads, P1.5D does
        // not.
        if (at == end || (hasFraction && at != 5)) {
            return false;
        }
        ++p;
        // Amounts are stored as written, without carrying over: PT90S stays 90 seconds, not one
        // minute and 30.
        if (at == 5) {
            result.seconds = seconds;
        } else {
            *fields[at] = static_cast<int>(whole);
        }
        next = at + 1;
        any = true;
        anyTime = anyTime || inTime;
    }
    // Refuses a bare P and a T with nothing after it. P1DT needs anyTime, since the day has
    // already set any.
    if (!any || (inTime && !anyTime)) {
        return false;
    }
    duration = result;
    return true;
}

std::string CSchemaTypeCalendar::WriteTZ(const CalendarParts& parts) {
    if (!parts.hasTimezone) {
        return std::string();
    }
    // Offsets of +00:00 and -00:00 both read as 0 and are written as Z.
    if (parts.timezoneMinutes == 0) {
        return "Z";
    }
    // Divided without its sign, or -330 would give -5 and -30, each with a minus of its own; 330
    // gives 5 and 30, for -05:30.
    int offset = parts.timezoneMinutes < 0 ? -parts.timezoneMinutes : parts.timezoneMinutes;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", parts.timezoneMinutes < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return buffer;
}

std::string CSchemaTypeCalendar::Format(const CalendarParts& parts, int kind) {
    char buffer[64];
    // The sign is written separately because %04d counts it in the width: -44 would come out as
    // -044 instead of -0044.
    int year = parts.year < 0 ? -parts.year : parts.year;
    const char* sign = parts.year < 0 ? "-" : "";
    switch (kind) {
        case k_Time:
            return TimeText(parts) + WriteTZ(parts);
        case k_Day:
            std::snprintf(buffer, sizeof buffer, "---%02d", parts.day);
            break;
        case k_Month:
            std::snprintf(buffer, sizeof buffer, "--%02d", parts.month);
            break;
        case k_MonthDay:
            std::snprintf(buffer, sizeof buffer, "--%02d-%02d", parts.month, parts.day);
            break;
        case k_Year:
            std::snprintf(buffer, sizeof buffer, "%s%04d", sign, year);
            break;
        case k_YearMonth:
            std::snprintf(buffer, sizeof buffer, "%s%04d-%02d", sign, year, parts.month);
            break;
        case k_Date:
            std::snprintf(buffer, sizeof buffer, "%s%04d-%02d-%02d", sign, year, parts.month, parts.day);
            break;
        // k_DateTime has no case of its own and is written here, with the T that ParseDateTime
        // expects.
        default:
            std::snprintf(buffer, sizeof buffer, "%s%04d-%02d-%02dT", sign, year, parts.month, parts.day);
            return buffer + TimeText(parts) + WriteTZ(parts);
    }
    return buffer + WriteTZ(parts);
}

CCalendarValue::~CCalendarValue() = default;

CCalendarValue::operator std::string() const {
    return IsNullOrEmpty() ? std::string() : Format(m_parts, m_kind);
}

template <class Kind>
Kind CCalendarValue::As() const {
    // The kind decides, not the flags: a null or empty value of a fitting kind converts without an
    // error.
    if (!Convertible(m_kind, Kind::kKind)) {
        throw CAltovaException(0, messages::kTypesIncompatible);
    }
    Kind value;
    static_cast<CalendarParts&>(value) = Keep(m_parts, Kind::kKind);
    return value;
}

// No calendar value holds a duration.
CCalendarValue::operator CDuration() const { throw CAltovaException(0, messages::kTypesIncompatible); }
CCalendarValue::operator CTime() const { return As<CTime>(); }
CCalendarValue::operator CDay() const { return As<CDay>(); }
CCalendarValue::operator CMonth() const { return As<CMonth>(); }
CCalendarValue::operator CMonthDay() const { return As<CMonthDay>(); }
CCalendarValue::operator CYear() const { return As<CYear>(); }
CCalendarValue::operator CYearMonth() const { return As<CYearMonth>(); }
CCalendarValue::operator CDate() const { return As<CDate>(); }
CCalendarValue::operator CDateTime() const { return As<CDateTime>(); }

int CCalendarValue::CalendarType() const { return m_kind; }

// Tells whether a value is present, so midnight counts as true as well.
bool CCalendarValue::ToBool() const { return !IsNullOrEmpty(); }

void CCalendarValue::Empty() {
    m_parts = CalendarParts();
    CSchemaType::Empty();
}

bool CCalendarValue::Parse(const char* text) {
    m_parts = CalendarParts();
    if (!CSchemaType::Parse(text)) {
        return false;
    }
    if (!ParseDateTime(text, m_kind, m_parts)) {
        throw CAltovaException(0, messages::kFormatError);
    }
    return true;
}

namespace {

// The source through its conversion to the given kind.
CalendarParts Converted(const CSchemaTypeCalendar& source, int kind) {
    using C = CSchemaTypeCalendar;
    // Each case uses the source's own conversion operator, which throws when its kind lacks a
    // needed part. The return keeps just the CalendarParts base of the result.
    switch (kind) {
        case C::k_Time: return static_cast<C::CTime>(source);
        case C::k_Day: return static_cast<C::CDay>(source);
        case C::k_Month: return static_cast<C::CMonth>(source);
        case C::k_MonthDay: return static_cast<C::CMonthDay>(source);
        case C::k_Year: return static_cast<C::CYear>(source);
        case C::k_YearMonth: return static_cast<C::CYearMonth>(source);
        case C::k_Date: return static_cast<C::CDate>(source);
        case C::k_DateTime: return static_cast<C::CDateTime>(source);
        default: throw CAltovaException(0, messages::kTypesIncompatible);
    }
}

}  // namespace

void CCalendarValue::Assign(const CSchemaType& other) {
    if (&other == static_cast<const CSchemaType*>(this)) {
        return;
    }
    const CSchemaTypeCalendar* source = other.GetCalendarInterface();
    if (source == nullptr) {
        throw CAltovaException(0, messages::kTypesIncompatible);
    }
    // As in CSchemaBoolean::Assign, a null string arrives as "" and would end up flagged empty
    // without the correction.
    if (source->CalendarType() == k_none) {  // a string: read its text
        Parse(static_cast<std::string>(other).c_str());
        if (other.IsNull()) {
            SetFlags(true, false);
        }
        return;
    }
    CalendarParts parts = Converted(*source, m_kind);  // "Types incompatible!" before anything changes
    // The conversion above runs for a null or empty source too, so incompatible kinds throw
    // whatever the source holds; its parts are then replaced by defaults.
    m_parts = other.IsNullOrEmpty() ? CalendarParts() : parts;
    CopyFlags(other);
}

// ---- base 64 ----

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// strchr also finds the closing NUL of the alphabet, at index 64, hence the separate test for
// '\0'.
int Sextet(char c) {
    const char* found = std::strchr(kAlphabet, c);
    return c != '\0' && found != nullptr ? static_cast<int>(found - kAlphabet) : -1;
}
}  // namespace

CSchemaBinaryBase::~CSchemaBinaryBase() = default;

void CSchemaBinaryBase::SetData(const void* data, std::size_t size) {
    // A null pointer counts as zero bytes whatever size says, and zero bytes set the empty flag,
    // not the null flag.
    m_bytes.assign(data != nullptr ? static_cast<const char*>(data) : "", data != nullptr ? size : 0);
    SetFlags(false, m_bytes.empty());
}

CSchemaBase64Binary::~CSchemaBase64Binary() = default;

CSchemaBase64Binary::operator std::string() const {
    std::string out;
    if (IsNullOrEmpty()) {
        return out;
    }
    // Read as unsigned, since a signed byte from 0x80 up would extend its sign into the bits of
    // its neighbours.
    const auto* data = reinterpret_cast<const unsigned char*>(m_bytes.data());
    std::size_t n = m_bytes.size();
    for (std::size_t i = 0; i < n; i += 3) {
        // Three bytes make 24 bits, cut into four digits of six. For the two bytes "Ma", v is
        // 0x4D6100, which gives 19, 22 and 4, or TWE, and one = for the missing byte.
        unsigned v = data[i] << 16;
        if (i + 1 < n) v |= data[i + 1] << 8;
        if (i + 2 < n) v |= data[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back(i + 2 < n ? kAlphabet[v & 63] : '=');
    }
    return out;
}

void CSchemaBase64Binary::Empty() {
    m_bytes.clear();
    CSchemaType::Empty();
}

bool CSchemaBase64Binary::Parse(const char* text) {
    m_bytes.clear();
    if (!CSchemaType::Parse(text)) {
        return false;
    }
    std::string clean;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            clean.push_back(*p);
        }
    }
    std::size_t padding = 0;
    // Takes off two = at most. A third stays in clean, where it is no digit, and the text is
    // refused.
    while (!clean.empty() && clean.back() == '=' && padding < 2) {
        clean.pop_back();
        ++padding;
    }
    // Padding is required: TWE= counts 3 + 1 and passes, TWE alone does not.
    if ((clean.size() + padding) % 4 != 0 || clean.size() % 4 == 1) {
        throw CAltovaException(0, messages::kFormatError);
    }
    unsigned buffer = 0;
    int bits = 0;
    for (char c : clean) {
        int s = Sextet(c);
        if (s < 0) {
            // Drops the bytes decoded so far, so that a refused text leaves no partial value.
            m_bytes.clear();
            throw CAltovaException(0, messages::kFormatError);
        }
        buffer = (buffer << 6) | static_cast<unsigned>(s);
        bits += 6;
        // A byte is ready once eight bits wait. For TWE, 19 and 22 give 12 bits and the byte 0x4D
        // with 4 left; 4 makes 10 bits and gives 0x61. The mask removes older bits still in
        // buffer, and the last 2 bits are dropped.
        if (bits >= 8) {
            bits -= 8;
            m_bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return true;
}

void CSchemaBase64Binary::Assign(const CSchemaType& other) {
    if (const auto* b = dynamic_cast<const CSchemaBase64Binary*>(&other)) {
        *this = *b;
        return;
    }
    if (dynamic_cast<const CSchemaString*>(&other) == nullptr) {
        throw CAltovaException(0, messages::kTypesIncompatible);
    }
    // Null goes in as nullptr, so Parse sets the null flag itself. The temporary string lives
    // until the full expression ends, which keeps its c_str() valid throughout the call.
    Parse(other.IsNull() ? nullptr : static_cast<std::string>(other).c_str());
}

}  // namespace altova
