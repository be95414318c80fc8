#pragma once
// Weak references to scene objects and components. A handle reads empty once its
// target has been destroyed (destruction itself is deferred to the end of the frame),
// so game code can keep references across frames without dangling pointers.
#include <memory>

namespace engine {

struct LifeToken {
  bool alive = true;
};

// Base of everything a handle can point at: carries the token that handles share.
class Trackable {
 public:
  Trackable() : token_(std::make_shared<LifeToken>()) {}
  Trackable(const Trackable&) : Trackable() {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() { token_->alive = false; }

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 private:
  std::shared_ptr<LifeToken> token_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) { Reset(p); }
  template <class U>
  Handle(const Handle<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

  void Reset(T* p = nullptr) {
    ptr_ = p;
    token_ = p ? static_cast<const Trackable*>(p)->lifeToken() : nullptr;
  }
  Handle& operator=(T* p) {
    Reset(p);
    return *this;
  }

  T* get() const { return (ptr_ && token_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <class U>
  friend class Handle;
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
