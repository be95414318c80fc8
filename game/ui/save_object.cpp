/*
 * Asks the world, at start, to carry this object over into later scenes.
 */
#include "game/ui/save_object.h"

#include "engine/scene/world.h"

namespace game {

void SaveObject::Start() { world()->DontDestroyOnLoad(gameObject()); }

}  // namespace game
