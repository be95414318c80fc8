/*
 * Keeps the table of named component handlers and converts scene-file bindings to calls and back.
 * Reading an entry checks its keys, looks up the component type, then the handler for that type,
 * and reads the argument in the kind the handler declares. Handlers must therefore be registered
 * before a scene that names them is read. The target object is found later, through a deferred
 * lookup, so it need not be known while the entry is read.
 */
#include "engine/ui/ui_event.h"

#include <cfloat>
#include <climits>
#include <cstdint>

#include "engine/scene/object.h"

namespace engine::ui {

// The words carry their article because they go straight into messages such as: handler 'Select'
// takes an int as "arg".
const char* HandlerArgKindName(HandlerArgKind k) {
  switch (k) {
    case HandlerArgKind::None:
      return "nothing";
    case HandlerArgKind::Int:
      return "an int";
    case HandlerArgKind::Float:
      return "a float";
    case HandlerArgKind::Bool:
      return "a bool";
    case HandlerArgKind::String:
      return "a string";
  }
  return "";
}

HandlerRegistry& HandlerRegistry::Get() {
  static HandlerRegistry r;
  return r;
}

// Adding a name again for the same type replaces the earlier entry. Calls already read keep the
// function they copied.
void HandlerRegistry::Add(std::type_index type, std::string name, HandlerInfo info) {
  handlers_[type][std::move(name)] = std::move(info);
}

// Matches the exact type: a handler registered for a base class is not found through a derived
// one. The pointer stays valid when other handlers are added, since std::map does not move its
// elements.
const HandlerInfo* HandlerRegistry::Find(std::type_index type, std::string_view name) const {
  auto t = handlers_.find(type);
  if (t == handlers_.end()) return nullptr;
  auto h = t->second.find(name);
  return h == t->second.end() ? nullptr : &h->second;
}

// Names come out sorted, as the map holds them; an unknown type gives an empty list.
std::vector<std::string> HandlerRegistry::NamesOf(std::type_index type) const {
  std::vector<std::string> out;
  auto t = handlers_.find(type);
  if (t != handlers_.end())
    for (auto& [name, info] : t->second) out.push_back(name);
  return out;
}

namespace {
bool ReadArg(const Json& j, HandlerArgKind kind, HandlerArg& a) {
  a.kind = kind;
  switch (kind) {
    case HandlerArgKind::None:
      return false;
    case HandlerArgKind::Int:
      // A number written as 3.0 is a float in JSON terms and is refused here.
      if (!j.is_number_integer()) return false;
      // Unsigned values are compared as unsigned, because a huge one read as int64 could turn
      // negative and slip past the upper bound. 3000000000 exceeds INT_MAX (2147483647) and is
      // refused.
      if (j.is_number_unsigned() ? j.get<std::uint64_t>() > INT_MAX
                                 : (j.get<std::int64_t>() < INT_MIN || j.get<std::int64_t>() > INT_MAX))
        return false;
      a.i = static_cast<int>(j.get<std::int64_t>());
      return true;
    case HandlerArgKind::Float: {
      if (!j.is_number()) return false;
      double d = j.get<double>();
      // Written as a negated range so that NaN, which fails both comparisons, is refused along
      // with values like 1e39.
      if (!(d >= -FLT_MAX && d <= FLT_MAX)) return false;
      a.f = static_cast<float>(d);
      return true;
    }
    case HandlerArgKind::Bool:
      if (!j.is_boolean()) return false;
      a.b = j.get<bool>();
      return true;
    case HandlerArgKind::String:
      if (!j.is_string()) return false;
      a.s = j.get<std::string>();
      return true;
  }
  return false;
}
}  // namespace

Result<void> PersistentCall::FromJson(const Json& j, bool takesFloat, RefResolver& r) {
  if (!j.is_object()) return FieldError("expected {\"target\", \"component\", \"handler\"}");
  // A misspelt key such as "args" fails the load instead of being ignored.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "handler" && it.key() != "arg")
      return FieldError("unknown key '" + it.key() + "'");
  for (const char* key : {"target", "component", "handler"})
    if (!j.contains(key) || !j[key].is_string())
      return FieldError(std::string("\"") + key + "\" must be a string");
  targetPath = j["target"].get<std::string>();
  component = j["component"].get<std::string>();
  handler = j["handler"].get<std::string>();
  const ComponentType* type = ComponentRegistry::Get().Find(component);
  if (!type) return FieldError("unknown component '" + component + "'");
  const HandlerInfo* info = HandlerRegistry::Get().Find(type->type, handler);
  if (!info)
    return FieldError("unknown handler '" + handler + "' on component '" + component + "'");
  // Clears what an earlier read may have left, as not every branch below sets these.
  arg = {};
  dynamic = false;
  if (j.contains("arg")) {
    if (info->arg == HandlerArgKind::None) return FieldError("handler '" + handler + "' takes no \"arg\"");
    if (!ReadArg(j["arg"], info->arg, arg))
      return FieldError("handler '" + handler + "' takes " + HandlerArgKindName(info->arg) + " as \"arg\"");
  } else if (info->arg == HandlerArgKind::Float && takesFloat) {
    // `arg` keeps the kind None here, so ToJson writes no "arg" and the entry reads back as
    // dynamic.
    dynamic = true;
  } else if (info->arg != HandlerArgKind::None) {
    return FieldError("handler '" + handler + "' needs an \"arg\" (" + HandlerArgKindName(info->arg) + ")");
  }
  call = info->call;
  const std::type_index wanted = type->type;
  // The lambda keeps `this`, so the call must stay at its address until the target is resolved.
  // FieldTraits sizes the whole list before reading for that reason.
  r.Defer(targetPath, [this, wanted](Object* o) {
    for (auto& c : o->components()) {
      const Component& ref = *c;
      // Compares the exact type, because the handler casts the component to that type without a
      // check. With several of the type on one object, the first is taken.
      if (std::type_index(typeid(ref)) == wanted) {
        target = c.get();
        return true;
      }
    }
    return false;
  });
  return {};
}

Json PersistentCall::ToJson() const {
  Json j{{"target", targetPath}, {"component", component}, {"handler", handler}};
  switch (arg.kind) {
    case HandlerArgKind::None:
      break;
    case HandlerArgKind::Int:
      j["arg"] = arg.i;
      break;
    case HandlerArgKind::Float:
      if (!dynamic) j["arg"] = arg.f;
      break;
    case HandlerArgKind::Bool:
      j["arg"] = arg.b;
      break;
    case HandlerArgKind::String:
      j["arg"] = arg.s;
      break;
  }
  return j;
}

}  // namespace engine::ui
