/*
 * Checks a host record against the model and feeds the model as it goes: each letter compared
 * leaves its node's address there, so the next call can tell whether a letter moved.
 */
#include "mapping_request/study_host.h"

#include <cstring>
#include <optional>

#include "support/fuzz_target.h"

namespace fuzz::mapping {

// Bytes past a NUL are taken too, so leftovers in a field count in the comparison.
lien::Champ ChampDe(const char (&champ)[21]) {
  lien::Champ c;
  std::memcpy(c.data(), champ, c.size());
  return c;
}

void CompareFiche(const char* pas, Hote& hote, lien::Fiche& fiche, session::Input& input) {
  const auto echec = [&](const char* quoi) {
    input.Trace(std::string(pas) + ": " + quoi);
    Fail(quoi);
  };
  if (hote.lireFoyerFiscal != fiche.lireFoyerFiscal || hote.clientTrouve != fiche.clientTrouve) {
    echec("the record's flags differ from the model's");
  }
  if (ChampDe(hote.idEtude) != fiche.idEtude || ChampDe(hote.idFoyerFiscal) != fiche.idFoyerFiscal ||
      ChampDe(hote.idClient) != fiche.idClient || ChampDe(hote.idClientCopie) != fiche.idClientCopie ||
      ChampDe(hote.idDeclaration) != fiche.idDeclaration) {
    echec("the record's ids differ from the model's");
  }
  size_t i = 0;
  // The list may designate any of its letters, so the walk first goes back to the head.
  for (structListeLettres* l = VaPremiereLettre(hote.lettrage2042); !FinListeLettre(l); l = VaLettreSuivante(l), ++i) {
    if (i == fiche.lettres.size()) echec("the record holds more letters than the model");
    lien::LettreHote& attendue = fiche.lettres[i];
    if (attendue.noeud != nullptr && attendue.noeud != l) echec("a letter of the record moved");
    // A letter without text and one with an empty text stay distinct: nullopt against an empty
    // string.
    const std::optional<std::string> texte = l->texte != nullptr ? std::optional<std::string>(l->texte) : std::nullopt;
    if (l->numero != attendue.numero || texte != attendue.texte || l->indice != attendue.indice ||
        l->indice2 != attendue.indice2) {
      echec("a letter of the record differs from the model's");
    }
    attendue.noeud = l;
  }
  if (i != fiche.lettres.size()) echec("the record holds fewer letters than the model");
  // Looked up after the walk, which is what gives a newly added letter its node; -1 stands for a
  // null list.
  const void* designee = fiche.designee < 0 ? nullptr : fiche.lettres[static_cast<size_t>(fiche.designee)].noeud;
  if (hote.lettrage2042 != designee) echec("the record's list designates another letter");
}

}  // namespace fuzz::mapping
