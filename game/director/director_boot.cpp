/*
 * Makes the scene director known to the engine. One function binds its scene-configured references
 * to field names; the other installs a callback that builds the "game" snapshot from the global
 * state, the save data and the director on the main camera. The callback looks each of them up
 * afresh on every run, so it also works early in the boot, when some do not exist yet.
 */
#include <algorithm>

#include "game/director/director_boot.h"

#include <nlohmann/json.hpp>

#include "engine/scene/automation.h"
#include "engine/scene/registry.h"
#include "game/core/game_manager_sig.h"
#include "game/director/game_mana.h"
#include "game/workshop/game_information.h"

namespace game {

void RegisterDirectorComponents() {
  using engine::RegisterComponent;
  using engine::TypeBuilder;
  RegisterComponent<GameMana>("GameMana", [](TypeBuilder<GameMana>& t) {
    t.Field("ParticalSet", &GameMana::ParticalSet)
        .Field("uiComingsoon", &GameMana::uiComingsoon)
        .Field("TipsUI", &GameMana::TipsUI);
  });
}

void InstallDirectorSections() {
  using nlohmann::json;
  engine::automation::RegisterSection("game", [] {
    json j = json::object();
    GameManagerSig* gm = GameManagerSig::Existing();
    j["state"] = engine::EnumName(gm ? gm->CurrentState() : GAMEPROCESSSTATE::NULL_);
    if (gm) {
      j["MySofarLevel"] = gm->MySofarLevel;
      j["MyMoney"] = gm->MyMoney();
      j["AmmoRemain"] = gm->AmmoRemain();
      j["IsNewComer"] = gm->IsNewComer;
      j["ReadyToEnd"] = gm->ReadyToEnd;
      j["loseCause"] = LoseCauseName(gm->loseCause);
      j["shotsFired"] = gm->shotsFired;
    }
    if (GameInformation* info = GameInformation::_Instance) {
      j["Coin"] = info->Coin;
      j["save"] = GameDataToJson(info->getDataObj());
    } else {
      j["Coin"] = nullptr;
      j["save"] = nullptr;
    }
    json notice = nullptr, hint = nullptr;
    // Without a director both values stay null and "impactMarks" is left out; a null hint also
    // means that TipsUI is unset, as opposed to false for a hidden one.
    if (GameMana* d = GameMana::OfMainCamera()) {
      notice = d->ComingSoonAlphas();
      if (d->TipsUI) hint = d->TipsUI->activeInHierarchy();
      // Expired marks stay in the list as empty handles until the next ImpactMark, so only live
      // handles count: 5 entries with 2 expired give 3.
      j["impactMarks"] = std::count_if(d->marks.begin(), d->marks.end(), [](const auto& h) { return bool(h); });
    }
    j["comingSoon"] = notice;
    j["aimHint"] = hint;
    return j;
  });
}

}  // namespace game
