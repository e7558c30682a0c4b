/*
 * Writes the text the level collection is expected to print, from the model's keys and values
 * alone. Longs in keys and in values go through LongText and so share one form. Forms keep their
 * NUL bytes until TraceLine cuts each one, as a C string print would.
 */
#include "kwz_roundtrip/text_forms.h"

#include <cstdio>
#include <cstring>

namespace kwzfuzz {
namespace {

// Longs above 0x2020201F read as four characters, most significant first.
std::string LongText(int64_t n) {
  // The 64-bit parameter lets signed and unsigned longs share this test: a signed -1 stays a
  // number, while an unsigned 0xFFFFFFFF becomes four characters. 0x41424344 gives "ABCD", quotes
  // included.
  if (n > 538976287) {
    const uint32_t v = static_cast<uint32_t>(n);
    std::string text = "\"";
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((v >> shift) & 0xFF);
    return text + "\"";
  }
  char text[64];
  // The cast keeps the low 32 bits, so -1 gives '-1L''0xffffffff'.
  std::snprintf(text, sizeof text, "'%lldL''0x%x'", static_cast<long long>(n), static_cast<unsigned>(n));
  return text;
}

std::string Number(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

// What printing a form as a C string shows of it.
std::string AsCString(const std::string& text) { return text.substr(0, std::strlen(text.c_str())); }

}  // namespace

std::string KeyText(const Key& key) {
  switch (key.type) {
    case 2: return "\"" + key.text + "\"";
    case 1: return LongText(key.number);
    default: return "cle vide typeclelong:0 Value cle:0";
  }
}

std::string ValueText(const Model& model, const Value& v) {
  switch (v.code) {
    case 0: return "(type:vide)";
    case 1: return "(type:short):" + std::to_string(static_cast<int16_t>(v.bits));
    case 2: return "(type:ushort):" + std::to_string(static_cast<uint16_t>(v.bits));
    case 3: return "(type:long):" + LongText(static_cast<int32_t>(v.bits));
    case 4: return "(type:ulong):" + LongText(static_cast<uint32_t>(v.bits));
    case 5: {
      const uint32_t bits = static_cast<uint32_t>(v.bits);
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return "(type:float):" + Number(f);
    }
    case 6: {
      double d;
      std::memcpy(&d, &v.bits, sizeof d);
      return "(type:double):" + Number(d);
    }
    case 7: {
      // Only ten bytes are copied in; zeroing gives the rest of the long double a defined value.
      unsigned char raw[sizeof(long double)] = {};
      std::memcpy(raw, v.extended.data(), v.extended.size());
      long double x;
      std::memcpy(&x, raw, sizeof x);
      return "(type:long double):" + Number(static_cast<double>(x));
    }
    case 8: return "(type:char):" + v.bytes;
    case 10: {
      std::string text = "(type:void par copie):";
      for (size_t i = 0; i < v.bytes.size() && i < 10; ++i) {
        char hex[8];
        // Going through uint8_t stops sign extension: byte 0xFF gives "ff ", not "ffffffff ", and
        // 0x0A gives "a ".
        std::snprintf(hex, sizeof hex, "%x ", static_cast<unsigned>(static_cast<uint8_t>(v.bytes[i])));
        text += hex;
      }
      return text;
    }
    case 11: {
      char hex[32];
      std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(v.pointer)));
      return std::string("(type:pointeur void):") + hex;
    }
    case 12:
      // The held object's own kind decides, so a counting server gets the plain form whatever it
      // shows.
      switch (model.nodes[v.node].kind) {
        case Kind::kMap: return "(type IUnknown):(type IFullDataServer):";
        case Kind::kArray: return "(type IUnknown):(type IArrayDataServer):";
        default: return "(type IUnknown):";
      }
    default: return "Type:" + std::to_string(v.code);
  }
}

std::string TraceLine(const Key& key, const std::string& valueText) {
  // A NUL inside a form drops its closing quote too: the long key 0x41004243 shows as an opening
  // quote and A.
  return "\ncle " + AsCString(KeyText(key)) + " et valeur " + AsCString(valueText) + "\n";
}

}  // namespace kwzfuzz
