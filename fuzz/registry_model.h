// What the registry should hold, kept beside it by the round-trip target: a
// tree of lists of items, each item with its type, both value slots, its
// modifiable flag and its children. It is changed by the rules of the
// registry's operations, written out here, and never through the registry.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace model {

// The type codes of the registry's values.
enum Type : int32_t { kNone = 0, kInteger, kFloat, kCurrency, kDate, kBoolean, kRate, kString, kBinary, kPointer };

struct Value {
  int32_t whole = 0;     // integer, date
  double real = 0;       // float, currency, rate
  bool boolean = false;
  std::string bytes;     // string, binary
  const void* pointer = nullptr;
};

struct List;

struct Item {
  int32_t type = kNone;
  Value value, fallback;  // the "Valeur" and "ValeurDefaut" slots
  bool modifiable = true;
  std::vector<std::unique_ptr<List>> children;
};

// A key and the items of its list (one item for a key that is no list).
struct List {
  std::string name;
  std::vector<Item> items = std::vector<Item>(1);
  int32_t position = 0;
  Item& Current() { return items[static_cast<size_t>(position)]; }
};

inline char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
inline bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

// The first child of `item` named `name`, ignoring ASCII case.
inline List* Child(Item& item, const std::string& name) {
  for (auto& child : item.children) {
    if (SameName(child->name, name)) return child.get();
  }
  return nullptr;
}

// The process-wide choice of slot.
struct Registry {
  bool valueSelected = true;

  // A typed write to `item`: the registry's code.
  int32_t Set(Item& item, int32_t type, const Value& v) const {
    if (item.type != kNone && item.type != type) return 6;
    if (item.type == type && !item.modifiable) return 13;
    if (item.type == kNone) {
      item.value = v;
      if (item.modifiable) item.fallback = v;
    } else if (valueSelected) {
      item.value = v;
    } else {
      item.fallback = v;
    }
    item.type = type;
    return 0;
  }
};

inline void SetModifiable(Item& item, bool flag) {
  if (flag && !item.modifiable && item.type != kNone) item.fallback = item.value;
  if (!flag && item.modifiable) item.fallback = Value{};
  item.modifiable = flag;
}

inline void SetModifiableBelow(Item& item, bool flag) {
  SetModifiable(item, flag);
  for (auto& child : item.children) {
    for (Item& each : child->items) SetModifiableBelow(each, flag);
  }
}

inline Item CopyOf(const Item& item) {
  Item copy;
  copy.type = item.type;
  copy.value = item.value;
  copy.fallback = item.fallback;
  copy.modifiable = item.modifiable;
  for (const auto& child : item.children) {
    auto list = std::make_unique<List>();
    list->name = child->name;
    list->items.clear();
    for (const Item& each : child->items) list->items.push_back(CopyOf(each));
    copy.children.push_back(std::move(list));
  }
  return copy;
}

// Whether a copy of `item` writes a default slot (and so selects "Valeur").
inline bool WritesDefault(const Item& item) {
  if (item.type != kNone && item.modifiable) return true;
  for (const auto& child : item.children) {
    for (const Item& each : child->items) {
      if (WritesDefault(each)) return true;
    }
  }
  return false;
}

// The number as the text keeps it: two decimals.
inline double TwoDecimals(double value) {
  char text[512];
  std::snprintf(text, sizeof text, "%.2f", value);
  return std::strtod(text, nullptr);
}

inline Value Carried(int32_t type, const Value& v) {
  Value kept;
  switch (type) {
    case kInteger: case kDate: kept.whole = v.whole; break;
    case kFloat: case kRate: kept.real = TwoDecimals(v.real); break;
    case kBoolean: kept.boolean = v.boolean; break;
    case kString: kept.bytes = v.bytes; break;
    default: break;  // a block and a pointer come back empty
  }
  return kept;
}

// What the text export of `item` reads back as: a currency without value,
// numbers to two decimals, blocks and pointers empty.
inline Item Exported(const Item& item) {
  Item kept;
  kept.modifiable = item.modifiable;
  kept.type = item.type == kCurrency ? kNone : item.type;
  if (kept.type != kNone) {
    kept.value = Carried(kept.type, item.value);
    if (kept.modifiable) kept.fallback = Carried(kept.type, item.fallback);
  }
  for (const auto& child : item.children) {
    auto list = std::make_unique<List>();
    list->name = child->name;
    list->items.clear();
    for (const Item& each : child->items) list->items.push_back(Exported(each));
    kept.children.push_back(std::move(list));
  }
  return kept;
}

// What a rename of the child `child` of `item` to `name` answers: a list is
// never left without a name (1), and no key takes the name of a sibling,
// ignoring case (3); a key may take its own name.
inline int32_t Rename(Item& item, const List& child, const std::string& name) {
  if (name.empty()) return child.items.size() > 1 ? 1 : 0;
  for (const auto& other : item.children) {
    if (other.get() != &child && SameName(other->name, name)) return 3;
  }
  return 0;
}

}  // namespace model
