#pragma once
// LoadScene: the practice range's reload tool. Space reloads "Test1" at once and
// puts the actors' root (the object tagged "LivingObj") at the origin; A puts it
// there without a reload. It survives the reloads it makes, so a reloaded range's
// own copy removes itself. While it lives, the director's space shortcut is off.
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"

namespace game {

class LoadScene : public engine::Component {
 public:
  engine::Handle<engine::Object> test;  // the actors' root

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool counted_ = false;
};

}  // namespace game
