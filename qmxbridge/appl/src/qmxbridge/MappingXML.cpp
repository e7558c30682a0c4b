#include "qmxbridge/MappingXML.h"

#include <utility>

#include "qmxbridge/AccesQMX.h"
#include "qmxbridge/MappingLog.h"

const std::string MappingXML::sEncoding = "ISO-8859-1";
const std::string MappingXML::ID_CLIENT = "CLIENT";
const std::string MappingXML::ID_CONJOINT = "CONJOINT";

namespace {

// A step of a staged run that cannot be taken (nothing loaded, or the loaded
// documents in use): reported in the manager's exception mode; nothing is
// written into a document.
void signalerEtapeRefusee(const std::string& text, std::string& derniereErreur, int32_t modeException) {
  WYQ_LOG(qmxbridge::MappingLog(), log4cxx::Level::getError(), text);
  derniereErreur = text;
  if ((modeException & MappingXML::EXCEPTION_LEVEE) != 0) throw qmxbridge::ErreurSignalee(text);
}

const char* const kSansChargement = "Aucun flux n'a été chargé (Load).";

// Marks the staged run's strategy as in use for the length of a call, also
// when the call leaves by an exception.
class Occupation {
 public:
  Occupation(int32_t& mappings, bool& chargementOuSauvegarde, bool mapping)
      : mappings_(mappings), flag_(chargementOuSauvegarde), mapping_(mapping) {
    if (mapping_) ++mappings_;
    else flag_ = true;
  }
  ~Occupation() {
    if (mapping_) --mappings_;
    else flag_ = false;
  }
  Occupation(const Occupation&) = delete;
  Occupation& operator=(const Occupation&) = delete;

 private:
  int32_t& mappings_;
  bool& flag_;
  bool mapping_;
};

// Counts a call under way for its length, also when it leaves by an exception.
class Compte {
 public:
  explicit Compte(int32_t& n) : n_(n) { ++n_; }
  ~Compte() { --n_; }
  Compte(const Compte&) = delete;
  Compte& operator=(const Compte&) = delete;

 private:
  int32_t& n_;
};

}  // namespace

MappingXML::MappingXML(const char* text) : dataIn(text != nullptr ? text : "") { setValidation(false); }

MappingXML::~MappingXML() = default;

intptr_t MappingXML::GetContext() { return altova::CDoc::GetContext(); }

void MappingXML::SetContext(intptr_t context) { altova::CDoc::SetContext(context); }

void MappingXML::setValidation(bool on) { QMX_mapping::CValidator::GetInstance()->SetState(on); }

void MappingXML::SetPerimetre(int32_t flags) { perimetre = (flags & 8) != 0 ? (flags | 2) : flags; }

// The switches: each stores or returns its field.
void MappingXML::setValidationChargement(bool on) { validationChargement = on; }
bool MappingXML::getValidationChargement() const { return validationChargement; }
std::string MappingXML::GetDataIn() const { return dataIn; }
bool MappingXML::GetModeCreation() const { return modeCreation; }
void MappingXML::SetModeCreation(bool on) { modeCreation = on; }
bool MappingXML::GetModeString() const { return modeString; }
void MappingXML::SetModeString(bool on) { modeString = on; }
MappingXML::tModeMapping MappingXML::GetModeMapping() const { return modeMapping; }
void MappingXML::SetModeMapping(tModeMapping mode) { modeMapping = mode; }
std::string MappingXML::GetIDServiceEnCours() const { return idServiceEnCours; }
void MappingXML::SetIDServiceEnCours(std::string id) { idServiceEnCours = std::move(id); }
bool MappingXML::GetActiveTransformIn() const { return activeTransformIn; }
void MappingXML::SetActiveTransformIn(bool on) { activeTransformIn = on; }
bool MappingXML::GetActiveTransformOut() const { return activeTransformOut; }
void MappingXML::SetActiveTransformOut(bool on) { activeTransformOut = on; }
std::string MappingXML::GetVersionOut() const { return versionOut; }
void MappingXML::SetVersionOut(const std::string& version) { versionOut = version; }
int32_t MappingXML::GetModeException() const { return modeException; }
void MappingXML::SetModeException(int32_t mode) { modeException = mode; }
const std::string& MappingXML::GetDerniereErreur() const { return derniereErreur; }
int32_t MappingXML::GetPerimetre() const { return perimetre; }

bool MappingXML::AppelEnCours() const {
  return executionsEnCours > 0 || mappingsEnCours > 0 || chargementOuSauvegarde;
}

// Each of the four calls that run the strategies reports what the run meets
// on its way (memory running out, the system refusing) in the exception
// mode, as the strategies report their own failures; what a report throws,
// and what leaves the host's code, goes on to the caller.
std::string MappingXML::Execute() {
  if (!AppelEnCours()) derniereErreur.clear();
  const Compte execution(executionsEnCours);
  std::unique_ptr<qmxbridge::InterfaceAccesQMX> run;
  try {
    run = qmxbridge::CreerAcces(*this, modeMapping);
    return run->Executer();
  } catch (...) {
    qmxbridge::InterfaceAccesQMX::SignalerImprevu(*this, run.get(), true);
    return {};
  }
}

// The loaded documents, and the strategy holding them, live until the Save
// that ends the staged run; a Load or a Save asked while they are in use
// would free them under the call using them, and is refused.
bool MappingXML::Load(const std::string& text) {
  if (mappingsEnCours > 0 || chargementOuSauvegarde) {
    signalerEtapeRefusee("Le flux chargé est en cours d'utilisation (Load).", derniereErreur, modeException);
    return false;
  }
  if (!AppelEnCours()) derniereErreur.clear();
  const Occupation occupation(mappingsEnCours, chargementOuSauvegarde, false);
  qmxbridge::InterfaceAccesQMX* charge = nullptr;
  try {
    // A strategy that cannot be made leaves the one loaded before.
    std::unique_ptr<qmxbridge::InterfaceAccesQMX> run = qmxbridge::CreerAcces(*this, modeMapping);
    if (modeString) dataIn = text;
    acces = std::move(run);
    charge = acces.get();
    return charge->Charger();
  } catch (...) {
    qmxbridge::InterfaceAccesQMX::SignalerImprevu(*this, charge, false);
    return false;
  }
}

void MappingXML::Execute(MappingXML& other) {
  if (chargementOuSauvegarde) {
    signalerEtapeRefusee("Le flux chargé est en cours d'utilisation (Execute).", derniereErreur, modeException);
    return;
  }
  if (!acces) {
    signalerEtapeRefusee(kSansChargement, derniereErreur, modeException);
    return;
  }
  const Occupation occupation(mappingsEnCours, chargementOuSauvegarde, true);
  try {
    other.SetModeException(modeException);
    other.SetModeCreation(modeCreation);
    other.SetModeMapping(modeMapping);
    other.SetIDServiceEnCours(idServiceEnCours);
    acces->ExecuterMapping(other);
  } catch (...) {
    qmxbridge::InterfaceAccesQMX::SignalerImprevu(*this, acces.get(), false);
  }
}

std::string MappingXML::Save() {
  if (mappingsEnCours > 0 || chargementOuSauvegarde) {
    signalerEtapeRefusee("Le flux chargé est en cours d'utilisation (Save).", derniereErreur, modeException);
    return {};
  }
  if (!acces) {
    signalerEtapeRefusee(kSansChargement, derniereErreur, modeException);
    return {};
  }
  const Occupation occupation(mappingsEnCours, chargementOuSauvegarde, false);
  // The strategy goes when the save ends, also when it throws.
  const std::unique_ptr<qmxbridge::InterfaceAccesQMX> run = std::move(acces);
  try {
    return run->Sauver();
  } catch (...) {
    qmxbridge::InterfaceAccesQMX::SignalerImprevu(*this, run.get(), true);
    return {};
  }
}

MappingXML_Context::MappingXML_Context(MappingXML& mapping) : contexteSauve(-1) {
  const intptr_t current = MappingXML::GetContext();
  const intptr_t mine = reinterpret_cast<intptr_t>(&mapping);
  if (current != mine) {
    contexteSauve = current;
    MappingXML::SetContext(mine);
  }
}

MappingXML_Context::~MappingXML_Context() { fin_Context(); }

void MappingXML_Context::fin_Context() {
  if (contexteSauve != -1) MappingXML::SetContext(contexteSauve);
  contexteSauve = -1;
}
