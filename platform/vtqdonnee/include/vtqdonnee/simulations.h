// The store of saved simulations: per simulator of the suite (identified by
// a GUID), a list of opaque byte blocks.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
bool operator<(const GUID& a, const GUID& b);
bool operator==(const GUID& a, const GUID& b);

// One simulation block as a simulator builds it.
struct TSimulation {
  static constexpr size_t kTailleBuffer = 6000;
  TSimulation() { Reset(); }
  ~TSimulation() { Reset(); }
  TSimulation(const TSimulation&) = delete;
  TSimulation& operator=(const TSimulation&) = delete;
  void Reset() {
    size = 0;
    buffer[0] = 0;
    data = buffer;
  }
  int32_t size;
  const void* data;
  uint8_t buffer[kTailleBuffer];
};

class Simulator {
 public:
  int32_t GetSimulationNb() const { return static_cast<int32_t>(simulations_.size()); }
  // Null and 0 for an empty simulation and for an index outside the list.
  void GetSimulationData(int32_t index, const void*& data, int32_t& size) const;
  int32_t AddSimulation();
  // Keeps its own copy of the bytes.
  void SetSimulationData(int32_t index, const void* data, int32_t size);

 private:
  std::vector<std::vector<uint8_t>> simulations_;
};

class SimulatorContainer {
 public:
  // Null when the study has no such simulator.
  Simulator* GetSimulatorByGUID(const GUID& guid);
  Simulator* AddSimulator(const GUID& guid);

 private:
  std::map<GUID, std::unique_ptr<Simulator>> simulators_;
};
