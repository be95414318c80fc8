/*
 * Builds scenes and prefabs in memory, walks their object trees and records mismatches with a JSON
 * contract, usually going on after one so that a single run can list many. CheckAll collects the
 * names for CheckScene and CheckPrefab, which pass the built roots to CheckTree; that picks the
 * rules by component, object name and kind of file. CheckTables then compares the level and sound
 * tables with the files on disk. The built objects live only as long as the check that made them,
 * so failures hold text and no pointers.
 */
#include "game/devtools/scene_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <typeindex>

#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/actors/event_line_imp.h"
#include "game/actors/targets_group.h"
#include "game/sniper/camera_level_setup.h"

namespace game::devtools {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using engine::Object;

bool ReadText(const std::string& path, std::string& out) {
  // False means the file could not be opened and leaves `out` untouched; an empty file still
  // counts as read.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Visits the parent before its children, and the children in order. Callers that keep the first
// match rely on this order.
template <class F>
void Walk(Object* o, F&& f) {
  f(o);
  for (size_t i = 0; i < o->childCount(); ++i) Walk(o->GetChild(i), f);
}

template <class F>
void WalkAll(const std::vector<Object*>& roots, F&& f) {
  for (Object* r : roots) Walk(r, f);
}

// Types are matched by name because the contract gives them as strings. The first of several
// matches wins.
engine::Component* ComponentNamed(const Object* o, std::string_view type) {
  for (auto& c : o->components())
    if (c->TypeName() == type) return c.get();
  return nullptr;
}

// A registered field's value as the scene file would write it (null when absent).
json FieldOf(const engine::Component& c, std::string_view field) {
  // typeid on the reference gives the component's actual class, so the lookup finds the derived
  // type's registration and not that of Component.
  const engine::ComponentType* t = engine::ComponentRegistry::Get().Find(std::type_index(typeid(c)));
  if (!t) return nullptr;
  const engine::FieldInfo* f = t->FindField(field);
  return f ? f->toJson(c) : json(nullptr);
}

std::string PathOf(const Object* o) { return engine::World::PathOf(o); }

Object* FindNamed(const std::vector<Object*>& roots, const std::string& name) {
  // The walk cannot stop early, so the null test is what keeps the first match from being replaced
  // by a later one of the same name.
  Object* found = nullptr;
  WalkAll(roots, [&](Object* o) {
    if (!found && o->name() == name) found = o;
  });
  return found;
}

// One enabled graphic with raycastTarget set is enough; other graphics on the object do not
// matter.
bool TakesHits(const Object* o) {
  for (auto& c : o->components())
    if (auto* g = dynamic_cast<engine::ui::Graphic*>(c.get()); g && g->raycastTarget && g->enabled()) return true;
  return false;
}

std::string Fixed(float v) {
  // 1.256 becomes "1.26"; a number too long for the buffer is cut, not written past its end.
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", static_cast<double>(v));
  return b;
}

// "FILE: object 'A/B': field ..." from the loader: the object's path, else "-".
std::string ObjectOfLoadError(const std::string& error) {
  // In "s: object 'A/B': f" the key starts at 3 and is 8 long, so the path runs from 11 to the
  // quote at 14: "A/B".
  const std::string key = "object '";
  const size_t at = error.find(key);
  if (at == std::string::npos) return "-";
  const size_t end = error.find('\'', at + key.size());
  return end == std::string::npos ? "-" : error.substr(at + key.size(), end - at - key.size());
}

std::string LoadRule(const std::string& error) {
  // Goes by the wording of the loader's message: a changed text there would move failures from one
  // rule to the other.
  return error.find("handler") != std::string::npos ? "button-handler" : "loads";
}

bool MissionName(const std::string& stem, const std::string& prefix) {
  // With the prefix "Level", "Level12" passes and "Level1b" does not. The size test rejects a bare
  // "Level", which all_of would accept because it is true for an empty range.
  if (stem.size() <= prefix.size() || stem.compare(0, prefix.size(), prefix) != 0) return false;
  return std::all_of(stem.begin() + static_cast<long>(prefix.size()), stem.end(),
                     [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace

SceneChecker::SceneChecker(std::string assetsDir) : assets_(std::move(assetsDir)) {
  const std::string path = assets_ + "/config/scene_contract.json";
  std::string text;
  if (!ReadText(path, text)) {
    Fail("config/scene_contract.json", "-", "contract", "cannot read " + path);
    contract_ = json::object();
    return;
  }
  // With exceptions turned off a syntax error gives a discarded value, so the is_object test below
  // catches both bad JSON and valid JSON of another kind.
  contract_ = json::parse(text, nullptr, false);
  if (!contract_.is_object()) {
    Fail("config/scene_contract.json", "-", "contract", "not a JSON object");
    contract_ = json::object();
  }
}

void SceneChecker::Fail(const std::string& file, const std::string& object, const std::string& rule,
                        const std::string& msg) {
  failures_.push_back({file, object, rule, msg});
}

void SceneChecker::CheckAll() {
  std::vector<std::string> scenes, prefabs;
  // With an error code, a folder that cannot be opened gives an empty range instead of an
  // exception.
  std::error_code ec;
  for (auto& e : fs::directory_iterator(assets_ + "/scenes", ec))
    if (e.path().extension() == ".json") scenes.push_back(e.path().stem().string());
  const fs::path prefabRoot = assets_ + "/prefabs";
  for (auto& e : fs::recursive_directory_iterator(prefabRoot, ec))
    if (e.path().extension() == ".json") {
      // "ui/Panel.json" under the prefab root becomes "ui/Panel", the form CheckPrefab expects;
      // generic_string keeps forward slashes on every platform.
      fs::path rel = fs::relative(e.path(), prefabRoot);
      rel.replace_extension();
      prefabs.push_back(rel.generic_string());
    }
  // Directory order is unspecified, so sorting keeps the failures in the same order from run to
  // run.
  std::sort(scenes.begin(), scenes.end());
  std::sort(prefabs.begin(), prefabs.end());
  for (auto& s : scenes) CheckScene(s);
  for (auto& p : prefabs) CheckPrefab(p);
  CheckTables();
}

void SceneChecker::CheckScene(const std::string& nameOrPath) {
  // A slash or a .json ending marks a path; anything else is a scene name. The choice also sets
  // the label used in failures: "Level3" is reported as "scenes/Level3.json", a path just as it
  // was given.
  const bool isPath = nameOrPath.find('/') != std::string::npos || nameOrPath.ends_with(".json");
  const std::string path = isPath ? nameOrPath : engine::ScenePath(assets_, nameOrPath);
  const std::string file = isPath ? nameOrPath : "scenes/" + nameOrPath + ".json";
  const std::string stem = fs::path(path).stem().string();
  // Counted before reading, so files that fail to load are included in filesChecked.
  ++files_;
  std::string text, error;
  if (!ReadText(path, text)) {
    Fail(file, "-", "loads", "cannot read " + path);
    return;
  }
  auto built = engine::BuildScene(text, file, assets_);
  if (!built) {
    const std::string& error = built.error().message;
    Fail(file, ObjectOfLoadError(error), LoadRule(error), error);
    return;
  }
  // These are borrowed pointers: `built` owns the objects and must outlive the CheckTree call.
  std::vector<Object*> roots;
  for (auto& r : built->roots) roots.push_back(r.get());
  const std::string pattern = contract_["missions"].value("scenePattern", "Level");
  CheckTree(file, roots, MissionName(stem, pattern), stem == contract_.value("startScene", "StartMenu"));
}

void SceneChecker::CheckPrefab(const std::string& prefabName) {
  const std::string file = "prefabs/" + prefabName + ".json";
  ++files_;
  auto root = engine::BuildPrefab(prefabName, assets_);
  if (!root) {
    const std::string& error = root.error().message;
    Fail(file, ObjectOfLoadError(error), LoadRule(error), error);
    return;
  }
  // Prefabs get the per-object rules only, never the mission or start scene ones.
  CheckTree(file, {root->get()}, false, false);
}

void SceneChecker::CheckTree(const std::string& file, const std::vector<Object*>& roots, bool mission, bool start) {
  const json& canvas = contract_["canvas"];
  const std::string grid = contract_["workshop"].value("grid", "MapBG");
  WalkAll(roots, [&](Object* o) {
    CheckButtons(file, o);
    // The canvas rules follow the component, not the name, so a menu controller on a wrongly named
    // object is still examined and reported.
    if (ComponentNamed(o, canvas.value("component", "UIManager"))) CheckCanvas(file, o);
    // The grid is recognised by name and its parent taken as the workshop panel; a grid at the
    // root has no panel to check.
    if (o->name() == grid && o->parent()) CheckWorkshop(file, o->parent());
    CheckSpriteLists(file, o);
  });
  if (start) {
    const std::string name = canvas.value("name", "Canvas");
    bool found = false;
    // Only roots are looked at, so a canvas nested under another object does not satisfy the start
    // scene.
    for (Object* r : roots)
      if (r->name() == name && ComponentNamed(r, canvas.value("component", "UIManager"))) found = true;
    if (!found) Fail(file, name, "canvas", "the start scene has no root \"" + name + "\" with the menu controller");
    CheckEffects(file, roots);
  }
  if (mission) CheckMission(file, roots);
}

void SceneChecker::CheckButtons(const std::string& file, Object* o) {
  auto* b = o->GetComponent<engine::ui::Button>();
  if (!b) return;
  // The workshop binds the controls of its panel and of the frames beside it in code.
  const std::string grid = contract_["workshop"].value("grid", "MapBG");
  // Climbs from the button to its root and exempts it if an ancestor, or a child of an ancestor,
  // holds the grid. A button in a frame beside the panel is found at their common parent, whose
  // child, the panel, has the grid.
  if (contract_["workshop"].value("codeBoundButtons", false))
    for (Object* p = o; p; p = p->parent()) {
      if (p->FindChild(grid)) return;
      for (size_t i = 0; i < p->childCount(); ++i)
        if (p->GetChild(i)->FindChild(grid)) return;
    }
  // The exemption goes by the file label and covers only buttons with no binding at all; broken
  // bindings in the same file are still reported below.
  if (b->onClick.persistent.empty() && !contract_.value("unboundButtonsAllowed", json::object()).contains(file)) {
    Fail(file, PathOf(o), "button-handler", "the button is bound to no handler");
    return;
  }
  for (auto& call : b->onClick.persistent)
    if (!call.target || !call.call)
      Fail(file, PathOf(o), "button-handler",
           "handler '" + call.handler + "' has no '" + call.component + "' at '" + call.targetPath + "'");
}

void SceneChecker::CheckCanvas(const std::string& file, Object* o) {
  const json& canvas = contract_["canvas"];
  const std::string name = canvas.value("name", "Canvas");
  if (o->name() != name) Fail(file, PathOf(o), "canvas", "the menu controller sits on an object not named \"" + name + "\"");
  // Menus must be direct children of the canvas. Further children not named in the contract are
  // ignored.
  for (auto& menu : canvas.value("menus", json::array())) {
    const std::string m = menu.get<std::string>();
    bool found = false;
    for (size_t i = 0; i < o->childCount(); ++i)
      if (o->GetChild(i)->name() == m) found = true;
    if (!found) Fail(file, PathOf(o), "canvas", "missing menu \"" + m + "\"");
  }
}

void SceneChecker::CheckEffects(const std::string& file, const std::vector<Object*>& roots) {
  const json& fx = contract_["effects"];
  const std::string type = fx.value("component", "GameMana");
  engine::Component* director = nullptr;
  WalkAll(roots, [&](Object* o) {
    // The first component of this type in walk order is the one whose field is checked.
    if (!director) director = ComponentNamed(o, type);
  });
  if (!director) {
    Fail(file, "-", "effects", "no " + type + " in the start scene");
    return;
  }
  // The reference is read in its scene file form: a string is taken as an object name and searched
  // for through the whole tree. Null, another type or an unknown name all end as "is not set".
  const json ref = FieldOf(*director, fx.value("field", "ParticalSet"));
  Object* set = ref.is_string() ? FindNamed(roots, ref.get<std::string>()) : nullptr;
  if (!set) {
    Fail(file, PathOf(director->gameObject()), "effects", type + "." + fx.value("field", "ParticalSet") + " is not set");
    return;
  }
  for (auto& n : fx.value("names", json::array())) {
    Object* e = set->FindChild(n.get<std::string>());
    if (!e)
      Fail(file, PathOf(set), "effects", "missing effect \"" + n.get<std::string>() + "\"");
    else if (!ComponentNamed(e, "ParticleSystem"))
      Fail(file, PathOf(e), "effects", "the effect has no ParticleSystem");
  }
}

float SceneChecker::SightDistance() {
  // A negative value means not read yet. The result is kept because every mission with targets
  // asks for it, and each reading builds the whole start scene.
  if (sight_ >= 0) return sight_;
  // Set before the load, so a start scene that fails to build gives 0 and is not built again for
  // the next mission. At 0 the reach is measured from the perch itself.
  sight_ = 0;
  const json& reach = contract_["reach"];
  auto built = engine::BuildSceneFile(contract_.value("startScene", "StartMenu"), assets_);
  if (!built) return sight_;
  for (auto& r : built->roots)
    Walk(r.get(), [&](Object* o) {
      if (engine::Component* s = ComponentNamed(o, reach.value("shooter", "Shooter"))) {
        json v = FieldOf(*s, reach.value("sightField", "SightScaleFract"));
        // With several shooters in the scene, the last numeric value found wins.
        if (v.is_number()) sight_ = v.get<float>();
      }
    });
  return sight_;
}

void SceneChecker::CheckMission(const std::string& file, const std::vector<Object*>& roots) {
  const json& m = contract_["missions"];
  const std::string tag = m.value("livingTag", "LivingObj");
  const std::string start = m.value("cameraStart", "CameraStartTransform");
  Object* living = nullptr;
  WalkAll(roots, [&](Object* o) {
    if (!living && o->CompareTag(tag)) living = o;
  });
  // No return here, so a scene that lacks both the living root and the camera start reports both
  // in one run.
  if (!living) Fail(file, "-", "mission", "no object tagged \"" + tag + "\"");
  Object* cam = FindNamed(roots, start);
  if (!cam) {
    Fail(file, "-", "mission", "no \"" + start + "\"");
    return;
  }
  // The component is looked up by its class in code; the contract's cameraSetup only supplies the
  // name for the message.
  auto* setup = cam->GetComponent<CameraLevelSetup>();
  if (!setup) {
    Fail(file, PathOf(cam), "mission", "no " + m.value("cameraSetup", "CameraLevelSetup"));
    return;
  }
  auto* group = living ? living->GetComponent<TargetsGroup>() : nullptr;
  if (!group) return;  // nothing to shoot yet

  // The scope glides `sight` ahead of the perch and moves in the plane across the
  // view inside the limits; a touch at the edge glides 0.9 of the side limit and a
  // release must stay above the cancel band.
  const json& r = contract_["reach"];
  const float sight = SightDistance();
  const float torso = r.value("torso", 1.25f), side = r.value("sideReach", 0.9f), sideMargin = r.value("sideMargin", 0.3f),
              bottom = r.value("bottomReach", 0.9f), vm = r.value("vertMargin", 0.2f);
  engine::Transform& ct = cam->transform();
  // Centre of the plane the scope moves in: the perch moved along its view by the sight distance.
  // Reach is measured from here.
  const engine::Vec3 cas = ct.position() + ct.forward() * sight;
  const engine::Vec3 right = ct.right(), up = ct.up();
  auto check = [&](const Object* target, const Object* point, engine::Vec3 at) {
    const engine::Vec3 rel = at - cas;
    // Signed distance to the side along the camera's right axis; the limit is tested on its
    // absolute value.
    const float a = glm::dot(rel, right);
    // Takes the offset along the camera's up axis and keeps that movement's world height: 5 units
    // along an axis with up.y 0.8 count as 4.
    const float off = glm::dot(rel, up) * up.y;
    std::string why;
    // With the default factors, a HorLimit of 10 allows 0.9 * 10 - 0.3 = 8.7 to either side. A
    // VerLimitBottom of 5 fails heights at or below -0.9 * 5 + 0.2 = -4.3, and a VerLimitTop of 5
    // fails those at or above 4.8. The tests are chained, so a point gives one reason at most,
    // sideways first.
    if (std::abs(a) > side * setup->HorLimit - sideMargin)
      why = "sideways " + Fixed(a) + " beyond " + Fixed(side * setup->HorLimit - sideMargin);
    else if (off <= -bottom * setup->VerLimitBottom + vm)
      why = "below by " + Fixed(off) + ", the limit is " + Fixed(-bottom * setup->VerLimitBottom + vm);
    else if (off >= setup->VerLimitTop - vm)
      why = "above by " + Fixed(off) + ", the limit is " + Fixed(setup->VerLimitTop - vm);
    if (!why.empty())
      Fail(file, PathOf(target), "reach",
           "the scope cannot reach " + (point ? PathOf(point) : std::string("its place")) + " (" + Fixed(at.x) + ", " +
               Fixed(at.y) + ", " + Fixed(at.z) + "): " + why);
  };
  for (auto& h : group->targetList) {
    Object* t = h.get();
    // An empty entry is reported on the object that carries the list, as there is no target to
    // name, and the rest are still checked.
    if (!t) {
      Fail(file, PathOf(living), "mission", "a target list entry names no object");
      continue;
    }
    auto* walker = t->GetComponent<EventLineImp>();
    Object* route = walker ? walker->ActionPoints.get() : nullptr;
    // Without a route, or with an empty one, the target is checked where it stands. Both kinds of
    // point are raised by `torso`, 1.25 by default.
    if (!route || route->childCount() == 0) {
      check(t, nullptr, t->transform().position() + engine::Vec3(0, torso, 0));
      continue;
    }
    // Up to an escape point: the mission is lost there, so no shot is lined up on it.
    const std::string escape = r.value("escapeComponent", "GuideLose");
    for (size_t i = 0; i < route->childCount(); ++i) {
      Object* p = route->GetChild(i);
      // Route points are taken in child order, so those after the first escape point are skipped
      // as well.
      if (ComponentNamed(p, escape)) break;
      check(t, p, p->transform().position() + engine::Vec3(0, torso, 0));
    }
  }
}

void SceneChecker::CheckWorkshop(const std::string& file, Object* panel) {
  const json& w = contract_["workshop"];
  for (auto& p : w.value("paths", json::array()))
    if (!panel->Find(p.get<std::string>()))
      Fail(file, PathOf(panel), "workshop", "missing \"" + p.get<std::string>() + "\"");
  // Siblings are searched from the panel's parent; a panel at the root has none, and this part is
  // skipped.
  if (Object* up = panel->parent())
    for (auto& p : w.value("siblings", json::array()))
      if (!up->Find(p.get<std::string>()))
        Fail(file, PathOf(up), "workshop", "missing \"" + p.get<std::string>() + "\" beside the panel");

  const std::string gridName = w.value("grid", "MapBG"), mark = w.value("lockMark", "UnLock");
  // Used below without a null test: CheckTree, the only caller, passes the parent of an object
  // with this name.
  Object* grid = panel->FindChild(gridName);
  const size_t slots = w.value("slotCount", 16u), locks = w.value("lockCount", 8u);
  std::set<std::string> names;
  // The slots are the grid's first slotCount children, so other children must come after them.
  // Once one index is empty the later ones are too, hence a single failure and the break.
  for (size_t i = 0; i < slots; ++i) {
    Object* s = grid->GetChild(i);
    if (!s) {
      Fail(file, PathOf(grid), "workshop", "slot " + std::to_string(i) + " is missing");
      break;
    }
    // insert reports false in `second` when the name is already in the set, so each repeat is
    // reported on the later slot.
    if (!names.insert(s->name()).second)
      Fail(file, PathOf(s), "workshop", "two slots named \"" + s->name() + "\"");
    if (!TakesHits(s)) Fail(file, PathOf(s), "workshop", "the slot takes no pointer hits");
  }
  // The slots must be the bottom-most targets under a drop: nothing drawn below
  // them (the grid and everything above it) may take hits.
  for (Object* o = grid; o; o = o->parent())
    if (TakesHits(o))
      Fail(file, PathOf(o), "workshop", "takes pointer hits under the slots, so a drop would name it instead of a slot");
  Object* lockMap = panel->Find(w.value("locks", "MapBG/LockMap"));
  if (!lockMap) return;
  if (lockMap->childCount() < locks)
    Fail(file, PathOf(lockMap), "workshop",
         std::to_string(lockMap->childCount()) + " lock overlays, " + std::to_string(locks) + " needed");
  // The smaller of the two counts keeps GetChild in range when there are too few overlays, which
  // was reported just above; overlays beyond `locks` are not examined.
  for (size_t i = 0; i < std::min(locks, lockMap->childCount()); ++i) {
    Object* overlay = lockMap->GetChild(i);
    bool marked = false;
    // The walk includes the overlay itself, so it may carry the mark too. The mark may sit
    // anywhere in a name: "UnLock3" counts for "UnLock".
    Walk(overlay, [&](Object* o) {
      if (o->name().find(mark) != std::string::npos) marked = true;
      if (TakesHits(o) && o->name().find(mark) == std::string::npos)
        Fail(file, PathOf(o), "workshop", "a pointer target on a lock overlay without \"" + mark + "\" in its name");
    });
    if (!marked) Fail(file, PathOf(overlay), "workshop", "the lock overlay carries no \"" + mark + "\" object");
  }
}

void SceneChecker::CheckSpriteLists(const std::string& file, Object* o) {
  for (auto& c : o->components())
    for (auto& pair : contract_["workshop"].value("spriteLists", json::array())) {
      // Each pair names two fields of one component, and the second list must be at least as long
      // as the first: 8 against 6 fails, 6 against 8 passes. A component without the fields yields
      // null, which is no array, so every component can be tried.
      const json a = FieldOf(*c, pair[0].get<std::string>()), b = FieldOf(*c, pair[1].get<std::string>());
      if (a.is_array() && b.is_array() && b.size() < a.size())
        Fail(file, PathOf(o), "workshop",
             pair[1].get<std::string>() + " has " + std::to_string(b.size()) + " entries, fewer than the " +
                 std::to_string(a.size()) + " of " + pair[0].get<std::string>());
    }
}

void SceneChecker::CheckTables() {
  const json& m = contract_["missions"];
  const std::string pattern = m.value("scenePattern", "Level");
  const std::string tableFile = m.value("table", "resources/MissionTips.json");
  std::string text;
  json table;
  // The parse runs only after a successful read; an unreadable file, bad JSON and a non-object all
  // end in the same failure.
  if (!ReadText(assets_ + "/" + tableFile, text) || !(table = json::parse(text, nullptr, false)).is_object()) {
    Fail(tableFile, "-", "level-table", "cannot read the level table");
  } else {
    for (auto& [row, value] : table.items()) {
      // Row names are scene names. This loop looks for rows without a scene, the one below for
      // mission scenes without a row.
      if (!fs::exists(engine::ScenePath(assets_, row)))
        Fail(tableFile, row, "level-table", "no scene file scenes/" + row + ".json");
      if (!value.is_object() || !value.contains("Target") || !value.contains("Description") || !value.contains("Reward"))
        Fail(tableFile, row, "level-table", "a row needs Target, Description and Reward");
    }
    std::error_code ec;
    for (auto& e : fs::directory_iterator(assets_ + "/scenes", ec)) {
      const std::string stem = e.path().stem().string();
      if (e.path().extension() == ".json" && MissionName(stem, pattern) && !table.contains(stem))
        Fail("scenes/" + stem + ".json", "-", "level-table", "no row \"" + stem + "\" in " + tableFile);
    }
  }
  const json& snd = contract_["sounds"];
  const std::string soundFile = snd.value("table", "resources/SoundMap.json");
  json sounds;
  if (!ReadText(assets_ + "/" + soundFile, text) || !(sounds = json::parse(text, nullptr, false)).is_object()) {
    Fail(soundFile, "-", "sounds", "cannot read the sound map");
    // Only the sound map's own failure ends the method; a bad level table above still lets the
    // sounds be checked.
    return;
  }
  // Clip paths are relative to the sound map's folder: "fx/hit" in resources/SoundMap.json is
  // sought as resources/fx/hit.wav by default.
  const std::string base = fs::path(assets_ + "/" + soundFile).parent_path().string();
  for (auto& [name, entry] : sounds.items()) {
    const std::string clip = entry.is_object() ? entry.value("Path", "") : "";
    bool found = false;
    // One existing file with any of the extensions is enough. An entry that is not an object has
    // no clip path and fails here.
    for (auto& ext : snd.value("extensions", json::array({".wav"})))
      if (!clip.empty() && fs::exists(base + "/" + clip + ext.get<std::string>())) found = true;
    if (!found) Fail(soundFile, name, "sounds", "no clip \"" + clip + "\"");
  }
}

}  // namespace game::devtools
