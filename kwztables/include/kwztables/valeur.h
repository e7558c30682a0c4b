// Tagged values and compound keys: the entries of the data servers.
#pragma once

#include <cstdint>
#include <string>

class IUnknown;

// A tagged value. Codes: 0 empty, 1 short, 2 unsigned short, 3 long,
// 4 unsigned long, 5 float (kept widened to double), 6 double, 7 extended
// real, 8 owned text, 9 owned array, 10 owned byte block, 11 raw pointer,
// 12 interface pointer (one reference held). A text or block copied when
// memory runs out throws std::bad_alloc (the servers answer kErrFailed).
class TValeur {
 public:
  enum Code : int32_t {
    kVide = 0, kShort = 1, kUShort = 2, kLong = 3, kULong = 4, kFloat = 5, kDouble = 6, kLongDouble = 7,
    kTexte = 8, kTableau = 9, kBloc = 10, kPointeur = 11, kInterface = 12,
  };

  TValeur() = default;
  explicit TValeur(int16_t v);
  explicit TValeur(uint16_t v);
  explicit TValeur(int32_t v);
  explicit TValeur(uint32_t v);
  explicit TValeur(float v);
  explicit TValeur(double v);
  explicit TValeur(long double v);
  explicit TValeur(const char* text);              // copied; null gives an empty value
  TValeur(const void* data, uint32_t length);      // length above 0: the block is copied; 0: a raw pointer
  explicit TValeur(IUnknown* object);              // takes one reference; null gives an empty value
  TValeur(const TValeur& other);
  TValeur& operator=(const TValeur& other);
  // Moving hands the payload over; the source is left empty.
  TValeur(TValeur&& other) noexcept : code_(other.code_), u_(other.u_) {
    other.code_ = kVide;
    other.u_ = {};
  }
  // The former payload is let go of once this value holds the new one: an
  // object released then (whose Release may be anyone's code) finds this
  // value, and any server it sits in, as the assignment leaves them.
  TValeur& operator=(TValeur&& other) noexcept {
    if (this != &other) {
      TValeur former(static_cast<TValeur&&>(*this));
      code_ = other.code_;
      u_ = other.u_;
      other.code_ = kVide;
      other.u_ = {};
    }
    return *this;
  }
  ~TValeur();

  int32_t GetType() const { return code_; }

  // Typed readers: 0 and the payload when the code matches, else 1 and zero/null.
  int32_t GetShort(int16_t* out) const;
  int32_t GetUShort(uint16_t* out) const;
  int32_t GetLong(int32_t* out) const;
  int32_t GetULong(uint32_t* out) const;
  int32_t GetFloat(float* out) const;
  int32_t GetDouble(double* out) const;
  int32_t GetLongDouble(long double* out) const;
  int32_t GetPointer(void** out) const;       // the text, block or raw pointer (codes 8, 10, 11)
  int32_t GetLength(uint32_t* out) const;     // the length of codes 10 and 11, else 0
  int32_t GetInterface(IUnknown** out) const;  // no reference is added

 private:
  void release();
  void copyFrom(const TValeur& other);

  int32_t code_ = kVide;
  union {
    int16_t s;
    uint16_t us;
    int32_t l;
    uint32_t ul;
    double d;
    long double ld;
    char* text;
    void* array;
    struct {
      void* data;
      uint32_t length;
    } bloc;
    IUnknown* object;
  } u_{};
};

// A key: empty, a long or a text, with an optional chain of further
// components addressing an entry inside nested servers. A text copied when
// memory runs out throws std::bad_alloc.
class TCle {
 public:
  enum Type : int32_t { kVide = 0, kLong = 1, kTexte = 2 };

  TCle() = default;
  explicit TCle(int32_t value);
  explicit TCle(const char* text);  // copied; null gives an empty key
  TCle(const TCle& other);
  TCle& operator=(const TCle& other);
  // Moving hands the component and its chain over; the source is left empty.
  TCle(TCle&& other) noexcept : type_(other.type_), value_(other.value_), text_(other.text_), sub_(other.sub_) {
    other.type_ = kVide;
    other.value_ = 0;
    other.text_ = nullptr;
    other.sub_ = nullptr;
  }
  TCle& operator=(TCle&& other) noexcept {
    if (this != &other) {
      TCle taken(static_cast<TCle&&>(other));  // first, in case `other` hangs below this key
      clear();
      type_ = taken.type_;
      value_ = taken.value_;
      text_ = taken.text_;
      sub_ = taken.sub_;
      taken.text_ = nullptr;
      taken.sub_ = nullptr;
    }
    return *this;
  }
  ~TCle();

  int32_t GetType() const { return type_; }
  int32_t GetLong() const { return type_ == kLong ? value_ : 0; }
  const char* GetTexte() const { return type_ == kTexte ? text_ : nullptr; }
  // The position a key designates in an array server: its number, or 0.
  int32_t ArrayIndex() const { return type_ == kLong ? value_ : 0; }

  const TCle* GetSousCle() const { return sub_; }
  // This component alone, without the rest of the chain.
  TCle Composant() const;
  // Appends a component at the end of the chain (copied); returns *this.
  TCle& Ajoute(const TCle& component);

  // Equality: same type, same value and same chain.
  bool operator==(const TCle& other) const;
  bool operator!=(const TCle& other) const { return !(*this == other); }

 private:
  void clear();

  int32_t type_ = kVide;
  int32_t value_ = 0;
  char* text_ = nullptr;
  TCle* sub_ = nullptr;
};

// The order of the map server: first component only; empty < long < text.
struct TCleLess {
  bool operator()(const TCle& a, const TCle& b) const;
};

// Text forms written by the level-collecting trace.
std::string TexteCle(const TCle& key);
std::string TexteValeur(const TValeur& value);
