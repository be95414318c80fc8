#include "game/workshop/workshop_boot.h"

#include <nlohmann/json.hpp>

#include "engine/platform/automation.h"
#include "engine/root/engine.h"
#include "engine/scene/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_automation.h"
#include "engine/ui/ui_event.h"
#include "game/core/game_manager_sig.h"
#include "game/ui/ui_manager.h"
#include "game/workshop/element.h"
#include "game/workshop/game_information.h"
#include "game/workshop/mouse_drag.h"

namespace game {

void RegisterWorkshopComponents() {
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

json RectOf(engine::Object* o) {
  auto* rt = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rt || !o->activeInHierarchy()) return nullptr;
  const engine::ui::Rect r = rt->screenRect();
  return json::array({r.x, r.y, r.width, r.height});
}

std::string TextAt(engine::Object* root, const char* path) {
  engine::Object* o = root ? root->Find(path) : nullptr;
  auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
  return t ? t->text : std::string();
}

UIManager* Menus() {
  if (GameManagerSig* g = GameManagerSig::Existing())
    if (UIManager* ui = g->uimanager.get()) return ui;
  engine::Engine* eng = engine::Engine::Current();
  engine::Object* canvas = eng ? eng->world().Find("Canvas") : nullptr;
  return canvas ? canvas->GetComponent<UIManager>() : nullptr;
}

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
  if (GameManager* gm = GameManager::_Instance) {
    j["MaxIndex"] = gm->MaxIndex;
    j["DragMaxGun"] = gm->DragMaxGun;
  }
  // Which slot shows the equipped marker (-1: none).
  int marked = -1;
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

json UiSection() {
  engine::Engine* e = engine::Engine::Current();
  json j{{"buttons", e ? engine::ui::ListButtons(e->world()) : json::array()},
         {"labels", e ? engine::ui::ListLabels(e->world()) : json::object()}};
  Element* el = Element::_Instance;
  if (!el || !Shown(el->gameObject())) return j;
  json slots = json::array(), guns = json::array();
  for (int k = 0; k < 16; ++k) {
    engine::Object* slot = el->Slot(k);
    slots.push_back({{"index", k}, {"rect", RectOf(slot)}});
    if (!slot) continue;
    for (size_t c = 0; c < slot->childCount(); ++c) {
      engine::Object* gun = slot->GetChild(c);
      engine::Object* drag = gun->FindChild("DragGun");
      guns.push_back({{"slot", k},
                      {"level", el->Element_Array[k / 4][k % 4]},
                      {"rect", RectOf(drag ? drag : gun)},
                      {"marker", RectOf(gun->Find("Image/Max_text"))}});
    }
  }
  j["slots"] = slots;
  j["guns"] = guns;
  j["bin"] = RectOf(el->gameObject()->FindChild("But_Recycle"));
  return j;
}
}  // namespace

void InstallWorkshopSections() {
  engine::automation::RegisterSection("workshop", WorkshopSection);
  // Replaces the toolkit's "ui" section with the same buttons and labels plus the grid's rectangles.
  engine::automation::RegisterSection("ui", UiSection);
}

}  // namespace game
