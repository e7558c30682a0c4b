#include "zvlist/zvlist.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <vector>

namespace {

char* copyText(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

structListeLettres* lastOf(structListeLettres* list) {
  if (list == nullptr) return nullptr;
  while (list->suivant != nullptr) list = list->suivant;
  return list;
}

structListeLettres* newLetter(int16_t numero, const char* texte, int32_t indice, int32_t indice2) {
  auto* letter = new structListeLettres;
  letter->numero = numero;
  letter->texte = copyText(texte);
  letter->indice = indice;
  letter->indice2 = indice2;
  return letter;
}

// Chains the letter after the last one of the list; returns it.
structListeLettres* chain(structListeLettres* list, structListeLettres* letter) {
  structListeLettres* last = lastOf(list);
  if (last != nullptr) {
    last->suivant = letter;
    letter->precedent = last;
  }
  return letter;
}

// A letter whose text could not be copied (out of memory) is not added.
int32_t append(structListeLettres** list, int16_t numero, const char* texte) {
  if (list == nullptr) return 0;
  structListeLettres* letter = newLetter(numero, texte, -1, -1);
  if (texte != nullptr && letter->texte == nullptr) {
    delete letter;
    return 0;
  }
  *list = chain(*list, letter);
  return 1;
}

int32_t appendToTable(structListeLettres* list, int16_t numero, const char* texte, int32_t indice, int32_t indice2) {
  if (list == nullptr) return 0;
  chain(list, newLetter(numero, texte, indice, indice2));
  return 1;
}

// Replaces a text by a copy of another (null leaves no text); out of
// memory, the old text stays.
void replaceText(char*& target, const char* texte) {
  char* copy = copyText(texte);
  if (texte != nullptr && copy == nullptr) return;
  std::free(target);
  target = copy;
}

// The C locale for number texts, whatever the process uses.
locale_t cLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without the blanks around it; a null text is empty.
std::string trimmed(const char* text) {
  if (text == nullptr) return std::string();
  const char* begin = text;
  while (blank(*begin)) ++begin;
  const char* end = begin + std::strlen(begin);
  while (end > begin && blank(end[-1])) --end;
  return std::string(begin, end);
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Skips digits from p; true when there was at least one.
bool digits(const char*& p) {
  const char* begin = p;
  while (digit(*p)) ++p;
  return p != begin;
}

// A decimal number, whole: a sign, digits with a decimal point or comma, an
// exponent, a finite value. A blank text is 0.
bool parseDouble(const char* text, double& out) {
  std::string s = trimmed(text);
  if (s.empty()) {
    out = 0;
    return true;
  }
  const char* p = s.c_str();
  if (*p == '+' || *p == '-') ++p;
  bool oneDigit = digits(p);
  if (*p == '.' || *p == ',') {
    s[static_cast<size_t>(p - s.c_str())] = '.';
    ++p;
    oneDigit = digits(p) || oneDigit;
  }
  if (!oneDigit) return false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    if (!digits(p)) return false;
  }
  if (*p != '\0') return false;
  const char* begin = s.c_str() + (s[0] == '+' ? 1 : 0);  // from_chars takes no plus sign
  double value = 0;
  const auto result = std::from_chars(begin, s.c_str() + s.size(), value);
  if (result.ec != std::errc() || result.ptr != s.c_str() + s.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// An integer of [min, max], whole: a sign and digits. A blank text is 0.
bool parseInteger(const char* text, int64_t min, int64_t max, int64_t& out) {
  const std::string s = trimmed(text);
  if (s.empty()) {
    out = 0;
    return true;
  }
  const char* p = s.c_str();
  if (*p == '+' || *p == '-') ++p;
  if (!digits(p) || *p != '\0') return false;
  const char* begin = s.c_str() + (s[0] == '+' ? 1 : 0);
  int64_t value = 0;
  const auto result = std::from_chars(begin, s.c_str() + s.size(), value);
  if (result.ec != std::errc() || value < min || value > max) return false;
  out = value;
  return true;
}

// The readings under way on this thread that take only numbers.
thread_local int strictReadings = 0;

// What a mover does with a text that is no number: 0 in the field, or, in
// strict reading, the refusal (the field as it was).
template <typename Number>
void unreadable(Number* field, const char* texte) {
  if (strictReadings > 0) throw TNombreIllisible(texte);
  *field = 0;
}

// The text of a printf format for one double, as long as the format makes it
// (a fixed format of a large value runs to hundreds of digits).
std::string printDouble(double value, const char* format) {
  locale_t previous = uselocale(cLocale());
  const int length = std::snprintf(nullptr, 0, format, value);
  std::vector<char> text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
  if (length > 0) std::snprintf(text.data(), text.size(), format, value);
  uselocale(previous);
  return text.data();
}

// The shortest plain decimal that reads back as the same double: the
// shortest digits that do, placed without an exponent whatever the value's
// size ("100000", "0.0001", the largest values with zeros after their
// digits). Not-a-number and the infinities keep their names.
std::string shortestDouble(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  const std::string scientific(text, result.ptr);
  const size_t e = scientific.find('e');
  if (!std::isfinite(value) || e == std::string::npos) return scientific;
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  const int exponent = std::atoi(scientific.c_str() + e + 1);  // the first digit's power of ten
  std::string plain = negative ? "-" : "";
  if (exponent < 0) {
    plain += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
    plain += digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    plain += digits.substr(0, static_cast<size_t>(exponent) + 1) + "." + digits.substr(static_cast<size_t>(exponent) + 1);
  }
  return plain;
}

}  // namespace

structListeLettres* VaPremiereLettre(structListeLettres* list) {
  if (list == nullptr) return nullptr;
  while (list->precedent != nullptr) list = list->precedent;
  return list;
}

structListeLettres* VaLettreSuivante(structListeLettres* letter) {
  return letter == nullptr ? nullptr : letter->suivant;
}

int16_t FinListeLettre(const structListeLettres* letter) { return letter == nullptr ? 1 : 0; }

int32_t AjouteLettre(structListeLettres** list, int16_t numero, const char* texte, int32_t, int32_t, int32_t,
                     int32_t) {
  return append(list, numero, texte);
}

int32_t AjouteTabLettre(structListeLettres* list, int32_t indice, int16_t numero, const char* texte, int32_t) {
  return appendToTable(list, numero, texte, indice, -1);
}

int32_t AjouteTabLettreAlaFin(structListeLettres* list, int32_t indice, int16_t numero, const char* texte, int32_t) {
  return appendToTable(list, numero, texte, indice, -1);
}

int32_t AjouteTabTabLettre(structListeLettres* list, int32_t indice, int32_t indice2, int16_t numero, const char* texte,
                           int32_t) {
  return appendToTable(list, numero, texte, indice, indice2);
}

void LibereLettre(structListeLettres** list) {
  if (list == nullptr) return;
  structListeLettres* letter = VaPremiereLettre(*list);
  while (letter != nullptr) {
    structListeLettres* next = letter->suivant;
    std::free(letter->texte);
    delete letter;
    letter = next;
  }
  *list = nullptr;
}

structListeLettres* CherchePremiereLettre(structListeLettres* list, int16_t numero) {
  for (structListeLettres* l = VaPremiereLettre(list); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    if (l->numero == numero) return l;
  }
  return nullptr;
}

void ChangeTexteLettre(structListeLettres* letter, const char* texte) {
  if (letter != nullptr) replaceText(letter->texte, texte);
}

bool SiLettreExisteEtNonVide(const structListeLettres* letter) {
  return letter != nullptr && letter->texte != nullptr && letter->texte[0] != '\0';
}

int16_t GetIDType(const char* nom, const TLettrageType* table) {
  if (nom == nullptr || table == nullptr) return 0;
  for (; table->numero != 0; ++table) {
    if (table->nom != nullptr && std::strcmp(table->nom, nom) == 0) return static_cast<int16_t>(table->numero);
  }
  return 0;
}

const char* GetNomLettrageType(int16_t numero, const TLettrageType* table) {
  if (table == nullptr) return nullptr;
  for (; table->numero != 0; ++table) {
    if (table->numero == numero) return table->nom;
  }
  return nullptr;
}

void TransfertChaine(char* buffer, char*& texte, int32_t direction, size_t size) {
  if (buffer == nullptr || size == 0) return;
  if (direction == kChampVersTexte) {
    // The text a buffer of that size holds, its NUL included: what direction
    // 0 gives back.
    replaceText(texte, std::string(buffer, strnlen(buffer, size - 1)).c_str());
    return;
  }
  const char* text = texte != nullptr ? texte : "";
  const size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

void TransfertString(std::string& field, char*& texte, int32_t direction) {
  if (direction == kChampVersTexte) {
    replaceText(texte, field.c_str());
  } else {
    field = texte != nullptr ? texte : "";
  }
}

void TransfertString(char* buffer, char*& texte, int32_t direction, size_t size) {
  TransfertChaine(buffer, texte, direction, size);
}

template <typename Int>
void transferInt(Int* field, char*& texte, int32_t direction) {
  if (field == nullptr) return;
  if (direction == kChampVersTexte) {
    replaceText(texte, std::to_string(*field).c_str());
    return;
  }
  int64_t value = 0;
  if (parseInteger(texte, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), value)) {
    *field = static_cast<Int>(value);
  } else {
    unreadable(field, texte);
  }
}

void TransfertInt(int32_t* field, char*& texte, int32_t direction) { transferInt(field, texte, direction); }
void TransfertShortInt(int16_t* field, char*& texte, int32_t direction) { transferInt(field, texte, direction); }
void TransfertShortIntReference(int16_t& field, char*& texte, int32_t direction) {
  transferInt(&field, texte, direction);
}

void TransfertDoubleFormat(double* field, char*& texte, const char* format, int32_t direction) {
  if (field == nullptr) return;
  if (direction == kChampVersTexte) {
    const std::string text = format != nullptr ? printDouble(*field, format) : shortestDouble(*field);
    // An infinity or a NaN is written as a text no strict reading takes.
    if (strictReadings > 0 && !std::isfinite(*field)) throw TNombreIllisible(nullptr, text);
    replaceText(texte, text.c_str());
  } else {
    double value = 0;
    if (parseDouble(texte, value)) {
      *field = value;
    } else {
      unreadable(field, texte);
    }
  }
}

void TransfertDouble(double* field, char*& texte, int32_t direction) {
  TransfertDoubleFormat(field, texte, nullptr, direction);
}
void TransfertDoubleReference(double& field, char*& texte, int32_t direction) {
  TransfertDoubleFormat(&field, texte, nullptr, direction);
}

TNombreIllisible::TNombreIllisible(const char* texte) : TNombreIllisible(texte, texte != nullptr ? texte : "") {}

TNombreIllisible::TNombreIllisible(const char* texte, const std::string& valeur)
    : std::runtime_error("« " + valeur + " » n'est pas un nombre"), texte_(texte), valeur_(valeur) {}

TLectureStricte::TLectureStricte() { ++strictReadings; }
TLectureStricte::~TLectureStricte() { --strictReadings; }

int64_t LitEntierLettre(const char* texte, int64_t min, int64_t max) {
  int64_t value = 0;
  if (!parseInteger(texte, min, max, value)) unreadable(&value, texte);
  return value;
}

bool LitDoubleLettre(const char* texte, double& valeur) {
  const std::string s = trimmed(texte);
  const bool negative = !s.empty() && s[0] == '-';
  const std::string name = s.substr(!s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0);
  if (name == "inf" || name == "nan") {
    const double value = name == "inf" ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    valeur = negative ? -value : value;
    return true;
  }
  double value = 0;
  if (!parseDouble(texte, value)) return false;
  valeur = value;
  return true;
}
