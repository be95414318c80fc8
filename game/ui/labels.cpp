/*
 * Turns the game state into label text. Events of the game manager lead to a subclass method that
 * builds a string, and LabelComponent::Write puts it on the Text of the same object. Subscriptions
 * are keyed by the component's address and dropped in OnDestroy. The helpers at the top shorten
 * money amounts and build the row names by which mission tips are looked up.
 */
#include "game/ui/labels.h"

#include <charconv>
#include <cmath>

#include "engine/base/portability.h"
#include "engine/platform/settings.h"
#include "engine/root/engine.h"
#include "engine/scene/object.h"
#include "game/core/game_manager_sig.h"

namespace game {
namespace {

// Mission 7 gives "Level7", the key passed to TipOf.
std::string Row(std::int32_t n) { return std::string("Level").append(std::to_string(n)); }

std::string Shortest(double v) {
  char buf[64];
  auto r = engine::port::ToCharsFixed(buf, buf + sizeof buf, v);
  // The end pointer sets the length, as to_chars style output has no terminating zero.
  return std::string(buf, r.ptr);
}

// Rounded to `decimals` places as a double, halves to the even neighbour.
double RoundEven(double v, int decimals) {
  // Handles 0 or 1 decimals; a larger count would still round to one place.
  const double scale = decimals == 0 ? 1.0 : 10.0;
  // nearbyint follows the current rounding mode, which by default sends ties to the even
  // neighbour.
  return std::nearbyint(v * scale) / scale;
}

}  // namespace

// 1250 gives 1.25, then 12.5, which rounds to the even 12, so "1.2K"; 2000 gives "2K". The tier is
// chosen before rounding, so 999999 becomes "1000K". Negative amounts fall through to the plain
// integer.
std::string MoneyText(std::int32_t m) {
  const char* suffix;
  float divisor;
  int decimals = 1;
  if (m >= 1000000000) {
    divisor = 1e9f, suffix = "B", decimals = 0;
  } else if (m >= 1000000) {
    divisor = 1e6f, suffix = "M";
  } else if (m >= 1000) {
    divisor = 1e3f, suffix = "K";
  } else {
    return std::to_string(m);
  }
  const float q = static_cast<float>(m) / divisor;
  return Shortest(RoundEven(static_cast<double>(q), decimals)) + suffix;
}

std::string GunRequirementText(std::int32_t mission) {
  // Half the mission number rounded up: missions 5 and 6 both give level 3.
  const auto n = static_cast<long long>(std::ceil(static_cast<double>(mission) * 0.5));
  return std::string(
             "<color=grey> - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -</color> <color=red> LEVEL ")
      .append(std::to_string(n))
      .append(" GUN</color><color=grey> or above is needed.</color> ");
}

engine::ui::Text* LabelComponent::label() {
  // Looked up on first use and again whenever the handle is empty, so callers need no set-up step
  // but must accept null.
  if (!label_) label_ = gameObject()->GetComponent<engine::ui::Text>();
  return label_.get();
}

void LabelComponent::Write(const std::string& text) {
  if (engine::ui::Text* t = label(); t && t->text != text) t->text = text;
}

void MoneySubscriber::Awake() {
  GameManagerSig& gm = GameManagerSig::Instance();
  // Subscribing comes before the assignment below, or this label would miss the change that the
  // assignment announces.
  gm.MoneyChangeEvent.Add(this, [this] { OnMoneyChange(); });
  gm.SetMyMoney(engine::Engine::Current()->settings().GetInt(kMyMoneyKey, 0));
}

void MoneySubscriber::OnDestroy() {
  // The stored callback captures this, so it must be gone before the component is. Existing() may
  // give null, and then there is nothing to leave.
  if (GameManagerSig* gm = GameManagerSig::Existing()) gm->MoneyChangeEvent.Remove(this);
}

void MoneySubscriber::OnMoneyChange() { Write(MoneyText(GameManagerSig::Instance().MyMoney())); }

void LevelLabel::OnEnable() {
  GameManagerSig::Instance().LevelChangeEvent.Add(this, [this] { Refresh(); });
}

void LevelLabel::OnDestroy() {
  if (GameManagerSig* gm = GameManagerSig::Existing()) gm->LevelChangeEvent.Remove(this);
}

void LevelSubscriber::ShowCurLevel() {
  engine::Settings& s = engine::Engine::Current()->settings();
  Write("Level " + std::to_string(s.HasKey(kMyMaxLevelKey) ? s.GetInt(kMyMaxLevelKey) : 1));
}

void LevelBeforeSubscribe::ChangeBeforeLevelDesp() {
  Write("Level " + std::to_string(GameManagerSig::Instance().MySofarLevel));
}

void TipTargetSubscribe::ChangeTargetText2() {
  GameManagerSig& gm = GameManagerSig::Instance();
  if (const TipInfo* tip = gm.TipOf(Row(gm.MySofarLevel))) Write("TARGET: " + tip->Target);
}

void TipDesSubscribe::ChangeDescriptionText() {
  GameManagerSig& gm = GameManagerSig::Instance();
  if (const TipInfo* tip = gm.TipOf(Row(gm.MySofarLevel))) Write("DESCRIPTION: " + tip->Description);
}

void GunDespSubscribe::ShowGunDes() { Write(GunRequirementText(GameManagerSig::Instance().MySofarLevel)); }

void WinCashSubscriber::OnWinCash() {
  GameManagerSig& gm = GameManagerSig::Instance();
  if (const TipInfo* tip = gm.TipOf(Row(gm.MySofarLevel))) Write("+" + GameManagerSig::ShortCash(tip->Reward));
}

}  // namespace game
