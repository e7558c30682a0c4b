#include "mapping_request/study_elsewhere.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "ltr42/ltr42.h"
#include "mappingqmx/servicemixte.h"
#include "support/fuzz_target.h"

namespace fuzz::mapping {

namespace {

using lien::Fiche;
using lien::LettreHote;

const char* const kNoms[] = {"SALAIRES_V", "SALAIRES_C", "DIVIDENDES", "PENSIONS_V", "PERP_V", "INCONNUE"};
const char* const kValeurs[] = {"30000", "", "1500,25", "a&b<c", "3", " 12 "};

// The table of a letter: both indexes below 0 is none, whatever they are.
bool MemeTable(const LettreHote& a, const LettreHote& b) {
  const bool horsA = a.indice < 0 && a.indice2 < 0;
  const bool horsB = b.indice < 0 && b.indice2 < 0;
  return a.numero == b.numero && (horsA ? horsB : !horsB && a.indice == b.indice && a.indice2 == b.indice2);
}

// The letters the export writes: of a 2042 name and holding a value, in
// the list's order.
std::vector<LettreHote> Ecrites(const Fiche& fiche) {
  std::vector<LettreHote> ecrites;
  for (const LettreHote& l : fiche.lettres) {
    char nom[80];
    if (Lettrage2042_GetNom(l.numero, nom, sizeof nom) != 0 && l.texte && !l.texte->empty()) ecrites.push_back(l);
  }
  return ecrites;
}

std::optional<std::string> Valeur(session::Input& input) {
  const int n = input.Number(7);
  return n == 6 ? std::nullopt : std::optional<std::string>(kValeurs[n]);
}

std::string Decrite(const LettreHote& l) {
  return std::to_string(l.numero) + "[" + std::to_string(l.indice) + "][" + std::to_string(l.indice2) +
         "]=" + l.texte.value_or("<null>");
}

}  // namespace

void ExportLuAilleurs(session::Input& input, Hote& hote, Fiche& fiche, const std::string& fichier) {
  const std::vector<LettreHote> ecrites = Ecrites(fiche);
  // The other record's letters: one for each letter written, then others of
  // numbers and tables the export does not write; in an order of the input's.
  std::vector<LettreHote> lettres;
  for (const LettreHote& e : ecrites) lettres.push_back({nullptr, e.numero, Valeur(input), e.indice, e.indice2});
  for (int i = input.Number(6); i > 0; --i) {
    const int nom = input.Number(7);
    LettreHote l{nullptr, nom == 6 ? int16_t{999} : StringAsId42(kNoms[nom]), std::nullopt, -1, -1};
    const int sorte = input.Number(3);
    if (sorte > 0) l.indice = static_cast<int32_t>(input.Number(3)) - (sorte == 2 ? 1 : 0);
    if (sorte == 2) l.indice2 = std::array<int32_t, 3>{0, 1, -7}[static_cast<size_t>(input.Number(3))];
    l.texte = Valeur(input);
    bool ecrite = false;
    for (const LettreHote& e : ecrites) ecrite = ecrite || MemeTable(e, l);
    if (!ecrite) lettres.push_back(l);
  }
  for (size_t i = 1; i < lettres.size(); ++i) {
    std::swap(lettres[i], lettres[static_cast<size_t>(input.Number(static_cast<int>(i) + 1))]);
  }

  Hote autre;
  Fiche ficheAutre;
  autre.lireFoyerFiscal = ficheAutre.lireFoyerFiscal = input.Number(4) != 0 ? 1 : 0;
  std::string trace = "export read into another record:";
  for (const LettreHote& l : lettres) {
    if (AjouteLettre(&autre.lettrage2042, l.numero, l.texte ? l.texte->c_str() : nullptr, 0, 0, 1, 1) == 0) {
      Fail("the other record's letter was not added");
    }
    // The list designates the letter added; the host gives it its table.
    autre.lettrage2042->indice = l.indice;
    autre.lettrage2042->indice2 = l.indice2;
    ficheAutre.designee = static_cast<int>(ficheAutre.lettres.size());
    ficheAutre.lettres.push_back(l);
    trace += " " + Decrite(l);
  }
  ficheAutre.idClient = ChampDe(autre.idClient);
  ficheAutre.idEtude = ChampDe(autre.idEtude);
  ficheAutre.idClientCopie = ChampDe(autre.idClientCopie);
  ficheAutre.idFoyerFiscal = ChampDe(autre.idFoyerFiscal);
  ficheAutre.idDeclaration = ChampDe(autre.idDeclaration);
  const bool validation = input.Flag();
  input.Trace(trace + (validation ? ", validated" : ""));
  CompareFiche("the other record", autre, ficheAutre, input);

  if (!LanceExportXMLFile(fichier.c_str(), &hote)) Fail("the export answered false");
  CompareFiche("the record exported", hote, fiche, input);

  // What the other record must become: the ids as the export wrote them, and
  // each letter written in the next letter of its number and table.
  Fiche attendue = ficheAutre;
  const bool accepte = lien::Importe(lien::Exporte(fiche), validation, attendue);
  if (accepte) {
    std::vector<bool> prise(attendue.lettres.size(), false);
    for (const LettreHote& e : ecrites) {
      size_t i = 0;
      while (i < attendue.lettres.size() && (prise[i] || !MemeTable(attendue.lettres[i], e))) ++i;
      if (i == attendue.lettres.size()) Fail("the other record holds no letter for a letter written");
      prise[i] = true;
      attendue.lettres[i].texte = e.texte;
      attendue.designee = static_cast<int>(i);
    }
  }
  const bool obtenu = LanceMappingXMLFile(fichier.c_str(), &autre, validation);
  if (obtenu != accepte) Fail("the export read into another record answered otherwise than the model says");
  CompareFiche(accepte ? "export read into another record" : "refused export read into another record", autre, attendue,
               input);
}

}  // namespace fuzz::mapping
