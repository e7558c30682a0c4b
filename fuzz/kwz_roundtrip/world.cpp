/*
 * A typical operation turns the model's Key and Value into the library's TCle and TValeur, calls
 * the library object, repeats the step on the model node with the same index, then compares last
 * errors and results. A value that would close an unheld loop of servers is refused before either
 * side is touched, so the two stay in step. When a step makes the model's count of vanished acting
 * objects change, the live servers are walked entry by entry, because those objects may have
 * altered servers the call never named. Node and group indices are shared by both sides, so
 * objects have to be registered in the model as they are made.
 */
#include "kwz_roundtrip/world.h"

#include <cstring>

#include "kwz_roundtrip/format.h"
#include "kwz_roundtrip/host_objects.h"
#include "kwz_roundtrip/printed.h"
#include "kwz_roundtrip/text_forms.h"
#include "support/fuzz_target.h"

namespace kwzfuzz {
namespace {

// Stored object pointers were converted to IUnknown* before being kept, so they have to be read
// back as IUnknown* before any cast down to a wider interface. Casting the raw pointer straight to
// another interface would skip the pointer adjustment.
IUnknown* AsUnknown(void* object) { return static_cast<IUnknown*>(object); }

TCle ToCle(const Key& key) {
  switch (key.type) {
    case 1: return TCle(key.number);
    case 2: return TCle(key.text.c_str());
    default: return TCle();
  }
}

// Builds a compound key: the second key is appended to the first, so a lookup goes through the
// entry the first one names and applies the second there.
TCle ToCle(const Key& first, const Key& second) {
  TCle key = ToCle(first);
  key.Ajoute(ToCle(second));
  return key;
}

}  // namespace

// Returns the index of the new model node. An unpooled server starts with one pin that stands for
// the reference the factory handed out, and ReleaseMade gives up both together.
int World::NewServer(bool array, bool pooled) {
  void* out = nullptr;
  if (array) {
    make_NewArrayDataServer(kwz::IID_IArrayDataServer, &out);
  } else {
    make_NewFullDataServer(kwz::IID_IFullDataServer, &out);
  }
  if (out == nullptr) fuzz::Fail("a factory made nothing");
  const int n = model.Make(array ? Kind::kArray : Kind::kMap, static_cast<IUnknown*>(out), pooled);
  if (!pooled) model.nodes[n].pins = 1;  // the maker's reference, until ReleaseMade
  return n;
}

// The lambda runs when the object goes, long after this call may have returned, so the action,
// value and key are captured by copy and the server as a pointer taken now.
int World::NewActing(int server, const Action& action) {
  const TValeur value = Make(action.value);
  const TCle key = ToCle(action.key);
  const Action a = action;
  auto* object = new ActingObject(Full(server), [a, value, key](IFullDataServer* s) {
    switch (a.type) {
      case Action::kRemove: s->Remove(key); break;
      case Action::kClear: s->Clear(); break;
      case Action::kSet: s->SetValue(key, value); break;
      case Action::kAdd:
        // One call per index, each with its own derived key: a count of 3 adds under
        // AddedKey(a.key, 0), AddedKey(a.key, 1) and AddedKey(a.key, 2), all with the same value.
        for (int i = 0; i < a.count; ++i) s->Add(ToCle(AddedKey(a.key, i)), value);
        break;
    }
  });
  const int n = model.Make(Kind::kActing, static_cast<IUnknown*>(object), false);
  model.nodes[n].shows = server;
  model.nodes[n].action = action;
  model.nodes[n].pins = 1;
  return n;
}

// Dropping the maker's reference may be what ends the object and sets off its action. The count is
// therefore read before either side lets go, so that checkAfterActs can see it move.
void World::ReleaseMade(int n) {
  const int before = model.actingGone;
  AsUnknown(model.nodes[n].object)->Release();
  model.Unpin(n);
  checkAfterActs(before);
}

// The count is only tested for change, so callers must read it before their model step. The full
// walk is costly and is skipped when no acting object went.
void World::checkAfterActs(int actingBefore) {
  if (model.actingGone == actingBefore) return;
  const std::vector<bool> alive = Alive();
  for (size_t n = 0; n < alive.size(); ++n) {
    if (alive[n] && model.IsServer(static_cast<int>(n))) Compare(static_cast<int>(n));
  }
}

// A negative `names` picks the constructor without identifiers; otherwise NamingAt supplies the
// class and interface identifiers the server gives as its own.
int World::NewCounting(int shown, int names) {
  CountingServer* server = names < 0 ? new CountingServer(Reading(shown))
                                     : new CountingServer(Reading(shown), NamingAt(names).classId, NamingAt(names).interfaceId);
  const int n = model.Make(Kind::kCounting, static_cast<IUnknown*>(server), true);
  model.nodes[n].shows = shown;
  model.nodes[n].names = names;
  return n;
}

int World::NewProbe() { return model.Make(Kind::kProbe, static_cast<IUnknown*>(new Probe), false); }

// These three casts are unchecked: the caller must pass a node whose object really implements the
// interface asked for. A counting server, for instance, is reached through Reading.
IReadOnlyDataServer* World::Reading(int n) const {
  return static_cast<IReadOnlyDataServer*>(AsUnknown(model.nodes[n].object));
}
IFullDataServer* World::Full(int n) const { return static_cast<IFullDataServer*>(AsUnknown(model.nodes[n].object)); }
IArrayDataServer* World::Array(int n) const {
  return static_cast<IArrayDataServer*>(AsUnknown(model.nodes[n].object));
}

// CheckValue reads back what this builds, so the two switches must agree code by code. Integers
// come from the low bits: with code 1, bits 0xFFFF become the short -1, and CheckValue casts -1
// back to uint16_t, 65535, before comparing.
TValeur World::Make(const Value& v) const {
  switch (v.code) {
    case 1: return TValeur(static_cast<int16_t>(v.bits));
    case 2: return TValeur(static_cast<uint16_t>(v.bits));
    case 3: return TValeur(static_cast<int32_t>(v.bits));
    case 4: return TValeur(static_cast<uint32_t>(v.bits));
    case 5: {
      const uint32_t bits = static_cast<uint32_t>(v.bits);
      float f;
      // Copying the bits rather than converting the number keeps NaN payloads and the sign of
      // zero, which CheckValue compares bit for bit.
      std::memcpy(&f, &bits, sizeof f);
      return TValeur(f);
    }
    case 6: {
      double d;
      std::memcpy(&d, &v.bits, sizeof d);
      return TValeur(d);
    }
    case 7: {
      // A long double can be wider than the bytes that carry its value. The rest is zeroed here,
      // and CheckValue compares only v.extended.size() bytes, so padding never counts as a
      // difference. The array must not be longer than a long double.
      unsigned char raw[sizeof(long double)] = {};
      std::memcpy(raw, v.extended.data(), v.extended.size());
      long double x;
      std::memcpy(&x, raw, sizeof x);
      return TValeur(x);
    }
    // Passed as a C string, so the text must hold no NUL: the library would see it end there, and
    // the comparison with the whole of v.bytes would fail. Code 10 passes a length and has no such
    // limit.
    case 8: return TValeur(v.bytes.c_str());
    case 10: return TValeur(v.bytes.data(), static_cast<uint32_t>(v.bytes.size()));
    case 11: return TValeur(v.pointer, 0);
    case 12: return TValeur(AsUnknown(model.nodes[v.node].object));
    default: return TValeur();
  }
}

// A pooled node is a root because the target holds a reference on it; the servers held by commands
// are added since they can outlive every pooled reference. The model then follows its own entries
// from these roots.
std::vector<bool> World::Alive() const {
  std::vector<int> roots = groups.HeldServers();
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    if (model.nodes[i].pooled) roots.push_back(static_cast<int>(i));
  }
  return model.Reachable(roots);
}

void World::CheckError(int s, const char* what) const {
  // A call can drop the last reference to the very server it was made on, so the object may only
  // be asked for its error if the model still reaches it. With allAlive_ set, the reachability
  // walk is skipped.
  if (!allAlive_ && !Alive()[s]) return;  // let go of by its own call
  int32_t error = -1;
  Reading(s)->GetLastError(&error);
  // A node that shows another server has no error of its own here: the expected one is kept on the
  // node it shows.
  if (error != model.nodes[model.Shown(s)].lastError) {
    std::fprintf(stderr, "fuzz: %s: last error %d, the model says %d\n", what, error,
                 model.nodes[model.Shown(s)].lastError);
    fuzz::Fail("a last error differs from the model's");
  }
}

// The type is compared first, so the getter called is the one that fits the value held. For a code
// without a case below, equal types are all that is asked.
void World::CheckValue(const TValeur& actual, const Value& v, const char* what) const {
  bool same = actual.GetType() == v.code;
  if (same) {
    switch (v.code) {
      case 1: { int16_t x; actual.GetShort(&x); same = static_cast<uint16_t>(x) == v.bits; break; }
      case 2: { uint16_t x; actual.GetUShort(&x); same = x == v.bits; break; }
      case 3: { int32_t x; actual.GetLong(&x); same = static_cast<uint32_t>(x) == v.bits; break; }
      case 4: { uint32_t x; actual.GetULong(&x); same = x == v.bits; break; }
      case 5: {
        float x;
        actual.GetFloat(&x);
        uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        same = bits == v.bits;
        break;
      }
      case 6: {
        double x;
        actual.GetDouble(&x);
        uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        same = bits == v.bits;
        break;
      }
      case 7: {
        long double x;
        actual.GetLongDouble(&x);
        unsigned char raw[sizeof x];
        std::memcpy(raw, &x, sizeof x);
        same = std::memcmp(raw, v.extended.data(), v.extended.size()) == 0;
        break;
      }
      case 8: {
        void* text = nullptr;
        actual.GetPointer(&text);
        same = v.bytes == static_cast<const char*>(text);
        break;
      }
      case 10: {
        void* data = nullptr;
        uint32_t length = 0;
        actual.GetPointer(&data);
        actual.GetLength(&length);
        // The lengths are compared first, so memcmp never reads past the shorter block.
        same = length == v.bytes.size() && std::memcmp(data, v.bytes.data(), length) == 0;
        break;
      }
      case 11: {
        void* data = nullptr;
        actual.GetPointer(&data);
        same = data == v.pointer;
        break;
      }
      case 12: {
        IUnknown* object = nullptr;
        actual.GetInterface(&object);
        // Interfaces are compared by identity, not by content, so the node's object must already
        // be known; compare fills it in for servers met for the first time.
        same = object == model.nodes[v.node].object;
        break;
      }
      default: break;
    }
  }
  if (!same) {
    std::fprintf(stderr, "fuzz: %s: %s, the model says %s\n", what, TexteValeur(actual).c_str(),
                 ValueText(model, v).c_str());
    fuzz::Fail("a value differs from the model's");
  }
}

void World::Add(int s, const Key& key, const Value& v) {
  if (model.ClosesUnheldLoop(s, v)) return;
  if (model.nodes[s].kind == Kind::kArray) {
    // Where an array's PushBack goes: it may hold nothing that closes a loop either.
    int at = s;
    std::vector<bool> met(model.nodes.size(), false);
    met[s] = true;
    // Follows the same index down through nested arrays, testing each one for a loop. If entry 0
    // of A is array B and entry 0 of B is a number, key 0 tests A, then B, then stops. `met` ends
    // the descent when arrays contain one another.
    for (;;) {
      const auto& e = model.nodes[at].entries;
      const int32_t i = key.Index();
      if (i < 0 || static_cast<size_t>(i) >= e.size() || e[i].second.code != 12 ||
          model.nodes[e[i].second.node].kind != Kind::kArray || e[i].second.node == at || met[e[i].second.node]) {
        break;
      }
      at = e[i].second.node;
      met[at] = true;
      if (model.ClosesUnheldLoop(at, v)) return;
    }
  }
  Full(s)->Add(ToCle(key), Make(v));
  model.Add(s, key, v);
  CheckError(s, "Add");
}

// The library may run acting objects inside SetValue when the old value is let go of; the model
// does its share in Set. Contents can be compared only once both are done.
void World::Set(int s, const Key& key, const Value& v) {
  if (model.ClosesUnheldLoop(s, v)) return;
  const int actingBefore = model.actingGone;
  Full(s)->SetValue(ToCle(key), Make(v));
  model.Set(s, key, v);
  CheckError(s, "SetValue");
  checkAfterActs(actingBefore);
}

void World::Remove(int s, const Key& key) {
  const int actingBefore = model.actingGone;
  Full(s)->Remove(ToCle(key));
  model.Remove(s, key);
  CheckError(s, "Remove");
  checkAfterActs(actingBefore);
}

void World::Clear(int s) {
  const int actingBefore = model.actingGone;
  Full(s)->Clear();
  model.Clear(s);
  CheckError(s, "Clear");
  checkAfterActs(actingBefore);
}

void World::Get(int s, const Key& key) {
  TValeur got;
  Reading(s)->GetValue(ToCle(key), &got);
  const Value expected = model.Get(s, key);
  CheckError(s, "GetValue");
  CheckValue(got, expected, "GetValue");
  const TValeur* ref = nullptr;
  Reading(s)->GetValueRef(ToCle(key), &ref);
  // The result is dropped: the call is made for its effect on the model's state, so that each
  // library read is matched by one model read before the error is checked.
  model.Get(s, key);
  CheckError(s, "GetValueRef");
  // Checked against the value expected of GetValue, so both ways of reading must give the same
  // answer.
  CheckValue(*ref, expected, "GetValueRef");
}

void World::Exists(int s, const Key& key) {
  bool there = false;
  Reading(s)->Exists(ToCle(key), &there);
  if (there != model.Exists(s, key)) fuzz::Fail("Exists differs from the model");
  CheckError(s, "Exists");
}

void World::PushFront(int s, const Value& v) {
  if (model.ClosesUnheldLoop(s, v)) return;
  Array(s)->PushFront(TCle(), Make(v));
  model.PushFront(s, v);
  CheckError(s, "PushFront");
}

void World::InsertBefore(int s, const Key& key, const Value& v) {
  if (model.ClosesUnheldLoop(s, v)) return;
  Array(s)->InsertBefore(ToCle(key), Make(v));
  model.InsertBefore(s, key, v);
  CheckError(s, "InsertBefore");
}

void World::InsertAfter(int s, const Key& key, const Value& v) {
  if (model.ClosesUnheldLoop(s, v)) return;
  Array(s)->InsertAfter(ToCle(key), Make(v));
  model.InsertAfter(s, key, v);
  CheckError(s, "InsertAfter");
}

void World::GetThrough(int s, const Key& first, const Key& second) {
  TValeur got;
  Reading(s)->GetValue(ToCle(first, second), &got);
  const Value expected = model.GetThrough(s, first, second);
  CheckError(s, "GetValue through a compound key");
  CheckValue(got, expected, "GetValue through a compound key");
}

void World::SetThrough(int s, const Key& first, const Key& second, const Value& v) {
  // The value lands in the server the first key leads to, not in `s`, so that one is tested for a
  // loop. If the key leads to no server, there is nothing to test.
  const int held = model.Through(s, first);
  if (held >= 0 && model.IsServer(held) && model.ClosesUnheldLoop(held, v)) return;
  const int actingBefore = model.actingGone;
  Full(s)->SetValue(ToCle(first, second), Make(v));
  model.SetThrough(s, first, second, v);
  CheckError(s, "SetValue through a compound key");
  checkAfterActs(actingBefore);
}

void World::SetFromRef(int target, const Key& key, int source, const Key& first, const Key* second) {
  {
    // Reading changes the model, so the look ahead is done on a copy. If the assignment is then
    // refused, neither side has been read and their last errors still agree.
    Model peek = model;  // what the value will be, without reading it yet
    const Value v = second != nullptr ? peek.GetThrough(source, first, *second) : peek.Get(peek.Shown(source), first);
    if (model.ClosesUnheldLoop(target, v)) return;
  }
  const TValeur* ref = nullptr;
  Reading(source)->GetValueRef(second != nullptr ? ToCle(first, *second) : ToCle(first), &ref);
  const Value v = second != nullptr ? model.GetThrough(source, first, *second) : model.Get(model.Shown(source), first);
  CheckError(source, "GetValueRef");
  CheckValue(*ref, v, "GetValueRef");
  // The reference may point into what the assignment lets go of.
  const int actingBefore = model.actingGone;
  // The reference is passed on as it is, with no copy in between, so that the library has to cope
  // with a value stored in what it is replacing. `v` is the model's own copy and stays good
  // throughout.
  Full(target)->SetValue(ToCle(key), *ref);
  model.Set(target, key, v);
  CheckError(target, "SetValue from a value read by reference");
  checkAfterActs(actingBefore);
}

void World::CheckLevels() {
  const std::vector<bool> alive = Alive();
  allAlive_ = true;  // removing and setting what is not there lets go of nothing
  for (size_t n = 0; n < alive.size(); ++n) {
    if (!alive[n] || !model.IsServer(static_cast<int>(n))) continue;
    const int s = static_cast<int>(n);
    // Removing and setting an entry that is not there: refused with 4 below
    // the level each needs, and changing nothing otherwise.
    const Key absent = model.nodes[s].kind == Kind::kArray ? Key::Long(-1) : Key::Text("absent");
    // The key must really be missing. An array has no index -1, but a map holding an entry named
    // "absent" would lose it here, and allAlive_ could then be wrong.
    Remove(s, absent);
    Set(s, absent, Value());
  }
  allAlive_ = false;
}

void World::Compare(int n) {
  std::vector<bool> seen(model.nodes.size(), false);
  compare(n, seen);
}

// `seen` is marked before going down, so servers that contain each other end the recursion and a
// shared one is walked once.
void World::compare(int n, std::vector<bool>& seen) {
  if (seen[n]) return;
  seen[n] = true;
  if (!model.Reads(n)) return;
  IReadOnlyDataServer* server = Reading(n);
  Node& shown = model.nodes[model.Shown(n)];
  const bool array = shown.kind == Kind::kArray;
  int32_t count = -1;
  server->GetCount(&count);
  if (count < 0 || static_cast<size_t>(count) != shown.entries.size()) fuzz::Fail("a count differs from the model's");
  int32_t position = 0, end = 0;
  server->GetFirstPos(&position);
  server->GetEndPos(&end);
  size_t i = 0;
  std::vector<int> below;
  while (position != end) {
    // Tested before entries[i] is touched, so a library walk that runs too long stops here instead
    // of reading past the model's entries.
    if (i >= shown.entries.size()) fuzz::Fail("a walk gives more entries than the model holds");
    TCle key;
    TValeur value;
    server->GetAt(&position, &key, &value);
    // An array's keys are its positions, so the third entry is expected under Long(2) whatever key
    // the model stored with it.
    const Key expected = array ? Key::Long(static_cast<int32_t>(i)) : shown.entries[i].first;
    if (TexteCle(key) != KeyText(expected)) fuzz::Fail("a key differs from the model's");
    Value& v = shown.entries[i].second;
    if (v.code == 12 && model.nodes[v.node].object == nullptr) {
      // A server the reader made, met here for the first time.
      IUnknown* object = nullptr;
      value.GetInterface(&object);
      // An object already tied to a node would mean the reader gave one server for two. The new
      // object has to be recorded before CheckValue below, which compares its address.
      if (object == nullptr || model.NodeOf(object) >= 0) fuzz::Fail("a server read is not a new one");
      model.nodes[v.node].object = object;
    }
    CheckValue(value, v, "a walk");
    if (v.code == 12) below.push_back(v.node);
    server->NextPos(&position);
    ++i;
  }
  if (i != shown.entries.size()) fuzz::Fail("a walk gives fewer entries than the model holds");
  shown.lastError = kOk;  // a whole walk leaves it so
  CheckError(n, "a walk");
  seen.resize(model.nodes.size(), false);
  // Lower servers wait until this walk is finished and its last error checked, so no call on them
  // comes between.
  for (int m : below) compare(m, seen);
}

int World::NewGroup() {
  void* out = nullptr;
  make_NewMultiCommand(kwz::IID_IMultiCommand, &out);
  if (out == nullptr) fuzz::Fail("no group made");
  // The library's group and the model's must be added together, since the index returned here is
  // used for both.
  groupObjects_.push_back(static_cast<IMultiCommand*>(static_cast<IUnknown*>(out)));
  return groups.Make();
}

void World::checkLog(const char* what) const {
  // The whole logs are compared, not just the latest lines, so the order of commands across all
  // groups counts as well.
  if (libraryLog_ != modelLog_) {
    std::string got, want;
    for (const auto& l : libraryLog_) got += l + " ";
    for (const auto& l : modelLog_) want += l + " ";
    std::fprintf(stderr, "fuzz: %s: the commands noted %s, the model says %s\n", what, got.c_str(), want.c_str());
    fuzz::Fail("the commands' log differs from the model's");
  }
}

// The text printed during the call is captured and must match the model's, character for
// character.
void World::Collect(int g, int root, int32_t level, bool recursive) {
  const std::string printed =
      Printed([&] { Full(root)->CollectLevelCommands(groupObjects_[g], level, recursive); });
  std::string expected;
  groups.Collect(g, root, level, recursive, expected);
  if (printed != expected) {
    std::fprintf(stderr, "fuzz: the collection printed\n%s\nthe model says\n%s\n", printed.c_str(), expected.c_str());
    fuzz::Fail("the collection's lines differ from the model's");
  }
  // Collecting changes no last error.
  const std::vector<bool> alive = Alive();
  // Reachability was worked out once above and the checks below release nothing, so CheckError
  // need not repeat it for each server.
  allAlive_ = true;
  for (size_t n = 0; n < alive.size(); ++n) {
    if (alive[n] && model.IsServer(static_cast<int>(n))) CheckError(static_cast<int>(n), "a collection");
  }
  allAlive_ = false;
}

void World::GiveCommand(int g, Then then) {
  // Each side numbers its commands from its own counter, so both must be given every command in
  // the same order for the logged numbers to match.
  LoggingCommand::Give(groupObjects_[g], libraryLog_, libraryNext_, then);
  groups.Give(g, then);
}

void World::Execute(int g) {
  groupObjects_[g]->Execute();
  groups.Execute(g);
  checkLog("Execute");
}

void World::Undo(int g) {
  groupObjects_[g]->Undo();
  groups.Undo(g);
  checkLog("Undo");
}

void World::ReleaseGroup(int g) {
  // Makes a second release harmless, which the destructor relies on when it goes through all the
  // groups, including those already let go.
  if (!groups[g].held) return;
  groupObjects_[g]->Release();
  groups.Release(g);
  checkLog("releasing a group");
}

// Every group let go, every level put back, every server the target holds
// emptied (which undoes any loop of servers) and let go.
World::~World() {
  for (size_t g = 0; g < groupObjects_.size(); ++g) ReleaseGroup(static_cast<int>(g));
  for (Node& n : model.nodes) {
    // Only maps and arrays are cleared, through their full interface. Clearing is a pass of its
    // own: the target's references are all still held, so no pooled server goes before its turn.
    // Unpooled objects are not released here; their maker's reference has to go through
    // ReleaseMade earlier.
    if (n.pooled && (n.kind == Kind::kMap || n.kind == Kind::kArray)) static_cast<IFullDataServer*>(AsUnknown(n.object))->Clear();
  }
  for (Node& n : model.nodes) {
    if (n.pooled) AsUnknown(n.object)->Release();
  }
}

}  // namespace kwzfuzz
