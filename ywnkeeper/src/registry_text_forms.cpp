/*
 * Escapes names and values whose bytes would collide with the marks of the text format, and reads
 * such names back. Names are written with entities and decimal references and decoded byte by
 * byte, any malformed reference ending the decoding; values are wrapped in CDATA sections. No
 * state is kept between calls: the writers append to the caller's string, while the decoder clears
 * it first.
 */
#include "registry_text_forms.h"

#include <cstdint>

#include "registry_key.h"

namespace ywn {
namespace {

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte a reference or entity (the text between "&" and ";") stands for,
// or -1.
int ReferencedByte(std::string_view reference) {
  if (reference == "amp") return '&';
  if (reference == "lt") return '<';
  if (reference == "gt") return '>';
  if (reference == "quot") return '"';
  if (reference == "apos") return '\'';
  if (reference.size() < 2 || reference[0] != '#') return -1;
  const bool hex = reference[1] == 'x';
  const std::string_view digits = reference.substr(hex ? 2 : 1);
  if (digits.empty()) return -1;
  int value = 0;
  for (char c : digits) {
    const int digit = hex ? HexDigit(c) : (IsDigit(c) ? c - '0' : -1);
    if (digit < 0) return -1;
    value = value * (hex ? 16 : 10) + digit;
    // Tested after each digit, so value never passes 255 * 16 + 15 and a long run of digits cannot
    // overflow the int.
    if (value > 255) return -1;
  }
  return value == 0 ? -1 : value;
}

}  // namespace

bool NeedsNameAttribute(std::string_view name) {
  if (name.empty()) return true;
  for (char c : name) {
    if (c == ' ' || c == '/' || c == '<') return true;
  }
  return false;
}

bool ReadsAsTag(std::string_view name, std::string_view tag) {
  return name.size() > tag.size() && name[tag.size()] == '>' && SameName(name.substr(0, tag.size()), tag);
}

void AppendNameAttribute(std::string& out, std::string_view name) {
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (byte < 0x20) {
          out += "&#";
          if (byte >= 10) out += static_cast<char>('0' + byte / 10);
          out += static_cast<char>('0' + byte % 10);
          out += ';';
        } else {
          out += c;
        }
    }
  }
}

bool DecodeNameAttribute(std::string_view attribute, std::string& name) {
  // The longest reference worth reading: "#x" and more digits than a byte needs.
  constexpr size_t kLongestReference = 8;
  name.clear();
  for (size_t i = 0; i < attribute.size();) {
    if (attribute[i] == '\0') return false;  // no name holds one
    if (attribute[i] != '&') {
      name += attribute[i++];
      continue;
    }
    // The window is one wider than the longest reference, so a semicolon right after eight
    // characters is still found.
    const size_t semicolon = attribute.substr(i + 1, kLongestReference + 1).find(';');
    if (semicolon == std::string_view::npos) return false;
    const int byte = ReferencedByte(attribute.substr(i + 1, semicolon));
    if (byte < 0) return false;
    name += static_cast<char>(byte);
    // Skips the ampersand, the reference and its semicolon: for "&lt;" at i = 0, semicolon is 2
    // and i becomes 4.
    i += semicolon + 2;
  }
  return true;
}

void AppendSections(std::string& out, std::string_view value) {
  out += kSectionStart;
  for (size_t end = value.find(kSectionEnd); end != std::string_view::npos; end = value.find(kSectionEnd)) {
    // "]]" closes this section, ">" opens the next.
    out.append(value.substr(0, end + 2));
    out += kSectionEnd;
    out += kSectionStart;
    // "a]]>b" thus gives one section holding "a]]" and a second holding ">b"; an empty value gives
    // one empty section.
    value.remove_prefix(end + 2);
  }
  out.append(value);
  out += kSectionEnd;
}

}  // namespace ywn
