// Saved simulations of the study's simulators, as base 64 blocks.
#include <cstring>
#include <vector>

#include "vtqdonnee/donnee_vestra.h"
#include "vtqdonnee/simulations.h"
#include "vtqtransfer/TEchangeXmlImpl.h"
#include "vtqtransfer/base64.h"

namespace {

struct Simulateur {
  const char* code;
  GUID guid;
  const char* id;
  // The income-tax simulator: a simulation of it without data is not written,
  // even an empty one, and its data go through the simulation's own buffer.
  bool impotRevenu;
};

constexpr Simulateur kSimulateurs[] = {
    {"ir", {0x48F7669F, 0x7348, 0x4D89, {0x96, 0xD6, 0xCB, 0xDF, 0x6D, 0x13, 0x67, 0xAC}}, "1", true},
    {"madelin", {0xA2C7AB21, 0x1C4C, 0x4D01, {0x89, 0x3F, 0x41, 0x9A, 0x09, 0xFB, 0x00, 0x6E}}, "2", false},
    {"perp", {0x3ADAA9AA, 0x95FB, 0x45CE, {0x8E, 0x04, 0x63, 0xEF, 0x50, 0x4F, 0x9E, 0x47}}, "3", false},
    {"pvimmo", {0x89A420F6, 0x0B2E, 0x415E, {0x90, 0x05, 0xF4, 0x62, 0x88, 0x43, 0x1A, 0x99}}, "4", false},
    {"ssuccess", {0x27B8BA64, 0xE358, 0x11D1, {0x9F, 0x15, 0x00, 0x10, 0x4B, 0x43, 0x9C, 0xEE}}, "5", false},
};

// A block the store cannot give (a negative size, no data for a non-empty
// block) is passed over; so is, for the income-tax simulator, a simulation
// without data.
bool Omise(const Simulateur& simulateur, const void* donnees, int32_t taille) {
  if (taille < 0) return true;
  return donnees == nullptr && (taille != 0 || simulateur.impotRevenu);
}

const Simulateur* SimulateurParCode(const std::string& code) {
  for (const Simulateur& s : kSimulateurs) {
    if (code == s.code) return &s;
  }
  return nullptr;
}

[[noreturn]] void DonneesIllisibles(const std::string& raison) {
  throw altova::CXmlException(0, "le simulateur ne peut pas être lu : " + raison);
}

}  // namespace

// A block travels only when it fits the simulation's buffer, the bound the
// reading side has: a study holding a larger one is not written at all.
bool TEchangeXmlImpl::ExportXMLSimulateurs(vestra::CsimulateursType& simulateurs) const {
  SimulatorContainer* conteneur = donnee_.getSimulatorContainer();
  if (conteneur == nullptr) return true;
  struct Bloc {
    const Simulateur* simulateur;
    const void* donnees;
    int32_t taille;
  };
  std::vector<Bloc> blocs;
  for (const Simulateur& s : kSimulateurs) {
    Simulator* simulateur = conteneur->GetSimulatorByGUID(s.guid);
    if (simulateur == nullptr) continue;
    const int32_t nombre = simulateur->GetSimulationNb();
    for (int32_t i = 0; i < nombre; ++i) {
      const void* donnees = nullptr;
      int32_t taille = 0;
      simulateur->GetSimulationData(i, donnees, taille);
      if (Omise(s, donnees, taille)) continue;
      if (static_cast<size_t>(taille) > TSimulation::kTailleBuffer) return false;
      blocs.push_back({&s, donnees, taille});
    }
  }
  for (const Bloc& bloc : blocs) {
    // The others' data are encoded where the store keeps them.
    TSimulation simulation;
    simulation.size = bloc.taille;
    if (!bloc.simulateur->impotRevenu) {
      simulation.data = bloc.donnees;
    } else if (bloc.taille > 0) {
      std::memcpy(simulation.buffer, bloc.donnees, static_cast<size_t>(bloc.taille));
    }

    std::string texte;
    vtqtransfer::EncodeBase64(simulation.data, static_cast<size_t>(simulation.size), texte, true);
    // The binding writes the base 64 encoding of the program's base 64 text.
    altova::CSchemaBase64Binary donnees;
    donnees.SetData(texte.c_str(), texte.size());
    vestra::CsimulateurType element;
    element.Addcode(vestra::CsimulateurType_Code(bloc.simulateur->code));
    element.Adddata(donnees);
    element.Addsize(vestra::CSchemaInt64(simulation.size));
    element.Addid(altova::CSchemaString(bloc.simulateur->id));
    simulateurs.Addsimulateur(element);
  }
  return true;
}

// Every element is read before any simulation is added: one that cannot be
// read adds nothing at all.
bool TEchangeXmlImpl::ImportXMLSimulateurs(vestra::CsimulateursType simulateurs) {
  messageRefus_.clear();
  SimulatorContainer* conteneur = donnee_.getSimulatorContainer();
  struct Lu {
    Simulator* simulateur;
    std::vector<uint8_t> octets;
  };
  std::vector<Lu> lus;
  const int nombre = simulateurs.GetsimulateurCount();
  for (int i = 0; i < nombre; ++i) {
    try {
      vestra::CsimulateurType element = simulateurs.GetsimulateurAt(i);
      const Simulateur* trouve = SimulateurParCode(element.Getcode());
      if (trouve == nullptr || conteneur == nullptr) continue;
      Simulator* simulateur = conteneur->GetSimulatorByGUID(trouve->guid);
      if (simulateur == nullptr) continue;
      TSimulation simulation;
      BaliseSimulateurVersSimulation(element, simulation);
      const auto* debut = static_cast<const uint8_t*>(simulation.data);
      lus.push_back({simulateur, std::vector<uint8_t>(debut, debut + simulation.size)});
    } catch (const altova::CAltovaException& refus) {
      messageRefus_ = "Import refusé : " + refus.GetInfo() + " (simulateur n° " + std::to_string(i + 1) + ")";
      return false;
    }
  }
  for (const Lu& lu : lus) {
    const int32_t index = lu.simulateur->AddSimulation();
    lu.simulateur->SetSimulationData(index, lu.octets.data(), static_cast<int32_t>(lu.octets.size()));
  }
  return true;
}

// The simulation keeps as many of the decoded bytes as `size` says. Data
// that are not the program's base 64 text or do not fit the buffer, and a
// size that is negative or beyond the decoded bytes (it would read past
// them), throw altova::CXmlException and leave the simulation empty.
void TEchangeXmlImpl::BaliseSimulateurVersSimulation(vestra::CsimulateurType element, TSimulation& simulation) {
  simulation.Reset();
  const std::string texte = element.Getdata().GetBytes().c_str();  // the program's base 64 text, up to a NUL
  const int64_t taille = element.Getsize().ToInt64();
  if (!vtqtransfer::EstBase64(texte)) DonneesIllisibles("« data » n'est pas un texte en base 64");
  std::string octets;
  vtqtransfer::DecodeBase64(texte, octets);
  if (octets.size() > TSimulation::kTailleBuffer) {
    DonneesIllisibles("il tient " + std::to_string(octets.size()) + " octets, plus que les " +
                      std::to_string(TSimulation::kTailleBuffer) + " d'une simulation");
  }
  if (taille < 0) DonneesIllisibles("« size » (" + std::to_string(taille) + ") est négatif");
  if (taille > static_cast<int64_t>(octets.size())) {
    DonneesIllisibles("« size » (" + std::to_string(taille) + ") dépasse les " + std::to_string(octets.size()) +
                      " octets de « data »");
  }
  std::memcpy(simulation.buffer, octets.data(), octets.size());
  simulation.size = static_cast<int32_t>(taille);
}
