#pragma once
// The start scene booted headless, and small routes and people built in code on
// the start scene's "LivingObj", with shortcuts to the game's singletons.
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/root/engine.h"
#include "game/actors/car_action.h"
#include "game/actors/event_line_imp.h"
#include "game/actors/guide_base.h"
#include "game/actors/people_action.h"
#include "game/actors/targets_group.h"
#include "game/director/game_mana.h"
#include "game/core/game_manager_sig.h"
#include "game/director/gaming_fsm.h"
#include "game/workshop/game_information.h"
#include "support/game_harness.h"

namespace game {

using MS = EventLineBase::MOVESTATE;

// Prefix + text, appended: g++ 12 warns falsely (-Wrestrict) on literal + temporary string.
inline std::string Named(std::string prefix, const std::string& rest) { return prefix.append(rest); }

struct Stop {
  engine::Vec3 at;
  float wait = 1;
  float move = 1;
  bool endByMyself = false;
};

class ActorsTest : public ::testing::Test {
 protected:
  void Boot() {
    ASSERT_TRUE(h.LoadScene("StartMenu"));
    h.Step();
    living = h.world().FindWithTag("LivingObj");
    ASSERT_NE(living, nullptr);
  }
  // A mission scene handed over and waiting in its pre-mission menu; its own
  // actors stay where they are (nothing starts them).
  void BootMission(int n) {
    Boot();
    gm().LoadLevel(Named("Level", std::to_string(n)));
    ASSERT_TRUE(h.StepUntil([&] {
      return h.world().activeSceneName() == Named("Level", std::to_string(n)) && state() == GAMEPROCESSSTATE::MENUING;
    }));
    living = h.world().FindWithTag("LivingObj");
    ASSERT_NE(living, nullptr);
  }
  GameManagerSig& gm() { return GameManagerSig::Instance(); }
  GameMana& director() { return *GameMana::OfMainCamera(); }
  GAMEPROCESSSTATE state() { return gm().CurrentState(); }
  float dt() { return h.engine().time().fixedDeltaTime; }
  double Now() { return h.engine().time().time; }

  // A route of plain guides (or of G) under a root of its own (not an actor).
  template <class G = GuideBase>
  engine::Object* Route(const std::string& name, std::initializer_list<Stop> stops) {
    engine::Object* r = h.world().CreateObject(Named("Route", name));
    int i = 0;
    for (const Stop& s : stops) {
      engine::Object* p = h.world().CreateObject(Named("P", std::to_string(i++)), r);
      p->transform().SetPosition(s.at);
      auto* g = p->AddComponent<G>();
      g->waitTime = s.wait;
      g->moveTime = s.move;
      g->EndByMyself = s.endByMyself;
    }
    return r;
  }
  GuideBase* GuideAt(engine::Object* route, int i) { return route->GetChild(i)->GetComponent<GuideBase>(); }

  template <class T = EventLineImp>
  T* Actor(const std::string& name, engine::Object* route, bool loop = false, bool start = true) {
    engine::Object* o = h.world().CreateObject(name, living);
    auto* a = o->AddComponent<T>();
    a->ActionPoints = route;
    a->loop = loop;
    a->StartAction = start;
    return a;
  }
  // A person with an animator (no body parts: the parameters are what counts).
  PeopleAction* Person(const std::string& name, engine::Object* route, bool loop = false, bool start = true) {
    engine::Object* o = h.world().CreateObject(name, living);
    o->AddComponent<engine::Animator>();
    auto* p = o->AddComponent<PeopleAction>();
    p->ActionPoints = route;
    p->loop = loop;
    p->StartAction = start;
    return p;
  }
  TargetsGroup& Group(std::initializer_list<engine::Object*> targets, bool byOrder = false) {
    auto* g = living->GetComponent<TargetsGroup>();
    if (!g) g = living->AddComponent<TargetsGroup>();
    g->isByOrder = byOrder;
    g->targetList.clear();
    for (engine::Object* t : targets) g->targetList.emplace_back(t);
    return *g;
  }
  void SetGunLevel(int level) { GameInformation::_Instance->getDataObj().SetMaxLevelGun(level); }

  // Physics steps (one per frame of exactly the fixed step).
  void Steps(int n = 1) { h.Step(n, dt()); }

  sftest::GameHarness h;
  engine::Object* living = nullptr;
};

}  // namespace game
