// Item lists (consecutive keys of one name under one parent, reached through
// the handle of their first item) and the deep copy of a subtree.
#include <optional>
#include <vector>

#include "data_registry_impl.h"
#include "registry_log.h"

namespace ywn {

int32_t CDataRegistry::AddItem(int32_t handle, int32_t* index) {
  return Answer("AddItem", [&]() -> int32_t {
    if (index) *index = -1;
    Key* head = nullptr;
    const int32_t code = HeadOf("AddItem", handle, &head);
    if (code != YWN_OK) return code;
    // The root takes no sibling, and a key without a name heads no list (its
    // items would share no name).
    if (!head->parent || head->name.empty()) return YWN_REPORT(YWN_FAILED, "AddItem", head, "");
    KeysApart item;
    item.Adopt(MakeKey(head->name));
    ReserveChildren(head->parent, 1);  // the name is there already: linking allocates nothing
    if (index) *index = head->itemCount;
    Key* added = item.Release();
    AppendItem(head, added);
    Tree::LogNewKey(*added);
    return YWN_OK;
  });
}

int32_t CDataRegistry::InsertItem(int32_t handle, int32_t index) {
  return Answer("InsertItem", [&]() -> int32_t {
    Key* head = nullptr;
    const int32_t code = HeadOf("InsertItem", handle, &head);
    if (code != YWN_OK) return code;
    Key* at = ItemAt(head, index);
    if (!at) return YWN_REPORT(YWN_BAD_INDEX, "InsertItem", head, "");
    if (!head->parent || head->name.empty()) return YWN_REPORT(YWN_FAILED, "InsertItem", head, "");
    KeysApart item;
    item.Adopt(MakeKey(head->name));
    ReserveChildren(head->parent, 1);  // the name is there already: linking allocates nothing
    Key* inserted = item.Release();
    Key* first = LinkItemAt(head, index, inserted);
    Tree::LogNewKey(*inserted);
    // At index 0 the new key becomes the head: the caller's handle now designates it.
    if (first != head) CurrentTree()->MoveHandle(head, first);
    return YWN_OK;
  });
}

int32_t CDataRegistry::RemoveItem(int32_t handle, int32_t index) {
  return Answer("RemoveItem", [&]() -> int32_t {
    Key* head = nullptr;
    const int32_t code = HeadOf("RemoveItem", handle, &head);
    if (code != YWN_OK) return code;
    Key* removed = ItemAt(head, index);
    if (!removed) return YWN_REPORT(YWN_BAD_INDEX, "RemoveItem", head, "");
    if (head->itemCount == 1) return YWN_REPORT(YWN_FAILED, "RemoveItem", head, "");
    const int32_t count = head->itemCount - 1;
    int32_t position = head->position;
    if (position >= index && position == count - 1 && position > 0) --position;
    if (position >= count) position = count - 1;  // always designate an item
    Key* first = TakeItemAt(head, index);
    first->position = position;
    // At index 0 the second item becomes the head: the caller's handle now designates it.
    if (first != head) CurrentTree()->MoveHandle(head, first);
    CurrentTree()->Remove(removed);
    return YWN_OK;
  });
}

int32_t CDataRegistry::RemoveDataItem(int32_t handle, int32_t index) {
  return Answer("RemoveDataItem", [&]() -> int32_t {
    Key* head = nullptr;
    const int32_t code = HeadOf("RemoveDataItem", handle, &head);
    if (code != YWN_OK) return code;
    Key* item = ItemAt(head, index);
    if (!item) return YWN_REPORT(YWN_BAD_INDEX, "RemoveDataItem", head, "");
    ResetValues(*item);
    return YWN_OK;
  });
}

int32_t CDataRegistry::GetNbItems(int32_t handle, int32_t* count) {
  return Answer("GetNbItems", [&]() -> int32_t {
    if (count) *count = 0;
    Key* head = nullptr;
    const int32_t code = HeadOf("GetNbItems", handle, &head);
    if (code == YWN_OK && count) *count = head->itemCount;
    return code;
  });
}

int32_t CDataRegistry::SetPosition(int32_t handle, int32_t index) {
  return Answer("SetPosition", [&]() -> int32_t {
    Key* head = nullptr;
    const int32_t code = HeadOf("SetPosition", handle, &head);
    if (code != YWN_OK) return code;
    if (!ItemAt(head, index)) return YWN_REPORT(YWN_BAD_INDEX, "SetPosition", head, "");
    head->position = index;
    return YWN_OK;
  });
}

int32_t CDataRegistry::CopyDomain(int32_t sourceHandle, const char* sourcePath, int32_t targetHandle,
                                  const char* targetPath) {
  return Answer("CopyDomain", [&]() -> int32_t {
    Target from;
    int32_t code = Find(sourceHandle, sourcePath, &from);
    if (code != YWN_OK) return YWN_REPORT(code, "CopyDomain", from.handleKey, PathText(sourcePath));
    // The target is opened, and made when that fails; the failed open is logged
    // and recorded as such.
    Target to;
    std::optional<KeysApart> made;
    code = Find(targetHandle, targetPath, &to);
    if (code != YWN_OK) {
      YWN_REPORT(code, "OpenDomain", to.handleKey, PathText(targetPath));
      code = CreatePath(targetHandle, targetPath, &to, &made);
      if (code != YWN_OK) return YWN_REPORT(code, "CopyDomain", to.handleKey, PathText(targetPath));
    }
    Key* source = from.Item();
    Key* target = to.Item();
    if (!source || !target) return YWN_REPORT(YWN_BAD_INDEX, "CopyDomain", from.key, PathText(sourcePath));
    if (FindChild(*target, source->name)) {
      return YWN_REPORT(YWN_KEY_EXISTS, "CopyDomain", source, PathText(sourcePath));
    }
    // A target made apart lies where its path was made.
  for (const Key* above = made ? made->Under() : target; above; above = above->parent) {
      if (above == source) return YWN_REPORT(YWN_RECURSIVE_COPY, "CopyDomain", source, PathText(sourcePath));
    }

    // The copy is made apart, then placed under the target.
    // parents[d] receives the copies of the keys at depth d of the source.
    KeysApart copy;
    std::vector<Key*> parents;
    bool defaultWritten = false;
    ForEachInSubtree(source, [&](Key* original, int depth) {
      Key* made = MakeKey(original->name);
      if (depth == 0) {
        copy.Adopt(made);
      } else {
        Key* parent = parents[static_cast<size_t>(depth) - 1];
        try {
          ReserveChildren(parent, 1);
        } catch (...) {
          FreeKey(made);
          throw;
        }
        // The items of a list follow their head, so the previous copy under the
        // same parent belongs to the list this copy joins.
        if (original->head != original && parent->lastChild) {
          AppendItem(parent->lastChild->head, made);
        } else {
          LinkChild(parent, nullptr, made);
        }
      }
      made->modifiable = original->modifiable;
      made->type = original->type;
      if (original->type != DR_NONE) {
        made->value = original->value;
        if (original->modifiable) {
          made->defaultValue = original->defaultValue;
          defaultWritten = true;
        }
      }
      parents.resize(static_cast<size_t>(depth));
      parents.push_back(made);
    });
    copy.MakeRoomUnder(target);
    from.Open();
    to.Open();
    if (made) made->Place();
    copy.Place();
    if (defaultWritten) SelectValueSlot(true);
    return YWN_OK;
  });
}

}  // namespace ywn
