#pragma once
// Weak references to scene objects and components. A handle reads empty once its
// target has been destroyed (destruction itself is deferred to the end of the frame),
// so game code can keep references across frames without dangling pointers.
#include <atomic>
#include <cstdint>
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
  virtual ~Trackable() {
    token_->alive = false;
    deaths_.fetch_add(1, std::memory_order_relaxed);
  }

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  // Counts every destruction: a handle that saw its target alive at the current
  // count needs no look at the token, which lives elsewhere in memory.
  static std::uint64_t deaths() { return deaths_.load(std::memory_order_relaxed); }

 private:
  std::shared_ptr<LifeToken> token_;
  static inline std::atomic<std::uint64_t> deaths_{0};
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
    seen_ = kUnseen;
  }
  Handle& operator=(T* p) {
    Reset(p);
    return *this;
  }

  T* get() const {
    const std::uint64_t now = Trackable::deaths();
    if (seen_ == now) return ptr_;
    if (!ptr_ || !token_->alive) return nullptr;
    seen_ = now;
    return ptr_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  template <class U>
  friend class Handle;
  static constexpr std::uint64_t kUnseen = ~std::uint64_t{0};
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
  mutable std::uint64_t seen_ = kUnseen;  // the death count at which the target was last seen alive
};

}  // namespace engine
