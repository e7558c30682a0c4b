// A study of the host's model filled from fuzz bytes, through the model's
// own setters, fields and the letter lists of its forms, with a record of
// every value it sets (exchange_etat.h): the input of the exchange's round
// trip and the model it is compared with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "exchange_etat.h"

class TDonneeVestra;

namespace fuzz::exchange {

// The bytes, read in order; past their end every read gives 0.
class Octets {
 public:
  Octets(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Octet() { return position_ < size_ ? data_[position_++] : 0; }
  // Whether every byte has been read: what is filled from then on stays
  // empty, so that the work of a study stays within its input's size.
  bool Lus() const { return position_ >= size_; }
  size_t Restants() const { return position_ < size_ ? size_ - position_ : 0; }
  bool Oui() { return (Octet() & 1) != 0; }
  // From 0 to `plus`.
  size_t Jusqua(size_t plus) { return Octet() % (plus + 1); }
  uint32_t Mot() {
    uint32_t mot = 0;
    for (int i = 0; i < 4; ++i) mot = (mot << 8) | Octet();
    return mot;
  }
  // Texts of every kind: empty, numbers, any bytes, long ones, blanks,
  // markup characters, bytes of the code page's upper half.
  std::string Texte();
  // Doubles of every kind: amounts of every size, both zeros, the largest,
  // the smallest, subnormal, infinite and not-a-number values, any 64 bits.
  double Double();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// What the host knows of a study besides what the text carries, and how the
// round trip runs.
struct Parametres {
  bool lettresVides = false;  // setting 49: letters without value are written too
  int32_t racine = 0;         // the root kind of the export
  std::string type;           // the study's type: "IR", "2035", "SCI" or another text
  std::string version;        // the release label the text is read as written by (a known one)
  bool etudePleine = false;   // the text is also read into a study that already holds data
  bool etrangeres = false;    // the text read gets, in every `base`, a letter no dictionary knows
};

Parametres LitParametres(Octets& octets);

// Fills `donnee`: its study record, client, civil status, advisers, study
// complement, one to three tax households with every form and their item
// lists (some items without any value), the wealth-tax form with its annexes
// (annex 4 as the host may hold it: its fixed elements first, or in any
// order and of any category), the attached notes, and the form of a study
// of type "2035" or "SCI". Every value set is recorded into `record`, under
// the names that Releve (exchange_etat.h) gives the study; a list recorded is
// the whole list. With `lue`, the study is one a text is read into that
// already holds data: none of its forms' GUIDs is an id a text carries.
void RemplitEtude(Octets& octets, const Parametres& parametres, TDonneeVestra& donnee, Etat& record,
                  bool lue = false);

}  // namespace fuzz::exchange
