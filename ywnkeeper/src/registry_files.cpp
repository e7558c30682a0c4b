// Export of a subtree to a text file and import of such a file under a key.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <new>
#include <optional>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data_registry_impl.h"
#include "registry_log.h"
#include "registry_text.h"
#include "wyqfile/atomic_file.h"
#include "wyqfile/file_lock.h"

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

// An import file read through one buffer, a chunk at a time.
class FileWindow final : public TextWindow {
 public:
  FileWindow() = default;
  FileWindow(const FileWindow&) = delete;
  FileWindow& operator=(const FileWindow&) = delete;
  ~FileWindow() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool Open(const char* fileName) {
    fd_ = ::open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return false;
    // One byte more than a small file holds, so that its end is seen without growing.
    const size_t size = info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    capacity_ = std::min(size, kImportChunk - 1) + 1;
    buffer_.reset(new char[capacity_]);
    return Read();
  }

  std::string_view Bytes() const override { return std::string_view(buffer_.get() + begin_, end_ - begin_); }
  bool AtEnd() const override { return atEnd_; }
  void Consume(size_t bytes) override { begin_ += std::min(bytes, end_ - begin_); }

  bool More() override {
    if (atEnd_) return true;
    if (begin_ > 0) {
      std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    if (end_ == capacity_) {
      // One element larger than the buffer.
      const size_t larger = capacity_ * 2;
      std::unique_ptr<char[]> grown(new char[larger]);
      std::memcpy(grown.get(), buffer_.get(), end_);
      buffer_ = std::move(grown);
      capacity_ = larger;
    }
    return Read();
  }

 private:
  // One read after the bytes in hand.
  bool Read() {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) atEnd_ = true;
      end_ += static_cast<size_t>(got);
      return true;
    }
  }

  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
  size_t begin_ = 0;  // the bytes in hand are [begin_, end_)
  size_t end_ = 0;
  bool atEnd_ = false;
};

// The ERROR line of an import file refused once opened.
std::string RefusedFileText(const char* fileName, ImportRead read) {
  const char* why = read == ImportRead::Unreadable ? "ne peut être lu jusqu'au bout"
                                                   : "est incomplet ou mal formé";
  return std::string("Import : le fichier ") + fileName + " " + why + " ; rien n'a été importé.";
}

void FillElement(Key* key, const ImportedElement& element) {
  key->modifiable = element.modifiable;
  if (element.type == DR_NONE) return;
  key->type = element.type;
  key->value = ImportedValue(element.type, element.hasValue, element.valueText);
  if (element.modifiable) key->defaultValue = ImportedValue(element.type, true, element.defaultText);
}

// The keys of an import, built apart from the tree as the file is read and
// placed under the target only once all of it has read well; dropped
// otherwise. The name index of each new key is made once, at its size, when
// the key's last child has been read.
class ImportedKeys {
 public:
  // `logging`: the keys are kept in file order as well, for their DEBUG lines.
  explicit ImportedKeys(bool logging) : logging_(logging) {}
  ImportedKeys(const ImportedKeys&) = delete;
  ImportedKeys& operator=(const ImportedKeys&) = delete;
  ~ImportedKeys() {
    if (placed_) return;
    for (Key* top : tops_) {
      if (top) DestroySubtree(top, [](Key*) {});
    }
  }

  void Add(const ImportedElement& element) {
    const auto depth = static_cast<size_t>(element.depth);
    // The keys open at this depth and below have all their children.
    CompleteFrom(depth);
    Key* key = nullptr;
    if (depth == 0) {
      tops_.push_back(nullptr);
      key = tops_.back() = MakeKey(std::string(element.name));
    } else {
      key = MakeKey(std::string(element.name));
      AppendChildUnindexed(open_[depth - 1].key, key);
      if (!key->name.empty()) children_.Push(key, NameHash(key->name));
    }
    open_.push_back(Open{key, children_.size()});
    if (logging_) inFileOrder_.push_back(key);
    FillElement(key, element);
  }

  // Places the top-level keys under `into` as the reader met them.
  void PlaceUnder(Key* into) {
    CompleteFrom(0);
    ReserveChildren(into, tops_.size());  // what may fail comes first: linking allocates nothing
    for (Key* key : tops_) {
      Key* existing = FindChild(*into, key->name);
      if (!existing) {
        LinkChild(into, nullptr, key);
        continue;
      }
      Key* head = existing->head;
      key->name.assign(head->name);  // the same length: no allocation
      head->position = head->itemCount;
      AppendItem(head, key);
    }
    placed_ = true;
  }

  // Each element of the file is asked for under its parent (ExistKey): the
  // first of its name there is missing, which its parent's lines say and the
  // first error records, then it is made; any further one is made as an item
  // of that one's list. Once placed, in file order.
  void LogCreation() const {
    if (!logging_) {
      // A top placed on its own, or any key below a top, was missing.
      const bool missing =
          std::any_of(tops_.begin(), tops_.end(), [](const Key* top) { return top->head == top || top->firstChild; });
      if (missing && FirstError() == YWN_OK) SetFirstError(YWN_KEY_MISSING);
      return;
    }
    for (Key* key : inFileOrder_) {
      if (key->head == key) {
        const Key* parent = key->parent->head;  // the key whose handle the reader holds
        ReportError(YWN_KEY_MISSING, "OpenDomain", parent, key->name, LOG4CXX_LOCATION);
        ReportError(YWN_KEY_MISSING, "ExistKey", parent, key->name, LOG4CXX_LOCATION);
      }
      Tree::LogNewKey(*key);
    }
  }

 private:
  // A key still open, and where its named children begin on the stack.
  struct Open {
    Key* key;
    size_t children;
  };

  void CompleteFrom(size_t depth) {
    while (open_.size() > depth) {
      const Open& last = open_.back();
      IndexChildren(last.key, children_.data() + last.children, children_.size() - last.children);
      children_.DropFrom(last.children);
      open_.pop_back();
    }
  }

  std::vector<Key*> tops_;
  std::vector<Open> open_;  // by depth: open_[d] receives the elements at depth d + 1
  // The named children of the open keys with the hashes of their names: those
  // of a key lie above those of its parent, and go when it is complete.
  RunStack children_;
  bool placed_ = false;
  const bool logging_;
  std::vector<Key*> inFileOrder_;  // when logging
};

}  // namespace

int32_t CDataRegistry::Export(int32_t handle, const char* path, const char* fileName, int32_t /*unused*/) {
  return Answer("Export", [&]() -> int32_t {
    Target target;
    const int32_t code = LocateLogged("Export", handle, path, &target);
    if (code != YWN_OK) return code;
    Key* start = target.Item();
    if (!start) return YWN_REPORT(YWN_BAD_INDEX, "Export", target.key, PathText(path));
    if (!fileName || !*fileName) return YWN_REPORT(YWN_FILE_ERROR, "Export", start, PathText(path));
    bool exhausted = false;
    const bool written = WriteFileReplacing(fileName, [start, &exhausted](const auto& write) {
      try {
        return ExportText(start, write) == ExportWritten::Whole;
      } catch (const std::bad_alloc&) {
        exhausted = true;
        return false;
      }
    });
    if (exhausted) return YWN_REPORT(YWN_FAILED, "Export", start, PathText(path));
    if (!written) return YWN_REPORT(YWN_FILE_ERROR, "Export", start, PathText(path));
    return YWN_OK;
  });
}

namespace {

// Takes the file's lock shared for the read, so that a profile another
// process writes in place is read whole, before or after that write. A lock
// refused (a writer holding it past the guard, what a write in place killed
// part-way left that cannot be put back, a link the file helper refuses, a
// file that cannot be opened) refuses the read, its reason logged; on a file
// system that takes no lock at all the helper goes on without one.
bool TakeReadLock(const char* fileName, std::optional<wyq::file::FileLock>& lock) {
  try {
    lock.emplace(fileName, wyq::file::FileLock::Kind::Shared);
  } catch (const wyq::file::Error& e) {
    LogError(std::string(fileName) + " : " + e.what(), LOG4CXX_LOCATION);
    return false;
  }
  return true;
}

}  // namespace

int32_t CDataRegistry::Import(int32_t handle, const char* path, const char* fileName, int32_t /*unused*/) {
  return Answer("Import", [&]() -> int32_t {
    // The path's list goes back to its first item only once the file is in:
    // a refused import leaves the tree as it was.
    Target target;
    const int32_t located = Find(handle, path, &target);
    if (located != YWN_OK) return YWN_REPORT(located, "Import", target.handleKey, PathText(path));
    Key* into = target.Item();
    if (!into) return YWN_REPORT(YWN_BAD_INDEX, "Import", target.key, PathText(path));
    FileWindow file;
    ImportedKeys keys(DebugEnabled());
    int32_t code = YWN_FILE_ERROR;
    try {
      std::optional<wyq::file::FileLock> whole;
      if (fileName && TakeReadLock(fileName, whole) && file.Open(fileName)) {
        const ImportRead read =
            ReadImportText(file, into->modifiable, [&keys](const ImportedElement& element) { keys.Add(element); });
        if (read == ImportRead::Done) keys.PlaceUnder(into);
        code = read == ImportRead::Done ? YWN_OK : read == ImportRead::Unreadable ? YWN_FILE_ERROR : YWN_FAILED;
        // A file refused once opened says so whatever the DEBUG lines do: the
        // settings it holds are not there.
        if (read != ImportRead::Done) LogError(RefusedFileText(fileName, read), LOG4CXX_LOCATION);
      }
    } catch (const std::bad_alloc&) {
      code = YWN_FAILED;
    }
    if (code != YWN_OK) return YWN_REPORT(code, "Import", into, PathText(path));
    target.Open();
    keys.LogCreation();
    SelectValueSlot(true);
    return YWN_OK;
  });
}

}  // namespace ywn
