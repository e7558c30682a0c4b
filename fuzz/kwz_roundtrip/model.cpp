#include "kwz_roundtrip/model.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace kwzfuzz {

bool KeyLess(const Key& a, const Key& b) {
  if (a.type != b.type) return a.type < b.type;
  if (a.type == 1) return a.number < b.number;
  if (a.type == 2) return std::strcmp(a.text.c_str(), b.text.c_str()) < 0;
  return false;
}

int Model::Make(Kind kind, void* object, bool pooled) {
  Node n;
  n.kind = kind;
  n.object = object;
  n.pooled = pooled;
  nodes.push_back(std::move(n));
  return static_cast<int>(nodes.size()) - 1;
}

int Model::NodeOf(const void* object) const {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].object == object && object != nullptr) return static_cast<int>(i);
  }
  return -1;
}

int Model::findIndex(int s, const Key& key) const {
  const auto& e = nodes[s].entries;
  for (size_t i = 0; i < e.size(); ++i) {
    if (!KeyLess(e[i].first, key) && !KeyLess(key, e[i].first)) return static_cast<int>(i);
  }
  return -1;
}

namespace {

bool InRange(const Node& n, int32_t index) { return index >= 0 && static_cast<size_t>(index) < n.entries.size(); }

}  // namespace

bool Model::Exists(int s, const Key& key) {
  Node& n = nodes[s];
  if (n.kind == Kind::kMap) return findIndex(s, key) >= 0;  // the map's test leaves the last error
  n.lastError = kOk;
  return InRange(n, key.Index());
}

Value Model::Get(int s, const Key& key) {
  Node& n = nodes[s];
  if (n.kind == Kind::kMap) {
    const int at = findIndex(s, key);
    n.lastError = at >= 0 ? kOk : kNotFound;
    return at >= 0 ? n.entries[at].second : Value();
  }
  const bool in = InRange(n, key.Index());
  n.lastError = in ? kOk : kOutOfRange;
  return in ? n.entries[key.Index()].second : Value();
}

// Set, Remove and Clear hold the server for their length; what the entry
// held is let go of once the entry no longer holds it, and the call records
// its own outcome after that (objects that act when they go may have called
// the server meanwhile).
void Model::Set(int s, const Key& key, const Value& value) {
  ++nodes[s].pins;
  Node& n = nodes[s];
  if (n.level < 1) {
    n.lastError = kAccess;
  } else {
    const int at = n.kind == Kind::kMap ? findIndex(s, key) : (InRange(n, key.Index()) ? key.Index() : -1);
    if (at >= 0) {
      const Value former = n.entries[at].second;
      n.entries[at].second = value;
      if (former.code == 12) LetGoOf(former.node);
    }
    nodes[s].lastError = at >= 0 ? kOk : n.kind == Kind::kMap ? kNotFound : kOutOfRange;
  }
  Unpin(s);
}

void Model::Remove(int s, const Key& key) {
  ++nodes[s].pins;
  Node& n = nodes[s];
  if (n.level < 2) {
    n.lastError = kAccess;
  } else {
    const int at = n.kind == Kind::kMap ? findIndex(s, key) : (InRange(n, key.Index()) ? key.Index() : -1);
    if (at >= 0) {
      const Value former = n.entries[at].second;
      n.entries.erase(n.entries.begin() + at);
      if (former.code == 12) LetGoOf(former.node);
    }
    nodes[s].lastError = at >= 0 || n.kind == Kind::kMap ? kOk : kOutOfRange;
  }
  Unpin(s);
}

void Model::Clear(int s) {
  ++nodes[s].pins;
  Node& n = nodes[s];
  if (n.level < 2) {
    n.lastError = kAccess;
  } else {
    std::vector<int> held;
    for (const auto& e : n.entries) {
      if (e.second.code == 12) held.push_back(e.second.node);
    }
    n.entries.clear();
    LetGoOfAll(held);
    nodes[s].lastError = kOk;
  }
  Unpin(s);
}

void Model::Add(int s, const Key& key, const Value& value) {
  Node& n = nodes[s];
  if (n.kind == Kind::kArray) {
    arrayPushBack(s, key, value);
    return;
  }
  if (n.level < 2) {
    n.lastError = kAccess;
    return;
  }
  if (findIndex(s, key) >= 0) {
    n.lastError = kExists;
    return;
  }
  auto at = std::find_if(n.entries.begin(), n.entries.end(), [&](const auto& e) { return KeyLess(key, e.first); });
  n.entries.insert(at, {key, value});
  n.lastError = kOk;
}

// An array's PushBack goes into the array its key's entry holds, if any,
// and on from there, however deep; the arrays it went through take the last
// error of the one that appended, or 1 when it could not go on (an entry
// holding what is no array, or arrays that lead back to one gone through).
void Model::arrayPushBack(int s, const Key& key, const Value& value) {
  const int32_t index = key.Index();
  std::vector<int> path{s};
  std::set<int> met{s};
  int at = s;
  int32_t outcome = kOk;
  for (;;) {
    Node& n = nodes[at];
    const bool holds = InRange(n, index) && n.entries[index].second.code == 12 && n.entries[index].second.node != at;
    if (!holds) {
      outcome = n.level < 2 ? kAccess : kOk;
      if (outcome == kOk) n.entries.push_back({Key(), value});
      break;
    }
    const int held = n.entries[index].second.node;
    if (nodes[held].kind != Kind::kArray || !met.insert(held).second) {
      outcome = kExists;
      break;
    }
    path.push_back(held);
    at = held;
  }
  for (const int p : path) nodes[p].lastError = outcome;
}

void Model::PushFront(int s, const Value& value) {
  Node& n = nodes[s];
  if (n.level < 2) {
    n.lastError = kAccess;
    return;
  }
  n.entries.insert(n.entries.begin(), {Key(), value});
  n.lastError = kOk;
}

void Model::InsertBefore(int s, const Key& key, const Value& value) {
  Node& n = nodes[s];
  if (n.level < 2) {
    n.lastError = kAccess;
    return;
  }
  const bool in = InRange(n, key.Index());
  if (in) n.entries.insert(n.entries.begin() + key.Index(), {Key(), value});
  n.lastError = in ? kOk : kOutOfRange;
}

void Model::InsertAfter(int s, const Key& key, const Value& value) {
  Node& n = nodes[s];
  if (n.level < 2) {
    n.lastError = kAccess;
    return;
  }
  const bool in = InRange(n, key.Index());
  if (in) n.entries.insert(n.entries.begin() + key.Index() + 1, {Key(), value});
  n.lastError = in ? kOk : kOutOfRange;
}

int Model::Through(int s, const Key& first) const {
  const Node& n = nodes[s];
  int held = -1;
  if (n.kind == Kind::kMap) {
    const int at = findIndex(s, first);
    if (at >= 0 && n.entries[at].second.code == 12) held = n.entries[at].second.node;
  } else if (InRange(n, first.Index()) && n.entries[first.Index()].second.code == 12) {
    held = n.entries[first.Index()].second.node;
  }
  return held >= 0 && Reads(held) ? held : -1;
}

Value Model::GetThrough(int s, const Key& first, const Key& second) {
  const int held = Through(s, first);
  if (held < 0) {
    nodes[s].lastError = kNotFound;
    return Value();
  }
  const int shown = Shown(held);
  const Value v = Get(shown, second);
  nodes[s].lastError = nodes[shown].lastError;
  return v;
}

void Model::SetThrough(int s, const Key& first, const Key& second, const Value& value) {
  const int held = Through(s, first);
  // A counting server answers no interface that changes it.
  if (held < 0 || !IsServer(held)) {
    nodes[s].lastError = kNotFound;
    return;
  }
  ++nodes[s].pins;
  ++nodes[held].pins;  // the target, as the key leads to it
  Set(held, second, value);
  nodes[s].lastError = nodes[held].lastError;
  Unpin(held);
  Unpin(s);
}

std::vector<bool> Model::Reachable(const std::vector<int>& roots) const {
  std::vector<bool> seen(nodes.size(), false);
  std::vector<int> todo;
  for (int r : roots) {
    if (r >= 0 && !seen[r]) {
      seen[r] = true;
      todo.push_back(r);
    }
  }
  while (!todo.empty()) {
    const int n = todo.back();
    todo.pop_back();
    const auto visit = [&](int m) {
      if (m >= 0 && !seen[m]) {
        seen[m] = true;
        todo.push_back(m);
      }
    };
    visit(nodes[n].shows);
    for (const auto& e : nodes[n].entries) {
      if (e.second.code == 12) visit(e.second.node);
    }
  }
  return seen;
}

bool Model::ClosesUnheldLoop(int holder, const Value& held) const {
  if (held.code != 12 || nodes[holder].pooled || nodes[held.node].pooled) return false;
  // A path from the held object back to the holder through objects the
  // target holds no reference on.
  std::vector<bool> seen(nodes.size(), false);
  std::vector<int> todo{held.node};
  seen[held.node] = true;
  while (!todo.empty()) {
    const int n = todo.back();
    todo.pop_back();
    if (n == holder) return true;
    const auto visit = [&](int m) {
      if (m >= 0 && !seen[m] && !nodes[m].pooled) {
        seen[m] = true;
        todo.push_back(m);
      }
    };
    visit(nodes[n].shows);
    for (const auto& e : nodes[n].entries) {
      if (e.second.code == 12) visit(e.second.node);
    }
  }
  return false;
}

void Model::LetGoOf(int n) {
  if (!nodes[n].gone && !referenced(n)) goes(n);
}

// Stops at the first holder found, looked for from the objects made after
// `n` (a holder is most often made just after what it holds).
bool Model::referenced(int n) const {
  const Node& node = nodes[n];
  if (node.pooled || node.pins > 0) return true;
  const size_t count = nodes.size();
  for (size_t k = 1; k < count; ++k) {
    const Node& m = nodes[(static_cast<size_t>(n) + k) % count];
    if (m.gone) continue;
    if (m.shows == n && (m.kind == Kind::kCounting || m.kind == Kind::kActing)) return true;
    for (const auto& e : m.entries) {
      if (e.second.code == 12 && e.second.node == n) return true;
    }
  }
  // A server may hold itself.
  for (const auto& e : node.entries) {
    if (!node.gone && e.second.code == 12 && e.second.node == n) return true;
  }
  if (std::find(waiting_.begin(), waiting_.end(), n) != waiting_.end()) return true;
  return outside && outside(n) > 0;
}

void Model::LetGoOfAll(const std::vector<int>& held) {
  waiting_.insert(waiting_.end(), held.begin(), held.end());
  if (draining_) return;
  draining_ = true;
  while (!waiting_.empty()) {
    const int n = waiting_.front();
    waiting_.pop_front();
    LetGoOf(n);
  }
  draining_ = false;
}

void Model::Unpin(int n) {
  --nodes[n].pins;
  LetGoOf(n);
}

// An object whose last reference went: a server lets go of what its entries
// held, a counting server of the server it shows, an acting object acts,
// then lets go of its server.
void Model::goes(int n) {
  Node& node = nodes[n];
  switch (node.kind) {
    case Kind::kMap:
    case Kind::kArray: {
      node.gone = true;
      std::vector<int> held;
      for (const auto& e : node.entries) {
        if (e.second.code == 12) held.push_back(e.second.node);
      }
      node.entries.clear();
      LetGoOfAll(held);
      break;
    }
    case Kind::kCounting:
      node.gone = true;
      LetGoOf(node.shows);
      break;
    case Kind::kProbe:
      node.gone = true;
      ++probesGone;
      break;
    case Kind::kActing: {
      ++actingGone;
      ++node.pins;  // while it acts, nothing lets go of it again
      act(n);
      nodes[n].gone = true;
      --nodes[n].pins;
      LetGoOf(nodes[n].shows);  // then the reference it held on its server goes
      break;
    }
  }
}

void Model::act(int n) {
  const Action a = nodes[n].action;
  const int s = nodes[n].shows;
  switch (a.type) {
    case Action::kRemove: Remove(s, a.key); break;
    case Action::kClear: Clear(s); break;
    case Action::kSet: Set(s, a.key, a.value); break;
    case Action::kAdd:
      for (int i = 0; i < a.count; ++i) Add(s, AddedKey(a.key, i), a.value);
      break;
  }
}

Key AddedKey(const Key& first, int i) {
  switch (first.type) {
    case 1: return Key::Long(first.number + i);
    case 2: return Key::Text(first.text + static_cast<char>('a' + i % 26));
    default: return Key();
  }
}

}  // namespace kwzfuzz
