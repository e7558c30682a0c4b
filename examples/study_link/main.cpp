// What a host does with the study mapping link: it fills its tax-study
// record, exports it to a QMX file with LanceExportXMLFile, reads the file
// back into a fresh record with LanceMappingXMLFile and shows what came back.
//
//   example_study_link            works in a temporary folder, removed at the end
//   example_study_link DOSSIER    writes etude.qmx into DOSSIER and keeps it
#include <log4cxx/logger.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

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

bool LireTexte(const std::string& chemin, std::string& texte) {
  std::ifstream in(chemin, std::ios::binary);
  std::ostringstream contenu;
  contenu << in.rdbuf();
  texte = contenu.str();
  return static_cast<bool>(in);
}

}  // namespace

int main(int argc, char** argv) {
  wyq::log::ConfigureConsole(log4cxx::Level::getWarn());
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::cout << "usage: example_study_link [DOSSIER]\n";
    return 0;
  }
  if (argc > 2 || (argc > 1 && argv[1][0] == '-')) {
    std::cerr << "usage: example_study_link [DOSSIER]\n";
    return 2;
  }

  std::string dossier;
  std::optional<wyq::file::TempFolder> temporaire;  // private, removed at the end
  if (argc > 1) {
    dossier = argv[1];
  } else {
    try {
      dossier = temporaire.emplace("study_link").path();
    } catch (const wyq::file::Error& e) {
      std::cerr << e.what() << "\n";
      return 1;
    }
  }
  const std::string fichier = (fs::path(dossier) / "etude.qmx").string();

  structEtudeFiscale etude;
  structListeLettres* resultats = nullptr;
  RemplirEtude(etude, resultats);
  LanceExportXMLFile(fichier.c_str(), &etude);

  int code = 0;
  std::string texte;
  std::ostringstream out;
  if (!LireTexte(fichier, texte)) {
    std::cerr << wyq::cp1252::ToTerminal("Le fichier " + fichier + " n'a pas été écrit.\n");
    code = 1;
  } else {
    out << "== Étude exportée (" << (temporaire ? std::string("etude.qmx") : fichier) << ")\n" << texte << "\n";

    structEtudeFiscale relue;
    relue.lireFoyerFiscal = 1;
    const bool lu = LanceMappingXMLFile(fichier.c_str(), &relue, true);
    out << "== Étude relue : " << (lu ? "statut OK" : "statut KO") << "\n";
    Afficher(relue, out);
    LibereLettre(&relue.lettrage2042);
    code = lu ? 0 : 1;
  }
  std::cout << wyq::cp1252::ToTerminal(out.str());

  LibereLettre(&etude.lettrage2042);
  LibereLettre(&resultats);
  return code;
}
