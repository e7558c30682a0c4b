// The text forms of keys and values that the level collection prints, and
// its lines, as the model writes them.
#pragma once

#include <string>

#include "kwz_roundtrip/model.h"

namespace kwzfuzz {

std::string KeyText(const Key& key);
std::string ValueText(const Model& model, const Value& value);
// One entry's line: a line break, "cle ", the key's form, " et valeur ", the
// value's form and a line break, each form printed as a C string.
std::string TraceLine(const Key& key, const std::string& valueText);

}  // namespace kwzfuzz
