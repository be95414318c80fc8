/*
 * Plays the gun workshop through injected touches, as a state machine that BeforeFrame advances
 * from Enter through Entering, Playing and Leaving to Done. Act makes one decision at a time from
 * the live grid and queues the touches for it. BeforeFrame then feeds that queue to the input, one
 * touch per frame, and asks for no new decision until the queue is empty and the short pause is
 * over. Thus a decision sees the grid as it stands after the previous gesture was played out.
 */
#include "app/autoplay_workshop.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/game_view.h"
#include "engine/input/input.h"
#include "engine/root/engine.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_manager_sig.h"
#include "game/ui/ui_manager.h"
#include "game/workshop/element.h"
#include "game/workshop/game_information.h"

namespace app {
namespace {

constexpr int kFinger = 8;            // neither the aiming finger nor the launcher's clicks
constexpr double kThink = 0.12;       // seconds between two decisions, as a quick player
constexpr int kDragSteps = 8;         // moves between the press and the lift
constexpr double kOfferPatience = 9;  // seconds for a slot offer's advertisement to pay

game::UIManager* Menus() {
  game::GameManagerSig* gm = game::GameManagerSig::Existing();
  return gm ? gm->uimanager.get() : nullptr;
}

bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }

// An absent object, one without a RectTransform and one hidden through a parent all give nullopt,
// so callers can pass the result of a lookup straight in and test once.
std::optional<engine::Vec2> CentreOf(engine::Object* o) {
  auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rt || !o->activeInHierarchy()) return std::nullopt;
  const engine::ui::Rect r = rt->screenRect();
  return engine::Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

}  // namespace

WorkshopPlay::WorkshopPlay(WorkshopGoal goal, std::ostream& out) : goal_(goal), out_(out) {}

void WorkshopPlay::Tap(engine::Vec2 at) {
  touches_.push_back({static_cast<int>(engine::TouchEvent::Down), at});
  touches_.push_back({static_cast<int>(engine::TouchEvent::Up), at});
}

// Queues ten touches: the press at from, eight moves and the lift at to. The moves sit at t =
// 0.125, 0.25 and so on up to 1, so the finger has already reached the target when it lifts there.
void WorkshopPlay::Drag(engine::Vec2 from, engine::Vec2 to) {
  touches_.push_back({static_cast<int>(engine::TouchEvent::Down), from});
  for (int i = 1; i <= kDragSteps; ++i) {
    const float t = static_cast<float>(i) / kDragSteps;
    touches_.push_back({static_cast<int>(engine::TouchEvent::Move), from + (to - from) * t});
  }
  touches_.push_back({static_cast<int>(engine::TouchEvent::Up), to});
}

bool WorkshopPlay::TapObject(engine::Object* o) {
  auto c = CentreOf(o);
  if (!c) return false;
  Tap(*c);
  return true;
}

void WorkshopPlay::Finish(bool ok, const std::string& note) {
  failed_ = !ok;
  note_ = note;
  stage_ = Stage::Done;
  if (!ok) out_ << "workshop: " << note << "\n" << std::flush;
}

bool WorkshopPlay::BeforeFrame(engine::Engine& eng) {
  if (stage_ == Stage::Done) return true;
  // This comes ahead of the pause check and the stage logic, so nothing interrupts a started drag.
  // At 60 frames a second a drag's ten touches outlast kThink (about 0.17 s against 0.12 s), while
  // a tap's two leave a remainder to wait.
  if (!touches_.empty()) {
    const Touch t = touches_.front();
    touches_.pop_front();
    engine::Input::Get()->Inject(kFinger, static_cast<engine::TouchEvent>(t.phase), t.at);
    return false;
  }
  const double now = eng.time().unscaledTime;
  if (now < busyUntil_) return false;
  // An advertisement on screen takes every touch: wait for its close control.
  if (engine::Object* ad = eng.world().Find("HouseAd"); ad && ad->activeInHierarchy()) {
    engine::Object* close = ad->FindChild("Close");
    if (Shown(close) && TapObject(close)) busyUntil_ = now + kThink;
    return false;
  }
  game::UIManager* ui = Menus();
  game::Element* el = game::Element::_Instance;
  switch (stage_) {
    case Stage::Enter: {
      auto shop = ControlFor("OnClickShop");
      if (!ui || !el || !shop) return false;
      // since_ starts negative, meaning that the menu has not been seen yet; the first frame with
      // the shop control present starts the 0.3 second wait.
      if (since_ < 0) since_ = now;
      if (now - since_ < 0.3) return false;  // a person reads the menu first
      Tap(*shop);
      stage_ = Stage::Entering;
      since_ = now;
      return false;
    }
    case Stage::Entering:
      if (ui && ui->shopOpen() && el && Shown(el->gameObject())) {
        stage_ = Stage::Playing;
        enteredAt_ = now;
      } else if (now - since_ > 5) {
        Finish(false, "the workshop did not open");
        return true;
      }
      return false;
    case Stage::Playing:
      if (goal_.timeout > 0 && now - enteredAt_ > goal_.timeout) {
        Finish(false, "best gun " + std::to_string(best_) + " after " + std::to_string(static_cast<int>(goal_.timeout)) +
                          " s, short of level " + std::to_string(goal_.untilLevel));
        return true;
      }
      if (Act(eng)) busyUntil_ = now + kThink;
      return false;
    case Stage::Leaving:
      if (ui && !ui->shopOpen()) {
        out_ << "workshop: left with best gun " << best_ << ", " << purchases_ << " bought, " << merges_ << " merged\n"
             << std::flush;
        Finish(true, "");
        return true;
      }
      if (now - since_ > 5) Finish(false, "the workshop did not close");
      return stage_ == Stage::Done;
    case Stage::Done:
      return true;
  }
  return false;
}

bool WorkshopPlay::Act(engine::Engine& eng) {
  game::UIManager* ui = Menus();
  game::Element* el = game::Element::_Instance;
  game::GameInformation* info = game::GameInformation::_Instance;
  if (!ui || !el || !info) return false;
  const double now = eng.time().unscaledTime;

  if (Shown(ui->OfflineFrame.get())) return TapObject(ui->OfflineFrame->FindChild("Close"));
  if (Shown(el->Gift_Frame.get())) return TapObject(el->Gift_Frame->Find("but_Close"));
  if (Shown(el->NewGunFrame.get())) return false;  // the show closes by itself

  // What the grid holds.
  const int open = el->OpenSlots(), top = el->TopLevel();
  // Slots are numbered 0 to 15 row by row, so slot 6 is row 1, column 2. free is the first empty
  // slot among the opened ones; weakest is the first slot holding the lowest level, as the strict
  // comparison keeps the earlier of two equals.
  int free = -1, weakest = -1;
  best_ = 0;
  for (int k = 0; k < 16; ++k) {
    const int v = el->Element_Array[k / 4][k % 4];
    best_ = std::max(best_, v);
    if (v == 0 && k < open && free < 0) free = k;
    if (v > 0 && (weakest < 0 || v < el->Element_Array[weakest / 4][weakest % 4])) weakest = k;
  }
  // The result can be read only now, after the tap has reached the game: a slot that was empty in
  // before_ and now holds a gun is the purchase. If no slot changed, nothing is counted.
  if (pendingBuy_) {
    // The purchase tapped last time: which gun it gave.
    pendingBuy_ = false;
    for (int k = 0; k < 16; ++k)
      if (before_[static_cast<size_t>(k)] == 0 && el->Element_Array[k / 4][k % 4] != 0) {
        ++purchases_;
        out_ << "workshop: bought level " << el->Element_Array[k / 4][k % 4] << " for " << lastPrice_ << " in slot "
             << k << "\n";
      }
  }
  // Returns false and stays in Playing when the back control cannot be found, so leaving can be
  // tried again on a later frame.
  auto leave = [&] {
    auto back = ControlFor("OnClickShopToMain");
    if (!back) return false;
    Tap(*back);
    stage_ = Stage::Leaving;
    since_ = now;
    return true;
  };
  if (goal_.untilLevel > 0 && best_ >= goal_.untilLevel) return leave();

  // Merge the highest pair of equal guns below the top level.
  for (int level = top - 1; level >= 1; --level) {
    // a takes the first slot with this level and b the second, which ends the scan. With level 3
    // in slots 1 and 6, the gun is dragged from 6 onto 1, and slot 1 is logged as holding level 4.
    int a = -1, b = -1;
    for (int k = 0; k < 16 && b < 0; ++k)
      if (el->Element_Array[k / 4][k % 4] == level) (a < 0 ? a : b) = k;
    if (b < 0) continue;
    engine::Object* gun = el->Slot(b)->GetChild(0);
    auto from = CentreOf(gun ? gun->FindChild("DragGun") : nullptr);
    auto to = CentreOf(el->Slot(a));
    if (!from || !to) continue;
    Drag(*from, *to);
    ++merges_;
    out_ << "workshop: merged " << level << " + " << level << " -> " << level + 1 << " in slot " << a << "\n";
    return true;
  }

  const float price = el->Price();
  if (free >= 0) {
    // The comparison is strict: coins equal to the price do not buy.
    if (info->Coin > price) {
      for (int k = 0; k < 16; ++k) before_[static_cast<size_t>(k)] = el->Element_Array[k / 4][k % 4];
      lastPrice_ = static_cast<long long>(price);
      pendingBuy_ = true;
      return TapObject(el->gameObject()->FindChild("But_Buy"));
    }
    // Short of coins: wait for the grid's earnings, or go when only spending.
    return goal_.untilLevel > 0 ? false : leave();
  }

  // The grid is full and nothing merges.
  if (goal_.untilLevel <= 0) return leave();
  // Asks again once kOfferPatience has run out. A repeat with the unlock count unchanged means
  // that the last offer brought nothing: the second and third requests for the same slot raise
  // offersUnanswered_ to 1 and 2, and then the bot stops asking and goes on to sell.
  if (info->UnLockCount < game::Element::kLockable && now - offerAt_ > kOfferPatience &&
      offersUnanswered_ < 2) {
    if (offerUnlocks_ == info->UnLockCount && offerAt_ > 0) ++offersUnanswered_;
    offerUnlocks_ = info->UnLockCount;
    offerAt_ = now;
    engine::Object* overlay = el->LockMap ? el->LockMap->GetChild(static_cast<size_t>(info->UnLockCount)) : nullptr;
    out_ << "workshop: slot " << game::Element::kOpenSlots + info->UnLockCount << " requested\n";
    return TapObject(overlay);
  }
  if (info->UnLockCount < game::Element::kLockable && now - offerAt_ <= kOfferPatience) return false;
  if (weakest < 0) return false;
  engine::Object* gun = el->Slot(weakest)->GetChild(0);
  auto from = CentreOf(gun ? gun->FindChild("DragGun") : nullptr);
  auto bin = CentreOf(el->gameObject()->FindChild("But_Recycle"));
  if (!from || !bin) return false;
  out_ << "workshop: sold level " << el->Element_Array[weakest / 4][weakest % 4] << " from slot " << weakest << "\n";
  Drag(*from, *bin);
  return true;
}

}  // namespace app
