// The host's numbered configuration texts (folders, help file, ...).
#pragma once

#include <cstdint>
#include <string>

// Copies text `item` into `buffer` (cut to size - 1 bytes, NUL-ended) and
// answers non-zero; 0 and an empty buffer when the host has no such text.
int32_t GetChaineDansVestraREF(int32_t item, char* buffer, int32_t size);

// Set by the host (or a test).
void SetChaineDansVestraREF(int32_t item, const std::string& text);
void EffaceChainesVestraREF();
