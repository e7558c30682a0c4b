#include "mapping_request/study_link.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ltr42/ltr42.h"
#include "mapping_request/study_elsewhere.h"
#include "mapping_request/study_host.h"
#include "mapping_request/study_model.h"
#include "mappingqmx/servicemixte.h"
#include "msgbox/msgbox.h"
#include "suite/file_size_limit.h"
#include "support/fuzz_target.h"

namespace fuzz::mapping {

namespace {

namespace fs = std::filesystem;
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

// A study the target writes; with `types`, its letters may carry a type.
EtudeQmx LireEtudeQmx(session::Input& input, bool types) {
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
      lien::LettreQmx l{nom == 6 ? std::nullopt : std::optional<std::string>(kNoms[nom]), kValeursLettres[input.Number(6)],
                        std::nullopt};
      const int type = types ? input.Number(lien::kNombreTypes + 1) : lien::kNombreTypes;
      if (type < lien::kNombreTypes) l.type = lien::kTypes[type].texte;
      d.lettres.push_back(l);
    }
    e.decls.push_back(d);
  }
  return e;
}

void Remplit(char (&champ)[21], const char* texte) {
  std::memset(champ, 0, sizeof champ);
  std::memcpy(champ, texte, std::min(std::strlen(texte), sizeof champ));
}

}  // namespace

namespace {

// A letter the host adds to its 2042 list: outside any table (the list then
// designates it), of a table (`indice`) or of a table of tables (`indice2`
// too, any value), which an existing list takes at its end with the indexes
// given, whatever they are.
enum class SorteLettre { horsTable, table, tableDeTables };
void AjouteLettreHote(Hote& hote, Fiche& fiche, int16_t numero, const char* valeur, SorteLettre sorte,
                      int32_t indice = -1, int32_t indice2 = -1) {
  if (sorte == SorteLettre::horsTable) {
    AjouteLettre(&hote.lettrage2042, numero, valeur, 0, 0, 1, 1);
    fiche.designee = static_cast<int>(fiche.lettres.size());
    indice = indice2 = -1;
  } else if (sorte == SorteLettre::table) {
    AjouteTabLettre(hote.lettrage2042, indice, numero, valeur, 0);
    indice2 = -1;
  } else {
    AjouteTabTabLettre(hote.lettrage2042, indice, indice2, numero, valeur, 0);
  }
  fiche.lettres.push_back(
      {nullptr, numero, valeur ? std::optional<std::string>(valeur) : std::nullopt, indice, indice2});
}

// An exported text with the mark of its study and the `type` of its letters
// taken out: what an earlier release wrote for the same record.
std::string SansTypes(std::string texte) {
  static const std::string kFinMarque = "</applications>";
  const size_t marque = texte.find("<applications>");
  if (marque == std::string::npos) Fail("the export carries no mark");
  texte.erase(marque, texte.find(kFinMarque, marque) + kFinMarque.size() - marque);
  for (size_t at = texte.find("<lettre "); at != std::string::npos; at = texte.find("<lettre ", at + 1)) {
    const size_t fin = texte.find('>', at);
    const size_t type = texte.find(" type=\"", at);
    if (type < fin) texte.erase(type, texte.find('"', type + 7) + 1 - type);
  }
  return texte;
}

// What a path holds, to compare before and after a write: the kind of
// thing, its permission bits and, for a file, its bytes; and the names of
// its folder.
std::string Etat(const std::string& dossier, const std::string& chemin) {
  std::string etat;
  struct stat info {};
  if (::lstat(chemin.c_str(), &info) != 0) {
    etat = "absent";
  } else if (S_ISREG(info.st_mode)) {
    std::ifstream in(chemin, std::ios::binary);
    etat = "file " + std::to_string(info.st_mode & 07777) + " " +
           std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    etat = (S_ISDIR(info.st_mode) ? "folder " : S_ISFIFO(info.st_mode) ? "fifo " : "other ") +
           std::to_string(info.st_mode & 07777);
  }
  std::error_code ignored;
  for (const auto& entree : fs::directory_iterator(dossier, ignored)) etat += " + " + entree.path().filename().string();
  return etat;
}

// An export whose file cannot be written: a folder or a FIFO at the path, a
// file no one may write, a folder that does not exist, a disk that fills up.
// The export answers false and leaves the path, its folder and the record
// as they were.
void ExportRefuse(session::Input& input, Hote& hote, Fiche& fiche, const std::string& dossier) {
  const char* const kSortes[] = {"a folder", "a FIFO", "a read-only file", "a missing folder", "a full disk"};
  const int sorte = input.Number(5);
  const std::string chemin = sorte == 3 ? dossier + "/absent/etude.qmx" : dossier + "/bloque.qmx";
  if (sorte == 0 && ::mkdir(chemin.c_str(), 0700) != 0) Fail("no folder made");
  if (sorte == 1 && ::mkfifo(chemin.c_str(), 0600) != 0) Fail("no FIFO made");
  if (sorte == 2 || sorte == 4) {
    std::ofstream(chemin, std::ios::binary) << "ancien";
    if (::chmod(chemin.c_str(), sorte == 2 ? 0444 : 0640) != 0) Fail("the file's bits cannot be set");
  }
  input.Trace(std::string("export to ") + kSortes[sorte]);
  const std::string avant = Etat(dossier, chemin);
  bool ecrit = true;
  {
    const suite::test::FileSizeLimit disque(64, sorte == 4);
    ecrit = LanceExportXMLFile(chemin.c_str(), &hote);
  }
  if (ecrit) Fail("an export that could not write its file answered true");
  if (Etat(dossier, chemin) != avant) Fail("an export that could not write its file changed what the path holds");
  CompareFiche("refused export", hote, fiche, input);
  std::error_code ignored;
  fs::remove_all(sorte == 3 ? dossier + "/absent" : chemin, ignored);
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
    AjouteLettreHote(hote, fiche, numero, valeur, table ? SorteLettre::table : SorteLettre::horsTable, 0);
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

  // The steps: i, f, r imports (through the text, through the file, the
  // same again), e an export read back, m a missing file, c the household
  // switch; then a the host adds a letter, t an import whose letters carry
  // types, x an export that cannot write its file, o an export in the format
  // written before letters carried their table, read back, k an export read
  // into another record (study_elsewhere.h), b an import of a study marked as
  // the link writes it now, whose letters carry types.
  constexpr const char* kPas = "ifremcatxokb";
  std::optional<EtudeQmx> derniere;
  while (input.More()) {
    const int pas = input.Step(kPas, 6);
    if (pas < 0) break;
    const char quoi = kPas[pas];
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
    if (quoi == 'a') {
      const int nom = input.Number(7);
      const int16_t numero = nom == 6 ? int16_t{999} : StringAsId42(kNoms[nom]);
      const int texte = input.Number(7);
      const char* valeur = texte == 6 ? nullptr : kValeursLettres[texte];
      // Outside any table, of a table, of a table of tables (its first index
      // -1 to 1, its second 0, 1 or -7, as a host may set them).
      const int sorte = input.Number(3);
      const int32_t indice = static_cast<int32_t>(input.Number(3)) - (sorte == 2 ? 1 : 0);
      const int32_t indice2 = std::array<int32_t, 3>{0, 1, -7}[static_cast<size_t>(input.Number(3))];
      const SorteLettre laSorte =
          hote.lettrage2042 == nullptr ? SorteLettre::horsTable : static_cast<SorteLettre>(sorte);
      input.Trace("the host adds " + std::to_string(numero) + "=" + (valeur ? valeur : "<null>") +
                  (laSorte == SorteLettre::table ? " of table [" + std::to_string(indice) + "]"
                   : laSorte == SorteLettre::tableDeTables
                       ? " of table [" + std::to_string(indice) + "][" + std::to_string(indice2) + "]"
                       : std::string()));
      AjouteLettreHote(hote, fiche, numero, valeur, laSorte, indice, indice2);
      CompareFiche("the host's letter", hote, fiche, input);
      continue;
    }
    if (quoi == 'x') {
      ExportRefuse(input, hote, fiche, modele);
      continue;
    }
    if (quoi == 'k') {
      ExportLuAilleurs(input, hote, fiche, fichier);
      continue;
    }
    const bool validation = input.Flag();
    if (quoi == 'e' || quoi == 'o') {
      // Exported and read back, the record is as it was: its letters, their
      // nodes, their tables; the ids the export wrote read back into their
      // fields (the client's copy and the flag that it was found with them).
      // So too for the file an earlier release wrote of the record, which
      // named no table: the link's export without its types, or the study
      // the model writes as that release did.
      if (quoi == 'e') {
        input.Trace(std::string("export, then import through the file") + (validation ? ", validated" : ""));
        if (!LanceExportXMLFile(fichier.c_str(), &hote)) Fail("the export answered false");
      } else {
        const bool parLeModele = input.Flag();
        std::string texte = lien::ExporteSansTypes(fiche).Texte();
        if (!parLeModele) {
          if (!LanceExportXMLFile(fichier.c_str(), &hote)) Fail("the export answered false");
          std::ifstream in(fichier, std::ios::binary);
          texte = SansTypes(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        std::ofstream(fichier, std::ios::binary | std::ios::trunc) << texte;
        input.Trace(std::string("a file without types, then import through the file") +
                    (validation ? ", validated" : "") + ": " + texte);
      }
      Fiche attendue = fiche;
      const bool accepte = lien::Importe(lien::Exporte(fiche), validation, attendue);
      if (accepte) attendue.designee = lien::DesigneeApresAllerRetour(fiche);
      const bool obtenu = LanceMappingXMLFile(fichier.c_str(), &hote, validation);
      if (obtenu != accepte) Fail("the export read back answered otherwise than the model says");
      fiche = attendue;
      const char* const pas = quoi == 'e' ? (accepte ? "export read back" : "refused export read back")
                                          : (accepte ? "file without types read back" : "refused file without types");
      CompareFiche(pas, hote, fiche, input);
      continue;
    }
    EtudeQmx etude;
    if (quoi == 'r') {
      if (!derniere) continue;
      etude = *derniere;
    } else {
      etude = LireEtudeQmx(input, quoi == 't' || quoi == 'b');
      etude.marque = quoi == 'b';
      derniere = etude;
    }
    const bool parFichier = quoi == 'f' || (quoi != 'i' && input.Flag());
    if (parFichier) std::ofstream(fichier, std::ios::binary | std::ios::trunc) << etude.Texte();
    input.Trace(std::string(quoi == 'r' ? "the same import" : "import") + (parFichier ? " through the file" : "") +
                (validation ? ", validated" : "") + ": " + etude.Texte());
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
