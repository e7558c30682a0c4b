/*
 * Turns a letter's two table indexes into the text of its type and back, the reader setting its
 * outputs once the whole text is accepted.
 */
#include "mappingqmx/TypeLettre.h"

#include <charconv>

namespace mappingqmx {

namespace {

bool HorsTable(int32_t indice, int32_t indice2) { return indice < 0 && indice2 < 0; }

// One "[n]" from `p`: a decimal int32, a minus sign at most; p then past it.
bool LitIndice(const char*& p, const char* fin, int32_t& indice) {
  if (p == fin || *p != '[') return false;
  ++p;
  const auto lu = std::from_chars(p, fin, indice);
  if (lu.ec != std::errc() || lu.ptr == fin || *lu.ptr != ']') return false;
  p = lu.ptr + 1;
  return true;
}

}  // namespace

std::string TypeLettre(const structListeLettres& lettre) {
  if (HorsTable(lettre.indice, lettre.indice2)) return {};
  std::string type = "[" + std::to_string(lettre.indice) + "]";
  // Indexes 3 and -1 give "[3]", while 3 and 0 give "[3][0]".
  if (lettre.indice2 != -1) type += "[" + std::to_string(lettre.indice2) + "]";
  return type;
}

bool LitTypeLettre(const std::string& type, int32_t& indice, int32_t& indice2) {
  const char* p = type.data();
  const char* const fin = p + type.size();
  int32_t premier = -1;
  int32_t second = -1;
  if (!LitIndice(p, fin, premier)) return false;
  // A written -1 is refused as second index, because the writer shortens that pair to "[i]".
  if (p != fin && (!LitIndice(p, fin, second) || second == -1)) return false;
  if (p != fin || HorsTable(premier, second)) return false;
  indice = premier;
  indice2 = second;
  return true;
}

}  // namespace mappingqmx
