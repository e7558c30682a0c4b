#include "profile_merge.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vrdengine/profil_rapports.h"

namespace vrd::detail {
namespace {

// Below this depth every subtree changes as a whole: the merge calls itself
// once per level.
constexpr int32_t kMergedDepth = 64;

// A key with its subtree: lines [begin, end).
struct Range {
  std::size_t begin;
  std::size_t end;
};

// The keys of one name among the children of a key: one key, or the items
// of a list; none when the name is not there.
using Group = std::vector<Range>;

// The children of one key in one version.
struct Level {
  const TreeCopy* lines = nullptr;
  std::vector<std::string> order;  // their folded names, in sibling order
  std::map<std::string, Group> groups;

  const Group* find(const std::string& id) const {
    const auto found = groups.find(id);
    return found == groups.end() ? nullptr : &found->second;
  }
};

// The keys at `depth` among the lines [begin, end) of `lines`.
Level Children(const TreeCopy& lines, std::size_t begin, std::size_t end, int32_t depth) {
  Level level;
  level.lines = &lines;
  for (std::size_t i = begin; i < end;) {
    std::size_t j = i + 1;
    while (j < end && lines[j].depth > depth) ++j;
    std::string id = FoldedName(lines[i].name);
    Group& group = level.groups[id];
    if (group.empty()) level.order.push_back(std::move(id));
    group.push_back({i, j});
    i = j;
  }
  return level;
}

bool SameLines(const TreeCopy& a, Range ra, const TreeCopy& b, Range rb) {
  return ra.end - ra.begin == rb.end - rb.begin && std::equal(a.begin() + static_cast<std::ptrdiff_t>(ra.begin),
                                                              a.begin() + static_cast<std::ptrdiff_t>(ra.end),
                                                              b.begin() + static_cast<std::ptrdiff_t>(rb.begin));
}

// The keys of one name in two versions are the same, subtrees included (or
// both absent).
bool SameGroup(const Level& a, const Group* ga, const Level& b, const Group* gb) {
  const std::size_t na = ga ? ga->size() : 0;
  const std::size_t nb = gb ? gb->size() : 0;
  if (na != nb) return false;
  for (std::size_t k = 0; k < na; ++k)
    if (!SameLines(*a.lines, (*ga)[k], *b.lines, (*gb)[k])) return false;
  return true;
}

bool SameValue(const KeyLine& a, const KeyLine& b) {
  return a.type == b.type && a.modifiable == b.modifiable && a.value == b.value && a.default_value == b.default_value;
}

void Append(const Level& level, const Group* group, TreeCopy& out) {
  if (!group) return;
  for (const Range& r : *group)
    out.insert(out.end(), level.lines->begin() + static_cast<std::ptrdiff_t>(r.begin),
               level.lines->begin() + static_cast<std::ptrdiff_t>(r.end));
}

// The optional keys of an element and the value the engine takes when one
// is missing.
struct Optional {
  const char* name;
  int32_t type;
  std::string value;
};

const std::vector<Optional>& Optionals() {
  static const std::vector<Optional> optionals = {
      {vrdengine::profil::kPresenceUser, DR_BOOLEAN, std::string(1, '\1')},
      {vrdengine::profil::kPresence, DR_BOOLEAN, std::string(1, '\1')},
      {vrdengine::profil::kModeleTitre, DR_STRING, vrdengine::profil::kTitreIntegre},
      {vrdengine::profil::kTypeImpression, DR_STRING, vrdengine::profil::kImpressionToujours},
      {vrdengine::profil::kSommaire, DR_BOOLEAN, std::string(1, '\0')},
      {vrdengine::profil::kPageUtilisateur, DR_BOOLEAN, std::string(1, '\0')},
  };
  return optionals;
}

std::string Text(const KeyLine& line) {
  return std::to_string(line.type) + (line.modifiable ? "+" : "-") + std::to_string(line.value.size()) + ":" +
         line.value + std::to_string(line.default_value.size()) + ":" + line.default_value;
}

// What the lines [begin, end) of `lines` (a key and its subtree) mean to the
// report engine, as a text: the element trees ("Elements", "Defaut") by
// their elements in order, whatever their keys are named, each element with
// the optional keys it lacks at the value the engine takes for them.
std::string Meaning(const TreeCopy& lines, Range range, bool element_list) {
  const int32_t depth = lines[range.begin].depth + 1;
  const Level level = Children(lines, range.begin + 1, range.end, depth);
  std::string text = "(";
  if (element_list) {
    for (const std::string& id : level.order)
      for (const Range& element : level.groups.at(id)) text += Meaning(lines, element, false) + ",";
    return text + ")";
  }
  text += Text(lines[range.begin]);
  std::map<std::string, std::string> keys;
  for (const std::string& id : level.order) {
    const bool list = id == FoldedName(vrdengine::profil::kElements);
    for (const Range& child : level.groups.at(id)) keys[id] += Meaning(lines, child, list);
  }
  if (depth > 0 && lines[range.begin].type == DR_NONE)
    for (const Optional& optional : Optionals()) {
      KeyLine line;
      line.type = optional.type;
      line.value = line.default_value = optional.value;
      keys.emplace(FoldedName(optional.name), "(" + Text(line) + ")");
    }
  for (const auto& [id, meaning] : keys) text += id + "=" + meaning;
  return text + ")";
}

// The element trees of one name in two versions mean the same to the engine.
bool SameElements(const Level& a, const Group* ga, const Level& b, const Group* gb) {
  if (!ga || !gb || ga->size() != 1 || gb->size() != 1) return false;
  // Deeper trees than the merge looks into are compared as they are.
  for (const auto& [level, group] : {std::pair{&a, ga}, std::pair{&b, gb}}) {
    const Range r = group->front();
    const int32_t root = (*level->lines)[r.begin].depth;
    for (std::size_t i = r.begin; i < r.end; ++i)
      if ((*level->lines)[i].depth - root > kMergedDepth) return false;
  }
  return Meaning(*a.lines, ga->front(), true) == Meaning(*b.lines, gb->front(), true);
}

// A default tree (a key holding an element tree "Elements") means the same
// to the engine as the element trees `elements` of another version.
bool SameDefault(const Level& a, Range defaut, const Level& b, const Group* elements) {
  const TreeCopy& lines = *a.lines;
  const int32_t depth = lines[defaut.begin].depth + 1;
  const Level inside = Children(lines, defaut.begin + 1, defaut.end, depth);
  return inside.order.size() == 1 && lines[defaut.begin].type == DR_NONE &&
         SameElements(inside, inside.find(FoldedName(vrdengine::profil::kElements)), b, elements);
}

// How the keys of one name come out of the merge.
enum class Outcome { none, mine, theirs, merged };

class Merge {
 public:
  Merge(const Level& base, const Level& mine, const Level& theirs, int32_t depth)
      : _b(base), _m(mine), _t(theirs), _depth(depth) {
    for (const Level* level : {&_m, &_t})
      for (const std::string& id : level->order) _outcomes.emplace(id, OutcomeOf(id));
  }

  // The names in their merged order: that of the version that changed the
  // order, the run's when both did; the names only the other version holds
  // right after the name they follow there.
  void into(TreeCopy& out) const {
    const bool mine_kept = _m.order == _b.order;
    const std::vector<std::string>& skeleton = mine_kept ? _t.order : _m.order;
    const std::vector<std::string>& other = mine_kept ? _m.order : _t.order;
    const std::set<std::string> placed(skeleton.begin(), skeleton.end());
    std::map<std::string, std::vector<const std::string*>> after;
    std::vector<const std::string*> first;
    const std::string* anchor = nullptr;
    for (const std::string& id : other) {
      if (placed.count(id) != 0) {
        anchor = &id;
      } else if (_outcomes.at(id) != Outcome::none) {
        (anchor ? after[*anchor] : first).push_back(&id);
      }
    }
    for (const std::string* id : first) Emit(*id, out);
    for (const std::string& id : skeleton) {
      Emit(id, out);
      const auto following = after.find(id);
      if (following != after.end())
        for (const std::string* next : following->second) Emit(*next, out);
    }
  }

 private:
  Outcome OutcomeOf(const std::string& id) const {
    const Group* b = _b.find(id);
    const Group* m = _m.find(id);
    const Group* t = _t.find(id);
    if (SameGroup(_m, m, _b, b) || OnlyWrittenAgain(id)) return t ? Outcome::theirs : Outcome::none;
    const bool whole = !b || !m || !t || b->size() != 1 || m->size() != 1 || t->size() != 1 ||
                       id == FoldedName(vrdengine::profil::kElements) ||
                       id == FoldedName(vrdengine::profil::kDefaut) || _depth >= kMergedDepth;
    // Changed by the run only: its version, looked into where what changed
    // may be only written again.
    if (SameGroup(_t, t, _b, b)) return !whole ? Outcome::merged : m ? Outcome::mine : Outcome::none;
    // Both changed it: key by key where the three hold one key each.
    if (!whole) return Outcome::merged;
    return m ? Outcome::mine : Outcome::none;
  }

  // The engine writes a report's elements anew, and keeps a copy of them
  // as its default tree, when the user only looked at the report: the
  // elements mean what they meant, and the copy is what they were.
  bool OnlyWrittenAgain(const std::string& id) const {
    const std::string elements = FoldedName(vrdengine::profil::kElements);
    if (id != elements && id != FoldedName(vrdengine::profil::kDefaut)) return false;
    const bool same_elements = SameElements(_m, _m.find(elements), _b, _b.find(elements));
    if (id == elements) return same_elements;
    if (id != FoldedName(vrdengine::profil::kDefaut) || !same_elements || _b.find(id)) return false;
    const Group* m = _m.find(id);
    return m && m->size() == 1 && SameDefault(_m, m->front(), _b, _b.find(elements));
  }

  void Emit(const std::string& id, TreeCopy& out) const {
    switch (_outcomes.at(id)) {
      case Outcome::none: return;
      case Outcome::mine: Append(_m, _m.find(id), out); return;
      case Outcome::theirs: Append(_t, _t.find(id), out); return;
      case Outcome::merged: break;
    }
    const Range b = _b.find(id)->front();
    const Range m = _m.find(id)->front();
    const Range t = _t.find(id)->front();
    const KeyLine& kb = (*_b.lines)[b.begin];
    const KeyLine& km = (*_m.lines)[m.begin];
    const KeyLine& kt = (*_t.lines)[t.begin];
    KeyLine key = SameValue(km, kb) ? kt : km;
    key.name = km.name != kb.name ? km.name : kt.name;
    out.push_back(std::move(key));
    const int32_t below = _depth + 1;
    Merge(Children(*_b.lines, b.begin + 1, b.end, below), Children(*_m.lines, m.begin + 1, m.end, below),
          Children(*_t.lines, t.begin + 1, t.end, below), below)
        .into(out);
  }

  const Level& _b;
  const Level& _m;
  const Level& _t;
  int32_t _depth;
  // The outcome of every name the run's version or the file's holds.
  std::map<std::string, Outcome> _outcomes;
};

}  // namespace

TreeCopy MergeChanges(const TreeCopy& base, const TreeCopy& mine, const TreeCopy& theirs) {
  TreeCopy merged;
  const Level b = Children(base, 0, base.size(), 0);
  const Level m = Children(mine, 0, mine.size(), 0);
  const Level t = Children(theirs, 0, theirs.size(), 0);
  Merge(b, m, t, 0).into(merged);
  return merged;
}

}  // namespace vrd::detail
