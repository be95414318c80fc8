/*
 * Connects the workshop to the engine at launch and reports its live state as JSON for automation.
 * Registration binds component fields and click handlers to the string names they are looked up
 * by, and sets two callbacks, for money changes and the coin formatter's trace lines. The section
 * builders run on request and read the Element, GameInformation and GameManager singletons afresh,
 * so they keep no state of their own. A missing object turns into null, an empty string or an
 * absent key, so a snapshot can be taken in any scene.
 */
#include "game/workshop/workshop_boot.h"

#include <nlohmann/json.hpp>

#include "engine/scene/automation.h"
#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "engine/scene/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/ui_event.h"
#include "game/core/core_hooks.h"
#include "game/core/game_manager_sig.h"
#include "game/ui/ui_manager.h"
#include "game/workshop/element.h"
#include "game/workshop/game_information.h"
#include "game/workshop/mouse_drag.h"
#include "game/workshop/utility_coin.h"

namespace game {

void RegisterWorkshopComponents() {
  // The instance is looked up on each call, so the hook can be set before any GameInformation
  // exists; a change that arrives without one is dropped. Coin is a float, so amounts above
  // 16,777,216 may be rounded.
  Hooks().moneyChanged = [](std::int32_t money) {
    if (GameInformation::_Instance) GameInformation::_Instance->Coin = static_cast<float>(money);
  };
  // The coin formatter's library has no log of its own: its trace lines go to ours.
  UtilityCoin::log = [](std::string_view line) { engine::LogInfo(line); };
  using engine::RegisterComponent;
  using engine::TypeBuilder;
  RegisterComponent<GameInformation>("GameInformation", [](TypeBuilder<GameInformation>& t) {
    t.Field("Coin", &GameInformation::Coin)
        .Field("ClickCount", &GameInformation::ClickCount)
        .Field("UnLockCount", &GameInformation::UnLockCount);
  });
  RegisterComponent<Element>("Element", [](TypeBuilder<Element>& t) {
    t.Field("Gen_Type", &Element::Gen_Type)
        .Field("Gen_ShowType", &Element::Gen_ShowType)
        .Field("compoundGun", &Element::compoundGun)
        .Field("NewGunEffect", &Element::NewGunEffect)
        .Field("ShowGunEffect", &Element::ShowGunEffect)
        .Field("Base_Gun", &Element::Base_Gun);
  });
  RegisterComponent<GameManager>("GameManager");
  RegisterComponent<MouseDrag>("MouseDrag");
  using engine::ui::RegisterHandler;
  RegisterHandler<Element>("OnClickBuyGun", &Element::OnClickBuyGun);
  RegisterHandler<Element>("OnClickGift", &Element::OnClickGift);
  RegisterHandler<Element>("OnClickGiftClose", &Element::OnClickGiftClose);
  RegisterHandler<Element>("WatchAdsForGift", &Element::WatchAdsForGift);
  RegisterHandler<Element>("LockMapEvent", &Element::LockMapEvent);
}

namespace {
using nlohmann::json;

bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }

// Gives [x, y, width, height] in screen space, or null when the object is missing, hidden or has
// no RectTransform, so a script cannot aim at something that is not shown.
json RectOf(engine::Object* o) {
  auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rt || !o->activeInHierarchy()) return nullptr;
  const engine::ui::Rect r = rt->screenRect();
  return json::array({r.x, r.y, r.width, r.height});
}

// A missing root, path or Text gives an empty string, which a reader cannot tell from a label that
// is really empty.
std::string TextAt(engine::Object* root, const char* path) {
  engine::Object* o = root ? root->Find(path) : nullptr;
  auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
  return t ? t->text : std::string();
}

// Asks the existing GameManagerSig first and falls back to the object named "Canvas"; the result
// may still be null, so callers must check it.
UIManager* Menus() {
  if (GameManagerSig* g = GameManagerSig::Existing())
    if (UIManager* ui = g->uimanager.get()) return ui;
  engine::Engine* eng = engine::Engine::Current();
  engine::Object* canvas = eng ? eng->world().Find("Canvas") : nullptr;
  return canvas ? canvas->GetComponent<UIManager>() : nullptr;
}

// The whole section is null until both singletons exist. Reported values stand beside the label
// texts, so a test can compare state with what the player reads.
json WorkshopSection() {
  Element* el = Element::_Instance;
  GameInformation* info = GameInformation::_Instance;
  if (!el || !info) return nullptr;
  json grid = json::array();
  for (auto& row : el->Element_Array) grid.push_back(json(row));
  engine::Object* self = el->gameObject();
  json j{{"grid", grid},
         {"open", Shown(self)},
         {"Coin", info->Coin},
         {"coinText", TextAt(self, "Top/Coin/Text")},
         {"Rate", el->Rate},
         {"rateText", TextAt(self, "Top/Text_Rate")},
         {"price", el->Price()},
         {"priceText", TextAt(self, "But_Buy/Coin")},
         {"ClickCount", info->ClickCount},
         {"unlockNum", info->getDataObj().unlockNum},
         {"UnLockCount", info->UnLockCount},
         {"LockNum", el->LockNum},
         {"maxLevelGun", info->getDataObj().maxLevelGun},
         {"levels", el->TopLevel()},
         {"newGunShows", el->newGunShows},
         {"lastNewGun", el->lastNewGun}};
  // Without a GameManager these two keys are absent rather than null.
  if (GameManager* gm = GameManager::_Instance) {
    j["MaxIndex"] = gm->MaxIndex;
    j["DragMaxGun"] = gm->DragMaxGun;
  }
  // Which slot shows the equipped marker (-1: none).
  int marked = -1;
  // Stops at the first slot with a marker. The test is activeSelf, not activeInHierarchy, so the
  // marker is still found while the workshop is hidden.
  for (int k = 0; k < 16 && marked < 0; ++k)
    if (engine::Object* slot = el->Slot(k))
      for (size_t c = 0; c < slot->childCount(); ++c)
        if (engine::Object* m = slot->GetChild(c)->Find("Image/Max_text"); m && m->activeSelf()) marked = k;
  j["marker"] = marked;
  engine::Object* show = el->ShowGun.get();
  auto* img = show ? show->GetComponent<engine::ui::Image>() : nullptr;
  j["showcase"] = {{"sprite", img ? img->sprite.name : ""},
                   {"shown", Shown(show)},
                   {"y", show ? show->transform().localPosition().y : 0.0f}};
  j["tips"] = {{"gridFull", el->TipVisible(WorkshopTip::GridFull)},
               {"topLevel", el->TipVisible(WorkshopTip::TopLevel)},
               {"noMoney", el->TipVisible(WorkshopTip::NoMoney)}};
  json frames{{"newGun", Shown(el->NewGunFrame.get())}, {"gift", Shown(el->Gift_Frame.get())}};
  // If no UIManager is found this stays null, and "frames" has no "offline" key.
  json offline = nullptr;
  if (UIManager* ui = Menus()) {
    engine::Object* frame = ui->OfflineFrame.get();
    frames["offline"] = Shown(frame);
    offline = {{"shown", Shown(frame)},
               {"seconds", ui->offlinePaidSeconds},
               {"totalCash", ui->totalCash},
               {"time", ui->textTime ? ui->textTime->text : ""},
               {"money", ui->textMoney ? ui->textMoney->text : ""},
               {"isOnline", ui->isOnline}};
  }
  j["frames"] = frames;
  j["offline"] = offline;
  return j;
}

// The grid's rectangles, for scripted drags; null while the workshop is hidden.
json GridRects(const char* which) {
  Element* el = Element::_Instance;
  if (!el || !Shown(el->gameObject())) return nullptr;
  const std::string part = which;
  if (part == "bin") return RectOf(el->gameObject()->FindChild("But_Recycle"));
  json list = json::array();
  for (int k = 0; k < 16; ++k) {
    engine::Object* slot = el->Slot(k);
    // Each of the 16 indices gets an entry, with a null rect for a missing or hidden slot, so list
    // position and slot index agree.
    if (part == "slots") {
      list.push_back({{"index", k}, {"rect", RectOf(slot)}});
      continue;
    }
    if (!slot) continue;
    // One entry per child of a slot; empty slots add none. The level comes from the grid array,
    // not the child: slot 6 reads row 1, column 2.
    for (size_t c = 0; c < slot->childCount(); ++c) {
      engine::Object* gun = slot->GetChild(c);
      engine::Object* drag = gun->FindChild("DragGun");
      list.push_back({{"slot", k},
                      {"level", el->Element_Array[k / 4][k % 4]},
                      {"rect", RectOf(drag ? drag : gun)},
                      {"marker", RectOf(gun->Find("Image/Max_text"))}});
    }
  }
  return list;
}
}  // namespace

void InstallWorkshopSections() {
  engine::automation::RegisterSection("workshop", WorkshopSection);
  // The grid's rectangles join the toolkit's "ui" section.
  for (const char* part : {"slots", "guns", "bin"})
    engine::ui::SetUiSnapshotPart(part, [part] { return GridRects(part); });
}

}  // namespace game
