// Reference-counted automation objects and the Ref<T> handle that holds them.
//
// Every object the host, the component or Word hands out derives from Object. Its count starts
// at 0; each Ref adds one and drops one. The object is deleted when the last Ref goes, so a
// holder "releases" its reference by resetting its Ref, and tests can read RefCount().
// The count is not atomic: an object is used on one thread at a time. Objects may be made on
// several threads at once, and handed from one thread to another (with the synchronisation of
// a thread's join, for instance).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "automation/error.h"

namespace vexil::automation {

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // The class name a log line or TypeName() shows, e.g. "clsVexil".
  virtual std::string ClassName() const;

  uint32_t AddRef() const { return ++count_; }
  uint32_t Release() const;
  uint32_t RefCount() const { return count_; }

  // Objects alive in this process (all classes); DllCanUnloadNow answers from it.
  static int64_t LiveObjects();

 private:
  mutable uint32_t count_ = 0;
};

// An owning handle. Dereferencing an empty Ref raises automation error 91 ("Object variable
// or With block variable not set"), as using Nothing does: reports rely on it.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}
  ~Ref() { reset(); }

  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  void reset() {
    if (auto* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }
  explicit operator bool() const { return p_ != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  T& deref() const {
    if (!p_) errors::Raise(errors::kObjectNotSet);
    return *p_;
  }
  T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

// "Set x = y" where y must answer as interface T: raises 13 (type mismatch) when it does not,
// and 91 when y is Nothing.
template <class T, class U>
Ref<T> As(const Ref<U>& from) {
  if (!from) errors::Raise(errors::kObjectNotSet);
  if (auto* p = dynamic_cast<T*>(from.get())) return Ref<T>(p);
  errors::Raise(errors::kTypeMismatch);
}

}  // namespace vexil::automation
