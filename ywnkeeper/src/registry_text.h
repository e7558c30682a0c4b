// The text form of a registry subtree: one line per item in an XML-like
// layout, as the export writes it and the import reads it back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "registry_key.h"

namespace ywn {

// Indentation grows by 3 blanks per level down to this depth and no further,
// so that the text of a very deep tree stays linear in its size; the reader
// ignores indentation.
constexpr int kMaxIndentDepth = 32;

// What an export text holds: `start` and its subtree, declaration line
// first, handed to `write` in chunks. The import reads it back as the same
// keys: the siblings of one name (ignoring case) are always the items of
// one list, which has a name (the registry refuses what would make them
// otherwise), and it reads one list from them; a key without a name is read
// as a key of its own.
enum class ExportWritten {
  Whole,
  Unwritten,  // `write` refused a chunk: nothing more was handed to it
};
ExportWritten ExportText(Key* start, const std::function<bool(std::string_view)>& write);

// One element read back from an export text; its texts are valid until the
// reader moves on.
struct ImportedElement {
  int depth = 0;                  // 0 for the elements placed directly under the target
  std::string_view name;
  int32_t type = DR_NONE;         // from the type token; DR_NONE when it names no setter
  bool hasValue = false;          // false for "<Valeur/>"
  std::string_view valueText;
  bool modifiable = true;
  std::string_view defaultText;   // meaningful when modifiable
};

// An import reads its file in chunks of this size (more for an element that
// does not fit in one): small enough to stay in the cache between the read
// and the parse, and the memory of a load stays that of its largest element.
constexpr size_t kImportChunk = size_t{64} << 10;

// A text read in chunks: the reader sees the bytes read and not yet
// consumed, and asks for more when an element runs past their end.
class TextWindow {
 public:
  virtual ~TextWindow() = default;
  virtual std::string_view Bytes() const = 0;
  // Nothing more to read: Bytes() holds the rest of the text.
  virtual bool AtEnd() const = 0;
  // Reads more after Bytes(), which it keeps whole (their address may
  // change); false when the text cannot be read further.
  virtual bool More() = 0;
  virtual void Consume(size_t bytes) = 0;
};

enum class ImportRead { Done, Malformed, Unreadable };

// Reads an export text, handing each element to `element` as soon as it is
// read. `targetModifiable` is the flag inherited by top-level elements that
// carry no "ValeurModifiable" line. Malformed: cut inside or just after the
// declaration (no element follows it), inside an element or while one is
// still open, more closing tags than open elements, a plain name that is
// empty or holds "/", "<" or a NUL byte, a value holding a NUL byte, a name
// attribute or CDATA section that does not read (the elements handed over
// before it are then to be dropped). A text without "<?" holds no element;
// one whose last byte is the "<" of a declaration cut short is malformed.
ImportRead ReadImportText(TextWindow& text, bool targetModifiable,
                          const std::function<void(const ImportedElement&)>& element);

// The value a setter writes from an imported text (atol, atof, "true", ...);
// `present` is false for an element without value text.
Value ImportedValue(int32_t type, bool present, std::string_view text);

}  // namespace ywn
