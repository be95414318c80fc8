// UIManager: the switch into and out of the workshop, offline earnings, and the
// workshop's save on leaving and on every app pause.
#include <algorithm>
#include <cstdint>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/root/engine.h"
#include "game/ads/ui_manager_sig.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager_sig.h"
#include "game/ui/ui_manager.h"
#include "game/workshop/element.h"
#include "game/workshop/game_information.h"
#include "game/workshop/workshop_links.h"

namespace game {
namespace {

constexpr const char* kLastInShopTime = "LastInShopTime";
// Paid time away: at least a minute, at most three hours.
constexpr std::int32_t kMinOffline = 60, kMaxOffline = 10800;
// A reading that went back (a new month, a clock set back) is counted as a
// year ahead, so the cap applies.
constexpr std::int32_t kWrap = 31536000;

void ButtonSound() {
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundUI(SOUNDTYPE::BUTTON);
}

}  // namespace

std::int32_t UIManager::ClockReading() {
  const engine::LocalTime t = engine::LocalNow();
  return t.day * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

void UIManager::WireOfflineFrame() {
  engine::Handle<UIManager> self(this);
  if (engine::Object* frame = OfflineFrame.get()) {
    if (engine::Object* close = frame->FindChild("Close"))
      if (auto* b = close->GetComponent<engine::ui::Button>())
        b->onClick.AddListener([self] {
          if (self) self->CloseOfflineFrame(self->totalCash);
        });
    if (engine::Object* adv = frame->FindChild("adv"))
      if (auto* b = adv->GetComponent<engine::ui::Button>())
        b->onClick.AddListener([self] {
          if (self) self->GetMoreOffline();
        });
    if (engine::Object* m = frame->FindChild("Money")) textMoney = m->GetComponent<engine::ui::Text>();
    if (engine::Object* t = frame->FindChild("Time")) textTime = t->GetComponent<engine::ui::Text>();
  }
  if (shopMenu) {
    if (!element) element = shopMenu->gameObject()->GetComponentInChildren<Element>(true);
    shopMenu->gameObject()->SetActive(true);
    StartCoroutine(testshop());
  }
}

void UIManager::CloseOfflineFrame(std::int32_t paid) {
  if (GameInformation* info = GameInformation::_Instance) info->Coin += static_cast<float>(paid);
  PlayWorkshopEffect(PARTICALSET::OFFLINEEE, 0);
  if (OfflineFrame) OfflineFrame->SetActive(false);
}

engine::Sequence UIManager::testshop() {
  co_await engine::WaitSeconds(0.1f);
  if (shopMenu) shopMenu->gameObject()->SetActive(false);
  OnLoadShop();
}

void UIManager::OnLoadShop() {
  GameInformation* info = GameInformation::_Instance;
  Element* el = element.get();
  if (!info || !el) return;
  const GameData& data = info->getDataObj();
  int bestRow = 0, bestCol = 0, best = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (data.WeaponData[i][j] > best) {
        best = data.WeaponData[i][j];
        bestRow = i;
        bestCol = j;
      }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (const int v = data.WeaponData[i][j]; v != 0) el->PlaceGun(i, j, v, i == bestRow && j == bestCol);
  for (int n = 0; n < data.unlockNum; ++n) el->UnlockSlot(n);
  // The save owner's start cleared Coin after the money was first assigned: put
  // the balance back, or the first save would store 0 coins.
  gm().SetMyMoney(gm().MyMoney());
  shopLoaded_ = true;
}

void UIManager::OnClickShop() {
  ShowMenu(MenuType::SHOPMENU, true, 0);
  ButtonSound();
  if (engine::ui::Canvas* c = shopCanvas.get()) {
    // Through world space and back: the canvas places itself before its camera again.
    c->renderMode = engine::ui::RenderMode::WorldSpace;
    c->renderMode = engine::ui::RenderMode::ScreenSpaceCamera;
  }
  if (shopMenu) {
    shopMenu->gameObject()->transform().SetLocalScale({1, 1, 1});
    shopMenu->gameObject()->SetActive(true);
  }
  if (engine::Camera* cam = shopCamera.get()) {
    cam->gameObject()->SetActive(false);
    cam->gameObject()->SetActive(true);
  }
  if (mainCamera) mainCamera->gameObject()->SetTag("Untagged");
  if (shopCamera) shopCamera->gameObject()->SetTag("MainCamera");
  shopOpen_ = true;
  GetAndSetCurTime();
}

void UIManager::GetAndSetCurTime() {
  engine::Settings& prefs = engine::Engine::Current()->settings();
  offlineCurTime = ClockReading();
  if (!prefs.HasKey(kLastInShopTime)) {
    prefs.SetInt(kLastInShopTime, offlineCurTime);
    isOnline = true;
  }
  offlineLastTime = prefs.GetInt(kLastInShopTime, offlineCurTime);
  if (!isOnline) {
    isOnline = true;
    if (OfflineFrame) OfflineFrame->SetActive(true);
    std::int64_t elapsed;
    if (offlineCurTime < offlineLastTime) {
      elapsed = std::int64_t{offlineCurTime} + kWrap - offlineLastTime;
    } else {
      engine::LogInfo("正常时间");
      elapsed = std::int64_t{offlineCurTime} - offlineLastTime;
    }
    engine::LogInfo(std::string("离线秒数: ").append(std::to_string(elapsed)));
    const auto paid = static_cast<std::int32_t>(std::clamp<std::int64_t>(elapsed, kMinOffline, kMaxOffline));
    offlinePaidSeconds = paid;
    if (textTime)
      textTime->text = std::to_string(paid / 3600).append("H").append(std::to_string(paid % 3600 / 60)).append("M");
    // Cells are kept within 0..N by the grid's start, so this sum stays small.
    std::int64_t rate = 0;
    if (GameInformation* info = GameInformation::_Instance)
      for (auto& row : info->getDataObj().WeaponData)
        for (std::int32_t cell : row) rate += cell;
    totalCash = static_cast<std::int32_t>(std::clamp<std::int64_t>(paid * rate, 0, INT32_MAX / 3));
    if (textMoney) textMoney->text = GameManagerSig::ShortCash(totalCash);
  }
  prefs.SetInt(kLastInShopTime, offlineCurTime);
}

void UIManager::GetMoreOffline() {
  ButtonSound();
  engine::Handle<UIManager> self(this);
  UIManagerSig::Instance().RouteReward("UIManager.HandleUserOfflineReward", [self] {
    if (self) self->HandleUserOfflineReward();
  });
  OnClickRewardedAd();
}

void UIManager::HandleUserOfflineReward() {
  // The advertisement pays three times the offer instead of it.
  const std::int32_t tripled = 3 * totalCash;
  if (textMoney) textMoney->text = GameManagerSig::ShortCash(tripled);
  CloseOfflineFrame(tripled);
}

void UIManager::OnClickShopToMain() {
  engine::LogInfo("关闭商店页面");
  ShowMenu(MenuType::MAINMENU, true, 0);
  ButtonSound();
  if (mainCamera) mainCamera->gameObject()->SetTag("MainCamera");
  if (shopCamera) shopCamera->gameObject()->SetTag("Untagged");
  // The mission camera is not switched off and on again here: that would stop
  // the menu music and every sequence of the director that lives on it.
  UpdateAndSave();
  if (shopMenu) shopMenu->gameObject()->SetActive(false);
  shopOpen_ = false;
}

void UIManager::UpdateAndSave() {
  GameInformation* info = GameInformation::_Instance;
  // Before the saved guns are placed the live grid is still empty: saving it
  // then would wipe the save.
  if (!info || !shopLoaded_) return;
  gm().SetMyMoney(info->CoinAsMoney());
  if (Element* el = element.get()) info->getDataObj().WeaponData = el->Element_Array;
  info->Save();
}

void UIManager::OnApplicationPause(bool paused) {
  if (paused) UpdateAndSave();
}

}  // namespace game
