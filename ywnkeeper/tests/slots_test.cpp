// The registry interface's table, slot by slot: the 48 operations, the
// destructor in slot 48 (two entries, as every virtual destructor), then the
// three bounded copies.
#include <dlfcn.h>

#include <string>
#include <type_traits>
#include <vector>

#include "data_registry_impl.h"
#include "registry_fixture.h"
#include "suite/vtable_slots.h"

namespace ywn::test {
namespace {

using suite::test::SlotEntry;
using suite::test::SlotOf;

using suite::test::Slot;

using NameCopy = int32_t (IDataRegistry::*)(int32_t, char*);
using NameCopyBounded = int32_t (IDataRegistry::*)(int32_t, char*, int32_t);
using StringCopy = int32_t (IDataRegistry::*)(int32_t, const char*, char*);
using StringCopyBounded = int32_t (IDataRegistry::*)(int32_t, const char*, char*, int32_t);
using BlockCopy = int32_t (IDataRegistry::*)(int32_t, const char*, void*);
using BlockCopyBounded = int32_t (IDataRegistry::*)(int32_t, const char*, void*, int32_t);

// Pairs each operation's slot, worked out from its member pointer, with the number it must have.
// The list is built once and lent by reference to both tests. An overloaded name needs its pointer
// type to choose one function: GetDomainName as NameCopy is expected at 3, as NameCopyBounded at
// 50.
const std::vector<Slot>& Operations() {
  static const std::vector<Slot> slots = {
      SLOT(IDataRegistry::CreateDomain, 0),
      SLOT(IDataRegistry::OpenDomain, 1),
      SLOT(IDataRegistry::CloseDomain, 2),
      OVERLOAD(NameCopy, IDataRegistry::GetDomainName, 3),
      SLOT(IDataRegistry::GetDomainNameSize, 4),
      SLOT(IDataRegistry::CopyDomain, 5),
      SLOT(IDataRegistry::ExistKey, 6),
      SLOT(IDataRegistry::RenameKey, 7),
      SLOT(IDataRegistry::RemoveKey, 8),
      SLOT(IDataRegistry::RemoveData, 9),
      SLOT(IDataRegistry::SetDataInteger, 10),
      SLOT(IDataRegistry::SetDataFloat, 11),
      SLOT(IDataRegistry::SetDataCurrency, 12),
      SLOT(IDataRegistry::SetDataDate, 13),
      SLOT(IDataRegistry::SetDataBoolean, 14),
      SLOT(IDataRegistry::SetDataRate, 15),
      SLOT(IDataRegistry::SetDataString, 16),
      SLOT(IDataRegistry::SetDataBinary, 17),
      SLOT(IDataRegistry::SetDataPointer, 18),
      SLOT(IDataRegistry::SetAllChildDataModify, 19),
      SLOT(IDataRegistry::SetDataModify, 20),
      SLOT(IDataRegistry::GetTypeData, 21),
      SLOT(IDataRegistry::GetSizeData, 22),
      SLOT(IDataRegistry::GetDataInteger, 23),
      SLOT(IDataRegistry::GetDataFloat, 24),
      SLOT(IDataRegistry::GetDataCurrency, 25),
      SLOT(IDataRegistry::GetDataDate, 26),
      SLOT(IDataRegistry::GetDataBoolean, 27),
      SLOT(IDataRegistry::GetDataRate, 28),
      OVERLOAD(StringCopy, IDataRegistry::GetDataString, 29),
      OVERLOAD(BlockCopy, IDataRegistry::GetDataBinary, 30),
      SLOT(IDataRegistry::GetDataPointer, 31),
      SLOT(IDataRegistry::GetDataModify, 32),
      SLOT(IDataRegistry::AddItem, 33),
      SLOT(IDataRegistry::InsertItem, 34),
      SLOT(IDataRegistry::RemoveItem, 35),
      SLOT(IDataRegistry::RemoveDataItem, 36),
      SLOT(IDataRegistry::GetNbItems, 37),
      SLOT(IDataRegistry::SetPosition, 38),
      SLOT(IDataRegistry::OpenChildDomainAt, 39),
      SLOT(IDataRegistry::GetNbChildDomains, 40),
      SLOT(IDataRegistry::Export, 41),
      SLOT(IDataRegistry::Import, 42),
      SLOT(IDataRegistry::ResetFirstError, 43),
      SLOT(IDataRegistry::GetFirstError, 44),
      SLOT(IDataRegistry::SelectDefaultValue, 45),
      SLOT(IDataRegistry::SelectValue, 46),
      SLOT(IDataRegistry::IsValueSelected, 47),
      // Slots 48 and 49: the destructor.
      OVERLOAD(NameCopyBounded, IDataRegistry::GetDomainName, 50),
      OVERLOAD(StringCopyBounded, IDataRegistry::GetDataString, 51),
      OVERLOAD(BlockCopyBounded, IDataRegistry::GetDataBinary, 52),
  };
  return slots;
}

// C++ gives no member pointer to a destructor, so Operations() cannot list it. Its place follows
// from the gap between IsValueSelected at 47 and the first bounded copy at 50, and the second test
// looks at the two entries themselves.
constexpr std::ptrdiff_t kDestructor = 48;

TEST(RegistrySlotsTest, OperationsThenTheDestructorThenTheBoundedCopies) {
  // EXPECT lets the loop go on, so an operation inserted in the middle of the interface shows up
  // as a run of shifted names, the first of which tells where the shift begins.
  for (const Slot& s : Operations()) EXPECT_EQ(s.slot, s.expected) << s.name;
  // The implementation keeps the interface's slots and declares no other
  // virtual function: its destructor overrides the one in slot 48.
  EXPECT_EQ(SlotOf(&CDataRegistry::IsValueSelected), 47);
  // The cast picks the overload with a size. Finding it at 50 in the implementation too shows that
  // the entries after the destructor keep their places there.
  EXPECT_EQ(SlotOf(static_cast<int32_t (CDataRegistry::*)(int32_t, char*, int32_t)>(&CDataRegistry::GetDomainName)),
            50);
  // Checked while compiling, so a break here stops the build and not the run. A virtual destructor
  // in the interface is what takes up the two slots; being virtual in both classes, the
  // implementation's takes the same ones.
  static_assert(std::has_virtual_destructor_v<IDataRegistry> && std::has_virtual_destructor_v<CDataRegistry>);
  // Nobody deletes the registry through its interface.
  static_assert(!std::is_destructible_v<IDataRegistry>);
}

// The table of the registry that GetYwnstore lends: slots 48 and 49 hold two
// functions of the library that are none of the operations.
TEST(RegistrySlotsTest, TheLentRegistryHasItsDestructorInSlot48) {
  // The entries are read from the table of a live object, so the registry is created first and
  // destroyed only after the last look at reg.
  ASSERT_TRUE(CreateYwnstore());
  IDataRegistry* reg = nullptr;
  ASSERT_TRUE(GetYwnstore(&reg));
  // Names the loaded library an address belongs to. dladdr returns 0 for an address in none, which
  // gives an empty string here.
  const auto libraryOf = [](const void* function) {
    Dl_info info{};
    return dladdr(function, &info) != 0 && info.dli_fname != nullptr ? std::string(info.dli_fname) : std::string();
  };
  // Slot 0, CreateDomain, serves as the reference for the library that the destructor's entries
  // must share.
  const std::string library = libraryOf(SlotEntry(reg, 0));
  // An empty name fails here, so two failed lookups that compare equal below cannot make the test
  // pass.
  EXPECT_NE(library.find("libywnkeeper"), std::string::npos) << library;
  for (const std::ptrdiff_t slot : {kDestructor, kDestructor + 1}) {
    const void* entry = SlotEntry(reg, slot);
    EXPECT_EQ(libraryOf(entry), library) << slot;
    // The bounded copies are in the list too, so an entry at 48 or 49 that is really one of them,
    // moved up, is caught and named.
    for (const Slot& s : Operations()) EXPECT_NE(entry, SlotEntry(reg, s.expected)) << slot << " is " << s.name;
  }
  // On this ABI one entry destroys the object and the other also frees its memory, so they are two
  // different functions.
  EXPECT_NE(SlotEntry(reg, kDestructor), SlotEntry(reg, kDestructor + 1));
  DestroyYwnstore();
}

}  // namespace
}  // namespace ywn::test
