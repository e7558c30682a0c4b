// Reference counting and interface queries shared by every object of the library.
#pragma once

#include <initializer_list>

#include "kwztables/interfaces.h"

namespace kwz {

// Interface is the most derived interface of the class, Self the class; its
// static Accepts(identifier) tells the identifiers QueryInterface answers
// (all share the object's address, the interfaces forming one chain). The
// virtual destructor comes right after the interface's operations in the
// class's table, and nothing follows it here; the last Release destroys the
// object through it.
template <typename Interface, typename Self>
class TRefCounted : public Interface {
 public:
  int32_t QueryInterface(const GUID& identifier, void** out) override {
    if (out == nullptr) return 0;
    *out = nullptr;
    if (Self::Accepts(identifier)) {
      *out = static_cast<IUnknown*>(this);
      AddRef();
    }
    return 0;
  }
  int32_t AddRef() override {
    ++references_;
    return 0;
  }
  int32_t Release() override {
    // Never below zero, and the object goes exactly once.
    if (references_ <= 0) return 0;
    if (--references_ == 0) delete this;
    return 0;
  }

 protected:
  // Whether one reference alone holds the object.
  bool LastReference() const { return references_ == 1; }

  // Objects are destroyed by their last Release only.
  virtual ~TRefCounted() = default;

  static bool OneOf(const GUID& identifier, std::initializer_list<const GUID*> accepted) {
    for (const GUID* a : accepted) {
      if (*a == identifier) return true;
    }
    return false;
  }

 private:
  int32_t references_ = 1;
};

// A reference on an interface, released on scope exit.
template <typename T>
class TInterfaceRef {
 public:
  TInterfaceRef() = default;
  explicit TInterfaceRef(T* adopted) : p_(adopted) {}
  TInterfaceRef(const TInterfaceRef&) = delete;
  TInterfaceRef& operator=(const TInterfaceRef&) = delete;
  TInterfaceRef(TInterfaceRef&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  TInterfaceRef& operator=(TInterfaceRef&& other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~TInterfaceRef() {
    if (p_ != nullptr) p_->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T* release() {
    T* p = p_;
    p_ = nullptr;
    return p;
  }

 private:
  T* p_ = nullptr;
};

// Queries `object` for the interface `identifier` stands for; empty when refused.
template <typename T>
TInterfaceRef<T> Query(IUnknown* object, const GUID& identifier) {
  void* out = nullptr;
  if (object != nullptr) object->QueryInterface(identifier, &out);
  return TInterfaceRef<T>(static_cast<T*>(static_cast<IUnknown*>(out)));
}

}  // namespace kwz
