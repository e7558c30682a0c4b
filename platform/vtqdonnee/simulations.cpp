/*
 * Stores simulations as byte vectors, one list per simulator, in a map ordered by GUID. A caller
 * gets or adds a simulator, appends an empty block, then fills it by the index returned. Blocks
 * are never removed, so an index stays valid.
 */
#include "vtqdonnee/simulations.h"

#include <cstring>
#include <tuple>

bool operator<(const GUID& a, const GUID& b) {
  // Data4 decides only when the first three fields tie; the map needs this strict order.
  return std::tie(a.Data1, a.Data2, a.Data3) < std::tie(b.Data1, b.Data2, b.Data3) ||
         (std::tie(a.Data1, a.Data2, a.Data3) == std::tie(b.Data1, b.Data2, b.Data3) &&
          std::memcmp(a.Data4, b.Data4, sizeof a.Data4) < 0);
}
bool operator==(const GUID& a, const GUID& b) { return !(a < b) && !(b < a); }

// The pointer aims into the stored block, so rewriting that index can invalidate it.
void Simulator::GetSimulationData(int32_t index, const void*& data, int32_t& size) const {
  if (index < 0 || static_cast<size_t>(index) >= simulations_.size()) {
    data = nullptr;
    size = 0;
    return;
  }
  const auto& block = simulations_[static_cast<size_t>(index)];
  data = block.empty() ? nullptr : block.data();  // an emptied block may keep its storage
  size = static_cast<int32_t>(block.size());
}

int32_t Simulator::AddSimulation() {
  simulations_.emplace_back();
  return static_cast<int32_t>(simulations_.size()) - 1;
}

void Simulator::SetSimulationData(int32_t index, const void* data, int32_t size) {
  if (index < 0 || static_cast<size_t>(index) >= simulations_.size()) return;
  auto& block = simulations_[static_cast<size_t>(index)];
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (bytes == nullptr || size <= 0) {
    block.clear();
  } else {
    block.assign(bytes, bytes + size);
  }
}

Simulator* SimulatorContainer::GetSimulatorByGUID(const GUID& guid) {
  const auto found = simulators_.find(guid);
  return found == simulators_.end() ? nullptr : found->second.get();
}

Simulator* SimulatorContainer::AddSimulator(const GUID& guid) {
  // A new GUID gets a null slot, filled next; a known one keeps its simulator.
  auto& slot = simulators_[guid];
  if (!slot) slot = std::make_unique<Simulator>();
  return slot.get();
}
