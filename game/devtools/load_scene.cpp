/*
 * Keeps one reload tool alive across scene loads and counts it in dev_keys::SpaceTakers while it
 * lives. Awake decides which copy stays, and the later methods act only for that one, through
 * counted_.
 */
#include "game/devtools/load_scene.h"

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/scene/world.h"
#include "game/core/dev_keys.h"

namespace game {

void LoadScene::Awake() {
  for (LoadScene* other : world()->FindObjectsOfType<LoadScene>(true))
    if (other != this && other->gameObject()->dontDestroyOnLoad()) {
      // The tool that reloaded the range is already here.
      world()->Destroy(gameObject());
      return;
    }
  ++dev_keys::SpaceTakers();
  counted_ = true;
}

void LoadScene::Start() {
  // A duplicate returned from Awake uncounted, so it must not make itself persistent.
  if (!counted_) return;
  world()->DontDestroyOnLoad(gameObject());
  if (engine::Object* o = world()->FindWithTag("LivingObj")) test = o;
}

void LoadScene::Update() {
  if (!counted_) return;
  engine::Input* in = engine::Input::Get();
  if (in && in->GetKeyDown(engine::KeyCode::Space)) {
    (void)world()->LoadScene("Test1");  // a failed load is logged by the world
    if (test) test->transform().SetPosition({0, 0, 0});
  }
  // The handle can be empty when the old root is gone, so the tag is searched again until found.
  if (!test) {
    engine::LogError("Loading!!!");
    if (engine::Object* o = world()->FindWithTag("LivingObj")) test = o;
  }
  if (in && in->GetKeyDown(engine::KeyCode::A) && test) test->transform().SetPosition({0, 0, 0});
}

void LoadScene::OnDestroy() {
  if (counted_) --dev_keys::SpaceTakers();
  counted_ = false;
}

}  // namespace game
