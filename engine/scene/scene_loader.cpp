/*
 * Builds detached trees of Object from scene and prefab JSON. BuildObject walks the JSON
 * recursively, hands prefab entries to InstancePrefab, and creates components through the
 * ComponentRegistry, whose field readers queue object references in a Resolver. A queue is worked
 * off only when the tree it points into is complete: a prefab's own at the end of its contents,
 * the scene's once all roots exist. One Ctx travels through the whole load with the limits'
 * counters, the queue, the component list and the error text. A failure ends the load, and the
 * partly built trees are destroyed with their owners.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "engine/platform/files.h"
#include "engine/platform/json_text.h"
#include "engine/scene/registry.h"

namespace engine {

// Detached trees are linked without a world; the world adopts them on commit.
void AttachDetachedChild(Object& parent, std::unique_ptr<Object> c);
// Both go through SceneBuilder, which is defined further down, so they are declared here for
// BuildObject and BuildChildren.
void MarkSurvive(Object& o, bool v);

namespace {

// A reference read from JSON that waits for its tree. apply writes into a field of a component, so
// that component must still exist when it runs.
struct PendingRef {
  std::string path;
  Object* base;          // paths resolve below this object (nullptr: the scene roots)
  std::string where;     // "object 'X', field 'Y'" for errors
  std::function<bool(Object*)> apply;
};

// Field readers do not know which object they work for, so ApplyComponentFields sets base and
// where before each reader runs, and Defer stamps them on what it queues. A list of three
// references yields three entries with the same base and where.
class Resolver : public RefResolver {
 public:
  std::vector<PendingRef> refs;
  Object* base = nullptr;
  std::string where;
  void Defer(const std::string& path, std::function<bool(Object*)> apply) override {
    refs.push_back({path, base, where, std::move(apply)});
  }
};

struct Ctx {
  // Named in error messages; InstancePrefab switches it to the prefab's path while it builds the
  // contents, then back.
  std::string file;
  std::string assetsDir;
  Resolver resolver;
  // Pointers only: the objects in the tree own the components.
  std::vector<std::pair<int, Component*>> created;  // (order, component) in file order
  // Levels of BuildObject now open, counted on through prefab contents.
  int depth = 0;
  std::size_t objects = 0;    // built so far in this load, prefab contents included
  std::size_t instances = 0;  // prefab instances so far in this load
  std::string error;

  // Returns false in all cases, so a caller can record the message and leave with one "return
  // ctx.Fail(...)".
  bool Fail(const std::string& objPath, const std::string& msg) {
    error = file + ": object '" + objPath + "': " + msg;
    return false;
  }
};

// Parsed prefab files, kept for the run: a street instances the same walker and
// route point many times, and parsing each copy was most of a mission's build.
// The file is still read every time (cheap), so a changed file is parsed again.
struct ParsedFile {
  std::string text;
  std::shared_ptr<const Json> json;
};

// The parsed prefab file: NotFound when it cannot be read, Invalid when it is not JSON.
Result<std::shared_ptr<const Json>> ParsedPrefab(const std::string& path) {
  // Shared by all loads and not locked, so loads must not run at the same time on several threads.
  static std::unordered_map<std::string, ParsedFile> cache;
  auto text = ReadRegularFile(path);
  if (!text) return MakeError(Errc::NotFound, text.error().message);
  // The whole text is compared, not a timestamp, so any edit causes a new parse and replaces the
  // entry.
  if (auto it = cache.find(path); it != cache.end() && it->second.text == *text) return it->second.json;
  auto parsed = ParseJson(*text, path);
  if (!parsed) return parsed.error();
  // Shared ownership keeps a tree alive for a caller still walking it when its cache entry is
  // replaced.
  auto json = std::make_shared<const Json>(std::move(*parsed));
  cache[path] = {std::move(*text), json};
  return json;
}

// A missing key leaves v alone, so the caller's current value stands.
Result<void> ReadVec3(const Json& j, const char* key, Vec3& v) {
  if (!j.contains(key)) return {};
  if (auto read = FieldFromJson(j[key], v); !read) return FieldError(std::string("'") + key + "': " + read.error().message);
  return {};
}

// "type" and "order" are left to AddComponents, "enabled" goes to the component, and any other key
// must be a registered field, so a misspelt one stops the load. nlohmann's objects iterate in
// sorted key order, so fields are set alphabetically, not as the file lists them.
bool ApplyComponentFields(Ctx& ctx, Component& c, const ComponentType& t, const Json& j, const std::string& objPath,
                          Object* refBase) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type" || key == "order") continue;
    if (key == "enabled") {
      if (!it->is_boolean()) return ctx.Fail(objPath, t.name + ".enabled: expected true or false");
      c.SetEnabled(it->get<bool>());
      continue;
    }
    const FieldInfo* f = t.FindField(key);
    if (!f) return ctx.Fail(objPath, "component " + t.name + " has no field '" + key + "'");
    // Must be set before fromJson runs, because Defer copies base and where at that moment.
    ctx.resolver.base = refBase;
    ctx.resolver.where = "object '" + objPath + "', field '" + t.name + "." + key + "'";
    if (auto read = f->fromJson(c, *it, ctx.resolver); !read)
      return ctx.Fail(objPath, "field '" + t.name + "." + key + "': " + read.error().message);
  }
  return true;
}

bool AddComponents(Ctx& ctx, Object& o, const Json& list, const std::string& objPath, Object* refBase) {
  if (!list.is_array()) return ctx.Fail(objPath, "'components' must be a list");
  for (auto& cj : list) {
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      return ctx.Fail(objPath, "a component needs a \"type\"");
    std::string type = cj["type"].get<std::string>();
    const ComponentType* t = ComponentRegistry::Get().Find(type);
    if (!t) return ctx.Fail(objPath, "unknown component '" + type + "'");
    int order = 0;
    if (cj.contains("order")) {
      if (!cj["order"].is_number_integer()) return ctx.Fail(objPath, type + ".order: expected an integer");
      order = cj["order"].get<int>();
    }
    auto c = t->create();
    // Taken before the move, which leaves c empty.
    Component* raw = c.get();
    o.AddComponent(std::move(c));
    if (!ApplyComponentFields(ctx, *raw, *t, cj, objPath, refBase)) return false;
    // Prefab components land in the same list as the scene's, so one "order" value ranks them
    // across the whole load.
    ctx.created.emplace_back(order, raw);
  }
  return true;
}

bool ApplyObjectProps(Ctx& ctx, Object& o, const Json& j, const std::string& objPath) {
  if (j.contains("name")) {
    if (!j["name"].is_string()) return ctx.Fail(objPath, "'name' must be a string");
    o.SetName(j["name"].get<std::string>());
  }
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) return ctx.Fail(objPath, "'tag' must be a string");
    o.SetTag(j["tag"].get<std::string>());
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) return ctx.Fail(objPath, "'active' must be true or false");
    o.SetActive(j["active"].get<bool>());
  }
  // Starts from the present values, so an instance that gives only "position" keeps the scale its
  // prefab set.
  Vec3 p = o.transform().localPosition(), e = o.transform().localEulerAngles(), s = o.transform().localScale();
  bool hasEuler = j.contains("euler");
  const std::pair<const char*, Vec3*> vectors[] = {{"position", &p}, {"euler", &e}, {"scale", &s}};
  for (auto [key, v] : vectors)
    if (auto read = ReadVec3(j, key, *v); !read) return ctx.Fail(objPath, read.error().message);
  o.transform().SetLocalPosition(p);
  // Written only when given, so a rotation the JSON does not mention is not rewritten from the
  // angles read back above.
  if (hasEuler) o.transform().SetLocalEulerAngles(e);
  o.transform().SetLocalScale(s);
  return true;
}

std::unique_ptr<Object> BuildObject(Ctx& ctx, const Json& j, const std::string& parentPath, Object* refBase);

// Children are appended, so those listed on a prefab instance come after the prefab's own.
bool BuildChildren(Ctx& ctx, Object& o, const Json& j, const std::string& objPath, Object* refBase) {
  if (!j.contains("children")) return true;
  if (!j["children"].is_array()) return ctx.Fail(objPath, "'children' must be a list");
  for (auto& cj : j["children"]) {
    auto child = BuildObject(ctx, cj, objPath, refBase);
    if (!child) return false;
    AttachDetachedChild(o, std::move(child));
  }
  return true;
}

bool InstancePrefab(Ctx& ctx, const Json& j, const std::string& parentPath, std::unique_ptr<Object>& out);

std::unique_ptr<Object> BuildObject(Ctx& ctx, const Json& j, const std::string& parentPath, Object* refBase) {
  if (!j.is_object()) {
    ctx.Fail(parentPath.empty() ? "?" : parentPath + "/?", "an object must be a JSON object");
    return nullptr;
  }
  // Counted before the test: level 64 still builds and level 65 fails. The limit keeps deep JSON
  // from exhausting the call stack.
  if (++ctx.depth > 64) {
    ctx.Fail(parentPath, "objects nested deeper than 64 levels");
    return nullptr;
  }
  // A few kilobytes of nested prefabs can describe millions of objects: cap the load.
  if (++ctx.objects > kMaxObjectsPerLoad) {
    ctx.Fail(parentPath.empty() ? "?" : parentPath, "more than " + std::to_string(kMaxObjectsPerLoad) + " objects in one load");
    return nullptr;
  }
  std::unique_ptr<Object> o;
  std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
  // Used only for messages, for example "Street/Lamp" for a Lamp below Street.
  std::string objPath = parentPath.empty() ? name : parentPath + "/" + name;
  if (j.contains("prefab")) {
    if (!InstancePrefab(ctx, j, parentPath, o)) return nullptr;
    // The instance's own overrides resolve "./" paths below itself.
  } else {
    o = std::make_unique<Object>(name);
  }
  // For a prefab instance these overwrite what the prefab's root set; keys that are absent keep
  // the prefab's values.
  if (!ApplyObjectProps(ctx, *o, j, objPath)) return nullptr;
  if (j.contains("survive")) {
    if (!j["survive"].is_boolean()) {
      ctx.Fail(objPath, "'survive' must be true or false");
      return nullptr;
    }
    MarkSurvive(*o, j["survive"].get<bool>());
  }
  // A plain object passes on the base it was given, so children written under an instance still
  // resolve "./" below that instance.
  Object* base = j.contains("prefab") ? o.get() : refBase;
  // On an instance this adds further components beside the prefab's own; existing ones are changed
  // through "set".
  if (j.contains("components") && !AddComponents(ctx, *o, j["components"], objPath, base)) return nullptr;
  if (!BuildChildren(ctx, *o, j, objPath, base)) return nullptr;
  // Lowered only on success: each failure above ends the whole load, so the count no longer
  // matters then.
  --ctx.depth;
  return o;
}

// Builds the prefab's contents under their own file name and reference queue, resolves that queue,
// restores the caller's state, and only then applies "set". out is filled only on success.
bool InstancePrefab(Ctx& ctx, const Json& j, const std::string& parentPath, std::unique_ptr<Object>& out) {
  std::string objPath = parentPath.empty() ? "?" : parentPath + "/?";
  if (!j["prefab"].is_string()) return ctx.Fail(objPath, "'prefab' must be a name");
  std::string prefab = j["prefab"].get<std::string>();
  // Stops a prefab that contains itself: each round adds an object level, so from a scene root at
  // depth 1 it is refused at depth 17.
  if (ctx.depth > 16) return ctx.Fail(objPath, "prefabs nested deeper than 16 levels");
  if (++ctx.instances > kMaxPrefabInstancesPerLoad)
    return ctx.Fail(objPath, "more than " + std::to_string(kMaxPrefabInstancesPerLoad) + " prefab instances in one load");
  std::string path = PrefabPath(ctx.assetsDir, prefab);
  const auto parsed = ParsedPrefab(path);
  if (parsed.code() == Errc::NotFound) return ctx.Fail(objPath, "prefab '" + prefab + "' not found (" + path + ")");
  if (!parsed) return ctx.Fail(objPath, "prefab '" + prefab + "': " + parsed.error().message);
  // parsed holds a share of the tree, so pj stays valid while nested prefabs change the cache.
  const Json& pj = **parsed;
  // The prefab's content, with references relative to its own root.
  std::string savedFile = ctx.file;
  ctx.file = path;
  // The outer queue is set aside so that the loop below sees just this prefab's references and not
  // those still waiting for the enclosing tree.
  Resolver outer = std::move(ctx.resolver);
  ctx.resolver = Resolver();
  // The empty parent path makes error paths start at the prefab's root.
  auto root = BuildObject(ctx, pj, "", nullptr);
  if (!root) {
    std::string e = ctx.error;
    ctx.file = savedFile;
    ctx.error = savedFile + ": prefab instance: " + e;
    return false;
  }
  // Prefab-internal references: resolve now, below the instance root.
  for (auto& r : ctx.resolver.refs) {
    // "." or an empty path means the instance root itself; other paths are searched below it.
    Object* target = (r.path == "." || r.path.empty()) ? root.get() : root->Find(r.path);
    if (!target || !r.apply(target)) {
      ctx.file = path;
      // Copies first: restoring the outer resolver frees the list `r` lives in.
      std::string where = r.where;
      std::string refPath = r.path;
      ctx.resolver = std::move(outer);
      bool f = ctx.Fail(root->name(), "reference '" + refPath + "' (" + where + ") does not resolve");
      ctx.error = savedFile + ": prefab '" + prefab + "': " + ctx.error;
      ctx.file = savedFile;
      return f;
    }
  }
  // Restored before "set" is handled, so references in overrides join the caller's queue and can
  // name objects outside the prefab.
  ctx.resolver = std::move(outer);
  ctx.file = savedFile;
  // "set": per-child component field overrides.
  if (j.contains("set")) {
    const Json& set = j["set"];
    if (!set.is_object()) return ctx.Fail(objPath, "'set' must be an object");
    for (auto it = set.begin(); it != set.end(); ++it) {
      Object* target = (it.key() == "." || it.key().empty()) ? root.get() : root->Find(it.key());
      if (!target) return ctx.Fail(objPath, "'set': prefab '" + prefab + "' has no child '" + it.key() + "'");
      if (!it->is_object()) return ctx.Fail(objPath, "'set." + it.key() + "' must be an object");
      for (auto ct = it->begin(); ct != it->end(); ++ct) {
        const ComponentType* t = ComponentRegistry::Get().Find(ct.key());
        Component* comp = nullptr;
        if (t)
          for (auto& c : target->components()) {
            const Component& held = *c;  // typeid of a plain reference: no side effects
            // Compares the exact class, so naming a base type does not match a derived component.
            // The loop runs to the end, so of two components of one type the last is taken.
            if (std::type_index(typeid(held)) == t->type) comp = c.get();
          }
        // "object" is a reserved key: it changes the child's own name, tag, active state or
        // transform instead of a component.
        if (ct.key() == "object") {
          if (!ApplyObjectProps(ctx, *target, *ct, objPath + "/" + it.key())) return false;
          continue;
        }
        if (!comp) return ctx.Fail(objPath, "'set." + it.key() + "': no component '" + ct.key() + "' there");
        if (!ct->is_object()) return ctx.Fail(objPath, "'set." + it.key() + "." + ct.key() + "' must be an object");
        // The base is the instance root, not the target, so "./" in an override for a deep child
        // still starts at the root.
        if (!ApplyComponentFields(ctx, *comp, *t, *ct, objPath + "/" + it.key(), root.get())) return false;
      }
    }
  }
  out = std::move(root);
  return true;
}

// "/Street/Lamp/Bulb" loses its leading slash, picks a root named "Street" and asks it to find
// "Lamp/Bulb". If several roots share the name, the next is tried when one lacks the rest; a bare
// root name gives the first. "./" and "." count as relative only when base is set.
Object* ResolvePath(const std::vector<std::unique_ptr<Object>>& roots, Object* base, const std::string& path) {
  if (path.rfind("./", 0) == 0 && base) return base->Find(path.substr(2));
  if (path == "." && base) return base;
  std::string_view p = path;
  if (!p.empty() && p.front() == '/') p.remove_prefix(1);
  size_t slash = p.find('/');
  std::string_view root = p.substr(0, slash);
  for (auto& r : roots) {
    if (r->name() != root) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Object* o = r->Find(p.substr(slash + 1))) return o;
  }
  return nullptr;
}

}  // namespace

class SceneBuilder {
 public:
  static void Attach(Object& parent, std::unique_ptr<Object> c) {
    // The parent link is set while c still owns the child; after the move c is null. LayoutChanged
    // comes last, when the child is already in the list.
    c->parent_ = &parent;
    parent.children_.push_back(std::move(c));
    parent.LayoutChanged();
  }
  static void Survive(Object& o, bool v) { o.dontDestroyOnLoad_ = v; }
};

void AttachDetachedChild(Object& parent, std::unique_ptr<Object> c) { SceneBuilder::Attach(parent, std::move(c)); }
void MarkSurvive(Object& o, bool v) { SceneBuilder::Survive(o, v); }

std::string ScenePath(const std::string& assetsDir, const std::string& sceneName) {
  return assetsDir + "/scenes/" + sceneName + ".json";
}
std::string PrefabPath(const std::string& assetsDir, const std::string& prefabName) {
  return assetsDir + "/prefabs/" + prefabName + ".json";
}

namespace {

Result<BuiltScene> BuildSceneUnguarded(const std::string& text, const std::string& file, const std::string& assetsDir) {
  auto parsed = ParseJson(text, file);
  if (!parsed) return MakeError(Errc::Invalid, parsed.error().message);
  Json j = std::move(*parsed);
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
    return MakeError(Errc::Invalid, file + ": a scene is {\"objects\": [...]}");
  Ctx ctx;
  ctx.file = file;
  ctx.assetsDir = assetsDir;
  BuiltScene built;
  for (auto& oj : j["objects"]) {
    auto o = BuildObject(ctx, oj, "", nullptr);
    if (!o) return MakeError(Errc::Invalid, ctx.error);
    built.roots.push_back(std::move(o));
  }
  // Runs after all roots are built, so an object may refer to one that comes later in the file.
  for (auto& r : ctx.resolver.refs) {
    Object* target = ResolvePath(built.roots, r.base, r.path);
    if (!target) return MakeError(Errc::Invalid, file + ": " + r.where + ": reference '" + r.path + "' does not resolve");
    if (!r.apply(target))
      return MakeError(Errc::Invalid, file + ": " + r.where + ": '" + r.path + "' has no component of the expected type");
  }
  // The stable sort keeps build order among equals: orders 0, -5, 0 become -5 and then the two
  // zeros as they were built.
  std::stable_sort(ctx.created.begin(), ctx.created.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // These pointers are owned by built.roots, so they are good only as long as those trees live.
  for (auto& [ord, c] : ctx.created) built.creationOrder.push_back(c);
  return built;
}

}  // namespace

Result<BuiltScene> BuildScene(const std::string& text, const std::string& file, const std::string& assetsDir) {
  // Field readers may meet JSON they do not expect; no file may end the program.
  try {
    // An exception unwinds the locals of the unguarded build, which destroys the partly built
    // roots. Only nlohmann's exceptions are turned into errors here.
    return BuildSceneUnguarded(text, file, assetsDir);
  } catch (const Json::exception& e) {
    return MakeError(Errc::Invalid, file + ": " + e.what());
  }
}

Result<BuiltScene> BuildSceneFile(const std::string& sceneName, const std::string& assetsDir) {
  std::string path = ScenePath(assetsDir, sceneName);
  auto text = ReadRegularFile(path);
  // A separate code from Invalid, so a caller can tell an unreadable scene from a malformed one.
  if (!text) return MakeError(Errc::CannotOpen, "scene '" + sceneName + "': cannot open " + path);
  return BuildScene(*text, path, assetsDir);
}

// Wraps the name in a one-key JSON entry so that a prefab built alone takes the same path, limits
// and checks as one placed in a scene. The creation list is dropped with ctx; the caller gets just
// the tree.
Result<std::unique_ptr<Object>> BuildPrefab(const std::string& prefabName, const std::string& assetsDir) {
  Ctx ctx;
  // No scene file asks for this prefab, so messages start with this word instead of a path.
  ctx.file = "prefab";
  ctx.assetsDir = assetsDir;
  Json j = {{"prefab", prefabName}};
  std::unique_ptr<Object> out;
  try {
    if (!InstancePrefab(ctx, j, "", out)) return MakeError(Errc::Invalid, ctx.error);
  } catch (const Json::exception& e) {
    return MakeError(Errc::Invalid, PrefabPath(assetsDir, prefabName) + ": " + e.what());
  }
  return out;
}

}  // namespace engine
