// The registry's text export and import from the tree's side: the input is a
// list of commands that build a tree through the interface, with any names
// and values (controls, ">", quotes, blanks, "/", "<", empty names, texts a
// NUL byte ends early), deep and wide, with lists of items, both value slots
// and the modifiable flag, and that edit it between reads (items inserted and
// removed, keys removed and copied, an export imported beside the key it came
// from). A model of the tree, kept by the rules of each operation, says what
// every operation answers and what the tree holds; reads in an order the
// input chooses compare the tree with it. Then:
// - whatever the commands built exports (a rename onto a sibling's name, a
//   list left without a name and an item of a key without a name are
//   refused as the model says, so no tree holds keys its text could not
//   carry back), and its import holds what the model's tree reads back as;
// - the export writes a text that imports into an empty key, and whose
//   import exports to the same text and holds what the format carries of the
//   tree (names, lists, types, both slots, flags; floats and rates to two
//   decimals, blocks, pointers and currencies without their value);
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

#include "registry_model.h"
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
    for (const char* file : {"/first.txt", "/in.txt", "/out.txt", "/edit.txt"}) {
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

// The value of the current item of `handle` in both slots, its type and
// flag, equal those of the model's item.
void CompareItem(IDataRegistry* reg, int32_t handle, const model::Item& item) {
  int32_t type = -1;
  bool modifiable = !item.modifiable;
  reg->GetTypeData(handle, "", &type);
  reg->GetDataModify(handle, "", &modifiable);
  if (type != item.type) Fail("a type differs from the model's");
  if (modifiable != item.modifiable) Fail("a modifiable flag differs from the model's");
  for (bool valueSlot : {false, true}) {
    if (valueSlot) {
      reg->SelectValue();
    } else {
      reg->SelectDefaultValue();
    }
    const model::Value& v = valueSlot || !item.modifiable ? item.value : item.fallback;
    int32_t code = 0;
    switch (type) {
      case model::kInteger:
      case model::kDate: {
        int32_t x = ~v.whole;
        code = type == model::kInteger ? reg->GetDataInteger(handle, "", &x) : reg->GetDataDate(handle, "", &x);
        if (x != v.whole) Fail("a whole number differs from the model's");
        break;
      }
      case model::kFloat:
      case model::kRate:
      case model::kCurrency: {
        double x = 0;
        code = type == model::kFloat  ? reg->GetDataFloat(handle, "", &x)
               : type == model::kRate ? reg->GetDataRate(handle, "", &x)
                                      : reg->GetDataCurrency(handle, "", &x);
        const bool same = std::isnan(v.real) ? std::isnan(x) : x == v.real && std::signbit(x) == std::signbit(v.real);
        if (!same) Fail("a number differs from the model's");
        break;
      }
      case model::kBoolean: {
        bool x = !v.boolean;
        code = reg->GetDataBoolean(handle, "", &x);
        if (x != v.boolean) Fail("a boolean differs from the model's");
        break;
      }
      case model::kString:
        if (Text(reg, handle) != v.bytes) Fail("a text differs from the model's");
        break;
      case model::kBinary: {
        int32_t size = -1;
        reg->GetSizeData(handle, "", &size);
        std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
        if (size > 0) code = reg->GetDataBinary(handle, "", bytes.data(), size);
        if (bytes != v.bytes) Fail("a block differs from the model's");
        break;
      }
      case model::kPointer: {
        void* x = &type;
        code = reg->GetDataPointer(handle, "", &x);
        if (x != v.pointer) Fail("a pointer differs from the model's");
        break;
      }
      default: break;
    }
    if (code != YWN_OK) Fail("a typed read of the key's own type is refused");
  }
  reg->SelectValue();
}

// A small generator of the order of a read, seeded by the input.
struct Order {
  uint32_t state;
  uint32_t Next(uint32_t bound) {
    state = state * 1664525u + 1013904223u;
    return bound == 0 ? 0 : (state >> 8) % bound;
  }
};

// The list of the open `handle` and everything below it equal the model's
// `list`: names, items, values, children. Items and children are read in an
// order drawn from `order`; the position of every list read is put back.
void CompareWithModel(IDataRegistry* reg, int32_t handle, const model::List& list, Order& order) {
  if (Name(reg, handle) != list.name) Fail("a name differs from the model's");
  int32_t items = 0;
  reg->GetNbItems(handle, &items);
  if (static_cast<size_t>(items) != list.items.size()) Fail("a list's number of items differs from the model's");
  const uint32_t firstItem = order.Next(static_cast<uint32_t>(items));
  for (int32_t n = 0; n < items; ++n) {
    const int32_t i = static_cast<int32_t>((firstItem + static_cast<uint32_t>(n)) % static_cast<uint32_t>(items));
    const model::Item& item = list.items[static_cast<size_t>(i)];
    if (reg->SetPosition(handle, i) != YWN_OK) Fail("an item in the list cannot be selected");
    CompareItem(reg, handle, item);
    int32_t children = -1;
    reg->GetNbChildDomains(handle, "", &children);
    if (static_cast<size_t>(children) != item.children.size()) Fail("a number of children differs from the model's");
    const uint32_t firstChild = order.Next(static_cast<uint32_t>(children));
    for (int32_t m = 0; m < children; ++m) {
      const int32_t c = static_cast<int32_t>((firstChild + static_cast<uint32_t>(m)) % static_cast<uint32_t>(children));
      int32_t child = -1;
      if (reg->OpenChildDomainAt(handle, "", c, &child) != YWN_OK) Fail("a child does not open");
      CompareWithModel(reg, child, *item.children[static_cast<size_t>(c)], order);
      reg->CloseDomain(child);
      if (reg->SetPosition(handle, i) != YWN_OK) Fail("an item in the list cannot be selected again");
    }
  }
  if (reg->SetPosition(handle, list.position) != YWN_OK) Fail("a list's position cannot be put back");
}

// The number of keys of `item` and below.
int CountKeys(const model::Item& item) {
  int n = 1;
  for (const auto& child : item.children) {
    for (const model::Item& each : child->items) n += CountKeys(each);
  }
  return n;
}

// Builds the tree under DN_SETUP/Arbre from the commands of the input, and
// the model's tree beside it; each operation's code is the model's.
class Builder {
 public:
  Builder(IDataRegistry* reg, Input& in, const Folder& folder) : reg_(reg), in_(in), folder_(folder) {
    root_.name = "Arbre";
  }

  // Whether the tree is small: a few hundred keys, names and texts of a few pages.
  bool Small() const { return keys_ < 300 && textBytes_ < (size_t{16} << 10); }
  model::List& Root() { return root_; }
  // Whether the registry selects "Valeur".
  bool ValueSelected() const { return registry_.valueSelected; }

  void Run() {
    int32_t root = -1;
    if (reg_->CreateDomain(DN_SETUP_HANDLE, "Arbre", &root) != YWN_OK) Fail("cannot create the tree's key");
    open_.push_back(root);
    lists_.push_back(&root_);
    while (!in_.Empty() && keys_ < kMostKeys && textBytes_ < kMostTextBytes) Command(in_.Byte() % 23);
    reg_->SelectValue();
    registry_.valueSelected = true;
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) reg_->CloseDomain(*it);
  }

 private:
  int32_t Here() const { return open_.back(); }
  model::List& HereList() { return *lists_.back(); }
  model::Item& HereItem() { return HereList().Current(); }

  static void Expect(int32_t got, int32_t expected, const char* what) {
    if (got != expected) {
      const std::string text =
          std::string(what) + " answered " + std::to_string(got) + " where the model says " + std::to_string(expected);
      Fail(text.c_str());
    }
  }

  // A new child of the current item, made under a name of its own, then
  // renamed to `name`.
  int32_t NewChild(const std::string& name) {
    if (keys_ >= kMostKeys || textBytes_ >= kMostTextBytes) return -1;
    const std::string made = "#" + std::to_string(made_++);
    int32_t child = -1;
    const bool there = model::Child(HereItem(), made) != nullptr;
    Expect(reg_->CreateDomain(Here(), made.c_str(), &child), there ? YWN_KEY_EXISTS : YWN_OK, "CreateDomain");
    if (there) return -1;
    ++keys_;
    textBytes_ += name.size();
    auto list = std::make_unique<model::List>();
    list->name = made;
    const std::string named = name.c_str();  // the name up to a NUL byte
    const int32_t renamed = model::Rename(HereItem(), *list, named);
    Expect(reg_->RenameKey(child, "", name.c_str()), renamed, "RenameKey");
    if (renamed == YWN_OK) list->name = named;
    made_list_ = list.get();
    HereItem().children.push_back(std::move(list));
    return child;
  }
  std::string Text() {
    std::string text = in_.Text();
    textBytes_ += text.size();
    return text;
  }

  void Set(int32_t got, int32_t type, const model::Value& v, const char* what) {
    Expect(got, registry_.Set(HereItem(), type, v), what);
  }

  // A child of the current item that a path names: its name has no "/" and
  // no earlier child answers to it. Null when the input's choice is not one.
  model::List* NamedChild() {
    model::Item& item = HereItem();
    if (item.children.empty()) return nullptr;
    model::List* child = item.children[in_.Byte() % item.children.size()].get();
    if (child->name.empty() || child->name.find('/') != std::string::npos) return nullptr;
    return model::Child(item, child->name) == child ? child : nullptr;
  }

  void Command(int op) {
    switch (op) {
      case 0:
      case 1: {  // a child, entered
        const int32_t child = NewChild(Text());
        if (child >= 0) {
          open_.push_back(child);
          lists_.push_back(made_list_);
        }
        break;
      }
      case 2:  // back up
        if (open_.size() > 1) {
          reg_->CloseDomain(Here());
          open_.pop_back();
          lists_.pop_back();
        }
        break;
      case 3: {
        model::Value v;
        v.whole = in_.Raw<int32_t>();
        Set(reg_->SetDataInteger(Here(), "", v.whole), model::kInteger, v, "SetDataInteger");
        break;
      }
      case 4: {
        model::Value v;
        v.real = in_.Raw<double>();
        switch (in_.Byte() % 3) {
          case 0: Set(reg_->SetDataFloat(Here(), "", v.real), model::kFloat, v, "SetDataFloat"); break;
          case 1: Set(reg_->SetDataRate(Here(), "", v.real), model::kRate, v, "SetDataRate"); break;
          default: Set(reg_->SetDataCurrency(Here(), "", v.real), model::kCurrency, v, "SetDataCurrency"); break;
        }
        break;
      }
      case 5: {
        model::Value v;
        v.whole = in_.Raw<int32_t>();
        Set(reg_->SetDataDate(Here(), "", v.whole), model::kDate, v, "SetDataDate");
        break;
      }
      case 6: {
        model::Value v;
        v.boolean = (in_.Byte() & 1) != 0;
        Set(reg_->SetDataBoolean(Here(), "", v.boolean), model::kBoolean, v, "SetDataBoolean");
        break;
      }
      case 7: {
        const std::string text = Text();
        model::Value v;
        v.bytes = text.c_str();
        Set(reg_->SetDataString(Here(), "", text.c_str()), model::kString, v, "SetDataString");
        break;
      }
      case 8: {
        const std::string block = Text();
        model::Value v;
        if (in_.Byte() & 1) {
          v.bytes = block;
          Set(reg_->SetDataBinary(Here(), "", block.data(), static_cast<int32_t>(block.size())), model::kBinary, v,
              "SetDataBinary");
        } else {
          v.pointer = this;
          Set(reg_->SetDataPointer(Here(), "", this), model::kPointer, v, "SetDataPointer");
        }
        break;
      }
      case 9:  // the other slot for the writes that follow
        registry_.valueSelected = (in_.Byte() & 1) == 0;
        if (registry_.valueSelected) {
          reg_->SelectValue();
        } else {
          reg_->SelectDefaultValue();
        }
        break;
      case 10: {
        const bool flag = (in_.Byte() & 1) != 0;
        Expect(reg_->SetDataModify(Here(), "", flag), YWN_OK, "SetDataModify");
        model::SetModifiable(HereItem(), flag);
        break;
      }
      case 11: {
        const bool flag = (in_.Byte() & 1) != 0;
        Expect(reg_->SetAllChildDataModify(Here(), "", flag), YWN_OK, "SetAllChildDataModify");
        model::SetModifiableBelow(HereItem(), flag);
        break;
      }
      case 12: {  // one more item, selected; a key without a name takes none
        int32_t index = -1;
        if (open_.size() > 1 && HereList().name.empty()) {
          Expect(reg_->AddItem(Here(), &index), YWN_FAILED, "AddItem");
          Expect(index, -1, "AddItem's index");
        } else if (open_.size() > 1) {
          Expect(reg_->AddItem(Here(), &index), YWN_OK, "AddItem");
          Expect(index, static_cast<int32_t>(HereList().items.size()), "AddItem's index");
          HereList().items.emplace_back();
          ++keys_;
          Expect(reg_->SetPosition(Here(), index), YWN_OK, "SetPosition");
          HereList().position = index;
        }
        break;
      }
      case 13: {  // another item selected
        const auto count = static_cast<int32_t>(HereList().items.size());
        const int32_t index = in_.Byte() % (count + 1);
        Expect(reg_->SetPosition(Here(), index), index < count ? YWN_OK : YWN_BAD_INDEX, "SetPosition");
        if (index < count) HereList().position = index;
        break;
      }
      case 14: {  // wide: many children of one stem, left at once
        const std::string stem = Text();
        const int children = 1 + in_.Byte() * 2;
        for (int i = 0; i < children; ++i) {
          const int32_t child = NewChild(stem + std::to_string(i));
          if (child < 0) break;
          model::Value v;
          v.whole = i;
          Expect(reg_->SetDataInteger(child, "", i), registry_.Set(made_list_->Current(), model::kInteger, v),
                 "SetDataInteger");
          reg_->CloseDomain(child);
        }
        break;
      }
      case 15: {  // deep: a chain of children of one name, entered
        const std::string name = Text();
        const int levels = 1 + in_.Byte() * 4;
        for (int i = 0; i < levels; ++i) {
          const int32_t child = NewChild(name);
          if (child < 0) break;
          open_.push_back(child);
          lists_.push_back(made_list_);
        }
        break;
      }
      case 16: {  // an item inserted, or an index past the end refused
        if (open_.size() < 2) break;
        model::List& list = HereList();
        const auto count = static_cast<int32_t>(list.items.size());
        const int32_t index = in_.Byte() % (count + 1);
        const int32_t expected = index >= count ? YWN_BAD_INDEX : list.name.empty() ? YWN_FAILED : YWN_OK;
        Expect(reg_->InsertItem(Here(), index), expected, "InsertItem");
        if (expected == YWN_OK) {
          list.items.insert(list.items.begin() + index, model::Item());
          ++keys_;
        }
        break;
      }
      case 17: {  // an item removed, or refused
        if (open_.size() < 2) break;
        model::List& list = HereList();
        const auto count = static_cast<int32_t>(list.items.size());
        const int32_t index = in_.Byte() % (count + 1);
        const int32_t expected = index >= count ? YWN_BAD_INDEX : count == 1 ? YWN_FAILED : YWN_OK;
        Expect(reg_->RemoveItem(Here(), index), expected, "RemoveItem");
        if (expected == YWN_OK) {
          const int32_t left = count - 1;
          int32_t position = list.position;
          if (position >= index && position == left - 1 && position > 0) --position;
          if (position >= left) position = left - 1;
          list.items.erase(list.items.begin() + index);
          list.position = position;
        }
        break;
      }
      case 18: {  // a child removed by its name, with all its items
        model::List* child = NamedChild();
        if (!child) break;
        Expect(reg_->RemoveKey(Here(), child->name.c_str()), YWN_OK, "RemoveKey");
        auto& children = HereItem().children;
        children.erase(std::find_if(children.begin(), children.end(),
                                    [child](const auto& each) { return each.get() == child; }));
        break;
      }
      case 19: {  // a child's first item copied under a new key "#n" of the current item
        model::List* child = NamedChild();
        if (!child) break;
        const std::string target = "#" + std::to_string(made_++);
        if (model::Child(HereItem(), target) || keys_ + CountKeys(child->items[0]) >= kMostKeys) break;
        Expect(reg_->CopyDomain(Here(), child->name.c_str(), Here(), target.c_str()), YWN_OK, "CopyDomain");
        child->position = 0;
        auto copy = std::make_unique<model::List>();
        copy->name = child->name;
        copy->items[0] = model::CopyOf(child->items[0]);
        keys_ += 1 + CountKeys(child->items[0]);
        if (model::WritesDefault(child->items[0])) registry_.valueSelected = true;
        auto holder = std::make_unique<model::List>();
        holder->name = target;
        holder->items[0].children.push_back(std::move(copy));
        HereItem().children.push_back(std::move(holder));
        break;
      }
      case 20: {  // a child's first item exported, then imported beside it: one more item
        model::List* child = NamedChild();
        if (!child || keys_ + CountKeys(child->items[0]) >= kMostKeys) break;
        const std::string file = folder_.File("edit.txt");
        Expect(reg_->Export(Here(), child->name.c_str(), file.c_str(), 0), YWN_OK, "Export of a child");
        child->position = 0;
        Expect(reg_->Import(Here(), "", file.c_str(), 0), YWN_OK, "Import into a populated key");
        registry_.valueSelected = true;
        keys_ += CountKeys(child->items[0]);
        child->items.push_back(model::Exported(child->items[0]));
        child->position = static_cast<int32_t>(child->items.size()) - 1;
        break;
      }
      case 22: {  // a child renamed, a list or a key, maybe to a sibling's name or to none
        model::Item& item = HereItem();
        if (item.children.empty()) break;
        const size_t at = in_.Byte() % item.children.size();
        model::List& child = *item.children[at];
        const std::string name = Text();
        const std::string named = name.c_str();
        int32_t handle = -1;
        if (reg_->OpenChildDomainAt(Here(), "", static_cast<int32_t>(at), &handle) != YWN_OK) {
          Fail("a child does not open");
        }
        child.position = 0;
        const int32_t renamed = model::Rename(item, child, named);
        Expect(reg_->RenameKey(handle, "", name.c_str()), renamed, "RenameKey of a child");
        reg_->CloseDomain(handle);
        if (renamed == YWN_OK) child.name = named;
        break;
      }
      default: {  // 21: the whole tree read and compared with the model
        Order order{in_.Byte()};
        CompareWithModel(reg_, open_.front(), root_, order);
        if (registry_.valueSelected) {
          reg_->SelectValue();
        } else {
          reg_->SelectDefaultValue();
        }
        break;
      }
    }
  }

  IDataRegistry* reg_;
  Input& in_;
  const Folder& folder_;
  model::Registry registry_;
  model::List root_;
  std::vector<int32_t> open_;
  std::vector<model::List*> lists_;  // the model's list of each open handle
  model::List* made_list_ = nullptr;  // the model's list of the last child made
  int keys_ = 0;
  size_t textBytes_ = 0;  // of names and texts
  int made_ = 0;
};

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
  Builder builder(reg, commands, folder);
  builder.Run();
  if ((damage & 2) != 0 && builder.Small()) logger->setLevel(log4cxx::Level::getDebug());

  const std::string first = folder.File("first.txt");
  std::remove(first.c_str());
  const model::Item& tree = builder.Root().items[0];
  if (reg->Export(DN_SETUP_HANDLE, "Arbre", first.c_str(), 0) != YWN_OK) Fail("the export of a tree was refused");
  const std::string text = Contents(first);

  // Read back whole: the same export, the same tree, what the model says.
  if (ImportUnder(reg, folder, "Cible", text) != YWN_OK) Fail("an export does not import");
  {
    model::List expected;
    expected.name = "Arbre";
    expected.items[0] = model::Exported(tree);
    const int32_t top = TopOf(reg, "Cible");
    Order order{damage};
    CompareWithModel(reg, top, expected, order);
    reg->CloseDomain(top);
  }
  if (ExportOfTop(reg, folder, "Cible") != text) Fail("an export read back exports differently");
  int32_t original = -1;
  reg->OpenDomain(DN_SETUP_HANDLE, "Arbre", &original);
  CompareWithTop(reg, original, "Cible");
  reg->CloseDomain(original);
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
