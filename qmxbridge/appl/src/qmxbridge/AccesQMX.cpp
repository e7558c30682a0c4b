#include "qmxbridge/AccesQMX.h"

#include <xercesc/util/OutOfMemoryException.hpp>

#include <cerrno>
#include <utility>

#include "QMX_mapping/CversionType.h"
#include "qmxbridge/FichierRequete.h"
#include "qmxbridge/MappingLog.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"
#include "wyqfile/read_file.h"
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

namespace {

const char* const kErreurIndeterminee = "Erreur indéterminée.";

// The text of the exception being handled; "" when it says none.
std::string TexteDeLExceptionEnCours() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return {};
}

}  // namespace

bool InterfaceAccesQMX::ChargerFlux() {
  // In file mode, until the request has loaded, what the path holds is kept
  // from the save: a run that could not read it never writes over it.
  requeteAGarder = !mapping->GetModeString();
  lecture = Lecture::Aucune;
  try {
    return LireEtCharger();
  } catch (...) {
    if (AJeterTelQuel(this)) throw;
    // What the read or the migration met (memory running out): the parse
    // reports its own.
    EchecChargement(kErreurIndeterminee, TexteDeLExceptionEnCours());
    return false;
  }
}

bool InterfaceAccesQMX::LireEtCharger() {
  std::string text;
  if (mapping->GetModeString()) {
    if (mapping->dataIn.empty()) {
      EchecChargement("Le flux est vide.");
      return false;
    }
    text = mapping->dataIn;
  } else {
    // Read under the file's lock: never a colleague's write half done. What
    // cannot be read as a file (a folder, a FIFO, a file the user may not
    // read, a lock refused) gives "", which does not load, and its reason.
    FichierRequete fichier = LireFichierRequete(mapping->dataIn);
    if (fichier.etat == FichierRequete::Absent) {
      lecture = Lecture::Absent;
      requeteAGarder = false;
      EchecChargement("Le fichier n'existe pas.");
      return false;
    }
    if (fichier.etat == FichierRequete::Illisible) {
      EchecChargement("Impossible de charger le flux.", fichier.raison);
      return false;
    }
    // An empty file (a byte order mark and white space at most) holds
    // nothing to keep.
    requeteAGarder = !fichier.vide;
    // The request ends at its first NUL byte.
    text = fichier.contenu.substr(0, fichier.contenu.find('\0'));
    octetsLus = std::move(fichier.contenu);
    lecture = Lecture::Lu;
  }

  if (mapping->GetActiveTransformIn()) {
    versionIn = VersionDuFlux(text);
    // The migration fails without throwing; the host's transform step may.
    bool migre = false;
    CodeHote([&] { migre = XMLTransform(text, versionIn, fluxTransforme, versionCourante, REPERTOIRE_XSLT); });
    if (!migre) {
      EchecChargement("Echec lors de la transformation du flux entrée.");
      return false;
    }
  } else {
    fluxTransforme = std::move(text);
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
    failure = kErreurIndeterminee;
    detail = e.what();
  } catch (...) {
    failure = kErreurIndeterminee;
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

void InterfaceAccesQMX::Consigner(MappingXML& owner, const std::string& text, const std::string& detail) {
  // The lines name the access strategies as their source.
  WYQ_LOG_FROM(MappingLog(), log4cxx::Level::getError(), "ReadWriteQMX", text);
  owner.derniereErreur = text;
  if (!detail.empty()) {
    // The report keeps its own words; the cause follows on a line of its own.
    std::string lead = text;
    if (!lead.empty() && lead.back() == '.') lead.pop_back();
    owner.derniereErreur = lead + " : " + detail;
    WYQ_LOG_FROM(MappingLog(), log4cxx::Level::getError(), "ReadWriteQMX", owner.derniereErreur);
  }
}

void InterfaceAccesQMX::SignalerErreur(const std::string& text, const std::string& detail) {
  Consigner(*mapping, text, detail);
  const int32_t mode = mapping->GetModeException();
  if ((mode & MappingXML::EXCEPTION_REPONSE) != 0 && mapping->GetModeMapping() != MappingXML::MODE_ENTREE) {
    try {
      QMX_mapping::Cmessage_type message = MakeMessage(text, "ERR");
      mapping->EcrireException(message, Entree(), Cible(*mapping));
    } catch (...) {
      // The report must not hide the error it reports.
    }
  }
  if ((mode & MappingXML::EXCEPTION_LEVEE) != 0) throw ErreurSignalee(text);
}

bool InterfaceAccesQMX::AJeterTelQuel(const InterfaceAccesQMX* run) {
  try {
    throw;
  } catch (const ErreurSignalee&) {
    return true;
  } catch (...) {
    return run != nullptr && run->exceptionHote != nullptr && run->exceptionHote == std::current_exception();
  }
}

void InterfaceAccesQMX::SignalerImprevu(MappingXML& owner, InterfaceAccesQMX* run, bool fin) {
  if (AJeterTelQuel(run)) {
    // The host's exception goes on; the strategy no longer holds it.
    if (run != nullptr) run->exceptionHote = nullptr;
    throw;
  }
  const std::string detail = TexteDeLExceptionEnCours();
  const std::string text = kErreurIndeterminee;
  if (run != nullptr) {
    run->SignalerErreur(text, detail);
  } else {
    // No strategy was made: no response to carry it.
    Consigner(owner, text, detail);
    if ((owner.GetModeException() & MappingXML::EXCEPTION_LEVEE) != 0) throw ErreurSignalee(text);
  }
  // The run ends without its response: in file mode, the failure that bit 4
  // was to write into the file is thrown instead.
  if (fin && !owner.GetModeString() && owner.GetModeMapping() != MappingXML::MODE_ENTREE &&
      (owner.GetModeException() & MappingXML::EXCEPTION_REPONSE) != 0) {
    throw ErreurSignalee(text);
  }
}

void InterfaceAccesQMX::AppelerMapping() {
  QMX_mapping::Cqmx_type& in = Entree();
  try {
    MappingXML_Context guard(*mapping);
    CodeHote([&] { mapping->Mapping(in, *qmxOut); });
    guard.fin_Context();
  } catch (const altova::CAltovaException& e) {
    SignalerErreur("Problème sur le parsing du flux xml : " + e.GetInfo());
  }
}

void InterfaceAccesQMX::MappingAutre(MappingXML& other, bool flush) {
  QMX_mapping::Cqmx_type& in = Entree();
  try {
    MappingXML_Context guard(other);
    CodeHote([&] { other.Mapping(in, *qmxOut); });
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
  if (!mapping->GetModeString()) {
    EnregistrerFichier(doc, root);
    return {};
  }
  try {
    fluxSortie = doc.SaveToString(root, true, true);
  } catch (const altova::CAltovaException& e) {
    SignalerErreur("Impossible d'enregistrer le flux : " + e.GetInfo());
    return {};
  }
  if (mapping->GetActiveTransformOut()) {
    const std::string target = mapping->GetVersionOut().empty() ? versionIn : mapping->GetVersionOut();
    bool migre = false;
    CodeHote([&] { migre = XMLTransform(fluxSortie, versionCourante, fluxTransforme, target, REPERTOIRE_XSLT); });
    if (!migre) {
      SignalerErreur("Echec lors de la transformation de flux sortie.");
      return {};
    }
    fluxSortie = fluxTransforme;
  }
  return fluxSortie;
}

void InterfaceAccesQMX::EnregistrerFichier(QMX_mapping::CQMX_mappingDoc& doc, QMX_mapping::Cqmx_type& root) {
  std::string echec;
  try {
    // Held from the new read to the end of the write, which takes it again.
    const wyq::file::FileLock verrou(mapping->dataIn, wyq::file::FileLock::Kind::Exclusive);
    if (lecture == Lecture::Aucune || TelQueLu()) {
      // Written beside the file and renamed over it: a failure leaves it whole.
      doc.Save(mapping->dataIn, root, true, true);
      return;
    }
    echec = "Le fichier " + mapping->dataIn +
            " a été enregistré par un autre processus pendant le traitement : la réponse n'y est pas enregistrée.";
  } catch (const altova::CAltovaException& e) {
    echec = "Impossible d'enregistrer le flux : " + e.GetInfo();
  } catch (const wyq::file::Error& e) {
    // The lock refused (held by another process past its guard), or the
    // file that cannot be read again.
    echec = std::string("Impossible d'enregistrer le flux : ") + e.what();
  }
  SignalerErreur(echec);
  ReponseNonEnregistree(echec);
}

bool InterfaceAccesQMX::TelQueLu() const {
  // Whether the file changed is told by its bytes, never by its times.
  try {
    const std::string maintenant = wyq::file::ReadWhole(mapping->dataIn);
    return lecture == Lecture::Lu && maintenant == octetsLus;
  } catch (const wyq::file::Error& e) {
    if (e.code() != ENOENT) throw;
    return lecture == Lecture::Absent;
  }
}

void InterfaceAccesQMX::ReponseNonEnregistree(const std::string& text) {
  if ((mapping->GetModeException() & MappingXML::EXCEPTION_REPONSE) != 0) throw ErreurSignalee(text);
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
