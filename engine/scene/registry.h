/*
 * Turns ordinary C++ members into named, type-erased fields that can be read from JSON, written to
 * it, copied and remapped. RegisterComponent fills a ComponentType, lets TypeBuilder add a
 * FieldInfo for each listed member, and hands the result to ComponentRegistry. A FieldInfo holds a
 * member pointer and forwards to the FieldTraits picked at compile time by the member's type.
 * References cannot be read at once, since the object they name may not exist yet, so their
 * FromJson queues a callback with a RefResolver.
 */
#pragma once
// Component types register once, by name, with their fields, so that scene files
// can create them and set their values, and so that copies of templates carry
// their configuration. Field kinds: bool, int, float, string, Vec2, Vec3, Color,
// enums by member name, object and component references, resource names, and
// lists of any of these.
//
//   engine::RegisterComponent<Shooter>("Shooter", [](auto& t) {
//     t.Field("HorLimit", &Shooter::HorLimit);
//   });
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"
#include "engine/scene/handle.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace engine {

using Json = nlohmann::json;

// A resource named in a scene file (a sprite, a clip, a prefab).
struct ResourceName {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const ResourceName&) const = default;
};

// Enumerations name their members for scene files and snapshots.
template <class E>
struct EnumNames;  // static std::span<const std::pair<E, const char*>> members();

// A value missing from the member list gives an empty string; if two entries share a value, the
// first one's name is returned.
template <class E>
const char* EnumName(E value) {
  for (auto& [v, n] : EnumNames<E>::members())
    if (v == value) return n;
  return "";
}
// The match is exact, case included, and out is left alone when nothing matches.
template <class E>
bool EnumFromName(std::string_view name, E& out) {
  for (auto& [v, n] : EnumNames<E>::members())
    if (name == n) {
      out = v;
      return true;
    }
  return false;
}

// Use it at global scope, after the enum is complete, because it specialises engine::EnumNames by
// its qualified name. The array is static so that the returned span stays valid after members()
// returns.
#define SF_ENUM_NAMES(E, ...)                                                   \
  template <>                                                                   \
  struct engine::EnumNames<E> {                                                 \
    static std::span<const std::pair<E, const char*>> members() {               \
      static const std::pair<E, const char*> kMembers[] = {__VA_ARGS__};        \
      return kMembers;                                                          \
    }                                                                           \
  }

// Reference resolution while a scene or prefab is being built.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  // Queue `apply` with the object at `path` once the whole tree exists.
  virtual void Defer(const std::string& path, std::function<bool(Object*)> apply) = 0;
};

// Reference remapping while a template is copied.
class RefRemapper {
 public:
  virtual ~RefRemapper() = default;
  // Remap stores what Map returns straight into the copy's handle, so a null result clears the
  // reference.
  virtual Object* Map(Object* o) const = 0;
  virtual Component* Map(Component* c) const = 0;
};

// A field's JSON that does not fit it: the message says what was expected.
inline Error FieldError(std::string message) { return MakeError(Errc::Invalid, std::move(message)); }
// The same, for the element at `index` of a list.
inline Error ElementError(size_t index, const Error& inner) {
  return FieldError("[" + std::to_string(index) + "]: " + inner.message);
}

// Declared but not defined, so registering a member of an unsupported type fails to compile. A new
// field kind needs a specialisation with FromJson, ToJson and Remap.
template <class M, class = void>
struct FieldTraits;

// For kinds that hold no references: the resolver is ignored and Remap does nothing.
#define SF_SIMPLE_FIELD(T)                                                               \
  template <>                                                                            \
  struct FieldTraits<T> {                                                                \
    static Result<void> FromJson(const Json& j, T& m, RefResolver&) {                    \
      return FieldFromJson(j, m);                                                        \
    }                                                                                    \
    static Json ToJson(const T& m) { return FieldToJson(m); }                            \
    static void Remap(T&, const RefRemapper&) {}                                         \
  }

// These overloads must be declared before the SF_SIMPLE_FIELD lines below, whose full
// specialisations look the names up right where they are expanded.
Result<void> FieldFromJson(const Json& j, bool& m);
Result<void> FieldFromJson(const Json& j, int& m);
Result<void> FieldFromJson(const Json& j, float& m);
Result<void> FieldFromJson(const Json& j, std::string& m);
Result<void> FieldFromJson(const Json& j, Vec2& m);
Result<void> FieldFromJson(const Json& j, Vec3& m);
Result<void> FieldFromJson(const Json& j, Color& m);
Result<void> FieldFromJson(const Json& j, ResourceName& m);
Json FieldToJson(bool m);
Json FieldToJson(int m);
Json FieldToJson(float m);
Json FieldToJson(const std::string& m);
Json FieldToJson(const Vec2& m);
Json FieldToJson(const Vec3& m);
Json FieldToJson(const Color& m);
Json FieldToJson(const ResourceName& m);

SF_SIMPLE_FIELD(bool);
SF_SIMPLE_FIELD(int);
SF_SIMPLE_FIELD(float);
SF_SIMPLE_FIELD(std::string);
SF_SIMPLE_FIELD(Vec2);
SF_SIMPLE_FIELD(Vec3);
SF_SIMPLE_FIELD(Color);
SF_SIMPLE_FIELD(ResourceName);
#undef SF_SIMPLE_FIELD

// Takes a member name or the integer value: for PrimitiveType, "Capsule" and 2 both give Capsule.
// An unknown name falls through to the error and leaves m as it was.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static Result<void> FromJson(const Json& j, E& m, RefResolver&) {
    if (j.is_string() && EnumFromName(j.get<std::string>(), m)) return {};
    if (j.is_number_integer()) {
      m = static_cast<E>(j.get<int>());
      return {};
    }
    return FieldError("expected an enum member name");
  }
  static Json ToJson(const E& m) { return EnumName(m); }
  static void Remap(E&, const RefRemapper&) {}
};

template <>
struct FieldTraits<Handle<Object>> {
  static Result<void> FromJson(const Json& j, Handle<Object>& m, RefResolver& r) {
    if (j.is_null()) {
      m = nullptr;
      return {};
    }
    if (!j.is_string()) return FieldError("expected an object path");
    // The callback writes through this address after FromJson has returned, so the component must
    // neither move nor be destroyed until the references are resolved.
    Handle<Object>* slot = &m;
    r.Defer(j.get<std::string>(), [slot](Object* o) {
      *slot = o;
      return true;
    });
    return {};
  }
  static Json ToJson(const Handle<Object>& m) { return m ? Json(m->name()) : Json(nullptr); }
  static void Remap(Handle<Object>& m, const RefRemapper& r) {
    if (m) m = r.Map(m.get());
  }
};

// Scene files name the object, not the component; the component is looked up on it once the path
// resolves.
template <class C>
struct FieldTraits<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static Result<void> FromJson(const Json& j, Handle<C>& m, RefResolver& r) {
    if (j.is_null()) {
      m = nullptr;
      return {};
    }
    if (!j.is_string()) return FieldError("expected an object path");
    Handle<C>* slot = &m;
    r.Defer(j.get<std::string>(), [slot](Object* o) {
      C* c = o->GetComponent<C>();
      *slot = c;
      // False tells the loader that the object exists but lacks a C, which it reports as an
      // unresolved reference instead of leaving a silent null.
      return c != nullptr;
    });
    return {};
  }
  static Json ToJson(const Handle<C>& m) { return m ? Json(m->gameObject()->name()) : Json(nullptr); }
  static void Remap(Handle<C>& m, const RefRemapper& r) {
    // Map works on plain Component pointers, so the result is cast back to C; a counterpart of
    // another class becomes null.
    if (m) m = dynamic_cast<C*>(r.Map(static_cast<Component*>(m.get())));
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static Result<void> FromJson(const Json& j, std::vector<T>& m, RefResolver& r) {
    if (!j.is_array()) return FieldError("expected a list");
    m.clear();
    // Sized once, before any element is read: element readers may queue the address of m[i], and
    // growing the vector later would leave those addresses dangling.
    m.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      if (auto read = FieldTraits<T>::FromJson(j[i], m[i], r); !read) return ElementError(i, read.error());
    return {};
  }
  static Json ToJson(const std::vector<T>& m) {
    Json a = Json::array();
    for (auto& x : m) a.push_back(FieldTraits<T>::ToJson(x));
    return a;
  }
  static void Remap(std::vector<T>& m, const RefRemapper& r) {
    for (auto& x : m) FieldTraits<T>::Remap(x, r);
  }
};

// One registered member with its type erased. The functions cast to the registering class without
// a check, so pass them only components of that class or one derived from it; copy needs this of
// both arguments.
struct FieldInfo {
  std::string name;
  std::function<Result<void>(Component&, const Json&, RefResolver&)> fromJson;
  std::function<Json(const Component&)> toJson;
  std::function<void(Component& dst, const Component& src)> copy;
  std::function<void(Component&, const RefRemapper&)> remap;
};

struct ComponentType {
  std::string name;
  // type_index has no default constructor, so it starts as typeid(void) until RegisterComponent
  // sets it.
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  // The first match wins, so a field added before Inherit hides a base field of the same name from
  // the loader.
  const FieldInfo* FindField(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

template <class T>
class TypeBuilder {
 public:
  // Keeps a reference, so the ComponentType must outlive the builder; RegisterComponent holds both
  // on its stack.
  explicit TypeBuilder(ComponentType& t) : t_(t) {}
  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    // The lambdas capture just the member pointer, not a component, so one FieldInfo serves all
    // instances of T.
    FieldInfo f;
    f.name = std::move(name);
    f.fromJson = [member](Component& c, const Json& j, RefResolver& r) {
      return FieldTraits<M>::FromJson(j, static_cast<T&>(c).*member, r);
    };
    f.toJson = [member](const Component& c) { return FieldTraits<M>::ToJson(static_cast<const T&>(c).*member); };
    f.copy = [member](Component& d, const Component& s) { static_cast<T&>(d).*member = static_cast<const T&>(s).*member; };
    f.remap = [member](Component& c, const RefRemapper& r) { FieldTraits<M>::Remap(static_cast<T&>(c).*member, r); };
    t_.fields.push_back(std::move(f));
    return *this;
  }
  // Fields of a base class registered under the same names.
  template <class Base>
  TypeBuilder& Inherit();

 private:
  ComponentType& t_;
};

// One table for the whole process. Nothing removes or replaces an entry, so a pointer from Find
// stays good while later types are added.
class ComponentRegistry {
 public:
  static ComponentRegistry& Get();
  void Add(ComponentType t);
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index t) const;
  std::vector<std::string> Names() const;

 private:
  // std::less<> lets Find search with a string_view without building a string, and map nodes keep
  // their address as the map grows.
  std::map<std::string, ComponentType, std::less<>> byName_;
  // Leads to the name only; the ComponentType itself lives once, in byName_.
  std::unordered_map<std::type_index, std::string> byType_;
};

// T needs a default constructor. Without a reflect function the type can still be created by name,
// but a scene file can set no field on it beyond "enabled".
template <class T>
void RegisterComponent(std::string name, std::function<void(TypeBuilder<T>&)> reflect = nullptr) {
  ComponentType t;
  t.name = std::move(name);
  t.type = std::type_index(typeid(T));
  t.create = [] { return std::unique_ptr<Component>(new T()); };
  if (reflect) {
    TypeBuilder<T> b(t);
    reflect(b);
  }
  // Comes last because Add takes the finished type by move; fields added to t afterwards would be
  // lost.
  ComponentRegistry::Get().Add(std::move(t));
}

// Copies the base's fields as they are now, so Base must be registered first; otherwise nothing is
// added and no error is raised. The copied functions cast to Base, which works on a T because T
// derives from it.
template <class T>
template <class Base>
TypeBuilder<T>& TypeBuilder<T>::Inherit() {
  const ComponentType* base = ComponentRegistry::Get().Find(std::type_index(typeid(Base)));
  if (base)
    for (auto& f : base->fields) t_.fields.push_back(f);
  return *this;
}

// A copy of the component with the same registered field values (references not yet remapped).
std::unique_ptr<Component> CloneComponent(const Component& src);

}  // namespace engine
