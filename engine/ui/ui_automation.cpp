/*
 * Turns a world's live UI into JSON listings and click points for automation. Each listing walks
 * the components the world finds and keeps the enabled ones; buttons and graphics are also tested
 * against the fades and masks above them. InstallUiAutomation passes the click lookups on as hooks
 * and registers the "ui" section; those callbacks ask for the current Services at each call, so
 * none has to exist at install time. Extra section members sit in one process-wide list, which
 * SetUiSnapshotPart edits and the section callback runs.
 */
#include "engine/ui/ui_automation.h"

#include "engine/scene/automation.h"
#include "engine/base/services.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"

namespace engine::ui {

namespace {
// Built on first use, so code that runs during static initialisation can already add a part. Parts
// run in the order of this vector.
std::vector<std::pair<std::string, std::function<nlohmann::json()>>>& Parts() {
  static std::vector<std::pair<std::string, std::function<nlohmann::json()>>> parts;
  return parts;
}
}  // namespace

namespace {
// Leaves out disabled buttons but keeps those that are not interactable: ListButtons reports that
// state, and ButtonBoundTo filters on it itself.
std::vector<Button*> ActiveButtons(World& world) {
  std::vector<Button*> all = world.FindObjectsOfType<Button>();
  std::erase_if(all, [](Button* b) { return !b->enabled(); });
  return all;
}
// What the masks above `o` leave of `r`.
Rect Unmasked(Object* o, Rect r) {
  // Starts at the parent, so a mask on `o` itself does not cut `o`. Once two rectangles fail to
  // overlap the result has zero size and stays so through the remaining masks.
  for (Object* p = o->parent(); p; p = p->parent())
    if (p->GetComponent<RectMask>())
      if (auto* rt = p->GetComponent<RectTransform>()) r = Rect::Intersect(r, rt->screenRect());
  return r;
}
// Drawn where a player sees it: not faded out by its groups, not wholly cut away
// by the masks above it.
bool Shown(Object* o, const Rect& r) {
  // The fade and size tests come first because they can spare the walk up the masks.
  if (GroupStateOf(o).alpha <= 0.01f || r.width <= 0 || r.height <= 0) return false;
  const Rect left = Unmasked(o, r);
  // Both sides must keep more than half a pixel: a strip of 100 by 0.4 left by a mask counts as
  // hidden.
  return left.width > 0.5f && left.height > 0.5f;
}
// The screen box round a label's drawn glyphs (empty quads of spaces and breaks
// left out), which a long word or one line too many pushes past its rectangle.
Rect InkOf(Text& t, RectTransform& rt) {
  const std::vector<UIVertex>& mesh = t.mesh();
  const Mat4 m = rt.transform().localToWorldMatrix();
  // Needs a label under a canvas; ListGraphics checks that before it calls.
  const CanvasProjection proj = rt.canvas()->projection();
  // Starts inside out, so the first projected point replaces both corners. If no point gets that
  // far, hi.x stays below lo.x and the result is the all-zero Rect.
  Vec2 lo(1e30f), hi(-1e30f);
  // The mesh holds six vertices a quad; the bound also stops before an incomplete last group.
  for (std::size_t q = 0; q + 6 <= mesh.size(); q += 6) {
    if (mesh[q].position == mesh[q + 2].position) continue;
    for (std::size_t i = q; i < q + 6; ++i) {
      Vec2 p;
      if (!proj.Project(Vec3(m * Vec4(mesh[i].position, 0, 1)), p)) continue;
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  return hi.x < lo.x ? Rect{} : Unmasked(t.gameObject(), Rect::MinMax(lo, hi));
}
}  // namespace

nlohmann::json ListButtons(World& world) {
  nlohmann::json list = nlohmann::json::array();
  for (Button* b : ActiveButtons(world)) {
    nlohmann::json handlers = nlohmann::json::array();
    for (const PersistentCall& pc : b->onClick.persistent) handlers.push_back(pc.handler);
    // Stays all zero for a button without a RectTransform, which Shown then reports as not
    // visible.
    Rect r;
    if (auto* rt = b->gameObject()->GetComponent<RectTransform>()) r = rt->screenRect();
    list.push_back({{"path", World::PathOf(b->gameObject())},
                    {"handlers", handlers},
                    {"interactable", b->IsInteractable()},
                    {"visible", Shown(b->gameObject(), r)},
                    {"rect", {r.x, r.y, r.width, r.height}}});
  }
  return list;
}

// Hidden or faded labels are listed too, since only enabled() is tested. The path is the key, so
// if two labels share one, the later text stands.
nlohmann::json ListLabels(World& world) {
  nlohmann::json labels = nlohmann::json::object();
  for (Text* t : world.FindObjectsOfType<Text>())
    if (t->enabled()) labels[World::PathOf(t->gameObject())] = t->text;
  return labels;
}

nlohmann::json ListGraphics(World& world) {
  nlohmann::json list = nlohmann::json::array();
  auto add = [&](Graphic* g, Text* text) {
    // The two alphas multiply: 0.1 in the colour and 0.05 in the tint give 0.005, which is dropped
    // as transparent.
    if (!g->enabled() || (g->color * g->tint()).a <= 0.01f) return;
    auto* rt = g->gameObject()->GetComponent<RectTransform>();
    if (!rt || !rt->canvas()) return;
    const Rect r = rt->screenRect();
    if (!Shown(g->gameObject(), r)) return;
    nlohmann::json item{{"path", World::PathOf(g->gameObject())},
                        {"kind", text ? "text" : "image"},
                        {"rect", {r.x, r.y, r.width, r.height}},
                        {"backdrop", g->gameObject()->GetComponent<FillScreen>() != nullptr}};
    if (text) {
      const Rect ink = InkOf(*text, *rt);
      item["ink"] = {ink.x, ink.y, ink.width, ink.height};
    }
    list.push_back(std::move(item));
  };
  // Images go in first and labels after them, so the list's order is not the draw order.
  for (Image* i : world.FindObjectsOfType<Image>()) add(i, nullptr);
  for (Text* t : world.FindObjectsOfType<Text>())
    if (!t->text.empty()) add(t, t);
  return list;
}

Result<Vec2> ClickPointOf(World& world, const std::string& path) {
  Object* o = world.Find(path);
  if (!o) return MakeError(Errc::NotFound, "no active UI object '" + path + "'");
  auto* rt = o->GetComponent<RectTransform>();
  if (!rt || !rt->canvas())
    return MakeError(Errc::Invalid, "'" + path + "' is not a UI object (no RectTransform under a Canvas)");
  Vec2 c[4];
  if (!rt->GetScreenCorners(c)) return MakeError(Errc::Failed, "'" + path + "' is not in front of its canvas's camera");
  // The mean of the four corners is the middle of a rotated rectangle too. Corners (0,0), (100,0),
  // (100,40) and (0,40) give (50,20).
  return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

// Accepts the bare handler name or the component and handler joined by a dot, so "OnClickStart"
// and "UIManager.OnClickStart" can both find the same button.
std::optional<std::string> ButtonBoundTo(World& world, const std::string& handler) {
  for (Button* b : ActiveButtons(world)) {
    if (!b->IsInteractable()) continue;
    for (const PersistentCall& pc : b->onClick.persistent)
      if (pc.handler == handler || pc.component + "." + pc.handler == handler) return World::PathOf(b->gameObject());
  }
  return std::nullopt;
}

void InstallUiAutomation() {
  automation::UiHooks hooks;
  hooks.centreOf = [](const std::string& path) -> Result<Vec2> {
    Services* e = Services::Current();
    if (!e) return MakeError(Errc::Failed, "no engine");
    return ClickPointOf(e->world(), path);
  };
  hooks.buttonFor = [](const std::string& handler) -> std::optional<std::string> {
    Services* e = Services::Current();
    return e ? ButtonBoundTo(e->world(), handler) : std::nullopt;
  };
  automation::SetUiHooks(std::move(hooks));
  automation::RegisterSection("ui", [] {
    Services* e = Services::Current();
    // Without an engine the section keeps its basic shape with empty lists, and the extra parts
    // are not run.
    if (!e) return nlohmann::json{{"buttons", nlohmann::json::array()}, {"labels", nlohmann::json::object()}};
    nlohmann::json j{{"buttons", ListButtons(e->world())},
                     {"labels", ListLabels(e->world())},
                     {"graphics", ListGraphics(e->world())}};
    // Parts are merged last, so one named "labels" would replace the built-in member. A part must
    // not call SetUiSnapshotPart, which would change the list under this loop.
    for (auto& [name, part] : Parts())
      if (nlohmann::json more = part(); !more.is_null()) j[name] = std::move(more);
    return j;
  });
}

void SetUiSnapshotPart(const std::string& name, std::function<nlohmann::json()> part) {
  auto& parts = Parts();
  // Erasing before adding keeps names unique; a replaced part therefore moves to the end of the
  // list.
  std::erase_if(parts, [&](const auto& p) { return p.first == name; });
  if (part) parts.emplace_back(name, std::move(part));
}

}  // namespace engine::ui
