// Text forms of keys and values, written by the level-collecting trace.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "kwztables/interfaces.h"
#include "kwztables/valeur.h"

namespace {

// Longs above 0x2020201F read as four characters (codes such as 'ABCD').
constexpr uint32_t kFourCharacterThreshold = 538976287;

// Takes 64 bits so that signed and unsigned 32-bit values both fit and a negative one compares
// below the threshold. 1094861636 (0x41424344) gives "ABCD" in double quotes, while 10 gives
// '10L''0xa'.
std::string longForm(int64_t number) {
  if (number > kFourCharacterThreshold) {
    const uint32_t v = static_cast<uint32_t>(number);
    std::string text = "\"";
    // Highest byte first, so the characters read in the order they have in the hexadecimal number.
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((v >> shift) & 0xFF);
    return text + "\"";
  }
  char hex[32];
  // Cut to 32 bits before widening: where unsigned long has 64 bits, -1 still prints as ffffffff.
  std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(static_cast<uint32_t>(number)));
  return "'" + std::to_string(number) + "L''0x" + hex + "'";
}

// The classic locale keeps the decimal point a dot whatever the global locale is. The stream's
// default precision applies, so 3.14159265 gives 3.14159.
std::string numberForm(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

}  // namespace

// Walks the chain of sub-keys from the key itself and joins the components with dashes: a long 10
// followed by the text AB gives '10L''0xa'-"AB".
std::string TexteCle(const TCle& key) {
  std::string text;
  for (const TCle* part = &key; part != nullptr; part = part->GetSousCle()) {
    if (part != &key) text += "-";
    switch (part->GetType()) {
      case TCle::kTexte: text += "\"" + std::string(part->GetTexte()) + "\""; break;
      case TCle::kLong: text += longForm(part->GetLong()); break;
      default:
        text += "cle vide typeclelong:" + std::to_string(part->GetType()) + " Value cle:" + std::to_string(part->GetLong());
        break;
    }
  }
  return text;
}

// The switch picks the getter that matches the stored type, so the getters' return codes can be
// ignored. Longs go through longForm and may therefore appear as four characters.
std::string TexteValeur(const TValeur& value) {
  switch (value.GetType()) {
    case TValeur::kVide: return "(type:vide)";
    case TValeur::kShort: { int16_t v; value.GetShort(&v); return "(type:short):" + std::to_string(v); }
    case TValeur::kUShort: { uint16_t v; value.GetUShort(&v); return "(type:ushort):" + std::to_string(v); }
    case TValeur::kLong: { int32_t v; value.GetLong(&v); return "(type:long):" + longForm(v); }
    case TValeur::kULong: { uint32_t v; value.GetULong(&v); return "(type:ulong):" + longForm(v); }
    case TValeur::kFloat: { float v; value.GetFloat(&v); return "(type:float):" + numberForm(v); }
    case TValeur::kDouble: { double v; value.GetDouble(&v); return "(type:double):" + numberForm(v); }
    case TValeur::kLongDouble: {
      long double v;
      value.GetLongDouble(&v);
      return "(type:long double):" + numberForm(static_cast<double>(v));
    }
    case TValeur::kTexte: {
      void* text;
      value.GetPointer(&text);
      return "(type:char):" + std::string(static_cast<const char*>(text));
    }
    case TValeur::kBloc: {
      void* data;
      uint32_t length;
      value.GetPointer(&data);
      value.GetLength(&length);
      std::string text = "(type:void par copie):";
      // At most the first ten bytes, unpadded and each followed by a space: 0x0A gives "a ".
      // Reading them as uint8_t keeps bytes from 0x80 up from being sign-extended.
      for (uint32_t i = 0; i < length && i < 10; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%x ", static_cast<unsigned>(static_cast<const uint8_t*>(data)[i]));
        text += hex;
      }
      return text;
    }
    case TValeur::kPointeur: {
      void* pointer;
      value.GetPointer(&pointer);
      // In hexadecimal whatever the address, a null one included.
      char hex[32];
      std::snprintf(hex, sizeof hex, "0x%" PRIxPTR, reinterpret_cast<uintptr_t>(pointer));
      return std::string("(type:pointeur void):") + hex;
    }
    case TValeur::kInterface: {
      IUnknown* object;
      // GetInterface hands out the pointer without adding a reference, so `object` must not be
      // released here; only what QueryInterface returns is.
      value.GetInterface(&object);
      std::string text = "(type IUnknown):";
      void* probe = nullptr;
      object->QueryInterface(kwz::IID_IFullDataServer, &probe);
      if (probe != nullptr) {
        static_cast<IUnknown*>(probe)->Release();
        return text + "(type IFullDataServer):";
      }
      // `probe` is still null here, since a successful first query has already returned.
      object->QueryInterface(kwz::IID_IArrayDataServer, &probe);
      if (probe != nullptr) {
        static_cast<IUnknown*>(probe)->Release();
        text += "(type IArrayDataServer):";
      }
      return text;
    }
    // An owned array (kTableau) ends up here too, shown only by its type number.
    default: return "Type:" + std::to_string(value.GetType());
  }
}
