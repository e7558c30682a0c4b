#include "mapping_request/study_link.h"

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ltr42/ltr42.h"
#include "mapping_request/study_model.h"
#include "mappingqmx/servicemixte.h"
#include "msgbox/msgbox.h"
#include "support/fuzz_target.h"

namespace fuzz::mapping {

namespace {

namespace fs = std::filesystem;
using lien::Champ;
using lien::EtudeQmx;
using lien::Fiche;

// Ids of the studies: they meet (households and declarations naming the same
// one), are empty, or run to 20 and 21 characters.
const char* const kIds[] = {"F1", "F2", "", "F1234567890123456789X", "F1234567890123456789", "E1", "P1"};
constexpr int kNombreIds = 7;
// What the record's id fields hold before: a text, nothing, or 21 bytes
// without a NUL.
const char* const kIdsHote[] = {"avant", "", "F1234567890123456789X", "F1"};
const char* const kNoms[] = {"SALAIRES_V", "SALAIRES_C", "DIVIDENDES", "PENSIONS_V", "PERP_V", "INCONNUE"};
const char* const kValeursLettres[] = {"30000", "", "1500,25", "a&b<c", "7", " 12 "};

std::optional<std::string> IdOuRien(session::Input& input) {
  const int n = input.Number(kNombreIds + 1);
  if (n == kNombreIds) return std::nullopt;
  return std::string(kIds[n]);
}

EtudeQmx LireEtudeQmx(session::Input& input) {
  EtudeQmx e;
  e.racine = input.Number(8) == 7 ? "autre" : "qmx";
  e.coupe = input.Number(8) == 7;
  const int etudes = input.Number(8);
  e.etudes = etudes != 0;
  e.etude = etudes > 1;
  e.id = IdOuRien(input);
  e.fiscalite = input.Number(8) != 0;
  const int foyers = input.Number(8);
  e.foyers = foyers != 0;
  e.foyer = foyers > 1;
  e.idFoyer = IdOuRien(input);
  for (int i = input.Number(3); i > 0; --i) {
    const int role = input.Number(3);
    e.personnes.push_back({role == 2 ? std::nullopt : std::optional<std::string>(role == 0 ? "CLIENT" : "CONJOINT"),
                           kIds[input.Number(kNombreIds)]});
  }
  e.declarations = input.Number(8) != 0;
  for (int i = input.Number(3); i > 0; --i) {
    lien::DeclarationQmx d;
    d.id = IdOuRien(input);
    const char* const modeles[] = {"2042", "2042", "2044", ""};
    const int modele = input.Number(5);
    if (modele < 4) d.modele = modeles[modele];
    d.foyer = IdOuRien(input);
    for (int j = input.Number(5); j > 0; --j) {
      const int nom = input.Number(7);
      d.lettres.push_back({nom == 6 ? std::nullopt : std::optional<std::string>(kNoms[nom]), kValeursLettres[input.Number(6)]});
    }
    e.decls.push_back(d);
  }
  return e;
}

// The host's record, which owns its list.
struct Hote : structEtudeFiscale {
  Hote() = default;
  Hote(const Hote&) = delete;
  Hote& operator=(const Hote&) = delete;
  ~Hote() { LibereLettre(&lettrage2042); }
};

void Remplit(char (&champ)[21], const char* texte) {
  std::memset(champ, 0, sizeof champ);
  std::memcpy(champ, texte, std::min(std::strlen(texte), sizeof champ));
}

Champ ChampDe(const char (&champ)[21]) {
  Champ c;
  std::memcpy(c.data(), champ, c.size());
  return c;
}

// The record against the model; the letters the import added become known
// letters of the model.
void CompareFiche(const char* pas, Hote& hote, Fiche& fiche, session::Input& input) {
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
  for (structListeLettres* l = VaPremiereLettre(hote.lettrage2042); !FinListeLettre(l); l = VaLettreSuivante(l), ++i) {
    if (i == fiche.lettres.size()) echec("the record holds more letters than the model");
    lien::LettreHote& attendue = fiche.lettres[i];
    if (attendue.noeud != nullptr && attendue.noeud != l) echec("a letter of the record moved");
    const std::optional<std::string> texte = l->texte != nullptr ? std::optional<std::string>(l->texte) : std::nullopt;
    if (l->numero != attendue.numero || texte != attendue.texte || l->indice != attendue.indice) {
      echec("a letter of the record differs from the model's");
    }
    attendue.noeud = l;
  }
  if (i != fiche.lettres.size()) echec("the record holds fewer letters than the model");
  const void* designee = fiche.designee < 0 ? nullptr : fiche.lettres[static_cast<size_t>(fiche.designee)].noeud;
  if (hote.lettrage2042 != designee) echec("the record's list designates another letter");
}

}  // namespace

void RunStudyLink(session::Input& input) {
  Hote hote;
  Fiche fiche;
  hote.lireFoyerFiscal = fiche.lireFoyerFiscal = input.Flag() ? 1 : 0;
  hote.clientTrouve = fiche.clientTrouve = static_cast<uint8_t>(input.Number(2));
  for (auto champ : {&structEtudeFiscale::idClient, &structEtudeFiscale::idEtude, &structEtudeFiscale::idClientCopie,
                     &structEtudeFiscale::idFoyerFiscal, &structEtudeFiscale::idDeclaration}) {
    Remplit(hote.*champ, kIdsHote[input.Number(4)]);
  }
  fiche.idClient = ChampDe(hote.idClient);
  fiche.idEtude = ChampDe(hote.idEtude);
  fiche.idClientCopie = ChampDe(hote.idClientCopie);
  fiche.idFoyerFiscal = ChampDe(hote.idFoyerFiscal);
  fiche.idDeclaration = ChampDe(hote.idDeclaration);
  // The host's letters: of a 2042 name or of none, with a value or without,
  // some of them letters of a table.
  for (int i = input.Number(6); i > 0; --i) {
    const int nom = input.Number(7);
    const int16_t numero = nom == 6 ? int16_t{999} : StringAsId42(kNoms[nom]);
    const int texte = input.Number(7);
    const char* valeur = texte == 6 ? nullptr : kValeursLettres[texte];
    const bool table = input.Number(4) == 3 && hote.lettrage2042 != nullptr;
    if (table) {
      AjouteTabLettre(hote.lettrage2042, 0, numero, valeur, 0);
    } else {
      AjouteLettre(&hote.lettrage2042, numero, valeur, 0, 0, 1, 1);
      fiche.designee = static_cast<int>(fiche.lettres.size());
    }
    fiche.lettres.push_back({nullptr, numero, valeur ? std::optional<std::string>(valeur) : std::nullopt, table ? 0 : -1});
  }
  input.Trace("study link: " + std::to_string(fiche.lettres.size()) + " letters, household " +
              (fiche.lireFoyerFiscal ? "read" : "not read"));
  CompareFiche("the host's record", hote, fiche, input);

  std::string modele = (fs::temp_directory_path() / "fuzz_lien_XXXXXX").string();
  if (::mkdtemp(modele.data()) == nullptr) Fail("no temporary folder");
  struct Efface {
    std::string chemin;
    ~Efface() {
      std::error_code ignored;
      fs::remove_all(chemin, ignored);
    }
  } efface{modele};
  const std::string fichier = modele + "/etude.qmx";

  std::optional<EtudeQmx> derniere;
  while (input.More()) {
    const int pas = input.Step("ifremc");
    if (pas < 0) break;
    const char quoi = "ifremc"[pas];
    if (quoi == 'c') {
      hote.lireFoyerFiscal = fiche.lireFoyerFiscal = fiche.lireFoyerFiscal ? 0 : 1;
      input.Trace(std::string("the household is ") + (fiche.lireFoyerFiscal ? "read" : "not read"));
      continue;
    }
    if (quoi == 'm') {
      input.Trace("import of a missing file");
      msgbox::ClearBoxes();
      if (LanceMappingXMLFile((modele + "/absent.qmx").c_str(), &hote, input.Flag())) Fail("a missing file was imported");
      if (msgbox::Boxes().size() != 1) Fail("a missing file was not reported in one message box");
      msgbox::ClearBoxes();
      CompareFiche("missing file", hote, fiche, input);
      continue;
    }
    const bool validation = input.Flag();
    EtudeQmx etude;
    if (quoi == 'e') {
      etude = lien::Exporte(fiche);
      if (!LanceExportXMLFile(fichier.c_str(), &hote)) Fail("the export answered false");
    } else if (quoi == 'r') {
      if (!derniere) continue;
      etude = *derniere;
    } else {
      etude = LireEtudeQmx(input);
      derniere = etude;
    }
    const bool parFichier = quoi == 'e' || quoi == 'f' || (quoi == 'r' && input.Flag());
    if (quoi != 'e' && parFichier) std::ofstream(fichier, std::ios::binary | std::ios::trunc) << etude.Texte();
    input.Trace(std::string(quoi == 'e' ? "export, then import" : quoi == 'r' ? "the same import" : "import") +
                (parFichier ? " through the file" : "") + (validation ? ", validated" : "") + ": " +
                (quoi == 'e' ? std::string() : etude.Texte()));
    const bool attendu = lien::Importe(etude, validation, fiche);
    const bool obtenu = parFichier ? LanceMappingXMLFile(fichier.c_str(), &hote, validation)
                                   : mappingqmx::LanceMappingFiscalite(etude.Texte(), &hote, validation);
    if (obtenu != attendu) {
      input.Trace(std::string("the import answered ") + (obtenu ? "true" : "false"));
      Fail("the import answered otherwise than the model says");
    }
    CompareFiche(attendu ? "accepted import" : "refused import", hote, fiche, input);
  }
}

}  // namespace fuzz::mapping
