#include "qmxbridge/AccesQMX.h"

#include <xercesc/util/OutOfMemoryException.hpp>

#include <stdexcept>

#include "QMX_mapping/CversionType.h"
#include "qmxbridge/FichierRequete.h"
#include "qmxbridge/MappingLog.h"
#include "wyqxslt/XMLTransform.h"

namespace qmxbridge {

const std::string REPERTOIRE_XSLT = "QMX/xslt";
const std::string VERSION_COURANTE = QMX_mapping::CversionType::kValues[0];

std::string VersionDuFlux(const std::string& text) {
  static const std::string kMarker = "qmx version=\"";
  const auto start = text.find(kMarker);
  if (start == std::string::npos) return {};
  const auto from = start + kMarker.size();
  const auto end = text.find('"', from);
  return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

InterfaceAccesQMX::InterfaceAccesQMX(MappingXML& owner)
    : qmxOut(std::make_unique<QMX_mapping::Cqmx_type>()), mapping(&owner) {
  document.EnableValidation(owner.getValidationChargement());
  document.SetRootElementName("", "qmx");
}

InterfaceAccesQMX::~InterfaceAccesQMX() = default;

QMX_mapping::Cqmx_type& InterfaceAccesQMX::Entree() {
  if (!qmxIn) EntreeVide();
  return *qmxIn;
}

void InterfaceAccesQMX::EntreeVide() { qmxIn = std::make_unique<QMX_mapping::Cqmx_type>(); }

QMX_mapping::Cqmx_type& InterfaceAccesQMX::Cible(const MappingXML& m) {
  return m.GetModeCreation() ? *qmxOut : Entree();
}

bool InterfaceAccesQMX::ChargerFlux() {
  std::string text;
  if (mapping->GetModeString()) {
    if (mapping->dataIn.empty()) {
      EchecChargement("Le flux est vide.");
      return false;
    }
    text = mapping->dataIn;
  } else {
    // What cannot be read as a file (a folder, a FIFO, a file the user may
    // not read) gives "", which does not load.
    const FichierRequete fichier = LireFichierRequete(mapping->dataIn);
    if (fichier.etat == FichierRequete::Absent) {
      EchecChargement("Le fichier n'existe pas.");
      return false;
    }
    // Until the request has loaded, what the path holds is kept from the
    // save; an empty file (a byte order mark and white space at most) holds
    // nothing to keep.
    requeteAGarder = fichier.etat == FichierRequete::Illisible || !fichier.vide;
    // The request ends at its first NUL byte.
    text = fichier.contenu.substr(0, fichier.contenu.find('\0'));
  }

  if (mapping->GetActiveTransformIn()) {
    versionIn = VersionDuFlux(text);
    if (!XMLTransform(text, versionIn, fluxTransforme, versionCourante, REPERTOIRE_XSLT)) {
      EchecChargement("Echec lors de la transformation du flux entrée.");
      return false;
    }
  } else {
    fluxTransforme = text;
  }

  const char* failure = nullptr;
  std::string detail;  // the kit's words: line, column and cause
  try {
    xercesc::DOMNode* root = document.LoadFromString(fluxTransforme);
    qmxIn = std::make_unique<QMX_mapping::Cqmx_type>(root);
    requeteAGarder = false;
    return true;
  } catch (const xercesc::OutOfMemoryException&) {
    // The parser's own allocations; any other (std::bad_alloc among them) is
    // an exception of another kind.
    failure = "Pas assez de mémoire.";
  } catch (const altova::CXmlException& e) {
    failure = "Impossible de charger le flux.";
    detail = e.GetInfo();
  } catch (const std::exception& e) {
    failure = "Erreur indéterminée.";
    detail = e.what();
  } catch (...) {
    failure = "Erreur indéterminée.";
  }
  EchecChargement(failure, detail);
  return false;
}

void InterfaceAccesQMX::EchecChargement(const std::string& text, const std::string& detail) {
  erreurChargement = text;
  EntreeVide();
  mapping->EcrireServiceIsole(*qmxIn, Cible(*mapping));
  SignalerErreur(text, detail);
}

void InterfaceAccesQMX::SignalerErreur(const std::string& text, const std::string& detail) {
  // The lines name the access strategies as their source.
  WYQ_LOG_FROM(MappingLog(), log4cxx::Level::getError(), "ReadWriteQMX", text);
  mapping->derniereErreur = text;
  if (!detail.empty()) {
    // The report keeps its own words; the cause follows on a line of its own.
    std::string lead = text;
    if (!lead.empty() && lead.back() == '.') lead.pop_back();
    mapping->derniereErreur = lead + " : " + detail;
    WYQ_LOG_FROM(MappingLog(), log4cxx::Level::getError(), "ReadWriteQMX", mapping->derniereErreur);
  }
  const int32_t mode = mapping->GetModeException();
  if ((mode & MappingXML::EXCEPTION_REPONSE) != 0 && mapping->GetModeMapping() != MappingXML::MODE_ENTREE) {
    try {
      QMX_mapping::Cmessage_type message = MakeMessage(text, "ERR");
      mapping->EcrireException(message, Entree(), Cible(*mapping));
    } catch (...) {
      // The report must not hide the error it reports.
    }
  }
  if ((mode & MappingXML::EXCEPTION_LEVEE) != 0) throw std::runtime_error(text);
}

void InterfaceAccesQMX::AppelerMapping() {
  try {
    MappingXML_Context guard(*mapping);
    mapping->Mapping(Entree(), *qmxOut);
    guard.fin_Context();
  } catch (const altova::CAltovaException& e) {
    SignalerErreur("Problème sur le parsing du flux xml : " + e.GetInfo());
  }
}

void InterfaceAccesQMX::MappingAutre(MappingXML& other, bool flush) {
  try {
    MappingXML_Context guard(other);
    other.Mapping(Entree(), *qmxOut);
    if (flush) EcrireMessagesEnAttente(other);
    guard.fin_Context();
  } catch (const altova::CAltovaException& e) {
    SignalerErreur("Problème sur le mapping du flux xml : " + e.GetInfo());
  }
}

void InterfaceAccesQMX::EcrireMessagesEnAttente(MappingXML& m) {
  auto& queue = m.messagesEnAttente;
  std::size_t written = 0;
  try {
    for (; written < queue.size(); ++written) m.EcrireException(queue[written], Entree(), Cible(m));
  } catch (...) {
    // The messages not written yet stay queued for the next flush.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(written));
    throw;
  }
  queue.clear();
}

std::string InterfaceAccesQMX::SauverFlux() {
  if (!mapping->GetModeString() && requeteAGarder) {
    // The load has reported why; the request stays as it was.
    const std::string avertissement =
        "Le fichier " + mapping->dataIn + " n'a pas pu être lu : la réponse n'y est pas enregistrée.";
    WYQ_LOG_FROM(MappingLog(), log4cxx::Level::getWarn(), "ReadWriteQMX", avertissement);
    ReponseNonEnregistree(erreurChargement.empty() ? avertissement : erreurChargement);
    return {};
  }
  const bool creation = mapping->GetModeCreation();
  QMX_mapping::Cqmx_type& root = creation ? *qmxOut : Entree();
  mapping->UpdateVersion(root);
  QMX_mapping::CQMX_mappingDoc created;
  QMX_mapping::CQMX_mappingDoc& doc = creation ? created : document;
  doc.SetEncoding(MappingXML::sEncoding);
  doc.SetRootElementName("", "qmx");
  try {
    if (!mapping->GetModeString()) {
      // Written beside the file and renamed over it: a failure leaves it whole.
      doc.Save(mapping->dataIn, root, true, true);
      return {};
    }
    fluxSortie = doc.SaveToString(root, true, true);
  } catch (const altova::CAltovaException& e) {
    const std::string text = "Impossible d'enregistrer le flux : " + e.GetInfo();
    SignalerErreur(text);
    if (!mapping->GetModeString()) ReponseNonEnregistree(text);
    return {};
  }
  if (mapping->GetActiveTransformOut()) {
    const std::string target = mapping->GetVersionOut().empty() ? versionIn : mapping->GetVersionOut();
    if (!XMLTransform(fluxSortie, versionCourante, fluxTransforme, target, REPERTOIRE_XSLT)) {
      SignalerErreur("Echec lors de la transformation de flux sortie.");
      return {};
    }
    fluxSortie = fluxTransforme;
  }
  return fluxSortie;
}

void InterfaceAccesQMX::ReponseNonEnregistree(const std::string& text) {
  if ((mapping->GetModeException() & MappingXML::EXCEPTION_REPONSE) != 0) throw std::runtime_error(text);
}

namespace {

// Mapping mode 1: load and map; nothing is written or saved.
class ModeInQMX : public InterfaceAccesQMX {
 public:
  using InterfaceAccesQMX::InterfaceAccesQMX;
  std::string Executer() override {
    if (ChargerFlux()) AppelerMapping();
    return {};
  }
  bool Charger() override { return ChargerFlux(); }
  void ExecuterMapping(MappingXML& other) override { MappingAutre(other, false); }
  std::string Sauver() override { return {}; }
};

// Mapping mode 2: an empty input, the answer written into a new document.
class ModeOutQMX : public InterfaceAccesQMX {
 public:
  using InterfaceAccesQMX::InterfaceAccesQMX;
  std::string Executer() override {
    EntreeVide();
    AppelerMapping();
    EcrireMessagesEnAttente(*mapping);
    return SauverFlux();
  }
  bool Charger() override {
    EntreeVide();
    return true;
  }
  void ExecuterMapping(MappingXML& other) override { MappingAutre(other, true); }
  std::string Sauver() override {
    EcrireMessagesEnAttente(*mapping);
    return SauverFlux();
  }
};

// Any other mode: load, map, and save whatever the load gave; in file mode
// never over a request file that could not be read (SauverFlux).
class ModeInOutQMX : public ModeOutQMX {
 public:
  using ModeOutQMX::ModeOutQMX;
  std::string Executer() override {
    if (ChargerFlux()) {
      AppelerMapping();
      EcrireMessagesEnAttente(*mapping);
    }
    return SauverFlux();
  }
  bool Charger() override { return ChargerFlux(); }
};

}  // namespace

std::unique_ptr<InterfaceAccesQMX> CreerAcces(MappingXML& owner, MappingXML::tModeMapping mode) {
  switch (mode) {
    case MappingXML::MODE_ENTREE: return std::make_unique<ModeInQMX>(owner);
    case MappingXML::MODE_SORTIE: return std::make_unique<ModeOutQMX>(owner);
    default: return std::make_unique<ModeInOutQMX>(owner);
  }
}

}  // namespace qmxbridge
