#pragma once
// LevelSelector: one mission button of the mission list. Its label's text is the
// mission number. The button opens exactly when the stored "MyMaxLevel" reaches
// that number, with the canvas's unlocked picture, else the locked one; this is
// read again every time the list shows. A click loads the mission.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

class LevelSelector : public engine::Component {
 public:
  std::string levelstr = "0";
  engine::Handle<engine::ui::Button> btn;
  engine::Handle<engine::ui::Text> text;

  void Start() override;
  void OnEnable() override;
  void OnSelectLevel();

  // The mission number of levelstr; 0 when it is not a whole number.
  int Number() const;

 private:
  void Apply(bool lockOnly);
};

}  // namespace game
