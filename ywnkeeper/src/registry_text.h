// The text form of a registry subtree: one line per item in an XML-like
// layout, as the export writes it and the import reads it back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "registry_key.h"

namespace ywn {

// The whole export text of `start` and its subtree, declaration line first.
std::string ExportText(Key* start);

// One element read back from an export text.
struct ImportedElement {
  int depth = 0;                          // 0 for the elements placed directly under the target
  std::string name;
  int32_t type = DR_NONE;                 // from the type token; DR_NONE when it names no setter
  std::optional<std::string> valueText;   // absent for "<Valeur/>"
  bool modifiable = true;
  std::string defaultText;                // meaningful when modifiable
};

// Reads an export text. `targetModifiable` is the flag inherited by
// top-level elements that carry no "ValeurModifiable" line. Returns nothing
// when the text is malformed (cut inside an element, more closing tags than
// open elements, a name that is empty or holds "/", "<", ">" or a quote).
// A text without "<?" holds no element.
std::optional<std::vector<ImportedElement>> ParseImportText(std::string_view text, bool targetModifiable);

// The value a setter writes from an imported text (atol, atof, "true", ...).
Value ImportedValue(int32_t type, const std::optional<std::string>& text);

}  // namespace ywn
