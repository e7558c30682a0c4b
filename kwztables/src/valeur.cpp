#include <cstdlib>
#include <cstring>
#include <new>

#include "kwztables/interfaces.h"
#include "kwztables/valeur.h"

namespace {

// Copies made with malloc, as the servers' users free them; memory running
// out throws, so that an operation fails whole instead of keeping an empty
// value or key in place of the one given.
void* copyBlock(const void* data, size_t length) {
  void* copy = std::malloc(length);
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, data, length);
  return copy;
}

char* duplicate(const char* text) { return static_cast<char*>(copyBlock(text, std::strlen(text) + 1)); }

}  // namespace

TValeur::TValeur(int16_t v) : code_(kShort) { u_.s = v; }
TValeur::TValeur(uint16_t v) : code_(kUShort) { u_.us = v; }
TValeur::TValeur(int32_t v) : code_(kLong) { u_.l = v; }
TValeur::TValeur(uint32_t v) : code_(kULong) { u_.ul = v; }
TValeur::TValeur(float v) : code_(kFloat) { u_.d = v; }
TValeur::TValeur(double v) : code_(kDouble) { u_.d = v; }
TValeur::TValeur(long double v) : code_(kLongDouble) { u_.ld = v; }

TValeur::TValeur(const char* text) {
  if (text == nullptr) return;
  u_.text = duplicate(text);
  code_ = kTexte;
}

TValeur::TValeur(const void* data, uint32_t length) {
  if (length == 0) {
    code_ = kPointeur;
    u_.bloc.data = const_cast<void*>(data);
    u_.bloc.length = 0;
    return;
  }
  if (data == nullptr) return;
  u_.bloc.data = copyBlock(data, length);
  u_.bloc.length = length;
  code_ = kBloc;
}

TValeur::TValeur(IUnknown* object) {
  if (object == nullptr) return;
  object->AddRef();
  u_.object = object;
  code_ = kInterface;
}

TValeur::TValeur(const TValeur& other) { copyFrom(other); }

TValeur& TValeur::operator=(const TValeur& other) {
  if (this == &other) return *this;
  // The copy first: `other` may lie inside what this value holds (an entry
  // of a server held only here), which releasing it would free.
  TValeur copy(other);
  *this = static_cast<TValeur&&>(copy);
  return *this;
}

TValeur::~TValeur() { release(); }

void TValeur::release() {
  // Emptied first: the object released may look at this value.
  const int32_t code = code_;
  const decltype(u_) payload = u_;
  code_ = kVide;
  u_ = {};
  switch (code) {
    case kTexte: std::free(payload.text); break;
    case kTableau: std::free(payload.array); break;
    case kBloc: std::free(payload.bloc.data); break;
    case kInterface: payload.object->Release(); break;
    default: break;
  }
}

void TValeur::copyFrom(const TValeur& other) {
  // Called on an empty value: builds the copy in place.
  switch (other.code_) {
    case kTexte:
      u_.text = duplicate(other.u_.text);
      code_ = kTexte;
      return;
    case kBloc:
      u_.bloc.data = copyBlock(other.u_.bloc.data, other.u_.bloc.length);
      u_.bloc.length = other.u_.bloc.length;
      code_ = kBloc;
      return;
    case kInterface:
      other.u_.object->AddRef();
      u_.object = other.u_.object;
      code_ = kInterface;
      return;
    // An owned array has no known length: it is never shared, so a copy is empty.
    case kTableau: return;
    default:
      code_ = other.code_;
      std::memcpy(static_cast<void*>(&u_), &other.u_, sizeof u_);
      return;
  }
}

namespace {

template <typename T>
int32_t read(bool matches, T value, T* out) {
  if (out != nullptr) *out = matches ? value : T{};
  return matches ? 0 : 1;
}

}  // namespace

int32_t TValeur::GetShort(int16_t* out) const { return read(code_ == kShort, u_.s, out); }
int32_t TValeur::GetUShort(uint16_t* out) const { return read(code_ == kUShort, u_.us, out); }
int32_t TValeur::GetLong(int32_t* out) const { return read(code_ == kLong, u_.l, out); }
int32_t TValeur::GetULong(uint32_t* out) const { return read(code_ == kULong, u_.ul, out); }
int32_t TValeur::GetFloat(float* out) const { return read(code_ == kFloat, static_cast<float>(u_.d), out); }
int32_t TValeur::GetDouble(double* out) const { return read(code_ == kDouble, u_.d, out); }
int32_t TValeur::GetLongDouble(long double* out) const { return read(code_ == kLongDouble, u_.ld, out); }

int32_t TValeur::GetPointer(void** out) const {
  void* pointer = code_ == kTexte ? static_cast<void*>(u_.text)
                  : (code_ == kBloc || code_ == kPointeur) ? u_.bloc.data
                                                           : nullptr;
  return read(code_ == kTexte || code_ == kBloc || code_ == kPointeur, pointer, out);
}

int32_t TValeur::GetLength(uint32_t* out) const {
  return read(code_ == kBloc || code_ == kPointeur, u_.bloc.length, out);
}

int32_t TValeur::GetInterface(IUnknown** out) const { return read(code_ == kInterface, u_.object, out); }

// ---- TCle ----

TCle::TCle(int32_t value) : type_(kLong), value_(value) {}

TCle::TCle(const char* text) {
  if (text == nullptr) return;
  text_ = duplicate(text);
  type_ = kTexte;
}

TCle::TCle(const TCle& other) { *this = other; }

TCle& TCle::operator=(const TCle& other) {
  if (this == &other || *this == other) return *this;
  // Copy the other chain first (it may hang below this key), one component
  // at a time: should memory run out, what was copied goes and this key is
  // as it was.
  TCle* chain = nullptr;
  TCle** tail = &chain;
  // Then the component itself, as Composant() makes it.
  const int32_t type = other.type_;
  const int32_t value = type == kLong ? other.value_ : 0;
  char* text = nullptr;
  try {
    for (const TCle* part = other.sub_; part != nullptr; part = part->sub_) {
      *tail = new TCle(part->Composant());
      tail = &(*tail)->sub_;
    }
    if (type == kTexte) text = duplicate(other.text_);
  } catch (...) {
    TCle copied;
    copied.sub_ = chain;  // goes with it
    throw;
  }
  clear();
  type_ = type;
  value_ = value;
  text_ = text;
  sub_ = chain;
  return *this;
}

TCle::~TCle() { clear(); }

void TCle::clear() {
  std::free(text_);
  text_ = nullptr;
  // Free the chain without recursing once per component.
  TCle* next = sub_;
  sub_ = nullptr;
  while (next != nullptr) {
    TCle* after = next->sub_;
    next->sub_ = nullptr;
    delete next;
    next = after;
  }
  type_ = kVide;
  value_ = 0;
}

TCle TCle::Composant() const {
  switch (type_) {
    case kLong: return TCle(value_);
    case kTexte: return TCle(text_);
    default: return TCle();
  }
}

TCle& TCle::Ajoute(const TCle& component) {
  TCle* last = this;
  while (last->sub_ != nullptr) last = last->sub_;
  last->sub_ = new TCle(component);
  return *this;
}

bool TCle::operator==(const TCle& other) const {
  const TCle* a = this;
  const TCle* b = &other;
  for (; a != nullptr && b != nullptr; a = a->sub_, b = b->sub_) {
    if (a->type_ != b->type_) return false;
    if (a->type_ == kLong && a->value_ != b->value_) return false;
    if (a->type_ == kTexte && std::strcmp(a->text_, b->text_) != 0) return false;
  }
  return a == nullptr && b == nullptr;
}

bool TCleLess::operator()(const TCle& a, const TCle& b) const {
  if (a.GetType() != b.GetType()) return a.GetType() < b.GetType();
  if (a.GetType() == TCle::kLong) return a.GetLong() < b.GetLong();
  if (a.GetType() == TCle::kTexte) return std::strcmp(a.GetTexte(), b.GetTexte()) < 0;
  return false;
}
