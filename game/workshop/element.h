#pragma once
// Element: the controller of the gun workshop panel, and GameManager beside it.
//
// - A 4 x 4 grid of slots (slot k = cell [k / 4][k % 4]) holding gun levels 1..N
//   (N = the length of Gen_Type), 0 for an empty slot. Slots 0..7 are always
//   open; slots 8..15 open one at a time, in order, through the slot offer.
// - Every second while the panel is shown, each gun earns its level in coins.
//   Earnings stop while the panel is hidden: the next run's offline payout
//   already pays from this run's last entry, so earning in the missions too
//   would pay that time twice.
// - The n-th purchase costs n^2 + 100 coins and needs strictly more coins than
//   that; the level bought follows the grid's best gun and the engine's seeded
//   random stream.
// - SetMapElement applies a drop: move, merge (two equal guns below N make one
//   of the next level), swap, or removal of a sold gun. A merge that beats the
//   grid's best level at drag start plays the new-gun show; the stored best
//   level (the damage of every mission shot) is only ever raised.
// - The showcase bobs, the three tips hide themselves half a second after their
//   latest showing, the gift and the slot offers go through the rewarded
//   advertisement, and UnlockSlot opens the next locked slot.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/sequence.h"
#include "engine/scene/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

struct GameData;

class GameManager : public engine::Component {
 public:
  static GameManager* _Instance;
  std::int32_t MaxIndex = 0;
  bool DragMaxGun = false;

  void Awake() override { _Instance = this; }
  void Start() override {
    MaxIndex = 0;
    DragMaxGun = false;
  }
  void OnDestroy() override {
    if (_Instance == this) _Instance = nullptr;
  }
};

enum class WorkshopTip { GridFull, TopLevel, NoMoney };

class Element : public engine::Component {
 public:
  using Grid = std::array<std::array<std::int32_t, 4>, 4>;
  static constexpr int kOpenSlots = 8;
  static constexpr int kLockable = 8;

  Grid Element_Array{};
  std::vector<engine::ResourceName> Gen_Type;
  std::vector<engine::ResourceName> Gen_ShowType;
  engine::Handle<engine::Object> compoundGun;
  engine::Handle<engine::Object> NewGunEffect;
  engine::Handle<engine::Object> ShowGunEffect;
  engine::Handle<engine::Object> Gun_Show;
  engine::Handle<engine::ui::Button> but_Buy;
  engine::Handle<engine::Object> Base_Gun;
  engine::Handle<engine::Object> Gun_Parent;
  bool BornGun = false;
  std::int32_t GunLevel = 1;
  bool MaxGun = false;
  engine::Handle<engine::ui::Text> text_Coin;
  engine::Handle<engine::ui::Text> text_Rate;
  engine::Handle<engine::ui::Text> text_LevelCoin;
  float Rate = 0;
  std::int32_t LockNum = kLockable;
  engine::Handle<engine::Object> LockMap;
  float RangeNum = 0;
  std::int32_t SaveMaxLevel = 0;
  engine::Handle<engine::Object> NewGunFrame;
  engine::Handle<engine::Object> ShowGun;
  engine::Handle<engine::ui::Button> But_Gift;
  std::vector<engine::Handle<engine::ui::Button>> buttons;
  engine::Handle<engine::Object> Tip_GunBox;
  engine::SequenceHandle HideTip;
  engine::Handle<engine::Object> Tip_NewGun;
  engine::SequenceHandle HideNewGunTip;
  engine::Handle<engine::Object> Tip_NoMoney;
  engine::SequenceHandle HideTipNoMoney;
  engine::Handle<engine::Object> Gift_Frame;
  engine::Handle<engine::ui::Button> Gift_Close;
  engine::Handle<engine::ui::Button> Gift_Free;

  static Element* _Instance;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // The grid.
  int TopLevel() const { return static_cast<int>(Gen_Type.size()); }
  void GetGunRate();
  float Price() const;
  // The coin and price labels from the current figures (no earnings paid).
  void RefreshLabels();
  void OnClickBuyGun();
  void ProductGunType(int Type);
  void PlaceGun(int i, int j, int Type, bool isMax);
  void SetMapElement(int Begin, int End);
  int GetMaxGunLevel();
  void JustShowMaxLevelGun();
  void SetSaveMaxLevel(int Max) { SaveMaxLevel = Max; }
  engine::Object* Slot(int index) const;
  int OpenSlots() const;

  // Showcase, tips, gift, locked slots.
  void ShowGunAnima();
  void ShowNewGunAnima(int Type);
  engine::Sequence WaitHide();
  engine::Sequence WaitHideTipBox();
  engine::Sequence WaitHideTipNewGun();
  engine::Sequence WaitHideTipNoMoney();
  void ShowTip(WorkshopTip tip);
  bool TipVisible(WorkshopTip tip) const;
  void OnClickGift();
  void OnClickGiftClose();
  void WatchAdsForGift();
  void WatchAdsGetGun();
  void LockMapEvent(int num);
  void UnlockSlot(int num);

  // The gun object's pictures and level label for level L.
  void DressGun(engine::Object* gun, int level) const;
  static void ShowMarker(engine::Object* gun, bool on);
  // The sprite of level L on the grid / in the showcase ("" outside 1..N).
  std::string GridSprite(int level) const;
  std::string ShowSprite(int level) const;

  // Which level the next purchase or gift gets (the grid's best gun decides).
  void ChooseGunLevel();

  // New-gun shows started (for the snapshot) and the level of the latest.
  int newGunShows = 0;
  int lastNewGun = 0;

 private:
  void StartSchedules(bool first);
  void StopTransient();
  // The showcase bob: from its place to kBobTop, then to kBobBottom, kBobHalf seconds each.
  static constexpr float kBobTop = 380, kBobBottom = 300, kBobHalf = 2;
  double bobStart_ = -1;
  float bobFrom_ = 0;
  engine::Tween slideLeft_, slideRight_;
  engine::SequenceHandle rateTick_, bobTick_;
};

// Sets every field of a damaged or hand-edited record into its range for `levels`
// gun levels: grid cells outside 0..levels (negative ones emptied, higher ones set
// to the top level), unlockNum into 0..8, clickCount at least 1, maxLevelGun into
// 1..levels. Returns what was mended, "" when nothing was.
std::string MendWorkshopSave(GameData& data, int levels);

}  // namespace game
