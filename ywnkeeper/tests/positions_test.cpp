// Items and children reached by their position stay right whatever changes
// the lists and the children in between: a fixed sequence of changes drawn
// from a seed, checked after each against a plain model of the keys.
#include <random>
#include <string>
#include <vector>

#include "registry_fixture.h"

namespace ywn::test {
namespace {

class PositionsTest : public RegistryTest {
 protected:
  // A child of "Parent" as the model holds it: its name and the value of each of its items.
  struct Child {
    std::string name;
    std::vector<int32_t> items;
  };

  // Opens the child by its name (which selects its first item).
  int32_t OpenChild(const Child& child) { return Open("Parent/" + child.name); }

  // Gives item `index` of the list of `handle` the next value.
  void Fill(int32_t handle, int32_t index, Child& child) {
    ASSERT_EQ(reg->SetPosition(handle, index), YWN_OK);
    ASSERT_EQ(reg->SetDataInteger(handle, "", next_), YWN_OK);
    child.items[static_cast<size_t>(index)] = next_++;
  }

  // Child `c` reached by its position, and item `i` of it by its position.
  void Check(const std::vector<Child>& model, size_t c, size_t i) {
    int32_t parent = Open("Parent"), handle = -1, count = -1;
    ASSERT_EQ(reg->OpenChildDomainAt(parent, "", static_cast<int32_t>(c), &handle), YWN_OK) << c;
    char name[16] = "";
    reg->GetDomainName(handle, name, sizeof name);
    EXPECT_EQ(name, model[c].name) << c;
    reg->GetNbItems(handle, &count);
    ASSERT_EQ(count, static_cast<int32_t>(model[c].items.size())) << model[c].name;
    ASSERT_EQ(reg->SetPosition(handle, static_cast<int32_t>(i)), YWN_OK);
    EXPECT_EQ(ReadInteger(handle, ""), model[c].items[i]) << model[c].name << " item " << i;
    reg->CloseDomain(handle);
    EXPECT_EQ(reg->OpenChildDomainAt(parent, "", static_cast<int32_t>(model.size()), &handle), YWN_BAD_INDEX);
    reg->CloseDomain(parent);
  }

  int32_t next_ = 0;
};

TEST_F(PositionsTest, ItemsAndChildrenFollowEveryChange) {
  std::mt19937 random(20240612);
  const auto below = [&random](size_t n) { return static_cast<size_t>(random() % n); };
  std::vector<Child> model;
  int made = 0;
  for (int step = 0; step < 4000; ++step) {
    const size_t change = model.empty() ? 0 : below(8);
    const size_t c = model.empty() ? 0 : below(model.size());
    switch (change) {
      case 0:
      case 6: {  // a new child at the end, while they are few
        if (model.size() >= 6) break;
        Child child{"c" + std::to_string(made++), {0}};
        int32_t handle = -1;
        ASSERT_EQ(reg->CreateDomain(DN_SETUP_HANDLE, ("Parent/" + child.name).c_str(), &handle), YWN_OK);
        Fill(handle, 0, child);
        reg->CloseDomain(handle);
        model.push_back(child);
        break;
      }
      case 1:  // a child removed with its items
        ASSERT_EQ(reg->RemoveKey(DN_SETUP_HANDLE, ("Parent/" + model[c].name).c_str()), YWN_OK);
        model.erase(model.begin() + static_cast<long>(c));
        break;
      case 2: {  // an item added at the end
        const int32_t handle = OpenChild(model[c]);
        int32_t index = -1;
        ASSERT_EQ(reg->AddItem(handle, &index), YWN_OK);
        model[c].items.push_back(0);
        Fill(handle, index, model[c]);
        reg->CloseDomain(handle);
        break;
      }
      case 3:
      case 4: {  // an item inserted anywhere, the first place included (a new head)
        const int32_t handle = OpenChild(model[c]);
        const size_t at = change == 3 ? 0 : below(model[c].items.size());
        ASSERT_EQ(reg->InsertItem(handle, static_cast<int32_t>(at)), YWN_OK);
        model[c].items.insert(model[c].items.begin() + static_cast<long>(at), 0);
        Fill(handle, static_cast<int32_t>(at), model[c]);
        reg->CloseDomain(handle);
        break;
      }
      case 5: {  // an item removed anywhere, the first included (the second becomes the head)
        if (model[c].items.size() < 2) break;
        const int32_t handle = OpenChild(model[c]);
        const size_t at = below(2) == 0 ? 0 : below(model[c].items.size());
        ASSERT_EQ(reg->RemoveItem(handle, static_cast<int32_t>(at)), YWN_OK);
        model[c].items.erase(model[c].items.begin() + static_cast<long>(at));
        reg->CloseDomain(handle);
        break;
      }
      default: break;  // only a look
    }
    if (model.empty()) continue;
    const size_t look = below(model.size());
    Check(model, look, below(model[look].items.size()));
    if (HasFatalFailure()) return;
  }
  // Everything, one last time, backwards.
  for (size_t c = model.size(); c-- > 0;) {
    for (size_t i = model[c].items.size(); i-- > 0;) Check(model, c, i);
  }
}

}  // namespace
}  // namespace ywn::test
