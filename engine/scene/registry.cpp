/*
 * Keeps the table of component types and converts the basic field kinds to and from JSON. Types
 * are found by name or by C++ type, and both ways end in byName_. Each FieldFromJson checks the
 * JSON's kind before reading it and returns a mismatch as an error value, so a wrong kind does not
 * reach nlohmann's throwing get.
 */
#include "engine/scene/registry.h"

#include <cmath>
#include <limits>

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry r;
  return r;
}

void ComponentRegistry::Add(ComponentType t) {
  // Registering twice (tests, several launchers in one process) keeps the first.
  if (byName_.count(t.name)) return;
  // A type registered again under a second name is from then on found by type under that newer
  // name.
  byType_[t.type] = t.name;
  // Copied first because t, its name included, is moved into the map in the same call.
  std::string name = t.name;
  byName_.emplace(name, std::move(t));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, t] : byName_) out.push_back(n);
  return out;
}

// typeid on the reference gives the object's real class, so a derived component needs its own
// registration; an unregistered one yields nullptr. Members that are not registered fields keep
// what the constructor gave them.
std::unique_ptr<Component> CloneComponent(const Component& src) {
  const ComponentType* t = ComponentRegistry::Get().Find(std::type_index(typeid(src)));
  if (!t) return nullptr;
  auto c = t->create();
  for (auto& f : t->fields) f.copy(*c, src);
  return c;
}

// --- field conversions -------------------------------------------------------

namespace {
// A double beyond a float's range has no float: converting it would be undefined.
bool ToFloat(const Json& j, float& out) {
  double d = j.get<double>();
  // Negating the range test also refuses NaN, which fails both comparisons. 1e39 is refused
  // because the largest float is about 3.4e38.
  if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

// Needs n consecutive floats at out, so Vec2 and Vec3 must keep their members in order from x.
// Elements are written as they are read: a failure at the third leaves the first two changed.
Result<void> Floats(const Json& j, float* out, size_t n, const char* what) {
  if (!j.is_array() || j.size() != n) return FieldError(std::string("expected ") + what);
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return FieldError(std::string("expected ") + what);
    if (!ToFloat(j[i], out[i])) return FieldError(std::string("number beyond the float range in ") + what);
  }
  return {};
}
}  // namespace

Result<void> FieldFromJson(const Json& j, bool& m) {
  if (!j.is_boolean()) return FieldError("expected true or false");
  m = j.get<bool>();
  return {};
}

Result<void> FieldFromJson(const Json& j, int& m) {
  // The parser stores 3.0 as a floating number, so it is refused here. Reading 64 bits first lets
  // 2147483648 be caught as out of range.
  if (!j.is_number_integer()) return FieldError("expected an integer");
  auto v = j.get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return FieldError("integer out of range");
  m = static_cast<int>(v);
  return {};
}

Result<void> FieldFromJson(const Json& j, float& m) {
  if (!j.is_number()) return FieldError("expected a number");
  if (!ToFloat(j, m)) return FieldError("number beyond the float range");
  return {};
}

Result<void> FieldFromJson(const Json& j, std::string& m) {
  if (!j.is_string()) return FieldError("expected a string");
  m = j.get<std::string>();
  return {};
}

Result<void> FieldFromJson(const Json& j, Vec2& m) { return Floats(j, &m.x, 2, "[x, y]"); }
Result<void> FieldFromJson(const Json& j, Vec3& m) { return Floats(j, &m.x, 3, "[x, y, z]"); }

Result<void> FieldFromJson(const Json& j, Color& m) {
  if (j.is_string()) {
    // "#RRGGBB" or "#RRGGBBAA"
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      unsigned v = 0;
      for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) return FieldError("bad colour " + s);
        v = v * 16 + static_cast<unsigned>(d);
      }
      // Six digits get an opaque alpha: "#FF8000" gives 0xFF8000FF, so red 1, green 128/255, blue
      // 0, alpha 1. Eight digits already fill the 32 bits.
      if (s.size() == 7) v = (v << 8) | 0xff;
      m = Color(((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f);
      return {};
    }
    return FieldError("bad colour " + s);
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Starting at 1 makes a three-number colour opaque, and the temporary keeps m unchanged if an
    // element is bad.
    float v[4] = {1, 1, 1, 1};
    if (auto read = Floats(j, v, j.size(), "[r, g, b, a]"); !read) return read;
    m = Color(v[0], v[1], v[2], v[3]);
    return {};
  }
  return FieldError("expected a colour: [r, g, b, a] or \"#RRGGBB\"");
}

Result<void> FieldFromJson(const Json& j, ResourceName& m) {
  if (j.is_null()) {
    m.name.clear();
    return {};
  }
  if (!j.is_string()) return FieldError("expected a resource name");
  m.name = j.get<std::string>();
  return {};
}

Json FieldToJson(bool m) { return m; }
Json FieldToJson(int m) { return m; }
// JSON has no infinity or NaN, so they are written as null.
Json FieldToJson(float m) { return std::isfinite(m) ? Json(m) : Json(nullptr); }
Json FieldToJson(const std::string& m) { return m; }
Json FieldToJson(const Vec2& m) { return Json::array({m.x, m.y}); }
Json FieldToJson(const Vec3& m) { return Json::array({m.x, m.y, m.z}); }
Json FieldToJson(const Color& m) { return Json::array({m.r, m.g, m.b, m.a}); }
Json FieldToJson(const ResourceName& m) { return m.name; }

}  // namespace engine
