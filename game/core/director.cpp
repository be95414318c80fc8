/*
 * Looks the director up by the camera's tag on each call, keeping no pointer that a scene change
 * could leave stale.
 */
#include "game/core/director.h"

#include "engine/root/engine.h"
#include "engine/scene/object.h"

namespace game {

Director* Director::OfMainCamera() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return nullptr;
  engine::Object* cam = eng->world().FindWithTag("MainCamera");
  return cam ? cam->GetComponent<Director>() : nullptr;
}

}  // namespace game
