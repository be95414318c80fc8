#pragma once
// UI events bound by name: buttons' onClick, sliders' onValueChanged.
//
// Promises:
// - A handler is a member function of a component type, registered once by name:
//     engine::ui::RegisterHandler<UIManager>("OnClickStart", &UIManager::OnClickStart);
//   It takes nothing, or one int, float, bool or string.
// - Scene files bind handlers as a list of calls:
//     "onClick": [{"target": "Canvas", "component": "UIManager", "handler": "OnClickStart"},
//                 {"target": "Canvas/Levels/3", "component": "LevelSelector",
//                  "handler": "Select", "arg": 3}]
//   "target" is an object path as in other references. An unknown component or
//   handler, a missing or mistyped "arg", or a target without that component
//   fails the scene load, naming the field. A float handler bound without "arg"
//   on a float event (a slider) receives the event's value.
// - Invoke calls the scene's calls in list order, then the code listeners in
//   the order they were added. Calls whose target is gone are skipped.
// - Copying an event (Instantiate) copies the scene's calls, retargeted into the
//   copy when they pointed into the copied subtree, but not the code listeners.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/registry.h"

namespace engine::ui {

enum class HandlerArgKind { None, Int, Float, Bool, String };
const char* HandlerArgKindName(HandlerArgKind k);

struct HandlerArg {
  HandlerArgKind kind = HandlerArgKind::None;
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
};

struct HandlerInfo {
  HandlerArgKind arg = HandlerArgKind::None;
  std::function<void(Component&, const HandlerArg&)> call;
};

class HandlerRegistry {
 public:
  static HandlerRegistry& Get();
  void Add(std::type_index type, std::string name, HandlerInfo info);
  const HandlerInfo* Find(std::type_index type, std::string_view name) const;
  std::vector<std::string> NamesOf(std::type_index type) const;

 private:
  std::map<std::type_index, std::map<std::string, HandlerInfo, std::less<>>> handlers_;
};

namespace detail {
template <class T>
T& As(Component& c) {
  return static_cast<T&>(c);
}
}  // namespace detail

template <class T, class B>
void RegisterHandler(std::string name, void (B::*fn)()) {
  static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, T>);
  HandlerRegistry::Get().Add(typeid(T), std::move(name),
                             {HandlerArgKind::None, [fn](Component& c, const HandlerArg&) { (detail::As<T>(c).*fn)(); }});
}
template <class T, class B>
void RegisterHandler(std::string name, void (B::*fn)(int)) {
  static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, T>);
  HandlerRegistry::Get().Add(typeid(T), std::move(name),
                             {HandlerArgKind::Int, [fn](Component& c, const HandlerArg& a) { (detail::As<T>(c).*fn)(a.i); }});
}
template <class T, class B>
void RegisterHandler(std::string name, void (B::*fn)(float)) {
  static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, T>);
  HandlerRegistry::Get().Add(typeid(T), std::move(name),
                             {HandlerArgKind::Float, [fn](Component& c, const HandlerArg& a) { (detail::As<T>(c).*fn)(a.f); }});
}
template <class T, class B>
void RegisterHandler(std::string name, void (B::*fn)(bool)) {
  static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, T>);
  HandlerRegistry::Get().Add(typeid(T), std::move(name),
                             {HandlerArgKind::Bool, [fn](Component& c, const HandlerArg& a) { (detail::As<T>(c).*fn)(a.b); }});
}
template <class T, class B>
void RegisterHandler(std::string name, void (B::*fn)(const std::string&)) {
  static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, T>);
  HandlerRegistry::Get().Add(typeid(T), std::move(name),
                             {HandlerArgKind::String, [fn](Component& c, const HandlerArg& a) { (detail::As<T>(c).*fn)(a.s); }});
}
template <class T, class B>
void RegisterHandler(std::string name, void (B::*fn)(std::string)) {
  static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, T>);
  HandlerRegistry::Get().Add(typeid(T), std::move(name),
                             {HandlerArgKind::String, [fn](Component& c, const HandlerArg& a) { (detail::As<T>(c).*fn)(a.s); }});
}

// One call bound in a scene file.
struct PersistentCall {
  std::string targetPath;
  std::string component;
  std::string handler;
  HandlerArg arg;
  bool dynamic = false;  // the handler takes the event's value
  Handle<Component> target;
  std::function<void(Component&, const HandlerArg&)> call;

  // From one list entry; `takesFloat` tells whether the event carries a float.
  Result<void> FromJson(const Json& j, bool takesFloat, RefResolver& r);
  Json ToJson() const;
};

template <class... A>
class UiEvent {
 public:
  static constexpr bool kCarriesFloat = sizeof...(A) == 1 && (std::is_same_v<A, float> && ...);

  UiEvent() = default;
  UiEvent(const UiEvent& o) : persistent(o.persistent) {}
  UiEvent& operator=(const UiEvent& o) {
    persistent = o.persistent;
    return *this;
  }

  std::vector<PersistentCall> persistent;

  int AddListener(std::function<void(A...)> fn) {
    listeners_.emplace_back(next_, std::move(fn));
    return next_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(A... args) {
    auto calls = persistent;
    for (auto& pc : calls) {
      Component* c = pc.target.get();
      if (!c || !pc.call) continue;
      if constexpr (kCarriesFloat) {
        if (pc.dynamic) {
          HandlerArg a;
          a.kind = HandlerArgKind::Float;
          ((a.f = args), ...);
          pc.call(*c, a);
          continue;
        }
      }
      pc.call(*c, pc.arg);
    }
    auto ls = listeners_;
    for (auto& l : ls) l.second(args...);
  }

 private:
  std::vector<std::pair<int, std::function<void(A...)>>> listeners_;
  int next_ = 1;
};

}  // namespace engine::ui

namespace engine {

template <class... A>
struct FieldTraits<ui::UiEvent<A...>, void> {
  static Result<void> FromJson(const Json& j, ui::UiEvent<A...>& m, RefResolver& r) {
    if (!j.is_array()) return FieldError("expected a list of {\"target\", \"component\", \"handler\"}");
    m.persistent.clear();
    m.persistent.resize(j.size());  // stable slots for the deferred targets
    for (size_t i = 0; i < j.size(); ++i)
      if (auto read = m.persistent[i].FromJson(j[i], ui::UiEvent<A...>::kCarriesFloat, r); !read)
        return ElementError(i, read.error());
    return {};
  }
  static Json ToJson(const ui::UiEvent<A...>& m) {
    Json a = Json::array();
    for (auto& pc : m.persistent) a.push_back(pc.ToJson());
    return a;
  }
  static void Remap(ui::UiEvent<A...>& m, const RefRemapper& r) {
    for (auto& pc : m.persistent)
      if (pc.target) pc.target = r.Map(pc.target.get());
  }
};

}  // namespace engine
