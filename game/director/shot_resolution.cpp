// GameMana's shot resolution and effects: how a death decides a mission, the
// fright at every shot, and the named effects of the start scene.
#include <algorithm>

#include "engine/fx/particle_system.h"
#include "engine/platform/log.h"
#include "engine/scene/camera.h"
#include "engine/root/engine.h"
#include "game/actors/event_line_base.h"
#include "game/actors/people_action.h"
#include "game/actors/targets_group.h"
#include "game/director/game_mana.h"

namespace game {
namespace {

engine::Object* EffectOf(const std::map<PARTICALSET, engine::Handle<engine::Object>>& dic, PARTICALSET which) {
  auto it = dic.find(which);
  return it == dic.end() ? nullptr : it->second.get();
}

void PlayEffect(engine::Object* fx) {
  if (auto* ps = fx ? fx->GetComponent<engine::ParticleSystem>() : nullptr) ps->Play();
}

}  // namespace

int GameMana::TryShoot(engine::Transform* trans) {
  if (!livingObj) livingObj = world()->FindWithTag("LivingObj");
  TargetsGroup* group = livingObj ? livingObj->GetComponent<TargetsGroup>() : nullptr;
  if (!group) {
    engine::LogError("TryShoot: the mission has no TargetsGroup on its \"LivingObj\"");
    return -1;
  }
  engine::Object* dead = trans ? trans->gameObject() : nullptr;
  auto& list = group->targetList;
  auto found = std::find_if(list.begin(), list.end(), [dead](const engine::Handle<engine::Object>& h) {
    return dead && h.get() == dead;
  });
  if (found == list.end()) {
    lastRefusal_ = LoseCause::Bystander;
    return -1;
  }
  lastRefusal_ = LoseCause::WrongOrder;
  if (group->isByOrder) {
    if (found != list.begin()) return -1;
  } else {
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
  auto place = [this](PARTICALSET which, const engine::Vec3& at) {
    engine::Object* fx = EffectOf(ParticalDic, which);
    if (fx) fx->transform().SetPosition(at);
    return fx;
  };
  if (target && target->gameObject()->GetComponent<PeopleAction>()) {
    PlayEffect(place(PARTICALSET::XUEYE, hitpoint));
    PlayEffect(place(PARTICALSET::BOOM, hitpoint + engine::Vec3(0, 1, 0)));
    return;
  }
  if (engine::Object* fx = place(PARTICALSET::QIANGHUO, hitpoint)) {
    if (engine::Camera* cam = engine::Camera::main()) fx->transform().LookAt(cam->transform().position());
    PlayEffect(fx);
  }
}

void GameMana::PlayPar(PARTICALSET type, float delaytime) {
  // The effect is looked up when it plays: the dictionary holds weak handles.
  StartCoroutine([](GameMana* self, PARTICALSET which, float delay) -> engine::Sequence {
    co_await engine::WaitSeconds(delay);
    PlayEffect(EffectOf(self->ParticalDic, which));
  }(this, type, delaytime));
}

engine::Object* GameMana::GetBloodPar() {
  engine::Object* templ = EffectOf(ParticalDic, PARTICALSET::BLOODING);
  if (!templ) return nullptr;
  engine::Object* copy = world()->Instantiate(templ);
  copy->SetName("newBlood");
  return copy;
}

}  // namespace game
