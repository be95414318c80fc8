#pragma once
// The start scene with the workshop open: the real panel, the real save owner.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/clock.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager_sig.h"
#include "game/ui/ui_manager.h"
#include "game/workshop/element.h"
#include "game/workshop/game_data.h"
#include "game/workshop/game_information.h"
#include "support/game_harness.h"

namespace game {

inline std::string SaveBytes(const GameData& d) {
  auto v = EncodeGameData(d);
  return std::string(v.begin(), v.end());
}

class WorkshopTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::SetClockOverride(std::nullopt); }

  // Boots the start scene (with `saved` as the save file when given) and opens the workshop.
  void Boot(const GameData* saved = nullptr, int money = 0, bool open = true) {
    if (saved) h.WriteDataFile("GameData.data", SaveBytes(*saved));
    h.engine().settings().SetInt("MyMoney", money);
    ASSERT_TRUE(h.LoadScene("StartMenu"));
    h.StepSeconds(0.3f);  // start-up: the panel runs for 0.1 s, then the saved guns are placed
    el = Element::_Instance;
    info = GameInformation::_Instance;
    ASSERT_NE(el, nullptr);
    ASSERT_NE(info, nullptr);
    engine::Object* canvas = h.world().Find("Canvas");
    ui = canvas ? canvas->GetComponent<UIManager>() : nullptr;
    ASSERT_NE(ui, nullptr);
    if (open) {
      ui->OnClickShop();
      h.Step();
    }
  }

  // The grid as slot levels, slot 0 first.
  std::vector<int> Slots() const {
    std::vector<int> v;
    for (auto& row : el->Element_Array)
      for (int c : row) v.push_back(c);
    return v;
  }
  void SetCoins(float c) { info->Coin = c; }
  std::string Label(const char* path) const {
    engine::Object* o = el->gameObject()->Find(path);
    auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->text : "(none)";
  }
  // Places a gun as the grid loading does.
  void Put(int slot, int level, bool marker = false) { el->PlaceGun(slot / 4, slot % 4, level, marker); }
  void ClearGrid() {
    for (int k = 0; k < 16; ++k)
      while (engine::Object* gun = GunIn(k)) h.world().DestroyImmediate(gun);
    el->Element_Array = {};
  }
  engine::Object* GunIn(int slot) const {
    engine::Object* s = el->Slot(slot);
    return s && s->childCount() ? s->GetChild(0) : nullptr;
  }
  std::optional<SOUNDTYPE> ShopSound() {
    SoundManager* sm = SoundManager::Instance();
    return sm ? sm->PlayingOn(sm->ShopAudioSource.get()) : std::nullopt;
  }

  sftest::GameHarness h;
  Element* el = nullptr;
  GameInformation* info = nullptr;
  UIManager* ui = nullptr;
};

}  // namespace game
