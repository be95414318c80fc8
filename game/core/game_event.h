#pragma once
// A parameterless event raised synchronously. Subscribers identify themselves by
// a key (usually `this`): adding again under the same key replaces the handler, so
// enabling twice never subscribes twice, and Remove needs no handler to compare.
#include <functional>
#include <utility>
#include <vector>

namespace game {

class GameEvent {
 public:
  void Add(const void* key, std::function<void()> fn) {
    Remove(key);
    handlers_.emplace_back(key, std::move(fn));
  }
  void Remove(const void* key) {
    std::erase_if(handlers_, [key](auto& h) { return h.first == key; });
  }
  bool HasSubscribers() const { return !handlers_.empty(); }
  size_t count() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }

  // A copy is walked, so a handler may unsubscribe (itself or others) while raised.
  void Raise() const {
    auto copy = handlers_;
    for (auto& [k, fn] : copy)
      if (fn) fn();
  }

 private:
  std::vector<std::pair<const void*, std::function<void()>>> handlers_;
};

}  // namespace game
