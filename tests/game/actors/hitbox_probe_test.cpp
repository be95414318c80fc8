/*
 * Prints which object carries the main collider of the pickpocket's rigidbody before and after his
 * death, and how often "turned" was logged around the win and the scene change; it checks only
 * that the mission loads and that body and collider exist.
 */
#include "actors_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
namespace game {
TEST_F(ActorsTest, Probe) {
  Boot();
  gm().LoadLevel("Level1");
  ASSERT_TRUE(h.StepUntil([&] { return h.world().activeSceneName() == "Level1"; }));
  h.Step();
  engine::Object* p = h.world().Find("LivingObj/Pickpocket");
  auto* rb = p->GetComponent<engine::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  ASSERT_NE(rb->mainCollider(), nullptr);
  printf("primary on %s\n", rb->mainCollider()->gameObject()->name().c_str());
  for (int i = 0; i < 5; ++i) { h.Step(); printf("step %d primary %s\n", i, rb->mainCollider()->gameObject()->name().c_str()); }
  p->GetComponent<PeopleAction>()->ToDead();
  // A line appears only for frames in which the main collider sits on some object other than the
  // person.
  for (int i = 0; i < 60; ++i) { h.Step(); if (rb->mainCollider()->gameObject() != p) printf("step %d primary %s\n", i, rb->mainCollider()->gameObject()->name().c_str()); }
  printf("before teardown turned=%d\n", h.CountLogged("turned"));
  gm().ToGameWin();
  h.StepSeconds(2);
  printf("after win turned=%d\n", h.CountLogged("turned"));
  h.LoadScene("StartMenu");
  printf("after load turned=%d\n", h.CountLogged("turned"));
}
}
