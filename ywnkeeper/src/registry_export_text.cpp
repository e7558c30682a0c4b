#include <algorithm>
#include <charconv>

#include "registry_text.h"
#include "registry_text_forms.h"

namespace ywn {
namespace {

constexpr int kIndent = 3;

const char* TypeToken(int32_t type) {
  switch (type) {
    case DR_INTEGER: return "\"DR_INTEGER\"";
    case DR_FLOAT: return "\"DR_FLOAT\"";
    case DR_DATE: return "\"DR_DATE\"";
    case DR_BOOLEAN: return "\"DR_BOOLEAN\"";
    case DR_RATE: return "\"DR_RATE\"";
    case DR_STRING: return "\"DR_STRING\"";
    case DR_BINARY: return "\"DR_BINARY\"";
    case DR_POINTER: return "\"DR_POINTER\"";
    default: return "\"\"";  // no value, and currency, which the format cannot carry
  }
}

bool CarriesValue(int32_t type) { return type != DR_NONE && type != DR_CURRENCY; }

// The value text of one slot: decimal integers, two-decimal numbers (in the
// C locale whatever the process locale), true/false, the text itself (in
// CDATA sections when it holds a "<").
void AppendValueText(std::string& out, int32_t type, const Value& slot) {
  char buffer[512];
  std::to_chars_result result{buffer, std::errc()};
  switch (type) {
    case DR_INTEGER:
    case DR_DATE: result = std::to_chars(buffer, buffer + sizeof buffer, slot.integer); break;
    case DR_FLOAT:
    case DR_RATE:
      result = std::to_chars(buffer, buffer + sizeof buffer, slot.real, std::chars_format::fixed, 2);
      break;
    case DR_BOOLEAN: out += slot.boolean == 1 ? "true" : "false"; return;
    case DR_STRING:
      if (NeedsSections(slot.text)) {
        AppendSections(out, slot.text);
      } else {
        out += slot.text;
      }
      return;
    case DR_BINARY: out += "BINARY_VALUE"; return;
    case DR_POINTER: out += "POINTER_VALUE"; return;
    default: return;
  }
  if (result.ec == std::errc()) out.append(buffer, result.ptr);
}

size_t Indent(int depth) { return static_cast<size_t>(std::min(depth, kMaxIndentDepth)) * kIndent; }

void AppendTag(std::string& out, int depth, const char* tag, int32_t type, const Value& slot) {
  out.append(Indent(depth), ' ');
  out += '<';
  out += tag;
  out += '>';
  AppendValueText(out, type, slot);
  out += "</";
  out += tag;
  out += ">\n";
}

// Whether a key's name goes in the attribute: a name the plain line cannot
// carry, or one whose plain line the reader would take for the default line
// of the key above (its first child, when that key is modifiable and is
// written without a default line).
bool InAttribute(const Key* key, const Key* start) {
  if (NeedsNameAttribute(key->name)) return true;
  const Key* parent = key->parent;
  return key != start && parent->firstChild == key && parent->modifiable && !CarriesValue(parent->type) &&
         ReadsAsTag(key->name, kDefaultTag);
}

// The element name of a key, and the attribute that carries its real name
// when the plain line would not.
void AppendElementName(std::string& out, const Key* key, bool inAttribute) {
  if (!inAttribute) {
    out += key->name;
    return;
  }
  out += kNamedElement;
  out += ' ';
  out += kNameAttribute;
  AppendNameAttribute(out, key->name);
  out += '"';
}

}  // namespace

ExportWritten ExportText(Key* start, const std::function<bool(std::string_view)>& write) {
  // The text goes out in chunks of about this size, built in one buffer.
  constexpr size_t kChunk = size_t{256} << 10;
  std::string out;
  out.reserve(kChunk + 4096);
  bool written = true;
  auto flush = [&out, &written, &write](bool last) {
    if (written && (last || out.size() >= kChunk)) {
      written = write(out);
      out.clear();
    }
  };
  out += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
  WalkSubtree(
      start,
      [&out, &flush, start](Key* key, int depth) {
        flush(false);
        out.append(Indent(depth), ' ');
        out += '<';
        AppendElementName(out, key, InAttribute(key, start));
        out += " Type=";
        out += TypeToken(key->type);
        out += ">\n";
        const int inner = depth + 1;
        if (CarriesValue(key->type)) {
          AppendTag(out, inner, "Valeur", key->type, key->value);
        } else {
          out.append(Indent(inner), ' ');
          out += "<Valeur/>\n";
        }
        out.append(Indent(inner), ' ');
        out += key->modifiable ? "<ValeurModifiable>OUI</ValeurModifiable>\n"
                               : "<ValeurModifiable>NON</ValeurModifiable>\n";
        if (CarriesValue(key->type) && key->modifiable) {
          AppendTag(out, inner, "ValeurDefaut", key->type, key->defaultValue);
        }
      },
      [&out, start](Key* key, int depth) {
        out.append(Indent(depth), ' ');
        out += "</";
        out += InAttribute(key, start) ? kNamedElement : std::string_view(key->name);
        out += ">\n";
      });
  flush(true);
  return written ? ExportWritten::Whole : ExportWritten::Unwritten;
}

}  // namespace ywn
