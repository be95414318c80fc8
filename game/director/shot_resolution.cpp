// GameMana's shot resolution and effects: how a death decides a mission, the
// fright at every shot, and the named effects of the start scene.
#include <algorithm>

#include "engine/fx/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/render_components.h"
#include "engine/platform/log.h"
#include "engine/scene/camera.h"
#include "engine/root/engine.h"
#include "game/actors/event_line_base.h"
#include "game/actors/people_action.h"
#include "game/actors/targets_group.h"
#include "game/director/game_mana.h"

namespace game {
namespace {

// Null means either that no such effect was found at start or that its object is gone; callers
// treat both alike.
engine::Object* EffectOf(const std::map<PARTICALSET, engine::Handle<engine::Object>>& dic, PARTICALSET which) {
  auto it = dic.find(which);
  return it == dic.end() ? nullptr : it->second.get();
}

void PlayEffect(engine::Object* fx) {
  if (auto* ps = fx ? fx->GetComponent<engine::ParticleSystem>() : nullptr) ps->Play();
}

// The rotation taking +y onto `to` (unit).
engine::Quat UpTo(const engine::Vec3& to) {
  const engine::Vec3 up(0, 1, 0);
  const float d = glm::dot(up, to);
  // For a direction close to straight down, the cross product and 1 + d both approach zero, and
  // normalizing below would have nothing to work with.
  if (d < -0.9999f) return engine::Quat(0, 1, 0, 0);  // half a turn about x
  const engine::Vec3 c = glm::cross(up, to);
  // Half-angle form with w first: 1 + d and the cross product are already in the right ratio, so
  // no trigonometry is needed. For +x, d is 0 and c is (0, 0, -1), which normalizes to a quarter
  // turn about -z.
  return glm::normalize(engine::Quat(1 + d, c.x, c.y, c.z));
}

float DistanceScale(const engine::Vec3& at) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return 1;
  // A hit at 10 m gives 1, at 50 m gives 2, and from 75 m on it stays at 3.
  return std::clamp(glm::distance(cam->transform().position(), at) / 25.0f, 1.0f, 3.0f);
}

}  // namespace

int GameMana::TryShoot(engine::Transform* trans) {
  // The handle is empty after EndMission, so the group is looked up again when needed.
  if (!livingObj) livingObj = world()->FindWithTag("LivingObj");
  TargetsGroup* group = livingObj ? livingObj->GetComponent<TargetsGroup>() : nullptr;
  if (!group) {
    engine::LogError("TryShoot: the mission has no TargetsGroup on its \"LivingObj\"");
    return -1;
  }
  engine::Object* dead = trans ? trans->gameObject() : nullptr;
  auto& list = group->targetList;
  // The test on dead keeps a null transform from matching an expired handle in the list, since
  // both would compare as null.
  auto found = std::find_if(list.begin(), list.end(), [dead](const engine::Handle<engine::Object>& h) {
    return dead && h.get() == dead;
  });
  if (found == list.end()) {
    lastRefusal_ = LoseCause::Bystander;
    return -1;
  }
  // Set ahead of the checks because both refusals below share it. It therefore also stands after
  // an allowed kill, and LastRefusal() tells something only after a -1.
  lastRefusal_ = LoseCause::WrongOrder;
  if (group->isByOrder) {
    // With targets A, B in order, shooting B first returns -1 and leaves the list alone; A returns
    // 0, and B, now at the front, returns 1.
    if (found != list.begin()) return -1;
  } else {
    // dead cannot be null here, because a match was found. Without an order, being on the list is
    // not enough: the person must also be marked ShouldBeKill.
    const PeopleAction* person = dead->GetComponent<PeopleAction>();
    if (!person || !person->ShouldBeKill) return -1;
  }
  list.erase(found);
  return list.empty() ? 1 : 0;
}

void GameMana::ScareAll() {
  livingObj = world()->FindWithTag("LivingObj");
  engine::Object* group = livingObj.get();
  if (!group) return;
  for (size_t i = 0; i < group->childCount(); ++i)
    if (auto* walker = group->GetChild(i)->GetComponent<EventLineBase>(); walker && walker->ScareGun)
      walker->SetScare();
}

void GameMana::HitPartical(engine::Transform* target, const engine::Vec3& hitpoint) {
  // Moves the shared effect and returns it, or null if it is missing, which play then ignores.
  auto place = [this](PARTICALSET which, const engine::Vec3& at) {
    engine::Object* fx = EffectOf(ParticalDic, which);
    if (fx) fx->transform().SetPosition(at);
    return fx;
  };
  // Authored for a hit 25 m off; farther hits grow so the scope still shows them.
  const float scale = DistanceScale(hitpoint);
  auto play = [&](PARTICALSET which, engine::Object* fx) {
    auto* ps = fx ? fx->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!ps) return;
    // The authored values are stored the first time an effect is used, and every scaling starts
    // from them. Scaling the current values instead would compound: two hits at 50 m would give
    // four times the size, not twice.
    auto [it, fresh] = authoredFx_.try_emplace(which, ps->startSize, ps->startSpeed);
    ps->startSize = it->second.first * scale;
    ps->startSpeed = it->second.second * scale;
    ps->Play();
  };
  if (target && target->gameObject()->GetComponent<PeopleAction>()) {
    play(PARTICALSET::XUEYE, place(PARTICALSET::XUEYE, hitpoint));
    play(PARTICALSET::BOOM, place(PARTICALSET::BOOM, hitpoint + engine::Vec3(0, 1, 0)));
    return;
  }
  if (engine::Object* fx = place(PARTICALSET::QIANGHUO, hitpoint)) {
    // The effect must already stand at the hit point, since the direction to the camera is taken
    // from its position.
    if (engine::Camera* cam = engine::Camera::main()) fx->transform().LookAt(cam->transform().position());
    play(PARTICALSET::QIANGHUO, fx);
  }
}

void GameMana::ImpactMark(engine::Transform* target, const engine::Vec3& point, const engine::Vec3& normal) {
  // A normal shorter than about 0.001 has no usable direction and could not be normalized below.
  if (glm::dot(normal, normal) < 1e-6f) return;
  // Marks that have run out leave empty handles behind; dropping them first makes the cap count
  // only marks still in the scene.
  std::erase_if(marks, [](const engine::Handle<engine::Object>& h) { return !h; });
  // Leaves at most 11 entries, so adding the new one reaches kMaxMarks and no more. The front is
  // the oldest, as new marks are appended.
  while (marks.size() >= kMaxMarks) {
    if (engine::Object* old = marks.front().get()) world()->Destroy(old);
    marks.erase(marks.begin());
  }
  // A dark hole in a pale chipped ring, lying on the surface; a cylinder's axis is y.
  const float scale = DistanceScale(point);
  engine::Object* mark = world()->CreateObject("ImpactMark");
  // Raised a little along the normal so that the discs do not share a plane with the surface and
  // flicker against it.
  mark->transform().SetPosition(point + normal * 0.015f);
  mark->transform().SetRotation(UpTo(glm::normalize(normal)));
  auto disc = [&](const char* name, float diameter, engine::Color color, float lift) {
    engine::Object* o = world()->CreateObject(name, mark);
    // lift is along the mark's local y, which the rotation above turned onto the surface normal.
    // The hole sits 0.003 above the ring, so its top face is not buried in the equally thick ring.
    o->transform().SetLocalPosition({0, lift, 0});
    o->transform().SetLocalScale({diameter * scale, 0.004f, diameter * scale});
    auto* mr = o->AddComponent<engine::MeshRenderer>();
    mr->primitive = engine::PrimitiveType::Cylinder;
    mr->color = color;
  };
  disc("Chips", 0.26f, {0.86f, 0.82f, 0.74f, 0.55f}, 0);
  disc("Hole", 0.12f, {0.06f, 0.05f, 0.05f, 0.95f}, 0.003f);
  // Marks on a prop that can move ride along with it (props are not scaled unevenly).
  if (target && target->gameObject()->GetComponent<engine::Rigidbody>())
    mark->SetParent(target->gameObject(), /*worldPositionStays=*/true);
  marks.emplace_back(mark);
  // The mark and this are passed as parameters because a coroutine copies those into its frame,
  // while lambda captures would be lost with the temporary lambda at the first wait. The handle is
  // tested afterwards because the cap may already have destroyed the mark.
  StartCoroutine([](engine::Handle<engine::Object> m, GameMana* self) -> engine::Sequence {
    co_await engine::WaitSeconds(kMarkSeconds);
    if (m) self->world()->Destroy(m.get());
  }(engine::Handle<engine::Object>(mark), this));
}

void GameMana::PlayPar(PARTICALSET type, float delaytime) {
  // The effect is looked up when it plays: the dictionary holds weak handles.
  StartCoroutine([](GameMana* self, PARTICALSET which, float delay) -> engine::Sequence {
    co_await engine::WaitSeconds(delay);
    // PlayEffect accepts null, so an effect that is gone when the delay ends is skipped without a
    // message.
    PlayEffect(EffectOf(self->ParticalDic, which));
  }(this, type, delaytime));
}

engine::Object* GameMana::GetBloodPar() {
  // Returns null when there is no live bleeding effect, so the caller has to check. The shared
  // original is neither moved nor renamed, which lets several copies exist at once.
  engine::Object* templ = EffectOf(ParticalDic, PARTICALSET::BLOODING);
  if (!templ) return nullptr;
  engine::Object* copy = world()->Instantiate(templ);
  copy->SetName("newBlood");
  return copy;
}

}  // namespace game
