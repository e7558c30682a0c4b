// Number texts, read and written without the process locale.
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

// NaN and the infinities are written as XML Schema writes them.
bool SpecialText(double value, std::string& out) {
    if (std::isnan(value)) {
        out = "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out = value < 0 ? "-INF" : "INF";
        return true;
    }
    return false;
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

// A number too large for a double gives the infinity of its sign and sets
// `tooLarge`; one too small gives zero.
double ToDoubleText(const std::string& normal, bool& tooLarge) {
    double value = 0.0;
    const char* first = normal.c_str();
    const char* last = first + normal.size();
    auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        bool negative = normal[0] == '-';
        std::size_t e = normal.find('e');
        bool tiny = e != std::string::npos && normal[e + 1] == '-';
        tooLarge = !tiny;
        value = tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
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

// The decimal form, an exponent, INF and NaN.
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
    return anyDigit ? ToDoubleText(normal, tooLarge) : 0.0;
}

double ParseDouble(const char* text) {
    bool tooLarge = false;
    return ReadDouble(text, tooLarge);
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
    std::string special;
    if (SpecialText(value, special)) {
        return special;
    }
    // A fixed double needs at most 309 integer digits, a sign and the point.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                fractionDigits);
    return std::string(buffer, result.ptr);
}

std::string FormatDecimal(double value) {
    std::string special;
    if (SpecialText(value, special)) {
        return special;
    }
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
