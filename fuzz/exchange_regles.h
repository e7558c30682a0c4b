// The exchange's rules as the round trip's model states them: which values
// of a study its text carries, and how (CeQueLeTextePorte), and which studies
// its writer refuses (RefusDuRedacteur). Everything else a study holds comes
// back as it was; a value the text does not carry keeps, in the study that
// reads it, the value that study had (exchange_etat.h, Applique).
#pragma once

#include <string>

#include "exchange_etat.h"

namespace fuzz::exchange {

// How the text is written and read.
struct Lecture {
  bool lettresVides = false;   // setting 49: letters without value are written too
  bool etudeComplete = true;   // the root `vestra`, with the client and the study; `fiscalite` alone otherwise
  std::string type;            // the study's type
  std::string version;         // the release label the text carries
  bool etrangeres = false;     // every `base` of the text also holds a letter no dictionary knows
};

// A text as XML carries it: no control character but tab, line feed and
// carriage return; the writer puts a space in their place.
std::string Xml(std::string texte);

// Whether a study of that type has households (and so declarations).
bool AvecFoyers(const std::string& type);

// Why the writer refuses a study in that state, empty when it writes it.
std::string RefusDuRedacteur(const Etat& etude, const Lecture& lecture);

// What the text written from a study in that state carries, as its reader
// stores it: the values by name, the lists with the items it keeps.
Etat CeQueLeTextePorte(const Etat& etude, const Lecture& lecture);

}  // namespace fuzz::exchange
