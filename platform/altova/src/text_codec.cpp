#include "altova/text_codec.h"

#include <xercesc/util/XMLString.hpp>

namespace altova::text {
namespace {

// Windows-1252 bytes 0x80 to 0x9F.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ToByte(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
        return static_cast<char>(unit);
    }
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == unit) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

}  // namespace

std::u16string ToUtf16(const std::string& bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        // The DOM's texts end at a NUL: one in the middle of a byte string
        // would cut off the rest. It is a control character XML cannot
        // carry, which the kit writes as a space, and becomes one here.
        out.push_back(c == 0 ? u' ' : c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : static_cast<char16_t>(c));
    }
    return out;
}

std::string FromUtf16(const XMLCh* units, std::size_t count) {
    if (units == nullptr) {
        return std::string();
    }
    std::string out(count, '\0');
    char* bytes = out.data();
    std::size_t written = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char16_t unit = units[i];
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            bytes[written++] = static_cast<char>(unit);  // the same code in both
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count) {
            ++i;  // a surrogate pair is one character outside the code page
            bytes[written++] = '?';
            continue;
        }
        bytes[written++] = ToByte(unit);
    }
    out.resize(written);
    return out;
}

std::string FromUtf16(const XMLCh* units) {
    return FromUtf16(units, units == nullptr ? 0 : xercesc::XMLString::stringLen(units));
}

}  // namespace altova::text
