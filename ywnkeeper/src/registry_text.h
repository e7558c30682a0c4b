// The text form of a registry subtree: one line per item in an XML-like
// layout, as the export writes it and the import reads it back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "registry_key.h"

namespace ywn {

// Indentation grows by 3 blanks per level down to this depth and no further,
// so that the text of a very deep tree stays linear in its size; the reader
// ignores indentation.
constexpr int kMaxIndentDepth = 32;

// The export text of `start` and its subtree, declaration line first, handed
// to `write` in chunks. Stops at the first chunk `write` refuses; returns
// whether every chunk was written.
bool ExportText(Key* start, const std::function<bool(std::string_view)>& write);

// One element read back from an export text; its texts point into that text.
struct ImportedElement {
  int depth = 0;                  // 0 for the elements placed directly under the target
  std::string_view name;
  int32_t type = DR_NONE;         // from the type token; DR_NONE when it names no setter
  bool hasValue = false;          // false for "<Valeur/>"
  std::string_view valueText;
  bool modifiable = true;
  std::string_view defaultText;   // meaningful when modifiable
};

// Reads an export text. `targetModifiable` is the flag inherited by
// top-level elements that carry no "ValeurModifiable" line. Returns nothing
// when the text is malformed (cut inside an element, more closing tags than
// open elements, a name that is empty or holds "/", "<", ">" or a quote).
// A text without "<?" holds no element.
std::optional<std::vector<ImportedElement>> ParseImportText(std::string_view text, bool targetModifiable);

// The value a setter writes from an imported text (atol, atof, "true", ...);
// `present` is false for an element without value text.
Value ImportedValue(int32_t type, bool present, std::string_view text);

}  // namespace ywn
