// What a host does with the study mapping link: it fills its tax-study
// record, exports it to a QMX file with LanceExportXMLFile, reads the file
// back into a fresh record with LanceMappingXMLFile and shows what came back.
//
//   example_study_link            works in a temporary folder, removed at the end
//   example_study_link DOSSIER    writes etude.qmx into DOSSIER and keeps it
#include <log4cxx/basicconfigurator.h>
#include <log4cxx/logger.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "ltr42/ltr42.h"
#include "mappingqmx/servicemixte.h"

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

void Afficher(const structEtudeFiscale& etude) {
  std::cout << "  étude            : " << Champ(etude.idEtude, sizeof etude.idEtude) << "\n"
            << "  foyer fiscal     : " << Champ(etude.idFoyerFiscal, sizeof etude.idFoyerFiscal) << "\n"
            << "  client           : " << Champ(etude.idClient, sizeof etude.idClient)
            << (etude.clientTrouve ? " (trouvé)" : " (non trouvé)") << "\n"
            << "  déclaration 2042 : " << Champ(etude.idDeclaration, sizeof etude.idDeclaration) << "\n"
            << "  lettres 2042     :\n";
  for (structListeLettres* l = VaPremiereLettre(etude.lettrage2042); !FinListeLettre(l); l = VaLettreSuivante(l)) {
    char nom[80] = "?";
    Lettrage2042_GetNom(l->numero, nom, sizeof nom);
    std::cout << "    " << nom << " (" << l->numero << ") = " << (l->texte != nullptr ? l->texte : "") << "\n";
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
  log4cxx::BasicConfigurator::configure();
  log4cxx::Logger::getRootLogger()->setLevel(log4cxx::Level::getWarn());

  std::string dossier;
  bool temporaire = false;
  if (argc > 1) {
    dossier = argv[1];
  } else {
    std::string modele = (fs::temp_directory_path() / "study_link_XXXXXX").string();
    if (::mkdtemp(modele.data()) == nullptr) {
      std::perror("mkdtemp");
      return 1;
    }
    dossier = modele;
    temporaire = true;
  }
  const std::string fichier = (fs::path(dossier) / "etude.qmx").string();

  structEtudeFiscale etude;
  structListeLettres* resultats = nullptr;
  RemplirEtude(etude, resultats);
  LanceExportXMLFile(fichier.c_str(), &etude);

  int code = 0;
  std::string texte;
  if (!LireTexte(fichier, texte)) {
    std::cerr << "Le fichier " << fichier << " n'a pas été écrit.\n";
    code = 1;
  } else {
    std::cout << "== Étude exportée (" << (temporaire ? "etude.qmx" : fichier) << ")\n" << texte << "\n";

    structEtudeFiscale relue;
    relue.lireFoyerFiscal = 1;
    const bool lu = LanceMappingXMLFile(fichier.c_str(), &relue, true);
    std::cout << "== Étude relue : " << (lu ? "statut OK" : "statut KO") << "\n";
    Afficher(relue);
    LibereLettre(&relue.lettrage2042);
    code = lu ? 0 : 1;
  }

  LibereLettre(&etude.lettrage2042);
  LibereLettre(&resultats);
  if (temporaire) fs::remove_all(dossier);
  return code;
}
