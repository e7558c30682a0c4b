// The two entry points of the study mapping link.
#include "mappingqmx/servicemixte.h"

#include <exception>
#include <string>

#include "mappingqmx/LogMapping.h"
#include "mappingqmx/MappingFiscalite.h"
#include "msgbox/msgbox.h"
#include "qmxbridge/FichierRequete.h"
#include "wyqfile/atomic_file.h"

namespace mappingqmx {
namespace {

void SignalerErreur(const std::string& texte) { WYQ_LOG(LogMapping(), log4cxx::Level::getError(), texte); }

// The same, for the entry points' last resort: a line that cannot be made
// (memory ran out) is dropped.
void SignalerErreur(const char* debut, const char* raison) noexcept {
  try {
    SignalerErreur(std::string(debut) + raison);
  } catch (...) {
  }
}

}  // namespace

bool ExporteEtudeFiscale(const char* path, structEtudeFiscale* etude) {
  if (path == nullptr || etude == nullptr) {
    SignalerErreur("Export de l'étude : fichier ou étude absent.");
    return false;
  }
  std::string texte;
  std::string raison;
  {
    MappingFiscalite mapping("", etude, false);
    mapping.SetModeMapping(MappingXML::MODE_SORTIE);
    texte = mapping.Execute();
    raison = mapping.GetDerniereErreur();
  }
  if (texte.empty()) {
    if (raison.empty()) raison = "le flux QMX est vide";
    SignalerErreur(std::string("L'étude n'a pas pu être écrite dans le fichier ") + path + " : " + raison);
    return false;
  }
  if (!wyq::file::TryWriteReplacing(path, RemplaceVersion(texte, kVersionExport), {}, &raison)) {
    SignalerErreur(std::string("Le fichier ") + path + " n'a pas pu être écrit : " + raison);
    return false;
  }
  return true;
}

bool LanceMappingFiscalite(const std::string& texte, structEtudeFiscale* etude, bool validate) {
  if (etude == nullptr) return false;
  try {
    MappingFiscalite mapping(texte.c_str(), etude, validate);
    mapping.Execute();
    // The record changes only once the whole run has ended well.
    return mapping.EcrireLecture();
  } catch (...) {
    return false;
  }
}

}  // namespace mappingqmx

bool LanceExportXMLFile(const char* path, structEtudeFiscale* etude) {
  try {
    return mappingqmx::ExporteEtudeFiscale(path, etude);
  } catch (const std::exception& e) {
    mappingqmx::SignalerErreur("Export de l'étude : ", e.what());
  } catch (...) {
    mappingqmx::SignalerErreur("Export de l'étude : ", "exception inconnue");
  }
  return false;
}

bool LanceMappingXMLFile(const char* path, structEtudeFiscale* etude, bool validate) {
  // Nothing is thrown to the host: memory running out is a file not read,
  // the study as it was.
  try {
    const std::string chemin = path != nullptr ? path : "";
    qmxbridge::FichierRequete fichier;
    if (path != nullptr) fichier = qmxbridge::LireFichierRequete(chemin);
    if (fichier.etat != qmxbridge::FichierRequete::Lu) {
      // Why, where the system or the file's lock told it (a colleague's
      // write in place that cannot be put back, a lock held too long).
      if (!fichier.raison.empty()) mappingqmx::SignalerErreur("Le fichier " + chemin + " n'a pas pu être ouvert : " + fichier.raison);
      msgbox::MessageBox(nullptr, "Le fichier " + chemin + " n'a pas pu être ouvert.", " Erreur ", msgbox::MB_OK);
      return false;
    }
    if (etude == nullptr) return false;
    return mappingqmx::LanceMappingFiscalite(fichier.contenu, etude, validate);
  } catch (const std::exception& e) {
    mappingqmx::SignalerErreur("Lecture de l'étude : ", e.what());
  } catch (...) {
    mappingqmx::SignalerErreur("Lecture de l'étude : ", "exception inconnue");
  }
  return false;
}
