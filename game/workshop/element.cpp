/*
 * Runs a 4 by 4 merge grid: guns are bought or granted, dragged together into higher levels, and
 * pay coins every second. Element_Array holds the level in each cell, 0 meaning empty, and the gun
 * objects under the slots mirror it, so a change must reach both. Start looks up the scene objects
 * and mends the save's ranges, then the schedules drive the income and the bobbing showcase.
 * GetMaxGunLevel finds the best gun and moves its marker, whose index is kept in GameManager,
 * while coins and counters live in GameInformation.
 */
#include "game/workshop/element.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/particle_system.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/root/engine.h"
#include "engine/ui/image.h"
#include "game/ads/ui_manager_sig.h"
#include "game/audio/sound_manager.h"
#include "game/workshop/game_information.h"
#include "game/workshop/utility_coin.h"
#include "game/workshop/workshop_links.h"

namespace game {

GameManager* GameManager::_Instance = nullptr;
Element* Element::_Instance = nullptr;

namespace {

void ShopSound(SOUNDTYPE t) {
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundShop(t);
}
void UISound(SOUNDTYPE t) {
  if (SoundManager* sm = SoundManager::Instance()) sm->PlaySoundUI(t);
}

engine::ui::Image* ImageOf(engine::Object* o) { return o ? o->GetComponent<engine::ui::Image>() : nullptr; }
engine::ui::Text* TextOf(engine::Object* o) { return o ? o->GetComponent<engine::ui::Text>() : nullptr; }

void SetSprite(engine::Object* o, const std::string& sprite) {
  if (engine::ui::Image* img = ImageOf(o)) img->sprite = engine::ResourceName{sprite};
}
// Writes only when the string differs, since the coin and rate labels are set on every income
// tick.
void SetText(const engine::Handle<engine::ui::Text>& t, const std::string& s) {
  if (engine::ui::Text* text = t.get(); text && text->text != s) text->text = s;
}

void Restart(const engine::Handle<engine::Object>& o) {
  if (engine::Object* obj = o.get()) {
    // Switching off first makes an object that is already active go through enabling again, so an
    // effect can replay before its last run has ended.
    obj->SetActive(false);
    obj->SetActive(true);
    if (auto* ps = obj->GetComponent<engine::ParticleSystem>()) ps->Play();
  }
}

GameInformation* Info() { return GameInformation::_Instance; }
GameManager* Marker() { return GameManager::_Instance; }

}  // namespace

// --- lifetime -----------------------------------------------------------------

void Element::Awake() {
  _Instance = this;
  // The rewards of the gift and slot offers arrive through the ad service.
  engine::Handle<Element> me(this);
  // The hooks hold a handle, not a bare this, so a reward that arrives after the panel is gone
  // does nothing.
  UIManagerSig::Instance().SetWorkshopHooks({[me](int n) {
                                               if (me) me->UnlockSlot(n);
                                             },
                                             [me] {
                                               if (me) me->WatchAdsGetGun();
                                             }});
}

void Element::OnDestroy() {
  // Cleared only if it still points here, so a panel that registered later keeps its place.
  if (_Instance == this) _Instance = nullptr;
  if (UIManagerSig* ads = UIManagerSig::Existing()) ads->SetWorkshopHooks({});
}

void Element::OnEnable() {
  if (engine::Object* fx = ShowGunEffect.get()) fx->SetActive(true);
  // Schedules end with the panel; coming back restarts them (no tick at once, so
  // opening and closing the panel pays nothing extra).
  if (started()) {
    // On the very first enable started() is false and Start sets up the schedules itself.
    StartSchedules(false);
    RefreshLabels();
  }
}

// Sums the grid itself instead of calling GetGunRate, because that call also pays a second of
// income.
void Element::RefreshLabels() {
  if (const GameInformation* info = Info()) SetText(text_Coin, UtilityCoin::setCoinShow(info->Coin));
  float sum = 0;
  for (auto& row : Element_Array)
    for (std::int32_t cell : row) sum += static_cast<float>(cell);
  SetText(text_Rate, UtilityCoin::setCoinShow(sum).append("/s"));
  SetText(text_LevelCoin, UtilityCoin::setCoinShow(Price()));
}

void Element::OnDisable() {
  if (engine::Object* fx = ShowGunEffect.get()) fx->SetActive(false);
  StopTransient();
}

// Stops both schedules before starting them, so repeated calls never leave two income ticks
// running. The first start ticks at once; a resumed panel waits a second. The bob repeats every 4
// s, the length of one rise and fall.
void Element::StartSchedules(bool first) {
  StopCoroutine(rateTick_);
  StopCoroutine(bobTick_);
  rateTick_ = InvokeRepeating([this] { GetGunRate(); }, first ? 0.0f : 1.0f, 1.0f);
  bobTick_ = InvokeRepeating([this] { ShowGunAnima(); }, 0.0f, 4.0f);
}

void Element::StopTransient() {
  // What a hidden panel must not keep half-done: the tips, the new-gun show, the bob.
  for (auto* tip : {Tip_GunBox.get(), Tip_NewGun.get(), Tip_NoMoney.get()})
    if (tip) tip->SetActive(false);
  slideLeft_.Kill();
  slideRight_.Kill();
  // An active frame means the new-gun show was cut off, so this does what the end of WaitHide
  // would have done, above all bringing back the showcase gun that ShowNewGunAnima hid.
  if (engine::Object* frame = NewGunFrame.get(); frame && frame->activeSelf()) {
    frame->SetActive(false);
    if (engine::Object* fx = NewGunEffect.get()) fx->SetActive(false);
    if (engine::Object* show = ShowGun.get()) show->SetActive(true);
  }
  // A negative start time tells Update that no bob is running.
  bobStart_ = -1;
}

void Element::Start() {
  GameInformation* info = Info();
  if (info) {
    // A damaged or hand-edited save must not index outside the grid or the sprites.
    const std::string mended = MendWorkshopSave(info->getDataObj(), TopLevel());
    if (!mended.empty()) {
      engine::LogWarning(std::string("workshop save mended: ").append(mended));
      // The live counters are separate copies of the saved ones, so they must be taken again after
      // mending. Otherwise the price and the open slots would still follow the old values.
      info->ClickCount = static_cast<float>(info->getDataObj().clickCount);
      info->UnLockCount = info->getDataObj().unlockNum;
    }
  }
  // Read after the mending, because LockNum and the overlays hidden below depend on it.
  const int unlocked = info ? info->UnLockCount : 0;
  GunLevel = 1;
  LockNum = kLockable - unlocked;

  engine::Object* self = gameObject();
  auto child = [self](const char* path) { return self->Find(path); };
  // The tips and frames hang beside this object, not under it, so they are looked up from its
  // parent.
  auto sibling = [self](const char* path) { return self->parent() ? self->parent()->Find(path) : nullptr; };
  auto button = [](engine::Object* o) { return o ? o->GetComponent<engine::ui::Button>() : nullptr; };

  but_Buy = button(child("But_Buy"));
  Gun_Parent = child("MapBG");
  But_Gift = button(child("But_Gift"));
  Gun_Show = child("Img_ShowGun");
  text_LevelCoin = TextOf(child("But_Buy/Coin"));
  // While this is false, ProductGunType marks the gun it creates as the best one. The first
  // purchase or gift sets it to true, and from then on GetMaxGunLevel moves the marker.
  MaxGun = false;
  text_Coin = TextOf(child("Top/Coin/Text"));
  text_Rate = TextOf(child("Top/Text_Rate"));
  GetGunRate();
  SetText(text_LevelCoin, UtilityCoin::setCoinShow(Price()));

  LockMap = child("MapBG/LockMap");
  ShowGun = Gun_Show;
  NewGunFrame = sibling("NewGun");
  buttons.clear();
  if (engine::Object* locks = LockMap.get()) {
    std::vector<engine::ui::Button*> found;
    locks->GetComponentsInChildren(found, true);
    for (auto* b : found) buttons.emplace_back(b);
  }
  Gift_Frame = sibling("Gift_Frame");
  Gift_Close = button(Gift_Frame ? Gift_Frame->Find("but_Close") : nullptr);
  Gift_Free = button(Gift_Frame ? Gift_Frame->Find("but_Free") : nullptr);
  Tip_GunBox = sibling("Tip_GunBox");
  Tip_NewGun = sibling("Tip_NewGun");
  Tip_NoMoney = sibling("Tip_NoMoney");

  // Overlay n covers the slot opened by unlock n, so the first `unlocked` overlays go. UnlockSlot
  // relies on the same order.
  if (engine::Object* locks = LockMap.get())
    for (int index = 0; index < unlocked && index < kLockable; ++index)
      if (engine::Object* overlay = locks->GetChild(static_cast<size_t>(index))) overlay->SetActive(false);

  // The clicks are bound in the scene (buy, gift, close, free, each lock overlay).
  StartSchedules(true);
  JustShowMaxLevelGun();
}

// --- the grid -------------------------------------------------------------------

engine::Object* Element::Slot(int index) const {
  // Cells are numbered row by row, index = 4 * row + column, so cell 6 is row 1, column 2. The
  // slots must be the first 16 children of the grid object; LockMap, which lies under the same
  // object, has to come after them.
  engine::Object* grid = Gun_Parent.get();
  return grid && index >= 0 && index < 16 ? grid->GetChild(static_cast<size_t>(index)) : nullptr;
}

int Element::OpenSlots() const {
  const GameInformation* info = Info();
  // The clamp keeps a bad unlock count from opening fewer than kOpenSlots or more than kOpenSlots
  // + kLockable cells.
  return kOpenSlots + std::clamp(info ? info->UnLockCount : 0, 0, kLockable);
}

std::string Element::GridSprite(int level) const {
  // Levels count from 1 and the table from 0, so level 3 uses entry 2. A level outside the table,
  // including the 0 of an empty cell, gives an empty name.
  return level >= 1 && level <= TopLevel() ? Gen_Type[static_cast<size_t>(level - 1)].name : std::string();
}

std::string Element::ShowSprite(int level) const {
  return level >= 1 && level <= static_cast<int>(Gen_ShowType.size()) ? Gen_ShowType[static_cast<size_t>(level - 1)].name
                                                                       : std::string();
}

// Each call pays one second of income, so it must run once per second and not just to refresh a
// label. A gun earns its level in coins: cells 1, 1 and 3 pay 5.
void Element::GetGunRate() {
  Rate = 0;
  float sum = 0;
  for (auto& row : Element_Array)
    for (std::int32_t cell : row)
      if (cell != 0) {
        sum += static_cast<float>(cell);
        Rate = sum;
      }
  GameInformation* info = Info();
  if (info) info->Coin += sum;
  SetText(text_Rate, UtilityCoin::setCoinShow(Rate).append("/s"));
  if (info) SetText(text_Coin, UtilityCoin::setCoinShow(info->Coin));
}

float Element::Price() const {
  const float c = Info() ? Info()->ClickCount : 1.0f;
  // The price grows with the square of the purchase count: 101 at a count of 1, 200 at 10, 500 at
  // 20.
  return c * c + 100.0f;
}

// Picks the level of the next gun from the best level on the grid. Below 4 it leaves GunLevel as
// it stands, which is 1 from Start onwards until a higher level is drawn. With a best of 7, a roll
// of 5 or more gives level 4, and a lower roll draws from Range(1, 4). Asking for the best level
// can also move the marker.
void Element::ChooseGunLevel() {
  const int M = GetMaxGunLevel();
  engine::Random& rnd = engine::GlobalRandom();
  if (M == 4) {
    GunLevel = 1;
  } else if (M > 4) {
    const int r = rnd.Range(0, 10);
    RangeNum = static_cast<float>(r);
    GunLevel = r >= 5 ? M - 3 : rnd.Range(1, M - 3);
  }
}

void Element::OnClickBuyGun() {
  GameInformation* info = Info();
  if (!info) return;
  // Taken before the purchase, because Price changes as soon as ClickCount does.
  const float price = Price();
  // The coins must exceed the price: exactly 101 coins do not buy a gun at 101.
  if (!(info->Coin > price)) {
    ShowTip(WorkshopTip::NoMoney);
    return;
  }
  ShopSound(SOUNDTYPE::BUYGUN);
  ChooseGunLevel();
  // ProductGunType searches only while this is false and sets it on success, so it must be cleared
  // first. Coins and count change only if a gun was really placed.
  BornGun = false;
  ProductGunType(GunLevel);
  if (BornGun) {
    info->Coin -= price;
    SetText(text_Coin, UtilityCoin::setCoinShow(info->Coin));
    info->ClickCount += 1;
    info->getDataObj().clickCount = FloatToInt32(info->ClickCount);
    SetText(text_LevelCoin, UtilityCoin::setCoinShow(Price()));
  } else if (info->UnLockCount <= 6) {
    ShowTip(WorkshopTip::GridFull);
  }
  MaxGun = true;
  // The return value is not needed here; the call moves the marker if the new gun is now the best.
  GetMaxGunLevel();
}

void Element::DressGun(engine::Object* gun, int level) const {
  if (!gun) return;
  const std::string sprite = GridSprite(level);
  SetSprite(gun, sprite);
  // The copy named DragGun needs the same sprite as the gun itself, or the two would show
  // different levels.
  SetSprite(gun->FindChild("DragGun"), sprite);
  if (engine::Object* badge = gun->FindChild("Image"))
    if (engine::ui::Text* t = TextOf(badge->GetChild(0))) t->text = std::to_string(level);
}

void Element::ShowMarker(engine::Object* gun, bool on) {
  if (!gun) return;
  if (engine::Object* m = gun->Find("Image/Max_text")) m->SetActive(on);
}

// Puts a gun of level Type into the first empty open cell, row by row. The caller must clear
// BornGun beforehand and read it afterwards: it stays false when the open cells are full, when
// there is no GameInformation or when Base_Gun is unset.
void Element::ProductGunType(int Type) {
  GameInformation* info = Info();
  if (LockNum > 15 || !info || !Base_Gun) return;
  const int open = OpenSlots();
  for (int k = 0; k < open && !BornGun; ++k) {
    const int i = k / 4, j = k % 4;
    if (Element_Array[i][j] != 0) continue;
    BornGun = true;
    Element_Array[i][j] = Type;
    engine::Object* gun = world()->Instantiate(Base_Gun.get(), Slot(k));
    gun->SetName("Gun");
    gun->transform().SetLocalPosition({0, 0, 0});
    gun->SetActive(true);
    DressGun(gun, Type);
    if (!MaxGun) {
      ShowMarker(gun, true);
      if (GameManager* gm = Marker()) gm->MaxIndex = k;
    }
  }
}

// Fills the given cell without testing whether it is taken or locked, so the caller must choose an
// empty one. The caller also decides by isMax whether this gun carries the marker.
void Element::PlaceGun(int i, int j, int Type, bool isMax) {
  if (i < 0 || i > 3 || j < 0 || j > 3 || !Base_Gun) return;
  Element_Array[i][j] = Type;
  engine::Object* gun = world()->Instantiate(Base_Gun.get(), Slot(4 * i + j));
  gun->SetName("Gun");
  gun->transform().SetLocalPosition({0, 0, 0});
  gun->SetActive(true);
  DressGun(gun, Type);
  if (isMax) {
    ShowMarker(gun, true);
    if (GameManager* gm = Marker()) gm->MaxIndex = 4 * i + j;
  }
}

// Applies a drop from cell Begin onto cell End; a negative End takes the gun off the grid. The
// dropped gun's object is expected to hang under the target slot already, behind the gun that was
// there: child 0 is treated as the resident and child 1 as the newcomer.
void Element::SetMapElement(int Begin, int End) {
  if (Begin < 0 || Begin > 15 || End > 15) return;
  std::int32_t& from = Element_Array[Begin / 4][Begin % 4];
  const int N = TopLevel();
  if (End < 0) {
    from = 0;
    return;
  }
  std::int32_t& to = Element_Array[End / 4][End % 4];
  // Both levels are copied first, because from and to are references that the branches below
  // overwrite.
  const int d = from, c = to;
  engine::Object* target = Slot(End);
  auto swap = [&] {
    // Only the resident gun is moved here, to the slot the dragged gun left.
    if (target)
      if (engine::Object* there = target->GetChild(0)) {
        there->SetParent(Slot(Begin), false);
        there->transform().SetLocalPosition({0, 0, 0});
      }
    std::swap(from, to);
  };
  if (c > N) return;
  // A move to an empty cell changes only the numbers; no object is touched here and no level is
  // gained.
  if (c == 0) {
    to = d;
    from = 0;
    return;
  }
  // Two equal guns below the top level merge: two of level 3 leave 0 in Begin and 4 in End. The
  // resident object is kept and dressed as the new level, and the dragged one is destroyed.
  if (c < N && d == c) {
    from = 0;
    to = c + 1;
    engine::LogInfo(std::string("图片得个数==").append(std::to_string(N)));
    engine::LogInfo(std::string("合成得大小-==").append(std::to_string(c + 1)));
    engine::Object* kept = target ? target->GetChild(0) : nullptr;
    DressGun(kept, c + 1);
    Restart(compoundGun);
    if (compoundGun && kept) compoundGun->transform().SetPosition(kept->transform().position());
    // The dragged gun carried the marker and is about to be destroyed, so the kept gun takes it
    // over.
    if (Marker() && Marker()->DragMaxGun) ShowMarker(kept, true);
    if (target && target->childCount() > 1) world()->Destroy(target->GetChild(1));
    ShopSound(SOUNDTYPE::MERGE);
  } else if (d != c) {
    swap();
  } else {
    // Two guns of the top level cannot merge, so they trade places and the tip says why.
    swap();
    ShowTip(WorkshopTip::TopLevel);
  }

  const int M = GetMaxGunLevel();
  SetSprite(Gun_Show.get(), ShowSprite(M));
  if (M > SaveMaxLevel) {
    ShopSound(SOUNDTYPE::NEWGUN);
    PlayWorkshopEffect(PARTICALSET::MERGENEWGUN, 0.5f);
    engine::LogInfo("出现新的枪了");
    ShowNewGunAnima(M);
    // The best gun ever merged sets the damage of every mission shot: never lower it.
    if (GameInformation* info = Info()) {
      GameData& data = info->getDataObj();
      data.maxLevelGun = std::max(data.maxLevelGun, M);
    }
  }
}

// Returns the best level on the grid, 0 if it is empty, and as a side effect moves the marker to
// that gun. The comparison is strict, so the first of equal guns wins: with levels 2, 5, 5 in
// cells 0 to 2 it is cell 1.
int Element::GetMaxGunLevel() {
  int best = Element_Array[0][0], index = 0;
  for (int k = 1; k < 16; ++k)
    if (Element_Array[k / 4][k % 4] > best) {
      best = Element_Array[k / 4][k % 4];
      index = k;
    }
  GameManager* gm = Marker();
  // While the marked gun is being dragged the marker stays put, and so does MaxIndex.
  if (!gm || index == gm->MaxIndex || gm->DragMaxGun) return best;
  if (engine::Object* slot = Slot(index)) ShowMarker(slot->GetChild(0), true);
  engine::LogInfo(std::string("之前装备的下标是==").append(std::to_string(gm->MaxIndex)));
  // The old cell may have been emptied by a move or merge, so its child is looked up only if there
  // is one.
  if (engine::Object* old = Slot(gm->MaxIndex); old && old->childCount() > 0) ShowMarker(old->GetChild(0), false);
  gm->MaxIndex = index;
  return best;
}

void Element::JustShowMaxLevelGun() {
  const GameInformation* info = Info();
  // Shows the best level in the save, not the best on the grid, and level 1 when there is no
  // GameInformation.
  SetSprite(Gun_Show.get(), ShowSprite(info ? info->getDataObj().maxLevelGun : 1));
}

// --- showcase ---------------------------------------------------------------------

void Element::ShowGunAnima() {
  // Up to 380 in 2 s, then down to 300 in 2 s (run in Update: no tween to make).
  engine::Object* show = ShowGun.get();
  if (!show) return;
  // Starts from the present height, so a new cycle begins without a jump.
  bobFrom_ = show->transform().localPosition().y;
  bobStart_ = engine::Engine::Current()->time().time;
}

void Element::Update() {
  if (bobStart_ < 0) return;
  engine::Object* show = ShowGun.get();
  if (!show) return;
  const float t = static_cast<float>(engine::Engine::Current()->time().time - bobStart_);
  float y;
  // The ease is fast at first and slows towards the end. Halfway through a rise from 300 to 380,
  // OutQuad gives 0.75, so y is 360.
  if (t < kBobHalf) {
    y = bobFrom_ + (kBobTop - bobFrom_) * engine::EaseValue(engine::Ease::OutQuad, t / kBobHalf);
  } else if (t < 2 * kBobHalf) {
    y = kBobTop + (kBobBottom - kBobTop) * engine::EaseValue(engine::Ease::OutQuad, (t - kBobHalf) / kBobHalf);
  } else {
    // Lands on the exact bottom, since a frame rarely falls on the end time, and then goes idle
    // until the next ShowGunAnima.
    y = kBobBottom;
    bobStart_ = -1;
  }
  engine::Transform& tr = show->transform();
  const engine::Vec3 p = tr.localPosition();
  tr.SetLocalPosition({p.x, y, p.z});
}

void Element::ShowNewGunAnima(int Type) {
  engine::Object* frame = NewGunFrame.get();
  // Both halves show the level below Type, so Type must be at least 2.
  if (!frame || Type < 2) return;
  ++newGunShows;
  lastNewGun = Type;
  frame->SetActive(true);
  engine::Object* big = frame->FindChild("NewGun");
  if (big) big->SetActive(false);
  // Children 1 and 2 of the frame are the two halves, so their order in the scene matters. They
  // start 258 left and right of the centre and meet at x = 0 after half a second.
  engine::Object* left = frame->GetChild(1);
  engine::Object* right = frame->GetChild(2);
  if (!left || !right) return;
  left->SetActive(true);
  right->SetActive(true);
  left->transform().SetLocalPosition({-258, 248, 0});
  SetSprite(left, GridSprite(Type - 1));
  right->transform().SetLocalPosition({258, 248, 0});
  SetSprite(right, GridSprite(Type - 1));
  engine::TweenManager& tw = engine::Engine::Current()->tweens();
  slideLeft_ = tw.LocalMoveX(left->transform(), 0, 0.5f);
  if (engine::Object* show = ShowGun.get()) show->SetActive(false);
  // The slide's end comes later, when the panel or these objects may be gone, so it holds handles
  // and tests each one.
  engine::Handle<engine::Object> l(left), r(right), b(big);
  slideRight_ = tw.LocalMoveX(right->transform(), 0, 0.5f).OnComplete([this, h = engine::Handle<Element>(this), l, r, b, Type] {
    if (!h) return;
    if (l) l->SetActive(false);
    if (r) r->SetActive(false);
    Restart(NewGunEffect);
    if (engine::Object* bigGun = b.get()) {
      bigGun->SetActive(true);
      if (auto* img = ImageOf(bigGun)) {
        img->sprite = engine::ResourceName{ShowSprite(Type)};
        // Resized after the sprite is set, because the size is taken from that sprite.
        img->SetNativeSize();
      }
    }
  });
  StartCoroutine(WaitHide());
}

engine::Sequence Element::WaitHide() {
  // Counted from the start of the slide: after 0.5 s of sliding, the new gun stays in view for
  // about 1.5 s.
  co_await engine::WaitSeconds(2);
  if (engine::Object* show = ShowGun.get()) show->SetActive(true);
  if (engine::Object* fx = NewGunEffect.get()) fx->SetActive(false);
  if (engine::Object* frame = NewGunFrame.get()) frame->SetActive(false);
}

// --- tips -------------------------------------------------------------------------

engine::Sequence Element::WaitHideTipBox() {
  // Shows the tip itself, because OnClickGift starts this sequence without going through ShowTip.
  // The other two sequences rely on ShowTip to have shown theirs.
  if (Tip_GunBox) Tip_GunBox->SetActive(true);
  ShopSound(SOUNDTYPE::ERROR);
  co_await engine::WaitSeconds(0.5f);
  if (Tip_GunBox) Tip_GunBox->SetActive(false);
}

engine::Sequence Element::WaitHideTipNewGun() {
  ShopSound(SOUNDTYPE::ERROR);
  co_await engine::WaitSeconds(0.5f);
  if (Tip_NewGun) Tip_NewGun->SetActive(false);
}

engine::Sequence Element::WaitHideTipNoMoney() {
  ShopSound(SOUNDTYPE::ERROR);
  co_await engine::WaitSeconds(0.5f);
  if (Tip_NoMoney) Tip_NoMoney->SetActive(false);
}

void Element::ShowTip(WorkshopTip tip) {
  // Showing a tip again before it hid restarts its half second.
  switch (tip) {
    case WorkshopTip::GridFull:
      if (Tip_GunBox) Tip_GunBox->SetActive(true);
      // The earlier timer has to stop, or it would close the renewed tip too soon: shown at 0 s
      // and again at 0.3 s, it would vanish at 0.5 s instead of 0.8 s.
      StopCoroutine(HideTip);
      HideTip = StartCoroutine(WaitHideTipBox());
      break;
    case WorkshopTip::TopLevel:
      if (Tip_NewGun) Tip_NewGun->SetActive(true);
      StopCoroutine(HideNewGunTip);
      HideNewGunTip = StartCoroutine(WaitHideTipNewGun());
      break;
    case WorkshopTip::NoMoney:
      if (Tip_NoMoney) Tip_NoMoney->SetActive(true);
      StopCoroutine(HideTipNoMoney);
      HideTipNoMoney = StartCoroutine(WaitHideTipNoMoney());
      break;
  }
}

bool Element::TipVisible(WorkshopTip tip) const {
  const engine::Object* o = tip == WorkshopTip::GridFull   ? Tip_GunBox.get()
                            : tip == WorkshopTip::TopLevel ? Tip_NewGun.get()
                                                           : Tip_NoMoney.get();
  return o && o->activeSelf();
}

// --- gift and locked slots ------------------------------------------------------------

void Element::OnClickGift() {
  int guns = 0;
  for (auto& row : Element_Array)
    for (std::int32_t cell : row) guns += cell != 0;
  // The offer opens only if an open cell is free, so that the gift has somewhere to go.
  if (guns < OpenSlots()) {
    ShopSound(SOUNDTYPE::BUTTON);
    if (Gift_Frame) Gift_Frame->SetActive(true);
  } else {
    engine::LogInfo("满了");
    // A fresh sequence, not kept in HideTip.
    StartCoroutine(WaitHideTipBox());
  }
}

void Element::OnClickGiftClose() {
  if (Gift_Frame) Gift_Frame->SetActive(false);
}

void Element::WatchAdsForGift() { UIManagerSig::Instance().OnRewardGiftAd(); }

// Runs when the gift's reward arrives. It places a gun as a purchase does, but takes no coins and
// leaves ClickCount, and with it the price, alone.
void Element::WatchAdsGetGun() {
  ChooseGunLevel();
  BornGun = false;
  ProductGunType(GunLevel);
  MaxGun = true;
  if (Gift_Frame) Gift_Frame->SetActive(false);
  // The grid may have filled up between opening the offer and the reward.
  if (!BornGun && Info() && Info()->UnLockCount <= 6) ShowTip(WorkshopTip::GridFull);
}

void Element::LockMapEvent(int /*num*/) {
  // Whichever overlay is tapped, the reward opens the next locked slot in order.
  UISound(SOUNDTYPE::BUTTON);
  UIManagerSig::Instance().OnUnLockSlotAd();
}

void Element::UnlockSlot(int num) {
  engine::LogInfo("解锁方格");
  GameInformation* info = Info();
  // Only the next slot in order is accepted. With 2 unlocked, num must be 2, which raises the
  // count to 3; the same reward delivered twice then no longer matches and is ignored.
  if (!info || num != info->UnLockCount || num < 0 || num >= kLockable) return;
  info->UnLockCount = num + 1;
  LockNum = kLockable - info->UnLockCount;
  if (engine::Object* locks = LockMap.get())
    if (engine::Object* overlay = locks->GetChild(static_cast<size_t>(num))) overlay->SetActive(false);
}

// --- the save's ranges ------------------------------------------------------------------

std::string MendWorkshopSave(GameData& data, int levels) {
  // Collects one note per repaired value, joined by semicolons. An empty result means that nothing
  // was changed, and Start then leaves its live counters alone.
  std::string what;
  auto note = [&what](const std::string& s) {
    if (!what.empty()) what += "; ";
    what += s;
  };
  // At least one level is assumed, so that the range 1 to levels used for maxLevelGun is never
  // inverted, which std::clamp does not allow.
  levels = std::max(levels, 1);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      std::int32_t& cell = data.WeaponData[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (cell >= 0 && cell <= levels) continue;
      // A negative level becomes an empty cell and one that is too high becomes the top level:
      // with 20 levels, -3 turns into 0 and 25 into 20.
      const std::int32_t fixed = cell < 0 ? 0 : levels;
      note(std::string("cell [")
               .append(std::to_string(r))
               .append(",")
               .append(std::to_string(c))
               .append("] level ")
               .append(std::to_string(cell))
               .append(" -> ")
               .append(std::to_string(fixed)));
      cell = fixed;
    }
  auto clampField = [&](const char* name, std::int32_t& v, std::int32_t lo, std::int32_t hi) {
    if (v >= lo && v <= hi) return;
    const std::int32_t fixed = std::clamp(v, lo, hi);
    note(std::string(name).append(" ").append(std::to_string(v)).append(" -> ").append(std::to_string(fixed)));
    v = fixed;
  };
  clampField("unlockNum", data.unlockNum, 0, Element::kLockable);
  // A count of at least 1 keeps the price at 101 or more.
  clampField("clickCount", data.clickCount, 1, INT32_MAX);
  clampField("maxLevelGun", data.maxLevelGun, 1, levels);
  return what;
}

}  // namespace game
