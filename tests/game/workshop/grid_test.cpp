// The workshop grid in the start scene: purchases, the level bought, earnings,
// drops applied to the grid, the equipped marker, and the save's ranges.
#include <map>
#include <set>

#include "tests/game/workshop/workshop_fixture.h"

namespace game {
namespace {

using Grid = std::vector<int>;

TEST_F(WorkshopTest, PriceNeedsStrictlyMoreCoinsAndGrowsWithEveryPurchase) {
  Boot();
  EXPECT_EQ(Label("But_Buy/Coin"), "101");
  SetCoins(101);
  el->OnClickBuyGun();
  EXPECT_TRUE(el->TipVisible(WorkshopTip::NoMoney));
  EXPECT_EQ(info->Coin, 101.0f);
  EXPECT_EQ(Slots()[0], 0);
  EXPECT_EQ(ShopSound(), SOUNDTYPE::ERROR);

  SetCoins(102);
  el->OnClickBuyGun();
  EXPECT_EQ(info->Coin, 1.0f);
  EXPECT_EQ(Slots()[0], 1);
  EXPECT_EQ(info->ClickCount, 2.0f);
  EXPECT_EQ(info->getDataObj().clickCount, 2);
  EXPECT_EQ(Label("But_Buy/Coin"), "104");
  EXPECT_EQ(Label("Top/Coin/Text"), "1");
  EXPECT_EQ(ShopSound(), SOUNDTYPE::BUYGUN);
  // The first gun of the run carries the equipped marker.
  ASSERT_NE(GunIn(0), nullptr);
  EXPECT_TRUE(GunIn(0)->Find("Image/Max_text")->activeSelf());
  EXPECT_EQ(GunIn(0)->Find("Image/Text")->GetComponent<engine::ui::Text>()->text, "1");
}

TEST_F(WorkshopTest, PurchasesFillTheOpenSlotsInOrderThenTheGridFullTipTakesNoCoins) {
  Boot();
  SetCoins(1e6f);
  for (int i = 0; i < 8; ++i) el->OnClickBuyGun();
  EXPECT_EQ(Slots(), (Grid{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  const float before = info->Coin;
  el->OnClickBuyGun();
  EXPECT_EQ(info->Coin, before);
  EXPECT_EQ(info->ClickCount, 9.0f);
  EXPECT_TRUE(el->TipVisible(WorkshopTip::GridFull));
  h.StepSeconds(0.6f);
  EXPECT_FALSE(el->TipVisible(WorkshopTip::GridFull));

  // One unlocked slot takes the next gun.
  el->UnlockSlot(0);
  EXPECT_EQ(info->UnLockCount, 1);
  EXPECT_EQ(el->LockNum, 7);
  EXPECT_FALSE(el->LockMap->GetChild(0)->activeSelf());
  el->OnClickBuyGun();
  EXPECT_EQ(Slots()[8], 1);
  // Out of order or already open: only the log line.
  el->UnlockSlot(3);
  el->UnlockSlot(0);
  EXPECT_EQ(info->UnLockCount, 1);
  EXPECT_EQ(h.CountLogged("解锁方格"), 3);
}

TEST_F(WorkshopTest, WithSevenSlotsUnlockedAFullGridShowsNoTip) {
  GameData saved;
  saved.unlockNum = 7;
  for (int k = 0; k < 15; ++k) saved.WeaponData[k / 4][k % 4] = 1 + k % 3;
  Boot(&saved);
  SetCoins(1e6f);
  el->OnClickBuyGun();
  EXPECT_FALSE(el->TipVisible(WorkshopTip::GridFull));
  EXPECT_EQ(Slots()[15], 0);
}

TEST_F(WorkshopTest, TheLevelBoughtFollowsTheGridsBestGun) {
  Boot();
  struct Case {
    int best;
    std::set<int> levels;  // every level the draw may give
  };
  for (const Case& c : {Case{3, {1}}, Case{4, {1}}, Case{5, {1, 2}}, Case{8, {1, 2, 3, 4, 5}}}) {
    std::map<int, int> seen;
    for (int i = 0; i < 400; ++i) {
      el->Element_Array = {};
      el->Element_Array[3][3] = c.best;
      el->GunLevel = 1;
      el->ChooseGunLevel();
      ++seen[el->GunLevel];
    }
    std::set<int> got;
    for (auto& [l, n] : seen) got.insert(l);
    EXPECT_EQ(got, c.levels) << "best " << c.best;
    if (c.best > 4) {
      // Half the draws give best - 3, the rest spread evenly below it.
      EXPECT_NEAR(seen[c.best - 3], 200, 45) << "best " << c.best;
    }
  }
  // Below 4 the level bought keeps its last value.
  el->Element_Array = {};
  el->Element_Array[0][0] = 2;
  el->GunLevel = 3;
  el->ChooseGunLevel();
  EXPECT_EQ(el->GunLevel, 3);
}

TEST_F(WorkshopTest, EachGunEarnsItsLevelEverySecondWhileThePanelIsOpen) {
  Boot();
  Put(0, 3);
  Put(1, 3);
  Put(5, 1);
  SetCoins(0);
  h.StepSeconds(1.02f);
  EXPECT_EQ(Label("Top/Text_Rate"), "7/s");
  EXPECT_EQ(info->Coin, 7.0f);
  h.StepSeconds(2.0f);
  EXPECT_EQ(info->Coin, 21.0f);
  // Hidden, the workshop earns nothing (the next visit's offline payout covers it).
  ui->OnClickShopToMain();
  const float left = info->Coin;
  h.StepSeconds(3.0f);
  EXPECT_EQ(info->Coin, left);
}

struct DropCase {
  const char* name;
  Grid before;
  int from, to;
  Grid after;
  std::optional<SOUNDTYPE> sound;
  bool topTip;
};

TEST_F(WorkshopTest, DropsAreAppliedToTheGridCaseByCase) {
  const std::vector<DropCase> cases = {
      {"move to an empty slot", {2, 0}, 0, 1, {0, 2}, std::nullopt, false},
      {"merge two equal guns", {2, 2, 9}, 0, 1, {0, 3, 9}, SOUNDTYPE::MERGE, false},
      {"swap different guns", {2, 5}, 0, 1, {5, 2}, std::nullopt, false},
      {"two top-level guns trade places", {20, 20}, 0, 1, {20, 20}, std::nullopt, true},
      {"a sale empties the start slot", {4, 1}, 0, -1, {0, 1}, std::nullopt, false},
  };
  Boot();
  for (const DropCase& c : cases) {
    ClearGrid();
    h.StepSeconds(0.6f);  // the previous case's tip hides
    for (size_t k = 0; k < c.before.size(); ++k)
      if (c.before[k]) Put(static_cast<int>(k), c.before[k]);
    el->SetSaveMaxLevel(el->GetMaxGunLevel());
    // The drop has already put the dragged gun into the target slot.
    engine::Object* dragged = GunIn(c.from);
    if (c.to >= 0) {
      dragged->SetParent(el->Slot(c.to), false);
    } else {
      h.world().Destroy(dragged);
    }
    el->SetMapElement(c.from, c.to);
    h.Step();
    Grid got = Slots();
    got.resize(c.after.size());
    EXPECT_EQ(got, c.after) << c.name;
    for (size_t k = 0; k < c.after.size(); ++k) {
      engine::Object* slot = el->Slot(static_cast<int>(k));
      EXPECT_EQ(slot->childCount(), c.after[k] ? 1u : 0u) << c.name << ": slot " << k;
      if (c.after[k] && slot->childCount()) {
        EXPECT_EQ(slot->GetChild(0)->Find("Image/Text")->GetComponent<engine::ui::Text>()->text,
                  std::to_string(c.after[k]))
            << c.name;
      }
    }
    if (c.sound) {
      EXPECT_EQ(ShopSound(), c.sound) << c.name;
    }
    EXPECT_EQ(el->TipVisible(WorkshopTip::TopLevel), c.topTip) << c.name;
  }
}

TEST_F(WorkshopTest, AMergeIntoANewBestGunShowsItAndNeverLowersTheStoredBest) {
  GameData saved;
  saved.maxLevelGun = 6;
  Boot(&saved);
  Put(0, 2);
  Put(1, 2);
  el->SetSaveMaxLevel(el->GetMaxGunLevel());
  GunIn(0)->SetParent(el->Slot(1), false);
  el->SetMapElement(0, 1);
  // A new best for the grid: the fanfare, the show, the showcase switched...
  EXPECT_EQ(ShopSound(), SOUNDTYPE::NEWGUN);
  EXPECT_TRUE(h.Logged("出现新的枪了"));
  EXPECT_TRUE(el->NewGunFrame->activeSelf());
  EXPECT_EQ(el->ShowGun->GetComponent<engine::ui::Image>()->sprite.name, el->ShowSprite(3));
  // ...but the best gun ever merged (the missions' damage) stays 6.
  EXPECT_EQ(info->getDataObj().maxLevelGun, 6);

  // The show: two level-2 pictures slide in, the level-3 one follows, the frame closes at 2 s.
  engine::Object* frame = el->NewGunFrame.get();
  EXPECT_EQ(frame->GetChild(1)->transform().localPosition().x, -258.0f);
  EXPECT_EQ(frame->GetChild(2)->GetComponent<engine::ui::Image>()->sprite.name, el->GridSprite(2));
  EXPECT_FALSE(el->ShowGun->activeSelf());
  h.StepSeconds(0.55f);
  EXPECT_FALSE(frame->GetChild(1)->activeSelf());
  EXPECT_TRUE(frame->FindChild("NewGun")->activeSelf());
  EXPECT_EQ(frame->FindChild("NewGun")->GetComponent<engine::ui::Image>()->sprite.name, el->ShowSprite(3));
  h.StepSeconds(1.5f);
  EXPECT_FALSE(frame->activeSelf());
  EXPECT_TRUE(el->ShowGun->activeSelf());

  // A merge above the stored best raises it.
  Put(4, 7);
  Put(5, 7);
  el->SetSaveMaxLevel(el->GetMaxGunLevel());
  GunIn(4)->SetParent(el->Slot(5), false);
  el->SetMapElement(4, 5);
  EXPECT_EQ(info->getDataObj().maxLevelGun, 8);
}

TEST_F(WorkshopTest, TheMarkerFollowsTheBestGunLowestSlotFirst) {
  Boot();
  SetCoins(1e6f);
  Put(3, 4);
  Put(6, 4);
  el->MaxGun = true;
  el->OnClickBuyGun();
  EXPECT_EQ(GameManager::_Instance->MaxIndex, 3);
  EXPECT_TRUE(GunIn(3)->Find("Image/Max_text")->activeSelf());
  // While the latest drag began on the marker, it stays where it is.
  GameManager::_Instance->DragMaxGun = true;
  Put(9, 9);
  el->GetMaxGunLevel();
  EXPECT_EQ(GameManager::_Instance->MaxIndex, 3);
}

TEST(WorkshopSave, DamagedRecordsAreMendedFieldByField) {
  struct Case {
    const char* name;
    GameData in;
    GameData out;
    std::string note;
  };
  auto with = [](auto fn) {
    GameData d;
    fn(d);
    return d;
  };
  const std::vector<Case> cases = {
      {"a sound record", with([](GameData& d) { d.WeaponData[1][2] = 20; }),
       with([](GameData& d) { d.WeaponData[1][2] = 20; }), ""},
      {"levels outside the range", with([](GameData& d) {
         d.WeaponData[0][1] = -4;
         d.WeaponData[3][3] = 99;
         d.WeaponData[2][0] = 7;
       }),
       with([](GameData& d) {
         d.WeaponData[3][3] = 20;
         d.WeaponData[2][0] = 7;
       }),
       "cell [0,1] level -4 -> 0; cell [3,3] level 99 -> 20"},
      {"counters", with([](GameData& d) {
         d.unlockNum = -3;
         d.clickCount = 0;
         d.maxLevelGun = 40;
       }),
       with([](GameData& d) {
         d.unlockNum = 0;
         d.clickCount = 1;
         d.maxLevelGun = 20;
       }),
       "unlockNum -3 -> 0; clickCount 0 -> 1; maxLevelGun 40 -> 20"},
      {"too many unlocks, no best gun", with([](GameData& d) {
         d.unlockNum = 12;
         d.maxLevelGun = 0;
       }),
       with([](GameData& d) { d.unlockNum = 8; }), "unlockNum 12 -> 8; maxLevelGun 0 -> 1"},
  };
  for (const Case& c : cases) {
    GameData d = c.in;
    EXPECT_EQ(MendWorkshopSave(d, 20), c.note) << c.name;
    EXPECT_EQ(d, c.out) << c.name;
  }
}

TEST_F(WorkshopTest, AHandEditedSaveLoadsMendedWithOneLogLine) {
  GameData saved;
  saved.unlockNum = 50;
  saved.clickCount = -7;
  saved.WeaponData[0][0] = 1000;
  saved.WeaponData[0][1] = 3;
  Boot(&saved);
  EXPECT_EQ(h.CountLogged("workshop save mended: "), 1);
  EXPECT_EQ(Slots()[0], 20);
  EXPECT_EQ(Slots()[1], 3);
  EXPECT_EQ(info->UnLockCount, 8);
  EXPECT_EQ(el->LockNum, 0);
  EXPECT_EQ(info->ClickCount, 1.0f);
  EXPECT_EQ(Label("But_Buy/Coin"), "101");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(WorkshopTest, ATipShownAgainRestartsItsHalfSecond) {
  Boot();
  SetCoins(0);
  el->OnClickBuyGun();
  h.StepSeconds(0.3f);
  el->OnClickBuyGun();
  h.StepSeconds(0.35f);  // 0.65 s after the first press, 0.35 s after the second
  EXPECT_TRUE(el->TipVisible(WorkshopTip::NoMoney));
  h.StepSeconds(0.2f);
  EXPECT_FALSE(el->TipVisible(WorkshopTip::NoMoney));
}

TEST_F(WorkshopTest, TheGiftFrameOpensOnlyWithAFreeSlot) {
  GameData saved;
  for (int k = 0; k < 8; ++k) saved.WeaponData[k / 4][k % 4] = k + 1;
  Boot(&saved);
  el->OnClickGift();
  EXPECT_TRUE(h.Logged("满了"));
  EXPECT_FALSE(el->Gift_Frame->activeSelf());
  EXPECT_TRUE(el->TipVisible(WorkshopTip::GridFull));
  // A reward that finds no free slot closes the frame and places nothing.
  el->Gift_Frame->SetActive(true);
  el->WatchAdsGetGun();
  EXPECT_FALSE(el->Gift_Frame->activeSelf());
  EXPECT_EQ(Slots()[8], 0);

  // With a free slot the frame opens, and the gift costs nothing.
  el->UnlockSlot(0);
  el->OnClickGift();
  EXPECT_TRUE(el->Gift_Frame->activeSelf());
  SetCoins(5);
  el->WatchAdsGetGun();
  EXPECT_GE(Slots()[8], 1);
  EXPECT_EQ(info->Coin, 5.0f);
  EXPECT_EQ(info->ClickCount, 1.0f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(WorkshopTest, TheSavedGridComesBackWithOneMarkerAndItsOpenSlots) {
  GameData saved;
  saved.unlockNum = 3;
  saved.WeaponData[0][1] = 5;
  saved.WeaponData[0][3] = 5;
  saved.WeaponData[2][2] = 2;
  saved.maxLevelGun = 7;
  Boot(&saved, 0, false);
  EXPECT_EQ(Slots(), (std::vector<int>{0, 5, 0, 5, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}));
  // Of two equal best guns only the first in row order carries the marker.
  EXPECT_TRUE(GunIn(1)->Find("Image/Max_text")->activeSelf());
  EXPECT_FALSE(GunIn(3)->Find("Image/Max_text")->activeSelf());
  EXPECT_EQ(GameManager::_Instance->MaxIndex, 1);
  // The saved unlocks replay (each only logs: the start opened them already).
  EXPECT_EQ(h.CountLogged("解锁方格"), 3);
  EXPECT_EQ(info->UnLockCount, 3);
  for (int n = 0; n < 8; ++n) EXPECT_EQ(el->LockMap->GetChild(static_cast<size_t>(n))->activeSelf(), n >= 3) << n;
  // The showcase shows the best gun ever merged, not the grid's.
  EXPECT_EQ(el->ShowGun->GetComponent<engine::ui::Image>()->sprite.name, el->ShowSprite(7));
}

TEST_F(WorkshopTest, TheShowcaseBobsBetween300And380) {
  Boot();
  // Entered a frame ago, at the schedule's start: up for 2 s, down for 2 s.
  h.StepSeconds(1.95f);
  EXPECT_NEAR(el->ShowGun->transform().localPosition().y, 380, 1.5);
  h.StepSeconds(2.0f);
  EXPECT_NEAR(el->ShowGun->transform().localPosition().y, 300, 1.5);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(WorkshopTest, WhileTheWorkshopIsOpenItsCameraIsTheMainCamera) {
  Boot(nullptr, 250, false);
  engine::Camera* missions = engine::Camera::main();
  ASSERT_NE(missions, nullptr);
  ui->OnClickShop();
  EXPECT_EQ(engine::Camera::main(), ui->shopCamera.get());
  EXPECT_TRUE(ui->shopMenu->gameObject()->activeSelf());
  info->Coin = 1234.75f;
  ui->OnClickShopToMain();
  EXPECT_EQ(engine::Camera::main(), missions);
  EXPECT_FALSE(ui->shopMenu->gameObject()->activeSelf());
  // Leaving writes the coins back as whole money.
  EXPECT_EQ(GameManagerSig::Instance().MyMoney(), 1234);
  EXPECT_EQ(info->Coin, 1234.0f);
  EXPECT_TRUE(h.Logged("关闭商店页面"));
}

}  // namespace
}  // namespace game
