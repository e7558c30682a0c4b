// Export of a subtree to a text file and import of such a file under a key.
#include <cstdio>
#include <fstream>
#include <new>
#include <sstream>
#include <unistd.h>

#include "data_registry_impl.h"
#include "registry_log.h"
#include "registry_text.h"

namespace ywn {
namespace {

// Writes the file through a temporary file renamed over it, so that a
// failed export never leaves a half-written profile behind.
bool WriteFileReplacing(const std::string& fileName, const std::string& content) {
  const std::string temporary = fileName + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool ReadFile(const char* fileName, std::string& content) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  content = std::move(buffer).str();
  return true;
}

// Places one imported element under `parent`: a new child, or a new item
// after the existing key of that name, which becomes its list's current item.
Key* PlaceElement(Key* parent, const ImportedElement& element) {
  Key* existing = FindChild(*parent, element.name);
  if (!existing) {
    Key* key = Tree::NewKey(element.name);
    LinkChild(parent, nullptr, key);
    return key;
  }
  Key* head = existing->head;
  Key* item = Tree::NewKey(head->name);
  head->position = head->itemCount;
  AppendItem(head, item);
  return item;
}

void FillElement(Key* key, const ImportedElement& element) {
  key->modifiable = element.modifiable;
  if (element.type == DR_NONE) return;
  key->type = element.type;
  key->value = ImportedValue(element.type, element.valueText);
  if (element.modifiable) key->defaultValue = ImportedValue(element.type, element.defaultText);
}

}  // namespace

int32_t CDataRegistry::Export(int32_t handle, const char* path, const char* fileName, int32_t /*unused*/) {
  Target target;
  const int32_t code = LocateLogged("Export", handle, path, &target);
  if (code != YWN_OK) return code;
  Key* start = target.Item();
  if (!start) return YWN_REPORT(YWN_BAD_INDEX, "Export", target.key, PathText(path));
  if (!fileName || !*fileName) return YWN_REPORT(YWN_FILE_ERROR, "Export", start, PathText(path));
  std::string text;
  try {
    text = ExportText(start);
  } catch (const std::bad_alloc&) {
    return YWN_REPORT(YWN_FAILED, "Export", start, PathText(path));
  }
  if (!WriteFileReplacing(fileName, text)) return YWN_REPORT(YWN_FILE_ERROR, "Export", start, PathText(path));
  return YWN_OK;
}

int32_t CDataRegistry::Import(int32_t handle, const char* path, const char* fileName, int32_t /*unused*/) {
  Target target;
  const int32_t code = LocateLogged("Import", handle, path, &target);
  if (code != YWN_OK) return code;
  Key* into = target.Item();
  if (!into) return YWN_REPORT(YWN_BAD_INDEX, "Import", target.key, PathText(path));
  std::string content;
  if (!fileName || !ReadFile(fileName, content)) {
    return YWN_REPORT(YWN_FILE_ERROR, "Import", into, PathText(path));
  }
  // The whole file is read before the tree changes: a malformed file
  // leaves the tree as it was.
  std::optional<std::vector<ImportedElement>> elements;
  try {
    elements = ParseImportText(content, into->modifiable);
  } catch (const std::bad_alloc&) {
    elements.reset();
  }
  if (!elements) return YWN_REPORT(YWN_FAILED, "Import", into, PathText(path));

  std::vector<Key*> parents{into};  // parents[d] receives the elements at depth d
  for (const ImportedElement& element : *elements) {
    Key* key = PlaceElement(parents[element.depth], element);
    FillElement(key, element);
    parents.resize(element.depth + 1);
    parents.push_back(key);
  }
  SelectValueSlot(true);
  return YWN_OK;
}

}  // namespace ywn
