// The virtual tables of built classes, read as the Itanium C++ ABI lays them
// out (GCC and clang on Linux): an object starts with the address of its
// class's table, a table of function addresses, one per slot; a virtual
// destructor takes two slots, the first destroys the object and leaves its
// memory, the second destroys it and frees the memory.
#pragma once

#include <cstddef>
#include <cstring>
#include <set>

namespace suite::test {

// The slot of a virtual member function, or -1 for one that is not virtual:
// a pointer to a virtual member function holds 1 + the byte offset of the
// function's entry in the table (then the adjustment of `this`).
template <typename Member>
std::ptrdiff_t SlotOf(Member member) {
  static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t), "not a pointer to member function of this ABI");
  std::ptrdiff_t words[2];
  std::memcpy(words, &member, sizeof words);
  if ((words[0] & 1) == 0) return -1;
  return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

// The function address in `slot` of the table of `object`.
inline void* SlotEntry(const void* object, std::ptrdiff_t slot) {
  void* const* table = nullptr;
  std::memcpy(&table, object, sizeof table);
  return table[slot];
}

// The slots from `first` to `last` where the table of `object` holds another
// function than the table of `base` (an object of a class it derives from):
// the operations its class overrides there.
inline std::set<std::ptrdiff_t> OverriddenSlots(const void* object, const void* base, std::ptrdiff_t first,
                                                std::ptrdiff_t last) {
  std::set<std::ptrdiff_t> overridden;
  for (std::ptrdiff_t slot = first; slot <= last; ++slot) {
    if (SlotEntry(object, slot) != SlotEntry(base, slot)) overridden.insert(slot);
  }
  return overridden;
}

// Calls the function in `slot` of `object`'s table with the object as its
// only argument, as a destructor is called.
inline void CallDestructorSlot(void* object, std::ptrdiff_t slot) {
  void (*destructor)(void*) = nullptr;
  void* entry = SlotEntry(object, slot);
  std::memcpy(&destructor, &entry, sizeof destructor);
  destructor(object);
}

// One row of a slot table in a test: an operation, the slot it takes in the
// built class and the slot it should take.
struct Slot {
  const char* name;
  std::ptrdiff_t slot;
  std::ptrdiff_t expected;
};

}  // namespace suite::test

// SLOT(Class::Operation, expected); OVERLOAD(pointer type, Class::Operation,
// expected) for one of several operations of that name.
#define SLOT(member, expected) ::suite::test::Slot{#member, ::suite::test::SlotOf(&member), expected}
#define OVERLOAD(type, member, expected) \
  ::suite::test::Slot{#member " (" #type ")", ::suite::test::SlotOf(static_cast<type>(&member)), expected}
