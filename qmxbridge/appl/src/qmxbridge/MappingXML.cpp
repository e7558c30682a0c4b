#include "qmxbridge/MappingXML.h"

#include <stdexcept>

#include "qmxbridge/AccesQMX.h"
#include "qmxbridge/MappingLog.h"

const std::string MappingXML::sEncoding = "ISO-8859-1";
const std::string MappingXML::ID_CLIENT = "CLIENT";
const std::string MappingXML::ID_CONJOINT = "CONJOINT";

MappingXML::MappingXML(const char* text) : dataIn(text != nullptr ? text : "") { setValidation(false); }

MappingXML::~MappingXML() = default;

intptr_t MappingXML::GetContext() { return altova::CDoc::GetContext(); }

void MappingXML::SetContext(intptr_t context) { altova::CDoc::SetContext(context); }

void MappingXML::setValidation(bool on) { QMX_mapping::CValidator::GetInstance()->SetState(on); }

void MappingXML::SetPerimetre(int32_t flags) { perimetre = (flags & 8) != 0 ? (flags | 2) : flags; }

std::string MappingXML::Execute() {
  std::unique_ptr<qmxbridge::InterfaceAccesQMX> run = qmxbridge::CreerAcces(*this, modeMapping);
  return run->Executer();
}

bool MappingXML::Load(const std::string& text) {
  acces = qmxbridge::CreerAcces(*this, modeMapping);
  if (modeString) dataIn = text;
  return acces->Charger();
}

void MappingXML::Execute(MappingXML& other) {
  if (!acces) {
    SignalerSansChargement();
    return;
  }
  other.SetModeException(modeException);
  other.SetModeCreation(modeCreation);
  other.SetModeMapping(modeMapping);
  other.SetIDServiceEnCours(idServiceEnCours);
  acces->ExecuterMapping(other);
}

std::string MappingXML::Save() {
  if (!acces) {
    SignalerSansChargement();
    return {};
  }
  // The strategy goes even when the save throws.
  const std::unique_ptr<qmxbridge::InterfaceAccesQMX> run = std::move(acces);
  return run->Sauver();
}

void MappingXML::SignalerSansChargement() {
  const std::string text = "Aucun flux n'a été chargé (Load).";
  WYQ_LOG(qmxbridge::MappingLog(), log4cxx::Level::getError(), text);
  derniereErreur = text;
  if ((modeException & EXCEPTION_LEVEE) != 0) throw std::runtime_error(text);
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
