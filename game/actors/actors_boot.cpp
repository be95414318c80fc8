/*
 * Describes the level actors' component types to the engine and reports the running mission as
 * JSON. RegisterActorComponents lists the fields and the handlers that can be reached by name.
 * MissionSnapshot walks the children of the tagged mission object and the pushable props, and uses
 * ScreenRectOf to say where each actor appears. InstallActorSections hooks up the snapshot and the
 * portraits as callbacks, which look up the current engine on every call and keep no state between
 * calls.
 */
#include "game/actors/actors_boot.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/automation.h"
#include "engine/root/engine.h"
#include "engine/scene/camera.h"
#include "engine/scene/render_components.h"
#include "engine/scene/registry.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/ui_event.h"
#include "game/actors/car_action.h"
#include "game/actors/event_line_base.h"
#include "game/actors/event_line_imp.h"
#include "game/actors/guide_base.h"
#include "game/actors/guide_give.h"
#include "game/actors/guide_lose.h"
#include "game/actors/guide_shoot.h"
#include "game/actors/obj_b_shooted.h"
#include "game/actors/people_action.h"
#include "game/actors/rig_b_shooted.h"
#include "game/actors/target_portrait.h"
#include "game/actors/targets_group.h"
#include "game/actors/tranmove.h"

namespace game {

// Each base is registered ahead of the types that inherit its fields: EventLineBase, then
// EventLineImp, then CarAction and PeopleAction. The strings are separate from the C++ names, so
// renaming a member does not change the name data uses.
void RegisterActorComponents() {
  using engine::RegisterComponent;
  using engine::TypeBuilder;
  using engine::ui::RegisterHandler;
  RegisterComponent<EventLineBase>("EventLineBase", [](TypeBuilder<EventLineBase>& t) {
    t.Field("ScareGun", &EventLineBase::ScareGun)
        .Field("StartAction", &EventLineBase::StartAction)
        .Field("movestate", &EventLineBase::movestate)
        .Field("last_state", &EventLineBase::last_state);
  });
  // Values set for index are overwritten by Start, and waitTime and moveTime by Enter at each
  // point with a guide. The guide handle is not listed because Enter looks it up afresh.
  RegisterComponent<EventLineImp>("EventLineImp", [](TypeBuilder<EventLineImp>& t) {
    t.Inherit<EventLineBase>()
        .Field("ActionPoints", &EventLineImp::ActionPoints)
        .Field("loop", &EventLineImp::loop)
        .Field("waitTime", &EventLineImp::waitTime)
        .Field("moveTime", &EventLineImp::moveTime)
        .Field("index", &EventLineImp::index)
        .Field("step", &EventLineImp::step);
  });
  // A StartAction value set on a car does not outlast Start, whose call to Init derives it from
  // MoveAfterBegin.
  RegisterComponent<CarAction>("CarAction", [](TypeBuilder<CarAction>& t) {
    t.Inherit<EventLineImp>().Field("MoveAfterBegin", &CarAction::MoveAfterBegin);
  });
  RegisterComponent<PeopleAction>("PeopleAction", [](TypeBuilder<PeopleAction>& t) {
    t.Inherit<EventLineImp>()
        .Field("TakeObj", &PeopleAction::TakeObj)
        .Field("TakeObjTransform", &PeopleAction::TakeObjTransform)
        .Field("shootani", &PeopleAction::shootani)
        .Field("moveani", &PeopleAction::moveani)
        .Field("getDamage", &PeopleAction::getDamage)
        .Field("ShouldBeKill", &PeopleAction::ShouldBeKill)
        .Field("ShouldBeHit", &PeopleAction::ShouldBeHit);
  });
  // LeaveNow is virtual, so the call through this base pointer reaches a subclass's override.
  RegisterHandler<EventLineBase>("LeaveNow", &EventLineBase::LeaveNow);

  RegisterComponent<GuideBase>("GuideBase", [](TypeBuilder<GuideBase>& t) {
    t.Field("waitTime", &GuideBase::waitTime)
        .Field("moveTime", &GuideBase::moveTime)
        .Field("EndByMyself", &GuideBase::EndByMyself)
        .Field("IsActionEnd", &GuideBase::IsActionEnd);
  });
  RegisterComponent<GuideGive>("GuideGive", [](TypeBuilder<GuideGive>& t) {
    t.Inherit<GuideBase>()
        .Field("giveto", &GuideGive::giveto)
        .Field("ReceiverShouldBeKill", &GuideGive::ReceiverShouldBeKill)
        .Field("SenderShouldBeKill", &GuideGive::SenderShouldBeKill);
  });
  RegisterComponent<GuideLose>("GuideLose", [](TypeBuilder<GuideLose>& t) { t.Inherit<GuideBase>(); });
  RegisterComponent<GuideShoot>("GuideShoot", [](TypeBuilder<GuideShoot>& t) {
    t.Inherit<GuideBase>()
        .Field("target", &GuideShoot::target)
        .Field("TargetDeadAfterSecond", &GuideShoot::TargetDeadAfterSecond)
        .Field("shootAni", &GuideShoot::shootAni);
  });
  // Sets IsActionEnd, which EventLineImp::Stay reads after running the guide's event to end the
  // stay.
  RegisterHandler<GuideBase>("EndEvent", &GuideBase::EndEvent);

  RegisterComponent<ObjBShooted>("ObjBShooted");
  RegisterComponent<RigBShooted>("RigBShooted", [](TypeBuilder<RigBShooted>& t) {
    t.Field("reverse", &RigBShooted::reverse)
        .Field("fdir", &RigBShooted::fdir)
        .Field("CanBeShootedTimes", &RigBShooted::CanBeShootedTimes)
        .Field("hasBeShooted", &RigBShooted::hasBeShooted)
        .Field("getDamage", &RigBShooted::getDamage);
  });
  RegisterComponent<TargetPortrait>("TargetPortrait", [](TypeBuilder<TargetPortrait>& t) {
    t.Field("pitch", &TargetPortrait::pitch);
  });
  RegisterComponent<TargetsGroup>("TargetsGroup", [](TypeBuilder<TargetsGroup>& t) {
    t.Field("isByOrder", &TargetsGroup::isByOrder).Field("targetList", &TargetsGroup::targetList);
  });
  RegisterComponent<Tranmove>("Tranmove", [](TypeBuilder<Tranmove>& t) {
    t.Field("destination", &Tranmove::destination).Field("dir", &Tranmove::dir);
  });
}

namespace {
// Where an actor shows on the screen: the pixel box round every drawn shape of it
// (the hint hand above a first-time player's target left out), cut to the screen;
// null when none of it is in front of the camera and on screen.
nlohmann::json ScreenRectOf(engine::Object* actor) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return nullptr;
  const engine::Vec2 screen = engine::Camera::ScreenSize();
  // The box starts inside out, so the first corner that counts sets both ends.
  engine::Vec2 lo(1e30f), hi(-1e30f);
  bool any = false;
  std::vector<engine::Object*> stack = {actor};
  while (!stack.empty()) {
    engine::Object* o = stack.back();
    stack.pop_back();
    // Skipping an object skips its whole subtree too, since its children are not pushed yet.
    if (!o->activeSelf() || (o != actor && o->name() == kHintHandName)) continue;
    // Children are pushed before the renderer test, so shapes below an object that draws nothing
    // still count.
    for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->GetChild(i));
    const auto* mr = o->GetComponent<engine::MeshRenderer>();
    if (!mr || !mr->enabled() || mr->color.a < 0.5f) continue;  // shadows and glass left out
    const engine::Mat4 m = o->transform().localToWorldMatrix();
    // The unit shape's box: capsules and cylinders are 2 tall, planes 10 wide.
    engine::Vec3 half(0.5f);
    if (mr->primitive == engine::PrimitiveType::Capsule || mr->primitive == engine::PrimitiveType::Cylinder) half.y = 1;
    // A plane has no thickness, so its eight corners fall on four points.
    if (mr->primitive == engine::PrimitiveType::Plane) half = engine::Vec3(5, 0, 5);
    // Bits 0, 1 and 2 of c pick the sign on x, y and z: c = 5 gives +x, -y, +z.
    for (int c = 0; c < 8; ++c) {
      const engine::Vec3 local((c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y, (c & 4) ? half.z : -half.z);
      const engine::Vec3 p = cam->WorldToScreenPoint(engine::Vec3(m * engine::Vec4(local, 1)), screen);
      // A corner at or behind the camera has no usable projection; the box is then built from the
      // remaining corners.
      if (p.z <= 0.05f) continue;
      lo = glm::min(lo, engine::Vec2(p));
      hi = glm::max(hi, engine::Vec2(p));
      any = true;
    }
  }
  if (!any) return nullptr;
  // Clipping turns a box that lies off screen inside out: x from -50 to -10 becomes lo.x 0 and
  // hi.x -10, which the next test turns into null.
  lo = glm::max(lo, engine::Vec2(0));
  hi = glm::min(hi, screen);
  if (hi.x <= lo.x || hi.y <= lo.y) return nullptr;
  // Left, bottom, width, height: lo (-20, 30) and hi (100, 90) on an 800x600 screen give [0, 30,
  // 100, 60].
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

nlohmann::json MissionSnapshot() {
  using nlohmann::json;
  engine::Engine* eng = engine::Engine::Current();
  engine::Object* living = eng ? eng->world().FindWithTag("LivingObj") : nullptr;
  if (!living) return nullptr;
  json j = json::object();
  // Without a TargetsGroup both target entries are null, but actors and props are still reported.
  if (const TargetsGroup* group = living->GetComponent<TargetsGroup>()) {
    json names = json::array();
    // An empty handle is written as null, not skipped, so the later names keep their places in the
    // order.
    for (auto& h : group->targetList) names.push_back(h ? json(h->name()) : json(nullptr));
    j["targets"] = names;
    j["byOrder"] = group->isByOrder;
  } else {
    j["targets"] = nullptr;
    j["byOrder"] = nullptr;
  }
  json actors = json::array();
  for (size_t i = 0; i < living->childCount(); ++i) {
    engine::Object* o = living->GetChild(i);
    json a = json::object();
    a["name"] = o->name();
    const EventLineBase* walker = o->GetComponent<EventLineBase>();
    a["state"] = walker ? json(engine::EnumName(walker->movestate)) : json(nullptr);
    // The cast of a null walker is null as well, so an actor without one takes the same path as a
    // car.
    const PeopleAction* person = dynamic_cast<const PeopleAction*>(walker);
    // For anyone but a PeopleAction, dead is false, damage is null and the ShouldBeKill key is
    // absent, so readers must test for that key.
    a["dead"] = person ? person->isDead : false;
    a["damage"] = person ? json(person->getDamage) : json(nullptr);
    if (person) a["ShouldBeKill"] = person->ShouldBeKill;
    const engine::Vec3 p = o->transform().position();
    a["position"] = {p.x, p.y, p.z};
    a["screenRect"] = ScreenRectOf(o);
    actors.push_back(a);
  }
  j["actors"] = actors;
  json props = json::array();
  // Props are searched for in the whole world, not just under the mission object.
  for (RigBShooted* prop : eng->world().FindObjectsOfType<RigBShooted>()) {
    const engine::Rigidbody* body = prop->rb.get();
    const engine::Vec3 p = prop->transform().position();
    props.push_back({{"name", prop->gameObject()->name()},
                     {"pushes", prop->hasBeShooted},
                     {"damage", prop->getDamage},
                     {"kinematic", body ? json(body->isKinematic) : json(nullptr)},
                     {"position", {p.x, p.y, p.z}}});
  }
  j["props"] = props;
  return j;
}

void InstallActorSections() {
  engine::automation::RegisterSection("mission", [] { return MissionSnapshot(); });
  // The briefing's portraits: who is pictured where, while the card shows.
  engine::ui::SetUiSnapshotPart("portraits", []() -> nlohmann::json {
    engine::Engine* eng = engine::Engine::Current();
    // Searched for on each call, so the part is null whenever no portrait is found.
    TargetPortrait* tp = eng ? eng->world().FindObjectOfType<TargetPortrait>() : nullptr;
    return tp ? tp->Describe() : nlohmann::json(nullptr);
  });
}

}  // namespace game
