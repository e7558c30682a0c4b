// The letters the study reads as numbers. A list goes into the study, or out
// of it into a text, under strict reading (zvlist.h): a letter whose text the
// study reads as a number and which is none refuses the text, naming the
// letter, on reading as on writing.
#pragma once

#include <string>

#include "altova/exception.h"
#include "dictionnaires_formulaires.h"
#include "noms_lettres.h"
#include "zvlist/zvlist.h"

namespace vtqtransfer {

// "la valeur « 12abc » de la lettre « NOM » n'est pas un nombre", the letter
// left out when its name is not known.
inline std::string MessageNombre(const std::string& valeur, const std::string& lettre) {
  constexpr size_t kLongueurCitee = 40;
  const std::string cite = valeur.size() > kLongueurCitee ? valeur.substr(0, kLongueurCitee) + "..." : valeur;
  return "la valeur « " + cite + " »" + (lettre.empty() ? "" : " de la lettre « " + lettre + " »") +
         " n'est pas un nombre";
}

// Runs `transfert`, which moves `liste` (as it stands when the mover refuses
// a text: a conversion may have replaced it) into the study or out of it.
// `nomDe` (number, buffer of kTailleNom + 1) writes a letter's name and
// answers non-zero when it knows the number. A refused text throws
// altova::CXmlException.
template <class NomDe, class Transfert>
void NombresStricts(structListeLettres* const& liste, NomDe nomDe, Transfert transfert) {
  const TLectureStricte stricte;
  try {
    transfert();
  } catch (const TNombreIllisible& illisible) {
    std::string lettre;
    for (structListeLettres* l = VaPremiereLettre(liste); !FinListeLettre(l); l = VaLettreSuivante(l)) {
      if (illisible.Texte() == nullptr || l->texte != illisible.Texte()) continue;
      char nom[kTailleNom + 1] = {};
      if (nomDe(l->numero, nom) != 0) lettre = nom;
      break;
    }
    throw altova::CXmlException(0, MessageNombre(illisible.Valeur(), lettre));
  }
}

// The names of a form's letters (form index, dictionnaires_formulaires.h), for NombresStricts.
inline auto NomsDuFormulaire(int formulaire) {
  return [formulaire](int16_t numero, char* nom) -> int32_t {
    const DictionnaireFormulaire* dictionnaire = DictionnaireParIndice(formulaire);
    return dictionnaire != nullptr ? dictionnaire->nom(numero, nom, kTailleNom + 1) : 0;
  };
}

}  // namespace vtqtransfer
