/*
 * Copies a registry subtree into a flat list of lines and builds keys again from such a list. Both
 * directions walk with a stack of open handles whose height gives the depth, and close what is
 * left on the stack when a step fails. Values travel as raw bytes, which the line's type tells how
 * to read. Reading and writing a line switch the registry's value-selection mode, a state shared
 * with the caller, so both walks put it back on leaving.
 */
#include "registry_copy.h"

#include <cstring>

namespace vrd::detail {
namespace {

// Keeps the registry's value-selection mode as the caller had it.
class SelectionKept {
 public:
  explicit SelectionKept(IDataRegistry& store) : _store(store) { _store.IsValueSelected(&_value); }
  // Runs on every way out of CopyKey and WriteKeys once the guard exists, so their helpers may
  // switch the mode without restoring it.
  ~SelectionKept() {
    if (_value) _store.SelectValue();
    else _store.SelectDefaultValue();
  }
  SelectionKept(const SelectionKept&) = delete;
  SelectionKept& operator=(const SelectionKept&) = delete;

 private:
  IDataRegistry& _store;
  bool _value = true;
};

// The number's memory image, so lines compare bit for bit: 0.0 and -0.0 count as different values.
// An int32_t gives 4 bytes, a double 8.
template <class T>
std::string Bytes(const T& value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
T FromBytes(const std::string& bytes) {
  T value{};
  // Bytes of another length give zero rather than a partial number: an empty string read as an
  // integer yields 0.
  if (bytes.size() == sizeof value) std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

// The value of `type` of the current item of `handle`, in the slot selected.
bool ReadValue(IDataRegistry& store, int32_t handle, int32_t type, std::string& bytes) {
  bytes.clear();
  switch (type) {
    case DR_INTEGER:
    case DR_DATE: {
      int32_t value = 0;
      const int32_t code = type == DR_INTEGER ? store.GetDataInteger(handle, nullptr, &value)
                                              : store.GetDataDate(handle, nullptr, &value);
      // Filled even when the call failed; the result returned, not the bytes, tells whether the
      // value counts.
      bytes = Bytes(value);
      return code == YWN_OK;
    }
    case DR_FLOAT:
    case DR_RATE:
    case DR_CURRENCY: {
      double value = 0;
      const int32_t code = type == DR_FLOAT  ? store.GetDataFloat(handle, nullptr, &value)
                           : type == DR_RATE ? store.GetDataRate(handle, nullptr, &value)
                                             : store.GetDataCurrency(handle, nullptr, &value);
      bytes = Bytes(value);
      return code == YWN_OK;
    }
    case DR_BOOLEAN: {
      bool value = false;
      const int32_t code = store.GetDataBoolean(handle, nullptr, &value);
      bytes = Bytes(value);
      return code == YWN_OK;
    }
    case DR_POINTER: {
      void* value = nullptr;
      const int32_t code = store.GetDataPointer(handle, nullptr, &value);
      bytes = Bytes(value);
      return code == YWN_OK;
    }
    case DR_STRING:
    case DR_BINARY: {
      int32_t size = 0;
      if (store.GetSizeData(handle, nullptr, &size) != YWN_OK || size < 0) return false;
      // A text's size counts its NUL.
      std::string buffer(static_cast<size_t>(size) + 1, '\0');
      // One byte more than the size reported, so the buffer has room even for size 0. A text "abc"
      // reports 4 and gets 5 bytes.
      const auto capacity = static_cast<int32_t>(buffer.size());
      if (type == DR_STRING) {
        if (store.GetDataString(handle, nullptr, buffer.data(), capacity) != YWN_OK) return false;
        bytes = buffer.c_str();
      } else {
        if (store.GetDataBinary(handle, nullptr, buffer.data(), capacity) != YWN_OK) return false;
        // A block may hold zero bytes, so it is cut by its size and not at the first NUL as a text
        // is; this also drops the spare byte.
        bytes = buffer.substr(0, static_cast<size_t>(size));
      }
      return true;
    }
    // A type that carries no value, such as DR_NONE, reads as empty bytes and is no failure.
    default: return true;
  }
}

// Mirror of ReadValue: the caller selects the slot first, and the bytes must come from a value of
// the same type.
bool WriteValue(IDataRegistry& store, int32_t handle, int32_t type, const std::string& bytes) {
  switch (type) {
    case DR_INTEGER: return store.SetDataInteger(handle, nullptr, FromBytes<int32_t>(bytes)) == YWN_OK;
    case DR_DATE: return store.SetDataDate(handle, nullptr, FromBytes<int32_t>(bytes)) == YWN_OK;
    case DR_FLOAT: return store.SetDataFloat(handle, nullptr, FromBytes<double>(bytes)) == YWN_OK;
    case DR_RATE: return store.SetDataRate(handle, nullptr, FromBytes<double>(bytes)) == YWN_OK;
    case DR_CURRENCY: return store.SetDataCurrency(handle, nullptr, FromBytes<double>(bytes)) == YWN_OK;
    case DR_BOOLEAN: return store.SetDataBoolean(handle, nullptr, FromBytes<bool>(bytes)) == YWN_OK;
    case DR_POINTER: return store.SetDataPointer(handle, nullptr, FromBytes<void*>(bytes)) == YWN_OK;
    case DR_STRING: return store.SetDataString(handle, nullptr, bytes.c_str()) == YWN_OK;
    case DR_BINARY:
      return store.SetDataBinary(handle, nullptr, bytes.data(), static_cast<int32_t>(bytes.size())) == YWN_OK;
    default: return true;
  }
}

// The name of the key of `handle` (the name its list's items share).
bool ReadName(IDataRegistry& store, int32_t handle, std::string& name) {
  int32_t size = 0;
  if (store.GetDomainNameSize(handle, &size) != YWN_OK || size <= 0) return false;
  std::string buffer(static_cast<size_t>(size), '\0');
  if (store.GetDomainName(handle, buffer.data(), size) != YWN_OK) return false;
  name = buffer.c_str();
  return true;
}

// The line of the current item of `handle`.
bool ReadLine(IDataRegistry& store, int32_t handle, int32_t depth, const std::string& name, KeyLine& line) {
  line = KeyLine();
  line.depth = depth;
  line.name = name;
  if (store.GetTypeData(handle, nullptr, &line.type) != YWN_OK ||
      store.GetDataModify(handle, nullptr, &line.modifiable) != YWN_OK)
    return false;
  store.SelectValue();
  if (!ReadValue(store, handle, line.type, line.value)) return false;
  // Without a second slot to read, default_value stays empty, so two such lines differ by their
  // value alone.
  if (!line.modifiable || line.type == DR_NONE) return true;
  store.SelectDefaultValue();
  return ReadValue(store, handle, line.type, line.default_value);
}

// The values of `line` into the current item of `handle`, a key just made.
bool WriteLine(IDataRegistry& store, int32_t handle, const KeyLine& line) {
  if (line.type != DR_NONE) {
    // The first value a key takes fills both slots of a modifiable key.
    store.SelectValue();
    if (!WriteValue(store, handle, line.type, line.value)) return false;
    // With value 5 and default 3, the write above leaves 5 in both slots and this one puts 3 in
    // the default. Equal values need no second write.
    if (line.modifiable && line.default_value != line.value) {
      store.SelectDefaultValue();
      if (!WriteValue(store, handle, line.type, line.default_value)) return false;
    }
  }
  // A key just made is taken as modifiable, so the flag is written only to turn it off, after the
  // values are in.
  return line.modifiable || store.SetDataModify(handle, nullptr, false) == YWN_OK;
}

// A new child of `parent` named `name`, opened into `handle`. A name that a
// path cannot carry (empty, or holding "/") is given to the key once made.
bool MakeChild(IDataRegistry& store, int32_t parent, const std::string& name, int32_t& handle) {
  // A handle of 0 or more tells WriteKeys there is a key to close, even when the renaming below
  // fails and the result is false.
  handle = -1;
  if (!name.empty() && name.find('/') == std::string::npos)
    return store.CreateDomain(parent, name.c_str(), &handle) == YWN_OK && handle >= 0;
  std::string placeholder;
  // Tries "~1", "~2" and so on: a name already taken is cleared, which keeps the loop going. The
  // number of children bounds the search.
  for (int n = 1; placeholder.empty(); ++n) {
    placeholder = "~" + std::to_string(n);
    if (store.ExistKey(parent, placeholder.c_str()) == YWN_OK) placeholder.clear();
  }
  if (store.CreateDomain(parent, placeholder.c_str(), &handle) != YWN_OK || handle < 0) return false;
  return store.RenameKey(handle, nullptr, name.c_str()) == YWN_OK;
}

// A key open while its subtree is read: its items one after the other, and
// for each its children one after the other.
struct Reading {
  int32_t handle;
  std::string name;
  int32_t items;
  int32_t item;
  int32_t children;
  // Index of the next child to open under the current item; it goes back to 0 when the walk moves
  // to another item.
  int32_t next;
  bool opened;  // by the walk (the first key is the caller's path)
};

}  // namespace

bool KeyLine::operator==(const KeyLine& other) const {
  return depth == other.depth && name == other.name && type == other.type && modifiable == other.modifiable &&
         value == other.value && default_value == other.default_value;
}

// Bytes outside A to Z are left alone, so an accented capital stays distinct from its small
// letter.
std::string FoldedName(const std::string& name) {
  std::string folded = name;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

std::optional<TreeCopy> CopyKey(IDataRegistry& store, int32_t handle, const char* path) {
  int32_t root = -1;
  if (store.OpenDomain(handle, path, &root) != YWN_OK || root < 0) return std::nullopt;
  const SelectionKept selection(store);
  TreeCopy copy;
  bool whole = true;
  std::vector<Reading> open;
  std::string name;
  whole = ReadName(store, root, name);
  // The item count is set to 1, not asked for: when the first key heads a list, only its current
  // item is copied and the caller's position is not moved.
  open.push_back({root, name, 1, 0, 0, 0, false});
  copy.emplace_back();
  whole = whole && ReadLine(store, root, 0, name, copy.back()) &&
          store.GetNbChildDomains(root, nullptr, &open.back().children) == YWN_OK;
  while (whole && !open.empty()) {
    Reading& top = open.back();
    const auto depth = static_cast<int32_t>(open.size()) - 1;
    // Children come before further items, which gives the export's order: a list A of two items,
    // the first with a child B, yields A at 0, B at 1, A at 0.
    if (top.next < top.children) {
      Reading child{-1, {}, 0, 0, 0, 0, true};
      // The index advances before the push below, which may move the stack's storage and leave top
      // dangling; top is not to be used after it.
      whole = store.OpenChildDomainAt(top.handle, nullptr, top.next++, &child.handle) == YWN_OK;
      if (!whole) break;
      open.push_back(child);
      Reading& item = open.back();
      copy.emplace_back();
      whole = ReadName(store, item.handle, item.name) && store.GetNbItems(item.handle, &item.items) == YWN_OK &&
              ReadLine(store, item.handle, depth + 1, item.name, copy.back()) &&
              store.GetNbChildDomains(item.handle, nullptr, &item.children) == YWN_OK;
    } else if (top.item + 1 < top.items) {
      copy.emplace_back();
      // The position moves first because the reads act on the current item. The children are
      // counted again since each item has its own.
      whole = store.SetPosition(top.handle, ++top.item) == YWN_OK &&
              ReadLine(store, top.handle, depth, top.name, copy.back()) &&
              store.GetNbChildDomains(top.handle, nullptr, &top.children) == YWN_OK;
      top.next = 0;
    } else {
      // A list is left on its first item, as opening it leaves it.
      if (top.opened && top.items > 1) store.SetPosition(top.handle, 0);
      store.CloseDomain(top.handle);
      open.pop_back();
    }
  }
  // Empty after a full walk; after a failure it holds the handles still open, closed here from the
  // deepest up.
  for (auto left = open.rbegin(); left != open.rend(); ++left) store.CloseDomain(left->handle);
  if (!whole) return std::nullopt;
  return copy;
}

bool WriteKeys(IDataRegistry& store, int32_t parent, const TreeCopy& keys) {
  const SelectionKept selection(store);
  // The key last written at each depth, open while keys may go below it or
  // join its list.
  struct Written {
    int32_t handle;
    std::string folded;
  };
  std::vector<Written> open;
  bool written = true;
  for (const KeyLine& line : keys) {
    const auto depth = static_cast<size_t>(line.depth);
    // A line may go at most one level below the previous one, and the first must be at 0: depths 0
    // then 2 give 2 > 1 and stop the writing.
    if (depth > open.size()) {
      written = false;
      break;
    }
    while (open.size() > depth + 1) {
      store.CloseDomain(open.back().handle);
      open.pop_back();
    }
    std::string folded = FoldedName(line.name);
    int32_t handle = -1;
    // Same depth and same folded name as the key last written there: "Item" then "ITEM" become two
    // items of one list. Nameless keys are not joined.
    if (open.size() == depth + 1 && open.back().folded == folded && !folded.empty()) {
      // A further item of the list the previous key heads.
      handle = open.back().handle;
      int32_t index = -1;
      // The new item is made current, so that the values written next, and the children of the
      // lines that follow, go to it and not to the previous item.
      written = store.AddItem(handle, &index) == YWN_OK && store.SetPosition(handle, index) == YWN_OK;
    } else {
      if (open.size() == depth + 1) {
        store.CloseDomain(open.back().handle);
        open.pop_back();
      }
      // The previous sibling is closed by now, so the top of the stack is the key one level up.
      written = MakeChild(store, depth == 0 ? parent : open.back().handle, line.name, handle);
      // Pushed even when the key could not be given its name, so that the loop at the end closes
      // it.
      if (handle >= 0) open.push_back({handle, std::move(folded)});
    }
    written = written && WriteLine(store, handle, line);
    if (!written) break;
  }
  // Only handles are closed: after a refused step, the keys already made stay in the registry and
  // the caller learns of it by the result.
  for (auto left = open.rbegin(); left != open.rend(); ++left) store.CloseDomain(left->handle);
  return written;
}

}  // namespace vrd::detail
