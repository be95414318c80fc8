/*
 * Connects the menu code to the rest of the program in three ways. Hooks let core code drive the
 * UIManager, registrations give components, fields and click handlers the string names by which
 * scene data refers to them, and the "menus" section reports the visible menu state to automation.
 * Hooks and handlers forward to member functions and keep no state here. The section reads the
 * live objects when it is called, so its result is a picture of that moment.
 */
#include "game/ui/ui_boot.h"

#include <nlohmann/json.hpp>

#include "engine/scene/automation.h"
#include "engine/root/engine.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "game/core/core_hooks.h"
#include "game/core/game_manager_sig.h"
#include "game/ui/auto_load.h"
#include "game/ui/drag_prototype.h"
#include "game/ui/labels.h"
#include "game/ui/level_selector.h"
#include "game/ui/sandv_setting.h"
#include "game/ui/save_object.h"
#include "game/ui/shot_feedback.h"
#include "game/ui/ui_manager.h"
#include "game/ui/widgets.h"

namespace game {

void RegisterMenuComponents() {
  CoreHooks& hooks = Hooks();
  // Looks the canvas up on each call instead of keeping a pointer, so the answer follows the
  // current world. The handle is empty when there is no "Canvas" or it has no UIManager.
  hooks.findMenus = []() -> engine::Handle<UIManager> {
    engine::Object* canvas = engine::CurrentWorld().Find("Canvas");
    return canvas ? canvas->GetComponent<UIManager>() : nullptr;
  };
  // The menu hooks take the UIManager as an argument, so the caller has to obtain a live one
  // first, for instance from findMenus.
  hooks.showMenu = [](UIManager& u, MenuType t, bool hidelast, float delay) { u.ShowMenu(t, hidelast, delay); };
  hooks.clearAndShowMenu = [](UIManager& u, MenuType t, bool hidelast, float delay) {
    u.ClearAndShowMenu(t, hidelast, delay);
  };
  hooks.backToLastMenu = [](UIManager& u) { u.BackToLastMenu(); };
  hooks.useAmmo = [](UIManager& u) { u.UseAmmo(); };
  hooks.addAmmo = [](UIManager& u) { u.AddAmmo(); };
  using engine::RegisterComponent;
  using engine::TypeBuilder;
  // The string is the name that scene data must use; renaming one here without changing the data
  // breaks the link, while the member itself can be renamed freely.
  RegisterComponent<UIManager>("UIManager", [](TypeBuilder<UIManager>& t) {
    t.Field("eventsys", &UIManager::eventsys)
        .Field("AmmoUI", &UIManager::AmmoUI)
        .Field("disableSprite", &UIManager::disableSprite)
        .Field("enableSprite", &UIManager::enableSprite)
        .Field("RewardText", &UIManager::RewardText)
        .Field("shopMenu", &UIManager::shopMenu)
        .Field("shopCamera", &UIManager::shopCamera)
        .Field("mainCamera", &UIManager::mainCamera)
        .Field("shopCanvas", &UIManager::shopCanvas)
        .Field("OfflineFrame", &UIManager::OfflineFrame)
        .Field("gamingAgain", &UIManager::gamingAgain)
        .Field("gamingBack", &UIManager::gamingBack)
        .Field("gamingSkip", &UIManager::gamingSkip)
        .Field("beforePlay", &UIManager::beforePlay)
        .Field("beforeLoadBar", &UIManager::beforeLoadBar);
  });
  using engine::ui::RegisterHandler;
  // Handlers are found by type and name, so a button's stored call must match both. A UIManager
  // method missing from this list cannot be reached by name through these registrations.
  RegisterHandler<UIManager>("OnClickStart", &UIManager::OnClickStart);
  RegisterHandler<UIManager>("OnClickGaming", &UIManager::OnClickGaming);
  RegisterHandler<UIManager>("OnClickNextLevel", &UIManager::OnClickNextLevel);
  RegisterHandler<UIManager>("OnClickToMainMenu", &UIManager::OnClickToMainMenu);
  RegisterHandler<UIManager>("OnClickToMainMenuAD", &UIManager::OnClickToMainMenuAD);
  RegisterHandler<UIManager>("OnRepeat", &UIManager::OnRepeat);
  RegisterHandler<UIManager>("OnRepeatAD", &UIManager::OnRepeatAD);
  RegisterHandler<UIManager>("OnSkipLevelAD", &UIManager::OnSkipLevelAD);
  RegisterHandler<UIManager>("OnGetMoreMoneyAD", &UIManager::OnGetMoreMoneyAD);
  RegisterHandler<UIManager>("OnClickLevels", &UIManager::OnClickLevels);
  RegisterHandler<UIManager>("OnClickTiger", &UIManager::OnClickTiger);
  RegisterHandler<UIManager>("OnClickToMainMenuThenToLevel", &UIManager::OnClickToMainMenuThenToLevel);
  RegisterHandler<UIManager>("OnClickBack", &UIManager::OnClickBack);
  RegisterHandler<UIManager>("OnClickShop", &UIManager::OnClickShop);
  RegisterHandler<UIManager>("OnClickShopToMain", &UIManager::OnClickShopToMain);
  RegisterHandler<UIManager>("GetMoreOffline", &UIManager::GetMoreOffline);
  // The data-bound labels.
  RegisterComponent<MoneySubscriber>("MoneySubscriber");
  // The label types have no fields to bind, because each finds its Text on its own object.
  RegisterComponent<LevelSubscriber>("LevelSubscriber");
  RegisterComponent<LevelBeforeSubscribe>("LevelBeforeSubscribe");
  RegisterComponent<TipTargetSubscribe>("TipTargetSubscribe");
  RegisterComponent<TipDesSubscribe>("TipDesSubscribe");
  RegisterComponent<GunDespSubscribe>("GunDespSubscribe");
  RegisterComponent<WinCashSubscriber>("WinCashSubscriber");
  // Its event list is scene data. Paired with the OnWinCash handler below, it fills the cash label
  // when a menu is enabled, as that label subscribes to no event.
  RegisterComponent<CallOnEnable>("CallOnEnable", [](TypeBuilder<CallOnEnable>& t) {
    t.Field("onEnable", &CallOnEnable::onEnable);
  });
  RegisterHandler<MoneySubscriber>("OnMoneyChange", &MoneySubscriber::OnMoneyChange);
  // The level labels' Refresh calls these same methods, so a scene call and a level change produce
  // the same text.
  RegisterHandler<LevelSubscriber>("ShowCurLevel", &LevelSubscriber::ShowCurLevel);
  RegisterHandler<LevelBeforeSubscribe>("ChangeBeforeLevelDesp", &LevelBeforeSubscribe::ChangeBeforeLevelDesp);
  RegisterHandler<TipTargetSubscribe>("ChangeTargetText2", &TipTargetSubscribe::ChangeTargetText2);
  RegisterHandler<TipDesSubscribe>("ChangeDescriptionText", &TipDesSubscribe::ChangeDescriptionText);
  RegisterHandler<GunDespSubscribe>("ShowGunDes", &GunDespSubscribe::ShowGunDes);
  RegisterHandler<WinCashSubscriber>("OnWinCash", &WinCashSubscriber::OnWinCash);
  RegisterComponent<AutoLoad>("AutoLoad");
  // Needs no fields: its Awake creates the marker and the message in code.
  RegisterComponent<ShotFeedback>("ShotFeedback");
  RegisterComponent<SaveObject>("SaveObject");
  // The mission list, the settings panel, the menu widgets and the drag prototype.
  RegisterComponent<LevelSelector>("LevelSelector", [](TypeBuilder<LevelSelector>& t) {
    // A fallback value: Start overwrites it with the button's label text when it finds one.
    t.Field("levelstr", &LevelSelector::levelstr);
  });
  RegisterHandler<LevelSelector>("OnSelectLevel", &LevelSelector::OnSelectLevel);
  // EndValue is not bound, so the drop height stays at the default in the class. The on/off flags
  // are not bound either, and Start resets them.
  RegisterComponent<SandVSetting>("SandVSetting", [](TypeBuilder<SandVSetting>& t) {
    t.Field("panel", &SandVSetting::panel)
        .Field("youSound", &SandVSetting::youSound)
        .Field("nonSound", &SandVSetting::nonSound)
        .Field("imgSound", &SandVSetting::imgSound)
        .Field("youVibration", &SandVSetting::youVibration)
        .Field("nonVibration", &SandVSetting::nonVibration)
        .Field("imgVibration", &SandVSetting::imgVibration);
  });
  RegisterHandler<SandVSetting>("OnClickOpen", &SandVSetting::OnClickOpen);
  RegisterHandler<SandVSetting>("OnClickSound", &SandVSetting::OnClickSound);
  RegisterHandler<SandVSetting>("OnClickVibration", &SandVSetting::OnClickVibration);
  RegisterComponent<DelayShowUI>("DelayShowUI");
  RegisterComponent<DisableButtonForWhile>("DisableButtonForWhile");
  RegisterComponent<FlashButton>("FlashButton");
  RegisterComponent<FontSpace>("FontSpace", [](TypeBuilder<FontSpace>& t) {
    t.Field("spacing_x", &FontSpace::spacing_x).Field("spacing_y", &FontSpace::spacing_y);
  });
  RegisterComponent<ShowInNewComer>("ShowInNewComer");
  RegisterComponent<NewComerHand>("NewComerHand");
  RegisterComponent<TipAd>("TipAd", [](TypeBuilder<TipAd>& t) {
    t.Field("tips", &TipAd::tips).Field("headtips", &TipAd::headtips);
  });
  RegisterHandler<TipAd>("OnClickTips", &TipAd::OnClickTips);
  RegisterHandler<TipAd>("OnClickCloseTips", &TipAd::OnClickCloseTips);
  RegisterComponent<TapHint>("TapHint", [](TypeBuilder<TapHint>& t) {
    t.Field("hint", &TapHint::hint).Field("seconds", &TapHint::seconds);
  });
  RegisterHandler<TapHint>("OnClickHint", &TapHint::OnClickHint);
  // The drag state is left unbound, as Start and OnBeginDrag fill it while the game runs.
  RegisterComponent<WeaponDrager>("WeaponDrager");
  RegisterComponent<WeaponImage>("WeaponImage", [](TypeBuilder<WeaponImage>& t) {
    // An enum field; its value names come from the SF_ENUM_NAMES table beside the type.
    t.Field("weapontype", &WeaponImage::weapontype);
  });
  // Has no behaviour of its own; the registration just gives the type a name that scenes can use.
  RegisterComponent<WeaponContainer>("WeaponContainer");
  RegisterComponent<UIDragTest>("UIDragTest");
}

void InstallMenuSections() {
  engine::automation::RegisterSection("menus", [] {
    using nlohmann::json;
    UIManager* ui = nullptr;
    // The manager's own handle comes first. The search for "Canvas" below covers the time when
    // there is no manager yet or its handle is empty.
    if (GameManagerSig* g = GameManagerSig::Existing()) ui = g->uimanager.get();
    if (!ui)
      if (engine::Engine* eng = engine::Engine::Current())
        if (engine::Object* canvas = eng->world().Find("Canvas")) ui = canvas->GetComponent<UIManager>();
    // With no UIManager from either source the whole section is null, not an object with empty
    // lists.
    if (!ui) return json(nullptr);
    json stack = json::array();
    // An expired panel is written as null instead of being skipped, so the positions in the list
    // match the real stack.
    for (auto& panel : ui->menuStack) stack.push_back(panel ? json(panel->name()) : json(nullptr));
    json visible = json::array();
    // Unlike the stack, this leaves out expired and hidden panels. It lists what is switched on,
    // whether or not it was opened through the stack.
    for (auto& [type, panel] : ui->menuDic)
      if (panel && panel->activeSelf()) visible.push_back(panel->name());
    // What the result cards show: the lose card's reason, the win card's lit stars.
    json card = nullptr;
    auto panelOf = [&](MenuType t) {
      // find is used because operator[] would insert an empty entry for a missing menu, and a
      // report must not change what it reads.
      auto it = ui->menuDic.find(t);
      return it == ui->menuDic.end() ? nullptr : it->second.get();
    };
    // The lose card is tested first, so it wins if both cards are active. With neither active,
    // card stays null.
    if (engine::Object* lose = panelOf(MenuType::LOSEMENU); lose && lose->activeSelf()) {
      engine::Object* o = lose->Find("Card/Text");
      auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
      // A card without its text object gives {"text": null}, which differs from the plain null for
      // no card.
      card = json{{"text", text ? json(text->text) : json(nullptr)}};
    } else if (engine::Object* win = panelOf(MenuType::WINMENU); win && win->activeSelf()) {
      int lit = 0;
      for (int i = 0; i < 3; ++i) {
        engine::Object* o = win->Find("Card/Star" + std::to_string(i));
        auto* star = o ? o->GetComponent<engine::ui::Image>() : nullptr;
        // A star counts as lit when its red part is above 0.9, so reds of 1.0, 1.0 and 0.3 give 2.
        // A missing star or one without an Image counts as unlit.
        if (star && star->color.r > 0.9f) ++lit;
      }
      card = json{{"stars", lit}};
    }
    // Null means no ShotFeedback exists, while two false flags mean that it exists and shows
    // nothing.
    json feedback = nullptr;
    if (ShotFeedback* fb = ShotFeedback::Instance())
      feedback = json{{"hitMarker", fb->markerShown()}, {"killConfirm", fb->confirmShown()}};
    return json{{"stack", stack},
                {"visible", visible},
                {"feedback", feedback},
                {"card", card},
                {"rewardText", ui->rewardText()},
                {"buttonsLocked", ui->buttonsLocked()}};
  });
}

}  // namespace game
