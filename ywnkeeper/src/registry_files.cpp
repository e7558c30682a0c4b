// Export of a subtree to a text file and import of such a file under a key.
#include <cstdio>
#include <functional>
#include <new>
#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data_registry_impl.h"
#include "registry_log.h"
#include "registry_text.h"
#include "wyqfile/atomic_file.h"

namespace ywn {
namespace {

// Writes all of `bytes` to `fd`.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

// Writes the file through a temporary file renamed over it, so that a
// failed export never leaves a half-written profile behind. `produce` hands
// the text to the writer it is given, chunk by chunk.
bool WriteFileReplacing(const std::string& fileName,
                        const std::function<bool(const std::function<bool(std::string_view)>&)>& produce) {
  try {
    wyq::file::AtomicFile file(fileName);
    if (!produce([&file](std::string_view chunk) { return WriteAll(file.fd(), chunk); })) return false;
    file.Commit();
    return true;
  } catch (const wyq::file::Error&) {
    return false;
  }
}

// The whole file, read into a buffer of its size (more when it grows while
// being read).
class FileBytes {
 public:
  bool Open(const char* fileName) {
    const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    // One byte more than the file holds, so that its end is seen without growing.
    size_t capacity = (ok && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0) + 1;
    bytes_.reset(new char[capacity]);
    while (ok) {
      if (size_ == capacity) {
        capacity = capacity * 2 + 4096;
        std::unique_ptr<char[]> larger(new char[capacity]);
        std::memcpy(larger.get(), bytes_.get(), size_);
        bytes_ = std::move(larger);
      }
      const ssize_t got = ::read(fd, bytes_.get() + size_, capacity - size_);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) ok = false;
      if (got <= 0) break;
      size_ += static_cast<size_t>(got);
    }
    ::close(fd);
    return ok;
  }

  std::string_view View() const { return std::string_view(bytes_.get(), size_); }

 private:
  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
};

// Places one imported element under `parent`: a new child, or a new item
// after the existing key of that name, which becomes its list's current item.
Key* PlaceElement(Key* parent, const ImportedElement& element) {
  Key* existing = FindChild(*parent, element.name);
  if (!existing) {
    Key* key = Tree::NewKey(std::string(element.name));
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
  key->value = ImportedValue(element.type, element.hasValue, element.valueText);
  if (element.modifiable) key->defaultValue = ImportedValue(element.type, true, element.defaultText);
}

}  // namespace

int32_t CDataRegistry::Export(int32_t handle, const char* path, const char* fileName, int32_t /*unused*/) {
  Target target;
  const int32_t code = LocateLogged("Export", handle, path, &target);
  if (code != YWN_OK) return code;
  Key* start = target.Item();
  if (!start) return YWN_REPORT(YWN_BAD_INDEX, "Export", target.key, PathText(path));
  if (!fileName || !*fileName) return YWN_REPORT(YWN_FILE_ERROR, "Export", start, PathText(path));
  bool exhausted = false;
  const bool written = WriteFileReplacing(fileName, [start, &exhausted](const auto& write) {
    try {
      return ExportText(start, write);
    } catch (const std::bad_alloc&) {
      exhausted = true;
      return false;
    }
  });
  if (exhausted) return YWN_REPORT(YWN_FAILED, "Export", start, PathText(path));
  if (!written) return YWN_REPORT(YWN_FILE_ERROR, "Export", start, PathText(path));
  return YWN_OK;
}

int32_t CDataRegistry::Import(int32_t handle, const char* path, const char* fileName, int32_t /*unused*/) {
  Target target;
  const int32_t code = LocateLogged("Import", handle, path, &target);
  if (code != YWN_OK) return code;
  Key* into = target.Item();
  if (!into) return YWN_REPORT(YWN_BAD_INDEX, "Import", target.key, PathText(path));
  // The whole file is read before the tree changes: a malformed file
  // leaves the tree as it was.
  FileBytes content;
  std::optional<std::vector<ImportedElement>> elements;
  try {
    if (!fileName || !content.Open(fileName)) return YWN_REPORT(YWN_FILE_ERROR, "Import", into, PathText(path));
    elements = ParseImportText(content.View(), into->modifiable);
  } catch (const std::bad_alloc&) {
    elements.reset();
  }
  if (!elements) return YWN_REPORT(YWN_FAILED, "Import", into, PathText(path));

  // How many elements each one holds (the target's count last), so that a
  // key's name index is made once at its size.
  std::vector<int32_t> held(elements->size() + 1, 0);
  {
    std::vector<size_t> open{elements->size()};
    for (size_t i = 0; i < elements->size(); ++i) {
      const size_t depth = static_cast<size_t>((*elements)[i].depth);
      open.resize(depth + 1);
      ++held[open[depth]];
      open.push_back(i);
    }
  }
  ReserveChildren(into, static_cast<size_t>(held.back()));
  std::vector<Key*> parents{into};  // parents[d] receives the elements at depth d
  // Among many children each name lands anywhere in its parent's index: the
  // search for a sibling a few elements ahead is started early.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < elements->size(); ++i) {
    const ImportedElement& element = (*elements)[i];
    if (i + kAhead < elements->size() && (*elements)[i + kAhead].depth == element.depth) {
      PrefetchChild(*parents[element.depth], (*elements)[i + kAhead].name);
    }
    Key* key = PlaceElement(parents[element.depth], element);
    ReserveChildren(key, static_cast<size_t>(held[i]));
    FillElement(key, element);
    parents.resize(element.depth + 1);
    parents.push_back(key);
  }
  SelectValueSlot(true);
  return YWN_OK;
}

}  // namespace ywn
