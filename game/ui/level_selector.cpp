/*
 * Locks or opens one mission button by comparing its label's number with the stored best level.
 * Start finds the button and its text and applies the lock, and later enables run the full
 * comparison through the same Apply.
 */
#include "game/ui/level_selector.h"

#include <charconv>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/root/engine.h"
#include "engine/scene/object.h"
#include "engine/ui/image.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager_sig.h"
#include "game/ui/ui_manager.h"

namespace game {

// The whole text must parse: "12" gives 12, while "12a", " 3", an empty text or an overflowing
// number gives 0.
int LevelSelector::Number() const {
  int n = 0;
  const char* end = levelstr.data() + levelstr.size();
  auto [p, ec] = std::from_chars(levelstr.data(), end, n);
  return (ec == std::errc() && p == end) ? n : 0;
}

void LevelSelector::Start() {
  btn = gameObject()->GetComponentInChildren<engine::ui::Button>(true);
  if (!btn) return;
  text = btn->gameObject()->GetComponentInChildren<engine::ui::Text>(true);
  if (text) levelstr = text->text;
  if (Number() <= 0) engine::LogWarning("mission button \"" + levelstr + "\" is not a mission number: kept locked");
  Apply(/*lockOnly=*/true);
}

void LevelSelector::OnEnable() {
  // Does nothing until Start has found the button.
  if (btn) Apply(/*lockOnly=*/false);
}

void LevelSelector::Apply(bool lockOnly) {
  const int n = Number();
  const int m = engine::Engine::Current()->settings().GetInt(kMyMaxLevelKey, 0);
  // A label that is not a number never opens (it would load "Level" + junk).
  const bool open = n > 0 && m >= n;
  // At start an open button keeps the look its scene gave it; just the locked state is applied.
  if (lockOnly && open) return;
  UIManager* ui = nullptr;
  if (engine::Object* canvas = world()->Find("Canvas")) ui = canvas->GetComponent<UIManager>();
  // Set even when no UIManager was found; in that case the picture stays as it is.
  btn->interactable = open;
  if (auto* img = btn->gameObject()->GetComponent<engine::ui::Image>(); img && ui)
    img->sprite = open ? ui->enableSprite : ui->disableSprite;
}

void LevelSelector::OnSelectLevel() {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySoundUI(SOUNDTYPE::BUTTON);
  GameManagerSig::Instance().LoadLevel("Level" + levelstr);
}

}  // namespace game
