#pragma once
// PracticeRange: the test range ("Test1") starts play by itself when the game is
// launched straight into it (sniperforge --scene Test1): at its start, if the game
// is showing menus, it asks for the play menu and enters play 0.7 s later, as the
// pre-mission play control does. Reached by a scene load, it leaves the game to
// the usual hand-over (pre-mission menu, play control).
#include "engine/scene/component.h"

namespace game {

class PracticeRange : public engine::Component {
 public:
  void Start() override;

 private:
  engine::Sequence StartPlay();
};

}  // namespace game
