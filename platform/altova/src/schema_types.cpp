#include "altova/schema_types.h"

#include <cstdio>
#include <cstring>

namespace altova {

CBaseObject::~CBaseObject() = default;
CSchemaTypeNumber::~CSchemaTypeNumber() = default;
CSchemaTypeCalendar::~CSchemaTypeCalendar() = default;
CSchemaType::~CSchemaType() = default;

bool CSchemaType::ToBool() const { return false; }

void CSchemaType::Empty() { SetFlags(false, true); }

bool CSchemaType::BeginParse(const char* text) {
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
    SetFlags(false, text.empty());
}

CSchemaString::~CSchemaString() = default;

bool CSchemaString::ToBool() const { return m_value == "true" || m_value == "1"; }

CSchemaString::operator std::string() const { return IsNullOrEmpty() ? std::string() : m_value; }

void CSchemaString::Empty() {
    m_value.clear();
    CSchemaType::Empty();
}

void CSchemaString::Parse(const char* text) {
    m_value.clear();
    if (BeginParse(text)) {
        m_value = text;
    }
}

void CSchemaString::Assign(const CSchemaType& other) {
    if (&other == this) {
        return;
    }
    m_value = static_cast<std::string>(other);
    CopyFlags(other);
}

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

CalendarParts CSchemaString::ToCalendar(int kind) const {
    CalendarParts parts;
    if (!ParseDateTime(m_value, kind, parts)) {
        throw CAltovaException(0, messages::kFormatError);
    }
    return parts;
}

// ---- boolean ----

CSchemaBoolean::~CSchemaBoolean() = default;

CSchemaBoolean::operator std::string() const {
    if (IsNullOrEmpty()) {
        return std::string();
    }
    return m_value ? "true" : "false";
}

void CSchemaBoolean::Parse(const char* text) {
    m_value = false;
    if (!BeginParse(text)) {
        return;
    }
    std::string word(text);
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!word.empty() && blank(word.back())) {
        word.pop_back();
    }
    std::size_t start = 0;
    while (start < word.size() && blank(word[start])) {
        ++start;
    }
    word.erase(0, start);
    if (word == "true" || word == "1") {
        m_value = true;
    } else if (word != "false" && word != "0") {
        throw CAltovaException(0, messages::kNotConvertable);
    }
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

int Rank(int kind) {
    switch (kind) {
        case CSchemaTypeCalendar::k_Year: return 1;
        case CSchemaTypeCalendar::k_YearMonth: return 2;
        case CSchemaTypeCalendar::k_Date: return 3;
        case CSchemaTypeCalendar::k_DateTime: return 4;
        default: return 0;
    }
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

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

}  // namespace

bool CSchemaTypeCalendar::ParseDateTime(const std::string& text, int kind, CalendarParts& parts) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first])) {
        ++first;
    }
    while (last > first && blank(text[last - 1])) {
        --last;
    }
    std::string body = text.substr(first, last - first);
    const char* p = body.c_str();
    CalendarParts result;
    bool negative = *p == '-';
    if (negative) {
        ++p;
    }
    const char* yearStart = p;
    while (*p >= '0' && *p <= '9') {
        ++p;
    }
    std::size_t yearDigits = static_cast<std::size_t>(p - yearStart);
    if (yearDigits < 4 || yearDigits > 9) {
        return false;
    }
    const char* y = yearStart;
    ReadDigits(y, static_cast<int>(yearDigits), result.year);
    if (negative) {
        result.year = -result.year;
    }
    if (Rank(kind) >= 2) {
        if (*p++ != '-' || !ReadDigits(p, 2, result.month) || result.month < 1 || result.month > 12) {
            return false;
        }
    }
    if (Rank(kind) >= 3) {
        if (*p++ != '-' || !ReadDigits(p, 2, result.day) || result.day < 1 ||
            result.day > DaysIn(result.year, result.month)) {
            return false;
        }
    }
    if (kind == k_DateTime) {
        int second = 0;
        if (*p++ != 'T' || !ReadDigits(p, 2, result.hour) || *p++ != ':' ||
            !ReadDigits(p, 2, result.minute) || *p++ != ':' || !ReadDigits(p, 2, second) ||
            result.hour > 23 || result.minute > 59 || second > 59) {
            return false;
        }
        result.second = second;
        if (*p == '.') {
            ++p;
            double scale = 0.1;
            if (*p < '0' || *p > '9') {
                return false;
            }
            while (*p >= '0' && *p <= '9') {
                result.second += (*p++ - '0') * scale;
                scale /= 10;
            }
        }
    }
    if (*p == 'Z') {
        ++p;
        result.hasTimezone = true;
    } else if (*p == '+' || *p == '-') {
        int sign = *p++ == '-' ? -1 : 1;
        int hours = 0;
        int minutes = 0;
        if (!ReadDigits(p, 2, hours) || *p++ != ':' || !ReadDigits(p, 2, minutes) || hours > 14 ||
            minutes > 59) {
            return false;
        }
        result.hasTimezone = true;
        result.timezoneMinutes = sign * (hours * 60 + minutes);
    }
    if (*p != '\0') {
        return false;
    }
    parts = result;
    return true;
}

std::string CSchemaTypeCalendar::WriteTZ(const CalendarParts& parts) {
    if (!parts.hasTimezone) {
        return std::string();
    }
    if (parts.timezoneMinutes == 0) {
        return "Z";
    }
    int offset = parts.timezoneMinutes < 0 ? -parts.timezoneMinutes : parts.timezoneMinutes;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", parts.timezoneMinutes < 0 ? '-' : '+',
                  offset / 60, offset % 60);
    return buffer;
}

std::string CSchemaTypeCalendar::Format(const CalendarParts& parts, int kind) {
    char buffer[64];
    int year = parts.year < 0 ? -parts.year : parts.year;
    const char* sign = parts.year < 0 ? "-" : "";
    switch (kind) {
        case k_Year:
            std::snprintf(buffer, sizeof buffer, "%s%04d", sign, year);
            break;
        case k_YearMonth:
            std::snprintf(buffer, sizeof buffer, "%s%04d-%02d", sign, year, parts.month);
            break;
        case k_Date:
            std::snprintf(buffer, sizeof buffer, "%s%04d-%02d-%02d", sign, year, parts.month,
                          parts.day);
            break;
        default: {
            int whole = static_cast<int>(parts.second);
            std::snprintf(buffer, sizeof buffer, "%s%04d-%02d-%02dT%02d:%02d:%02d", sign, year,
                          parts.month, parts.day, parts.hour, parts.minute, whole);
            std::string text = buffer;
            double fraction = parts.second - whole;
            if (fraction > 0) {
                std::string digits = number::FormatFixed(fraction, 6);  // "0.xxxxxx"
                while (digits.back() == '0') {
                    digits.pop_back();
                }
                if (digits.size() > 2) {
                    text += digits.substr(1);
                }
            }
            return text + WriteTZ(parts);
        }
    }
    return buffer + WriteTZ(parts);
}

CCalendarValue::~CCalendarValue() = default;

CCalendarValue::operator std::string() const {
    return IsNullOrEmpty() ? std::string() : Format(m_parts, m_kind);
}

void CCalendarValue::Empty() {
    m_parts = CalendarParts();
    CSchemaType::Empty();
}

void CCalendarValue::Parse(const char* text) {
    m_parts = CalendarParts();
    if (!BeginParse(text)) {
        return;
    }
    if (!ParseDateTime(text, m_kind, m_parts)) {
        throw CAltovaException(0, messages::kFormatError);
    }
}

void CCalendarValue::Assign(const CSchemaType& other) {
    if (&other == this) {
        return;
    }
    const CSchemaTypeCalendar* source = other.GetCalendarInterface();
    if (source == nullptr) {
        throw CAltovaException(0, messages::kTypesIncompatible);
    }
    if (source->CalendarType() == k_none) {  // a string: read its text
        Parse(static_cast<std::string>(other).c_str());
        if (other.IsNull()) {
            SetFlags(true, false);
        }
        return;
    }
    if (other.IsNullOrEmpty()) {
        m_parts = CalendarParts();
        CopyFlags(other);
        return;
    }
    m_parts = source->ToCalendar(m_kind);
    SetFlags(false, false);
}

CalendarParts CCalendarValue::ToCalendar(int kind) const {
    bool widening = m_kind == k_Date && kind == k_DateTime;  // a date is midnight of its day
    if (Rank(kind) == 0 || (Rank(kind) > Rank(m_kind) && !widening)) {
        throw CAltovaException(0, messages::kTypesIncompatible);
    }
    CalendarParts parts = m_parts;
    if (Rank(kind) < 4) {
        parts.hour = parts.minute = 0;
        parts.second = 0;
    }
    if (Rank(kind) < 3) {
        parts.day = 1;
    }
    if (Rank(kind) < 2) {
        parts.month = 1;
    }
    return parts;
}

// ---- base 64 ----

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    const char* found = std::strchr(kAlphabet, c);
    return c != '\0' && found != nullptr ? static_cast<int>(found - kAlphabet) : -1;
}
}  // namespace

CSchemaBinaryBase::~CSchemaBinaryBase() = default;

void CSchemaBinaryBase::SetData(const void* data, std::size_t size) {
    m_bytes.assign(data != nullptr ? static_cast<const char*>(data) : "", data != nullptr ? size : 0);
    SetFlags(false, m_bytes.empty());
}

CSchemaBase64Binary::~CSchemaBase64Binary() = default;

CSchemaBase64Binary CSchemaBase64Binary::FromBytes(const std::string& bytes) {
    CSchemaBase64Binary value;
    value.m_bytes = bytes;
    value.SetFlags(false, bytes.empty());
    return value;
}

CSchemaBase64Binary::operator std::string() const {
    std::string out;
    if (IsNullOrEmpty()) {
        return out;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(m_bytes.data());
    std::size_t n = m_bytes.size();
    for (std::size_t i = 0; i < n; i += 3) {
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

void CSchemaBase64Binary::Parse(const char* text) {
    m_bytes.clear();
    if (!BeginParse(text)) {
        return;
    }
    std::string clean;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            clean.push_back(*p);
        }
    }
    std::size_t padding = 0;
    while (!clean.empty() && clean.back() == '=' && padding < 2) {
        clean.pop_back();
        ++padding;
    }
    if ((clean.size() + padding) % 4 != 0 || clean.size() % 4 == 1) {
        throw CAltovaException(0, messages::kFormatError);
    }
    unsigned buffer = 0;
    int bits = 0;
    for (char c : clean) {
        int s = Sextet(c);
        if (s < 0) {
            m_bytes.clear();
            throw CAltovaException(0, messages::kFormatError);
        }
        buffer = (buffer << 6) | static_cast<unsigned>(s);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            m_bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
}

void CSchemaBase64Binary::Assign(const CSchemaType& other) {
    if (const auto* b = dynamic_cast<const CSchemaBase64Binary*>(&other)) {
        *this = *b;
        return;
    }
    if (dynamic_cast<const CSchemaString*>(&other) == nullptr) {
        throw CAltovaException(0, messages::kTypesIncompatible);
    }
    Parse(other.IsNull() ? nullptr : static_cast<std::string>(other).c_str());
}

}  // namespace altova
