// What a host does with the study mapping link: it fills its tax-study
// record, exports it to a QMX file with LanceExportXMLFile, reads the file
// back into a fresh record with LanceMappingXMLFile and shows what came back.
//
//   example_study_link            works in a temporary folder, removed at the end
//   example_study_link DOSSIER    writes etude.qmx into DOSSIER and keeps it
// `example_study_link --help` tells the arguments.
#include <log4cxx/appenderskeleton.h>
#include <log4cxx/helpers/transcoder.h>
#include <log4cxx/logger.h>
#include <log4cxx/spi/loggingevent.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "ltr42/ltr42.h"
#include "mappingqmx/servicemixte.h"
#include "wyq/cp1252.h"
#include "wyq/log.h"
#include "wyqfile/atomic_file.h"

namespace fs = std::filesystem;

namespace {

template <size_t N>
void Remplir(char (&champ)[N], const char* texte) {
  std::strncpy(champ, texte, N - 1);
  champ[N - 1] = '\0';
}

void Lettre(structListeLettres** liste, const char* nom, const char* valeur) {
  AjouteLettre(liste, StringAsId42(nom), valeur, 0, 0, 1, 1);
}

// The study of a married couple: their 2042 boxes and the computed tax.
void RemplirEtude(structEtudeFiscale& etude, structListeLettres*& resultats) {
  Lettre(&etude.lettrage2042, "SITUATIONFAMILLE", "M");
  Lettre(&etude.lettrage2042, "NBENFANTSCHARGE", "2");
  Lettre(&etude.lettrage2042, "SALAIRES_V", "42000");
  Lettre(&etude.lettrage2042, "SALAIRES_C", "31500");
  Lettre(&etude.lettrage2042, "REVENUSFONCIERS", "");  // no value: not exported
  Lettre(&etude.lettrage2042, "DONSORGANISMES", "350");
  Lettre(&resultats, "RES_RevenuImposable", "66150");
  Lettre(&resultats, "RES_NombreParts", "3");
  Lettre(&resultats, "RES_ImpotNet", "4187");
  etude.lettrageResultat = VaPremiereLettre(resultats);  // the host hands over its first result

  etude.civilitePersonne = 1;
  Remplir(etude.nomPersonne, "Lefèvre");
  Remplir(etude.prenomPersonne, "Hélène");
  etude.dateNaissance = {12, 4, 1978};
  Remplir(etude.idClient, "CLIENT");
  Remplir(etude.idEtude, "ETUDE-IR-2024");
  Remplir(etude.idFoyerFiscal, "FOYER-1");
  Remplir(etude.idDeclaration, "DECL-2042-1");
}

std::string Champ(const char* champ, size_t taille) { return std::string(champ, strnlen(champ, taille)); }

void Afficher(const structEtudeFiscale& etude, std::ostream& out) {
  out << "  étude            : " << Champ(etude.idEtude, sizeof etude.idEtude) << "\n"
            << "  foyer fiscal     : " << Champ(etude.idFoyerFiscal, sizeof etude.idFoyerFiscal) << "\n"
            << "  client           : " << Champ(etude.idClient, sizeof etude.idClient)
            << (etude.clientTrouve ? " (trouvé)" : " (non trouvé)") << "\n"
            << "  déclaration 2042 : " << Champ(etude.idDeclaration, sizeof etude.idDeclaration) << "\n"
            << "  lettres 2042     :\n";
  for (structListeLettres* l = VaPremiereLettre(etude.lettrage2042); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    char nom[80] = "?";
    Lettrage2042_GetNom(l->numero, nom, sizeof nom);
    out << "    " << nom << " (" << l->numero << ") = " << (l->texte != nullptr ? l->texte : "") << "\n";
  }
}

// Reads the whole file into `texte`; "" when done, else the system's reason
// (the file not opened, or a read that failed part-way).
std::string LireTexte(const std::string& chemin, std::string& texte) {
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  std::string pourquoi;
  char bloc[1 << 16];
  for (;;) {
    const ssize_t lus = ::read(fd, bloc, sizeof bloc);
    if (lus > 0) {
      texte.append(bloc, static_cast<size_t>(lus));
    } else if (lus == 0) {
      break;
    } else if (errno != EINTR) {
      pourquoi = std::strerror(errno);
      break;
    }
  }
  ::close(fd);
  return pourquoi;
}

const char kProgramme[] = "example_study_link";

void Aide() {
  std::cout << "usage: " << kProgramme << " [--journal NIVEAU] [DOSSIER]\n"
            << "Fills a host's income-tax study record, exports it as a QMX file, reads the file back\n"
            << "into a fresh record and prints the QMX text and what came back.\n"
            << "  DOSSIER           an existing folder where etude.qmx is written and kept, replacing a\n"
            << "                    file of that name (default: a private temporary folder, removed at the end)\n"
            << "  --journal NIVEAU  show the libraries' log lines from NIVEAU up on standard error:\n"
            << "                    off, fatal, error, warn, info, debug or trace (default: off)\n"
            << "  -h, --help        show this help\n"
            << "Texts are printed in the terminal's character set. Exit status: 0 done, 1 the file was not\n"
            << "written or not read back (the reason on standard error), 2 wrong usage.\n";
}

// "" when the command line is sound, else what is wrong with it.
std::string Lire(int argc, char** argv, std::string& dossier, std::string& journal, bool& aide) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      aide = true;
    } else if (arg == "--journal") {
      if (i + 1 >= argc) return arg + " needs a value";
      journal = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && dossier.empty()) {
      dossier = arg;
    } else {
      return "unexpected argument '" + arg + "'";
    }
  }
  for (const char* level : {"off", "fatal", "error", "warn", "info", "debug", "trace"}) {
    if (journal == level) return {};
  }
  return "unknown log level '" + journal + "'";
}

// The link tells why a file was not written only in its log: this keeps the
// last ERROR line it logs.
class DerniereErreur : public log4cxx::AppenderSkeleton {
 public:
  DerniereErreur() { setThreshold(log4cxx::Level::getError()); }
  void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&) override {
    texte_.clear();  // the transcoder appends
    log4cxx::helpers::Transcoder::encodeUTF8(event->getRenderedMessage(), texte_);
  }
  void close() override {}
  bool requiresLayout() const override { return false; }
  // The line in the system's Windows-1252, "" when none came.
  std::string Prendre() { return wyq::cp1252::FromUtf8(std::exchange(texte_, std::string())); }

 private:
  std::string texte_;  // UTF-8, as log4cxx holds it
};

// The libraries' lines on stderr from `niveau` up, as --journal asks, and
// their ERROR lines kept by `erreurs` whatever it asks.
void Journal(const log4cxx::LevelPtr& niveau, const std::shared_ptr<DerniereErreur>& erreurs) {
  wyq::log::ConfigureConsole(niveau);
  log4cxx::LoggerPtr racine = log4cxx::Logger::getRootLogger();
  for (const log4cxx::AppenderPtr& appender : racine->getAllAppenders()) {
    if (auto console = std::dynamic_pointer_cast<log4cxx::AppenderSkeleton>(appender)) console->setThreshold(niveau);
  }
  if (niveau->isGreaterOrEqual(log4cxx::Level::getError())) racine->setLevel(log4cxx::Level::getError());
  racine->addAppender(erreurs);
}

int Echec(const std::string& sujet, const std::string& raison) {
  std::cerr << kProgramme << ": " << sujet << ": " << raison << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dossier;
  std::string journal = "off";
  bool aide = false;
  const std::string faux = Lire(argc, argv, dossier, journal, aide);
  if (aide && faux.empty()) {
    Aide();
    return 0;
  }
  if (!faux.empty()) {
    std::cerr << kProgramme << ": " << faux << " (--help tells the usage)\n";
    return 2;
  }
  auto erreurs = std::make_shared<DerniereErreur>();
  Journal(log4cxx::Level::toLevel(journal, log4cxx::Level::getOff()), erreurs);

  std::optional<wyq::file::TempFolder> temporaire;  // private, removed at the end
  if (!dossier.empty()) {
    std::error_code erreur;
    const fs::file_status etat = fs::status(dossier, erreur);
    if (!fs::exists(etat)) return Echec(dossier, "no such folder");
    if (!fs::is_directory(etat)) return Echec(dossier, "is not a folder");
  } else {
    try {
      dossier = temporaire.emplace("study_link").path();
    } catch (const wyq::file::Error& e) {
      return Echec("temporary folder", e.what());
    }
  }
  const std::string fichier = (fs::path(dossier) / "etude.qmx").string();

  structEtudeFiscale etude;
  structListeLettres* resultats = nullptr;
  RemplirEtude(etude, resultats);
  // The export answers whether it wrote the file; why it did not, the link
  // logs.
  erreurs->Prendre();
  const bool ecrit = LanceExportXMLFile(fichier.c_str(), &etude);
  const std::string pourquoi = erreurs->Prendre();

  int code = 0;
  std::string texte;
  std::ostringstream out;
  const std::string illisible = ecrit ? LireTexte(fichier, texte) : std::string();
  if (!ecrit) {
    code = Echec(fichier, wyq::cp1252::ToTerminal("le fichier n'a pas été écrit" +
                                                  (pourquoi.empty() ? std::string(".") : " : " + pourquoi)));
  } else if (!illisible.empty()) {
    // The system's reason, in the locale's character set already.
    code = Echec(fichier, wyq::cp1252::ToTerminal("le fichier écrit n'a pas pu être lu : ") + illisible);
  } else {
    // The path is the system's, the rest the suite's Windows-1252 texts.
    std::cout << wyq::cp1252::ToTerminal("== Étude exportée (") << (temporaire ? std::string("etude.qmx") : fichier)
              << ")\n";
    out << texte << "\n";

    structEtudeFiscale relue;
    relue.lireFoyerFiscal = 1;
    const bool lu = LanceMappingXMLFile(fichier.c_str(), &relue, true);
    out << "== Étude relue : " << (lu ? "statut OK" : "statut KO") << "\n";
    Afficher(relue, out);
    LibereLettre(&relue.lettrage2042);
    std::cout << wyq::cp1252::ToTerminal(out.str());
    if (!lu) code = Echec(fichier, wyq::cp1252::ToTerminal("l'étude n'a pas été relue (statut KO)."));
  }

  LibereLettre(&etude.lettrage2042);
  LibereLettre(&resultats);
  return code;
}
