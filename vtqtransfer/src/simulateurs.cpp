// Saved simulations of the study's simulators, as base 64 blocks.
#include <algorithm>
#include <cstring>

#include "vtqdonnee/donnee_vestra.h"
#include "vtqdonnee/simulations.h"
#include "vtqtransfer/TEchangeXmlImpl.h"
#include "vtqtransfer/base64.h"

namespace {

struct Simulateur {
  const char* code;
  GUID guid;
  const char* id;
};

constexpr Simulateur kSimulateurs[] = {
    {"ir", {0x48F7669F, 0x7348, 0x4D89, {0x96, 0xD6, 0xCB, 0xDF, 0x6D, 0x13, 0x67, 0xAC}}, "1"},
    {"madelin", {0xA2C7AB21, 0x1C4C, 0x4D01, {0x89, 0x3F, 0x41, 0x9A, 0x09, 0xFB, 0x00, 0x6E}}, "2"},
    {"perp", {0x3ADAA9AA, 0x95FB, 0x45CE, {0x8E, 0x04, 0x63, 0xEF, 0x50, 0x4F, 0x9E, 0x47}}, "3"},
    {"pvimmo", {0x89A420F6, 0x0B2E, 0x415E, {0x90, 0x05, 0xF4, 0x62, 0x88, 0x43, 0x1A, 0x99}}, "4"},
    {"ssuccess", {0x27B8BA64, 0xE358, 0x11D1, {0x9F, 0x15, 0x00, 0x10, 0x4B, 0x43, 0x9C, 0xEE}}, "5"},
};

}  // namespace

bool TEchangeXmlImpl::ExportXMLSimulateurs(vestra::CsimulateursType& simulateurs) const {
  SimulatorContainer* conteneur = donnee_.getSimulatorContainer();
  if (conteneur == nullptr) return true;
  for (const Simulateur& s : kSimulateurs) {
    Simulator* simulateur = conteneur->GetSimulatorByGUID(s.guid);
    if (simulateur == nullptr) continue;
    const int32_t nombre = simulateur->GetSimulationNb();
    for (int32_t i = 0; i < nombre; ++i) {
      TSimulation simulation;
      const void* donnees = nullptr;
      int32_t taille = 0;
      simulateur->GetSimulationData(i, donnees, taille);
      // A block the store cannot give (no data, negative size) is passed over.
      if ((donnees == nullptr && taille != 0) || taille < 0) continue;
      const bool ir = std::strcmp(s.code, "ir") == 0;
      if (ir && static_cast<size_t>(taille) <= TSimulation::kTailleBuffer) {
        if (taille > 0) std::memcpy(simulation.buffer, donnees, static_cast<size_t>(taille));
        simulation.data = simulation.buffer;
      } else {
        simulation.data = donnees;  // larger than the inline buffer: read in place
      }
      simulation.size = taille;

      std::string texte;
      vtqtransfer::EncodeBase64(simulation.data, static_cast<size_t>(simulation.size), texte, true);
      vestra::CsimulateurType element;
      element.Addcode(vestra::CsimulateurType_Code(s.code));
      element.Adddata(altova::CSchemaBase64Binary::FromBytes(texte));
      element.Addsize(vestra::CSchemaInt64(simulation.size));
      element.Addid(altova::CSchemaString(s.id));
      simulateurs.Addsimulateur(element);
    }
  }
  return true;
}

bool TEchangeXmlImpl::ImportXMLSimulateurs(vestra::CsimulateursType simulateurs) {
  SimulatorContainer* conteneur = donnee_.getSimulatorContainer();
  const int nombre = simulateurs.GetsimulateurCount();
  for (int i = 0; i < nombre; ++i) {
    vestra::CsimulateurType element = simulateurs.GetsimulateurAt(i);
    const std::string code = element.Getcode();
    const Simulateur* trouve = nullptr;
    for (const Simulateur& s : kSimulateurs) {
      if (code == s.code) trouve = &s;
    }
    if (trouve == nullptr || conteneur == nullptr) continue;
    Simulator* simulateur = conteneur->GetSimulatorByGUID(trouve->guid);
    if (simulateur == nullptr) continue;
    const int32_t index = simulateur->AddSimulation();
    TSimulation simulation;
    BaliseSimulateurVersSimulation(element, simulation);
    simulateur->SetSimulationData(index, simulation.data, simulation.size);
  }
  return true;
}

void TEchangeXmlImpl::BaliseSimulateurVersSimulation(vestra::CsimulateurType element, TSimulation& simulation) {
  const std::string texte = element.Getdata().GetBytes().c_str();  // the program's base 64 text, up to a NUL
  const int64_t taille = element.Getsize().ToInt64();
  std::string octets;
  vtqtransfer::DecodeBase64(texte, octets);
  simulation.Reset();
  // Never more than the inline buffer holds, nor more than was decoded.
  const size_t copies = std::min(octets.size(), TSimulation::kTailleBuffer);
  std::memcpy(simulation.buffer, octets.data(), copies);
  simulation.size = static_cast<int32_t>(std::clamp<int64_t>(taille, 0, static_cast<int64_t>(copies)));
}
