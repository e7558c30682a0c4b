// A study described by fuzz bytes and filled through the host's model: its
// type, its tax households with every form, their GUIDs (some forms without
// one, as before a study's first export), items of the forms' lists (a 2044
// property with its loan and works, foreign incomes, disposals, 2042 items),
// attached notes, and the wealth-tax form with its annexes; or the form of a
// study of type "2035" or "SCI". What the exchange's writer writes from such
// a study is a text its reader must take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TDonneeVestra;

namespace fuzz::exchange_import {

// The bytes, read in order; past their end every read gives 0.
class Recette {
 public:
  Recette(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Octet() { return position_ < size_ ? data_[position_++] : 0; }
  bool Oui() { return (Octet() & 1) != 0; }
  // From 0 to `plus`.
  size_t Jusqua(size_t plus) { return Octet() % (plus + 1); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

struct Etude {
  std::string type;           // "IR", "2035" or "SCI"
  int32_t racine = 0;         // the root kind of the export
  bool premierExport = false; // the text as a first export by a writer that lists forms before their GUIDs
  // For each household, for each of its forms in the order it lists them
  // (2042, 2044, 2047, 2074, shield), whether the form had no GUID before
  // the export.
  std::vector<std::vector<bool>> sansGuid;
};

// Fills `donnee`, a new study, as `recette` says.
Etude Remplit(Recette& recette, TDonneeVestra& donnee);

// The text `texte` (written from the study) with the ids of the forms that
// had no GUID before the export left empty in the households' lists, as a
// writer that lists each household's forms before it gives them their GUIDs
// writes it.
std::string CommeUnPremierExport(const std::string& texte, const Etude& etude);

}  // namespace fuzz::exchange_import
