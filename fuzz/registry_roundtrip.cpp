// The registry's text export and import from the tree's side: the input is a
// list of commands that build a tree through the interface, with any names
// and values (controls, ">", quotes, blanks, "/", "<", empty names, texts a
// NUL byte ends early), deep and wide, with lists of items, both value slots
// and the modifiable flag. Then:
// - the export either answers an error, writing nothing, or writes a text
//   that imports into an empty key, and whose import exports to the same
//   text and holds what the format carries of the tree (names, lists, types,
//   both slots, flags; floats and rates to two decimals, blocks, pointers and
//   currencies without their value);
// - that text cut short anywhere is refused and changes nothing; a cut that
//   leaves out only its last line break reads whole;
// - that text with one byte inserted or replaced either is refused and
//   changes nothing, or imports a tree in which no name and no text holds a
//   NUL byte, and whose export reads back to the same export.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <log4cxx/level.h>
#include <log4cxx/logger.h>

#include "support/fuzz_target.h"
#include "ywnkeeper/data_registry.h"

namespace {

using fuzz::Fail;

// Bounds that keep one input's tree and its export within the memory check.
constexpr int kMostKeys = 2000;
constexpr size_t kLongestText = 5000;
constexpr size_t kMostTextBytes = size_t{512} << 10;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  template <typename T>
  T Raw() {
    T value{};
    unsigned char bytes[sizeof(T)] = {};
    for (auto& b : bytes) b = Byte();
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }
  // A length byte, then as many bytes; a length from 240 up asks for a
  // long text of a repeated byte.
  std::string Text() {
    const size_t length = Byte();
    if (length >= 240) return std::string(std::min(kLongestText, (length - 239) * 300), static_cast<char>(Byte()));
    std::string text;
    while (text.size() < length && !Empty()) text += static_cast<char>(Byte());
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The files of the export and import, in memory when the system offers a
// folder there: a run writes several.
struct Folder {
  std::string path;
  Folder() {
    char inMemory[] = "/dev/shm/fuzz_registry_roundtrip_XXXXXX";
    char onDisk[] = "/tmp/fuzz_registry_roundtrip_XXXXXX";
    const char* made = ::mkdtemp(inMemory);
    if (made == nullptr) made = ::mkdtemp(onDisk);
    if (made == nullptr) Fail("mkdtemp");
    path = made;
  }
  ~Folder() {
    for (const char* file : {"/first.txt", "/in.txt", "/out.txt"}) {
      std::remove((path + file).c_str());
    }
    ::rmdir(path.c_str());
  }
  std::string File(const char* name) const { return path + "/" + name; }
};

std::string Contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  std::string text(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (!in) Fail("cannot read an output file");
  return text;
}

void Write(const std::string& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) Fail("cannot write an input file");
}

// Builds the tree under DN_SETUP/Arbre from the commands of the input.
class Builder {
 public:
  Builder(IDataRegistry* reg, Input& in) : reg_(reg), in_(in) {}

  // Whether the tree is small: a few hundred keys, names and texts of a few pages.
  bool Small() const { return keys_ < 300 && textBytes_ < (size_t{16} << 10); }

  void Run() {
    int32_t root = -1;
    if (reg_->CreateDomain(DN_SETUP_HANDLE, "Arbre", &root) != YWN_OK) Fail("cannot create the tree's key");
    open_.push_back(root);
    while (!in_.Empty() && keys_ < kMostKeys && textBytes_ < kMostTextBytes) Command(in_.Byte() % 16);
    reg_->SelectValue();
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) reg_->CloseDomain(*it);
  }

 private:
  int32_t Here() const { return open_.back(); }

  // A new child of the current item, made under a name of its own, then
  // renamed to `name`.
  int32_t NewChild(const std::string& name) {
    if (keys_ >= kMostKeys || textBytes_ >= kMostTextBytes) return -1;
    const std::string made = "#" + std::to_string(made_++);
    int32_t child = -1;
    if (reg_->CreateDomain(Here(), made.c_str(), &child) != YWN_OK) return -1;
    ++keys_;
    textBytes_ += name.size();
    reg_->RenameKey(child, "", name.c_str());
    return child;
  }
  std::string Text() {
    std::string text = in_.Text();
    textBytes_ += text.size();
    return text;
  }

  void Command(int op) {
    switch (op) {
      case 0:
      case 1: {  // a child, entered
        const int32_t child = NewChild(Text());
        if (child >= 0) open_.push_back(child);
        break;
      }
      case 2:  // back up
        if (open_.size() > 1) {
          reg_->CloseDomain(Here());
          open_.pop_back();
        }
        break;
      case 3: reg_->SetDataInteger(Here(), "", in_.Raw<int32_t>()); break;
      case 4: {
        const double value = in_.Raw<double>();
        switch (in_.Byte() % 3) {
          case 0: reg_->SetDataFloat(Here(), "", value); break;
          case 1: reg_->SetDataRate(Here(), "", value); break;
          default: reg_->SetDataCurrency(Here(), "", value); break;
        }
        break;
      }
      case 5: reg_->SetDataDate(Here(), "", in_.Raw<int32_t>()); break;
      case 6: reg_->SetDataBoolean(Here(), "", (in_.Byte() & 1) != 0); break;
      case 7: reg_->SetDataString(Here(), "", Text().c_str()); break;
      case 8: {
        const std::string block = Text();
        if (in_.Byte() & 1) {
          reg_->SetDataBinary(Here(), "", block.data(), static_cast<int32_t>(block.size()));
        } else {
          reg_->SetDataPointer(Here(), "", this);
        }
        break;
      }
      case 9:  // the other slot for the writes that follow
        if (in_.Byte() & 1) {
          reg_->SelectDefaultValue();
        } else {
          reg_->SelectValue();
        }
        break;
      case 10: reg_->SetDataModify(Here(), "", (in_.Byte() & 1) != 0); break;
      case 11: reg_->SetAllChildDataModify(Here(), "", (in_.Byte() & 1) != 0); break;
      case 12: {  // one more item, selected
        int32_t index = -1;
        if (open_.size() > 1 && reg_->AddItem(Here(), &index) == YWN_OK) {
          ++keys_;
          reg_->SetPosition(Here(), index);
        }
        break;
      }
      case 13: {  // another item selected
        int32_t count = 0;
        reg_->GetNbItems(Here(), &count);
        reg_->SetPosition(Here(), count > 0 ? in_.Byte() % count : 0);
        break;
      }
      case 14: {  // wide: many children of one stem, left at once
        const std::string stem = Text();
        const int children = 1 + in_.Byte() * 2;
        for (int i = 0; i < children; ++i) {
          const int32_t child = NewChild(stem + std::to_string(i));
          if (child < 0) break;
          reg_->SetDataInteger(child, "", i);
          reg_->CloseDomain(child);
        }
        break;
      }
      default: {  // deep: a chain of children of one name, entered
        const std::string name = Text();
        const int levels = 1 + in_.Byte() * 4;
        for (int i = 0; i < levels; ++i) {
          const int32_t child = NewChild(name);
          if (child < 0) break;
          open_.push_back(child);
        }
        break;
      }
    }
  }

  IDataRegistry* reg_;
  Input& in_;
  std::vector<int32_t> open_;
  int keys_ = 0;
  size_t textBytes_ = 0;  // of names and texts
  int made_ = 0;
};

std::string Name(IDataRegistry* reg, int32_t handle) {
  int32_t size = 0;
  reg->GetDomainNameSize(handle, &size);
  std::string name(static_cast<size_t>(size), '\0');
  if (size > 0) reg->GetDomainName(handle, name.data(), size);
  if (std::strlen(name.c_str()) + 1 != static_cast<size_t>(size)) Fail("a name holds a NUL byte");
  name.resize(static_cast<size_t>(size > 0 ? size - 1 : 0));
  return name;
}

// The text of the current item's string in the selected slot.
std::string Text(IDataRegistry* reg, int32_t handle) {
  int32_t size = 0;
  reg->GetSizeData(handle, "", &size);
  std::string text(static_cast<size_t>(size), '\0');
  if (reg->GetDataString(handle, "", text.data(), size) != YWN_OK) Fail("a string does not read");
  if (std::strlen(text.c_str()) + 1 != static_cast<size_t>(size)) Fail("a text holds a NUL byte");
  text.resize(static_cast<size_t>(size - 1));
  return text;
}

// What the text format keeps of a number of two decimals.
double TwoDecimals(double value) {
  char text[512];
  std::snprintf(text, sizeof text, "%.2f", value);
  return std::strtod(text, nullptr);
}

bool SameReal(double original, double copy) {
  const double kept = TwoDecimals(original);
  if (std::isnan(kept)) return std::isnan(copy);
  return kept == copy && std::signbit(kept) == std::signbit(copy);
}

// The value of the current item of `a` as the format carries it equals that of `b`.
void CompareValues(IDataRegistry* reg, int32_t a, int32_t b) {
  int32_t typeA = -1, typeB = -1;
  reg->GetTypeData(a, "", &typeA);
  reg->GetTypeData(b, "", &typeB);
  bool modA = false, modB = false;
  reg->GetDataModify(a, "", &modA);
  reg->GetDataModify(b, "", &modB);
  if (modA != modB) Fail("a modifiable flag changed");
  if (typeA == DR_CURRENCY) typeA = DR_NONE;  // the format has no token for it
  if (typeA != typeB) Fail("a type changed");
  for (bool valueSlot : {true, false}) {
    if (valueSlot) {
      reg->SelectValue();
    } else {
      reg->SelectDefaultValue();
    }
    switch (typeA) {
      case DR_INTEGER:
      case DR_DATE: {
        int32_t x = 0, y = 1;
        if (typeA == DR_INTEGER) {
          reg->GetDataInteger(a, "", &x);
          reg->GetDataInteger(b, "", &y);
        } else {
          reg->GetDataDate(a, "", &x);
          reg->GetDataDate(b, "", &y);
        }
        if (x != y) Fail("a whole number changed");
        break;
      }
      case DR_FLOAT:
      case DR_RATE: {
        double x = 0, y = 1;
        if (typeA == DR_FLOAT) {
          reg->GetDataFloat(a, "", &x);
          reg->GetDataFloat(b, "", &y);
        } else {
          reg->GetDataRate(a, "", &x);
          reg->GetDataRate(b, "", &y);
        }
        if (!SameReal(x, y)) Fail("a number changed more than its two decimals");
        break;
      }
      case DR_BOOLEAN: {
        bool x = false, y = true;
        reg->GetDataBoolean(a, "", &x);
        reg->GetDataBoolean(b, "", &y);
        if (x != y) Fail("a boolean changed");
        break;
      }
      case DR_STRING:
        if (Text(reg, a) != Text(reg, b)) Fail("a text changed");
        break;
      case DR_BINARY: {
        int32_t size = -1;
        reg->GetSizeData(b, "", &size);
        if (size != 0) Fail("a block came back");
        break;
      }
      case DR_POINTER: {
        void* pointer = &typeA;
        reg->GetDataPointer(b, "", &pointer);
        if (pointer != nullptr) Fail("a pointer came back");
        break;
      }
      default: break;
    }
  }
  reg->SelectValue();
}

// The subtree of the key of handle `a` equals that of `b` as the format
// carries it; both handles stay open.
void CompareTrees(IDataRegistry* reg, int32_t a, int32_t b) {
  // A pair of keys being compared: its items one after the other, and the
  // children of the current item.
  struct Pair {
    int32_t a, b;
    bool own;  // its handles were opened by the walk
    int32_t items, item = 0;
    int32_t children = 0, child = 0;
  };
  std::vector<Pair> pairs;
  const auto enter = [reg, &pairs](int32_t x, int32_t y, bool own) {
    if (Name(reg, x) != Name(reg, y)) Fail("a name changed");
    int32_t itemsX = 0, itemsY = 0;
    reg->GetNbItems(x, &itemsX);
    reg->GetNbItems(y, &itemsY);
    if (itemsX != itemsY) Fail("a list changed its number of items");
    pairs.push_back(Pair{x, y, own, itemsX});
  };
  enter(a, b, false);
  while (!pairs.empty()) {
    Pair& top = pairs.back();
    if (top.child < top.children) {
      int32_t x = -1, y = -1;
      if (reg->OpenChildDomainAt(top.a, "", top.child, &x) != YWN_OK ||
          reg->OpenChildDomainAt(top.b, "", top.child, &y) != YWN_OK) {
        Fail("a child does not open");
      }
      ++top.child;
      enter(x, y, true);
    } else if (top.item < top.items) {
      reg->SetPosition(top.a, top.item);
      reg->SetPosition(top.b, top.item);
      ++top.item;
      CompareValues(reg, top.a, top.b);
      int32_t childrenB = 0;
      reg->GetNbChildDomains(top.a, "", &top.children);
      reg->GetNbChildDomains(top.b, "", &childrenB);
      if (top.children != childrenB) Fail("a key changed its number of children");
      top.child = 0;
    } else {
      if (top.own) {
        reg->CloseDomain(top.a);
        reg->CloseDomain(top.b);
      }
      pairs.pop_back();
    }
  }
}

int32_t ChildrenOf(IDataRegistry* reg, const char* path) {
  int32_t n = -1;
  reg->GetNbChildDomains(DN_SETUP_HANDLE, path, &n);
  return n;
}

// Imports `text` under a fresh key `target` (under DN_SETUP) and tells the
// code; a refusal must leave the key without children.
int32_t ImportUnder(IDataRegistry* reg, const Folder& folder, const char* target, const std::string& text) {
  const std::string file = folder.File("in.txt");
  Write(file, text);
  int32_t handle = -1;
  if (reg->CreateDomain(DN_SETUP_HANDLE, target, &handle) != YWN_OK) Fail("cannot create a target");
  const int32_t code = reg->Import(handle, "", file.c_str(), 0);
  reg->CloseDomain(handle);
  if (code != YWN_OK && ChildrenOf(reg, target) != 0) Fail("a refused import changed its target");
  return code;
}

// The handle of the first key under `target`, opened.
int32_t TopOf(IDataRegistry* reg, const char* target) {
  int32_t handle = -1, top = -1;
  reg->OpenDomain(DN_SETUP_HANDLE, target, &handle);
  if (reg->OpenChildDomainAt(handle, "", 0, &top) != YWN_OK) Fail("an import holds nothing");
  reg->CloseDomain(handle);
  return top;
}

// The export of the first key under `target`.
std::string ExportOfTop(IDataRegistry* reg, const Folder& folder, const char* target) {
  const int32_t top = TopOf(reg, target);
  const std::string file = folder.File("out.txt");
  if (reg->Export(top, "", file.c_str(), 0) != YWN_OK) Fail("an imported tree does not export");
  reg->CloseDomain(top);
  return Contents(file);
}

// Compares the subtree of `original` with that of the first key under `target`.
void CompareWithTop(IDataRegistry* reg, int32_t original, const char* target) {
  const int32_t top = TopOf(reg, target);
  CompareTrees(reg, original, top);
  reg->CloseDomain(top);
}

void Remove(IDataRegistry* reg, const char* target) {
  if (reg->RemoveKey(DN_SETUP_HANDLE, target) != YWN_OK) Fail("a target cannot be removed: a handle was left open");
}

}  // namespace

void fuzz::RunOne(const uint8_t* data, size_t size) {
  static Folder folder;
  CreateYwnstore();
  IDataRegistry* reg = nullptr;
  GetYwnstore(&reg);
  // The last four bytes choose a cut and a damage of the export, and whether
  // DEBUG lines are written; the others are the commands.
  const size_t last = size >= 4 ? size - 4 : size;
  Input commands(data, last);
  Input choice(data + last, size - last);
  const size_t high = choice.Byte();
  const size_t low = choice.Byte();
  const uint8_t damage = choice.Byte();
  // The registry's DEBUG lines are written while the export is read back,
  // for some inputs of small trees only: with them every key made or
  // destroyed costs a line.
  const auto logger = log4cxx::Logger::getLogger("tessaly.ywnstore");
  logger->setLevel(log4cxx::Level::getInfo());
  Builder builder(reg, commands);
  builder.Run();
  if ((damage & 2) != 0 && builder.Small()) logger->setLevel(log4cxx::Level::getDebug());

  const std::string first = folder.File("first.txt");
  std::remove(first.c_str());
  if (reg->Export(DN_SETUP_HANDLE, "Arbre", first.c_str(), 0) != YWN_OK) {
    if (::access(first.c_str(), F_OK) == 0) Fail("a refused export wrote its file");
    DestroyYwnstore();
    return;
  }
  const std::string text = Contents(first);

  // Read back whole: the same export, the same tree.
  if (ImportUnder(reg, folder, "Cible", text) != YWN_OK) Fail("an export does not import");
  if (ExportOfTop(reg, folder, "Cible") != text) Fail("an export read back exports differently");
  int32_t tree = -1;
  reg->OpenDomain(DN_SETUP_HANDLE, "Arbre", &tree);
  CompareWithTop(reg, tree, "Cible");
  reg->CloseDomain(tree);
  Remove(reg, "Cible");

  // Cut short: refused, unless only the last line break is left out.
  const size_t cut = 1 + (high << 8 | low) % text.size();
  const int32_t code = ImportUnder(reg, folder, "Cible", text.substr(0, cut));
  if (cut <= text.rfind('>') && code != YWN_FAILED) Fail("an export cut short was not refused");
  if (cut > text.rfind('>') && (code != YWN_OK || ExportOfTop(reg, folder, "Cible") != text)) {
    Fail("a whole export was not read whole");
  }
  Remove(reg, "Cible");

  // One byte inserted or replaced: refused, or read into a tree that reads
  // back the same (its names and texts, read through the interface, hold no NUL).
  std::string damaged = text;
  const bool insert = (damage & 1) != 0;
  const char byte = static_cast<char>(choice.Byte());
  if (insert) {
    damaged.insert(cut - 1, 1, byte);
  } else {
    damaged[cut - 1] = byte;
  }
  if (ImportUnder(reg, folder, "Cible", damaged) == YWN_OK && ChildrenOf(reg, "Cible") > 0) {
    const std::string again = ExportOfTop(reg, folder, "Cible");
    if (ImportUnder(reg, folder, "Encore", again) != YWN_OK) Fail("the export of a damaged file does not import");
    if (ExportOfTop(reg, folder, "Encore") != again) Fail("the export of a damaged file reads back differently");
    const int32_t read = TopOf(reg, "Cible");
    CompareWithTop(reg, read, "Encore");
    reg->CloseDomain(read);
    Remove(reg, "Encore");
  }
  Remove(reg, "Cible");
  DestroyYwnstore();
}
