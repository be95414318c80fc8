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
  byType_[t.type] = t.name;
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
  if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

bool Floats(const Json& j, float* out, size_t n, std::string& err, const char* what) {
  if (!j.is_array() || j.size() != n) {
    err = std::string("expected ") + what;
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      err = std::string("expected ") + what;
      return false;
    }
    if (!ToFloat(j[i], out[i])) {
      err = std::string("number beyond the float range in ") + what;
      return false;
    }
  }
  return true;
}
}  // namespace

bool FieldFromJson(const Json& j, bool& m, std::string& err) {
  if (!j.is_boolean()) {
    err = "expected true or false";
    return false;
  }
  m = j.get<bool>();
  return true;
}

bool FieldFromJson(const Json& j, int& m, std::string& err) {
  if (!j.is_number_integer()) {
    err = "expected an integer";
    return false;
  }
  auto v = j.get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    err = "integer out of range";
    return false;
  }
  m = static_cast<int>(v);
  return true;
}

bool FieldFromJson(const Json& j, float& m, std::string& err) {
  if (!j.is_number()) {
    err = "expected a number";
    return false;
  }
  if (!ToFloat(j, m)) {
    err = "number beyond the float range";
    return false;
  }
  return true;
}

bool FieldFromJson(const Json& j, std::string& m, std::string& err) {
  if (!j.is_string()) {
    err = "expected a string";
    return false;
  }
  m = j.get<std::string>();
  return true;
}

bool FieldFromJson(const Json& j, Vec2& m, std::string& err) { return Floats(j, &m.x, 2, err, "[x, y]"); }
bool FieldFromJson(const Json& j, Vec3& m, std::string& err) { return Floats(j, &m.x, 3, err, "[x, y, z]"); }

bool FieldFromJson(const Json& j, Color& m, std::string& err) {
  if (j.is_string()) {
    // "#RRGGBB" or "#RRGGBBAA"
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      unsigned v = 0;
      for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) {
          err = "bad colour " + s;
          return false;
        }
        v = v * 16 + static_cast<unsigned>(d);
      }
      if (s.size() == 7) v = (v << 8) | 0xff;
      m = Color(((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f);
      return true;
    }
    err = "bad colour " + s;
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float v[4] = {1, 1, 1, 1};
    if (!Floats(j, v, j.size(), err, "[r, g, b, a]")) return false;
    m = Color(v[0], v[1], v[2], v[3]);
    return true;
  }
  err = "expected a colour: [r, g, b, a] or \"#RRGGBB\"";
  return false;
}

bool FieldFromJson(const Json& j, ResourceName& m, std::string& err) {
  if (j.is_null()) {
    m.name.clear();
    return true;
  }
  if (!j.is_string()) {
    err = "expected a resource name";
    return false;
  }
  m.name = j.get<std::string>();
  return true;
}

Json FieldToJson(bool m) { return m; }
Json FieldToJson(int m) { return m; }
Json FieldToJson(float m) { return std::isfinite(m) ? Json(m) : Json(nullptr); }
Json FieldToJson(const std::string& m) { return m; }
Json FieldToJson(const Vec2& m) { return Json::array({m.x, m.y}); }
Json FieldToJson(const Vec3& m) { return Json::array({m.x, m.y, m.z}); }
Json FieldToJson(const Color& m) { return Json::array({m.r, m.g, m.b, m.a}); }
Json FieldToJson(const ResourceName& m) { return m.name; }

}  // namespace engine
