#include "kwz_roundtrip/model.h"

#include <algorithm>
#include <cstring>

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

void Model::Set(int s, const Key& key, const Value& value) {
  Node& n = nodes[s];
  if (n.level < 1) {
    n.lastError = kAccess;
    return;
  }
  if (n.kind == Kind::kMap) {
    const int at = findIndex(s, key);
    if (at >= 0) n.entries[at].second = value;
    n.lastError = at >= 0 ? kOk : kNotFound;
    return;
  }
  const bool in = InRange(n, key.Index());
  if (in) n.entries[key.Index()].second = value;
  n.lastError = in ? kOk : kOutOfRange;
}

void Model::Remove(int s, const Key& key) {
  Node& n = nodes[s];
  if (n.level < 2) {
    n.lastError = kAccess;
    return;
  }
  if (n.kind == Kind::kMap) {
    const int at = findIndex(s, key);
    if (at >= 0) n.entries.erase(n.entries.begin() + at);
    n.lastError = kOk;
    return;
  }
  const bool in = InRange(n, key.Index());
  if (in) n.entries.erase(n.entries.begin() + key.Index());
  n.lastError = in ? kOk : kOutOfRange;
}

void Model::Clear(int s) {
  Node& n = nodes[s];
  if (n.level < 2) {
    n.lastError = kAccess;
    return;
  }
  n.entries.clear();
  n.lastError = kOk;
}

void Model::Add(int s, const Key& key, const Value& value) {
  Node& n = nodes[s];
  if (n.kind == Kind::kArray) {
    arrayPushBack(s, key, value, 1);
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
// and on from there, as deep as forwarding goes; the arrays it went through
// take the last error of the one that appended (or 1 when it could not go on).
void Model::arrayPushBack(int s, const Key& key, const Value& value, int depth) {
  Node& n = nodes[s];
  if (depth > kMaxNesting) {
    n.lastError = kExists;
    return;
  }
  const int32_t index = key.Index();
  if (InRange(n, index) && n.entries[index].second.code == 12) {
    const int held = n.entries[index].second.node;
    if (held != s) {
      if (nodes[held].kind != Kind::kArray) {
        nodes[s].lastError = kExists;
        return;
      }
      arrayPushBack(held, key, value, depth + 1);
      nodes[s].lastError = nodes[held].lastError;
      return;
    }
  }
  if (n.level < 2) {
    n.lastError = kAccess;
    return;
  }
  n.entries.push_back({Key(), value});
  n.lastError = kOk;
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
  return held >= 0 && nodes[held].kind != Kind::kProbe ? held : -1;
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
  Set(held, second, value);
  nodes[s].lastError = nodes[held].lastError;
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

}  // namespace kwzfuzz
