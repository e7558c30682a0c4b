// Number texts, read and written without the process locale.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

#include "altova/schema_types.h"

namespace altova::number {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) {
        ++p;
    }
    return p;
}

[[noreturn]] void NotConvertable() { throw CAltovaException(0, messages::kNotConvertable); }
[[noreturn]] void OutOfRange() { throw CAltovaException(0, messages::kOutOfRange); }

// An infinity or a NaN has no text that reads back as it (the decimal form
// holds digits only): refused, so that no value is written as a text its
// reader takes for another number.
void RequireFinite(double value) {
    if (!std::isfinite(value)) {
        OutOfRange();
    }
}

// Reads [sign] digits [(.|,) digits] [exponent] from p into a normalised
// "-123.45e6" text; the first other character ends it.
std::string ScanNumber(const char* p, bool allowExponent, bool& anyDigit) {
    std::string normal;
    anyDigit = false;
    if (*p == '-' || *p == '+') {
        if (*p == '-') {
            normal.push_back('-');
        }
        ++p;
    }
    while (IsDigit(*p)) {
        normal.push_back(*p++);
        anyDigit = true;
    }
    if ((*p == '.' || *p == ',') && IsDigit(p[1])) {
        normal.push_back('.');
        ++p;
        while (IsDigit(*p)) {
            normal.push_back(*p++);
            anyDigit = true;
        }
    } else if ((*p == '.' || *p == ',') && anyDigit) {
        ++p;
    }
    if (allowExponent && anyDigit && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        std::string exponent = "e";
        if (*q == '-' || *q == '+') {
            exponent.push_back(*q++);
        }
        if (IsDigit(*q)) {
            while (IsDigit(*q)) {
                exponent.push_back(*q++);
            }
            normal += exponent;
        }
    }
    return normal;
}

// Whether a normalised number text whose value lies beyond a double's range
// is beyond it towards zero: whether its first significant digit stands
// after the point once the exponent is applied.
bool BelowOne(const std::string& normal) {
    const std::size_t e = normal.find('e');
    const std::size_t end = e == std::string::npos ? normal.size() : e;
    const std::size_t point = std::min(normal.find('.'), end);
    std::size_t first = normal[0] == '-' ? 1 : 0;
    while (first < end && (normal[first] == '0' || normal[first] == '.')) {
        ++first;
    }
    // The power of ten of the first significant digit, and the exponent, both
    // kept within bounds that a text in memory cannot reach.
    constexpr int64_t kBound = int64_t{1} << 40;
    int64_t power = first < point ? static_cast<int64_t>(point - first) - 1
                                  : -static_cast<int64_t>(first - point);
    int64_t exponent = 0;
    if (e != std::string::npos) {
        std::size_t at = e + 1;
        const bool negative = normal[at] == '-';
        at += normal[at] == '-' || normal[at] == '+' ? 1 : 0;
        for (; at < normal.size() && exponent < kBound; ++at) {
            exponent = exponent * 10 + (normal[at] - '0');
        }
        exponent = negative ? -exponent : exponent;
    }
    return power + exponent < 0;
}

// The double nearest to a normalised number text. One too close to zero for
// any double gives the zero of its sign; one too large sets `tooLarge` and
// gives the infinity of its sign.
double ToDoubleText(const std::string& normal, bool& tooLarge) {
    double value = 0.0;
    const char* first = normal.c_str();
    const char* last = first + normal.size();
    auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        const bool negative = normal[0] == '-';
        tooLarge = !BelowOne(normal);
        value = tooLarge ? HUGE_VAL : 0.0;
        value = negative ? -value : value;
    }
    return value;
}

// Reads blanks, a sign, digits and blanks as an integer of [min, max]:
// "Values are not convertable" for a text that is no such integer,
// `outOfRange` for one outside the range (also beyond 64 bits).
int64_t ReadInteger(const char* text, int64_t min, int64_t max, void (*outOfRange)()) {
    const char* p = SkipBlanks(text);
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    const char* digits = p;
    while (IsDigit(*p)) {
        ++p;
    }
    if (p == digits || *SkipBlanks(p) != '\0') {
        NotConvertable();
    }
    std::string normal = (negative ? "-" : "") + std::string(digits, p);
    int64_t value = 0;
    auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (result.ec != std::errc() || value < min || value > max) {
        outOfRange();
    }
    return value;
}

// The decimal form, an exponent, INF and NaN (a string converted to a double).
double ReadDouble(const char* text, bool& tooLarge) {
    const char* p = SkipBlanks(text);
    std::string word(p);
    while (!word.empty() && IsBlank(word.back())) {
        word.pop_back();
    }
    if (word == "INF" || word == "+INF") {
        return HUGE_VAL;
    }
    if (word == "-INF") {
        return -HUGE_VAL;
    }
    if (word == "NaN") {
        return std::nan("");
    }
    bool anyDigit = false;
    std::string normal = ScanNumber(p, true, anyDigit);
    return anyDigit ? ToDoubleText(normal, tooLarge) : 0.0;
}

}  // namespace

int64_t ParseInteger(const char* text, int64_t min, int64_t max) {
    return ReadInteger(text, min, max, NotConvertable);
}

int64_t ConvertInteger(const char* text, int64_t min, int64_t max) {
    return ReadInteger(text, min, max, OutOfRange);
}

double ParseDecimal(const char* text) {
    bool anyDigit = false;
    bool tooLarge = false;
    std::string normal = ScanNumber(SkipBlanks(text), false, anyDigit);
    if (!anyDigit) {
        return 0.0;
    }
    // Digits beyond a double's range read as the largest double of their
    // sign: a value read from a text always writes a text that reads back.
    double value = ToDoubleText(normal, tooLarge);
    return tooLarge ? std::copysign(DBL_MAX, value) : value;
}

double ConvertDouble(const char* text) {
    bool tooLarge = false;
    double value = ReadDouble(text, tooLarge);
    if (tooLarge) {
        OutOfRange();
    }
    return value;
}

std::string FormatInteger(int64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatFixed(double value, int fractionDigits) {
    RequireFinite(value);
    // As printf's "%.*f" writes it in the C locale: at most 309 integer
    // digits, a sign and the point.
    std::string text(312 + static_cast<std::size_t>(fractionDigits), '\0');
    auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                std::chars_format::fixed, fractionDigits);
    text.resize(static_cast<std::size_t>(result.ptr - text.data()));
    return text;
}

std::string FormatDecimal(double value) {
    RequireFinite(value);
    // As many fraction digits as keep about fifteen significant digits (15
    // for zero). A negative zero keeps its sign: "-0".
    const double kSignificant = std::log10(2251799813685247.0);
    double precision = value == 0.0 ? 15.0 : std::floor(kSignificant - std::log10(std::fabs(value)));
    std::string text = FormatFixed(value, precision < 0 ? 0 : static_cast<int>(precision));
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

std::string FormatByCode(double value, int code) {
    return code == CSchemaTypeNumber::k_Double ? FormatFixed(value, 2) : FormatDecimal(value);
}

int32_t ToLong(double value) {
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) {
        OutOfRange();
    }
    return static_cast<int32_t>(value);
}

int64_t ToInt64(double value) {
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) {
        OutOfRange();
    }
    return static_cast<int64_t>(value);
}

float ToFloat(double value) {
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) {
        OutOfRange();
    }
    return static_cast<float>(value);
}

}  // namespace altova::number
