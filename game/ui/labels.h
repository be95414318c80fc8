#pragma once
// The data-bound labels: seven components that keep the text label on their own
// object in step with the global game state.
//
//   MoneySubscriber       money-changed event  money text of MyMoney (MoneyText)
//   LevelSubscriber       level-changed event  "Level " + stored MyMaxLevel (1 when missing)
//   LevelBeforeSubscribe  level-changed event  "Level " + MySofarLevel
//   TipTargetSubscribe    level-changed event  "TARGET: " + the mission's Target
//   TipDesSubscribe       level-changed event  "DESCRIPTION: " + its Description
//   GunDespSubscribe      level-changed event  the gun requirement (GunRequirementText)
//   WinCashSubscriber     OnWinCash() called by the scene: "+" + ShortCash of the Reward
//
// Promises:
// - MoneySubscriber subscribes once before its first frame (at its creation, so a
//   label on a menu that is hidden at start follows the money from the start), then
//   assigns MyMoney from the stored "MyMoney" (0 when missing), which fills every
//   money label.
//   The level labels subscribe each time they are enabled, removing first, so a
//   second enabling never subscribes twice. None leaves on disable (a hidden label
//   keeps following the state); all leave when destroyed.
// - A label shows its scene text until the first event after it subscribed; a
//   mission without a level-table row leaves the target, description and cash
//   labels unchanged.
// - CallOnEnable invokes its "onEnable" calls each time its object is enabled:
//   the scene's way to call OnWinCash when a menu appears.
#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace game {

// m >= 1e9: m/1e9 whole + "B"; >= 1e6: one decimal + "M"; >= 1e3: one decimal + "K";
// else the plain integer. Float division, rounded as a double with ties to even,
// printed in the shortest plain form.
std::string MoneyText(std::int32_t m);
std::string GunRequirementText(std::int32_t mission);

// Base: the label on the component's own object.
class LabelComponent : public engine::Component {
 public:
  engine::ui::Text* label();
  void Write(const std::string& text);

 private:
  engine::Handle<engine::ui::Text> label_;
};

class MoneySubscriber : public LabelComponent {
 public:
  void Awake() override;
  void OnDestroy() override;
  void OnMoneyChange();
};

// Base of the labels that follow the level-changed event.
class LevelLabel : public LabelComponent {
 public:
  void OnEnable() override;
  void OnDestroy() override;
  virtual void Refresh() = 0;
};

class LevelSubscriber : public LevelLabel {
 public:
  void Refresh() override { ShowCurLevel(); }
  void ShowCurLevel();
};

class LevelBeforeSubscribe : public LevelLabel {
 public:
  void Refresh() override { ChangeBeforeLevelDesp(); }
  void ChangeBeforeLevelDesp();
};

class TipTargetSubscribe : public LevelLabel {
 public:
  void Refresh() override { ChangeTargetText2(); }
  void ChangeTargetText2();
};

class TipDesSubscribe : public LevelLabel {
 public:
  void Refresh() override { ChangeDescriptionText(); }
  void ChangeDescriptionText();
};

class GunDespSubscribe : public LevelLabel {
 public:
  void Refresh() override { ShowGunDes(); }
  void ShowGunDes();
};

class WinCashSubscriber : public LabelComponent {
 public:
  void OnWinCash();
};

class CallOnEnable : public engine::Component {
 public:
  engine::ui::UiEvent<> onEnable;
  void OnEnable() override { onEnable.Invoke(); }
};

}  // namespace game
