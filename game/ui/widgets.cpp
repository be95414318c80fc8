/*
 * Drives small menu widgets from the engine's enable, start, update and click callbacks; each
 * component keeps its own state and none calls another. Objects and labels sit in handles that are
 * tested before use, so a widget whose scene lacks a part does less rather than failing. The
 * pulsing widgets compute their value from the engine clock on each frame instead of accumulating
 * it, and both newcomer widgets ask IsNewComer whether to stay visible.
 */
#include "game/ui/widgets.h"

#include <cmath>

#include "engine/scene/camera.h"
#include "engine/root/engine.h"
#include "game/ads/ui_manager_sig.h"
#include "game/core/game_manager_sig.h"

namespace game {
namespace {
float Seconds() { return static_cast<float>(engine::Time().time); }
}  // namespace

bool IsNewComer() {
  // Without a manager the answer is false, so the newcomer widgets hide.
  GameManagerSig* gm = GameManagerSig::Existing();
  return gm && gm->IsNewComer;
}

// --- DelayShowUI -------------------------------------------------------------

void DelayShowUI::OnEnable() {
  engine::Object* o = gameObject();
  for (size_t i = 0; i < o->childCount(); ++i) {
    engine::Object* c = o->GetChild(i);
    // Only direct children are matched. A missing name leaves its handle as it was, and the loops
    // over the three skip empty handles.
    if (c->name() == "again") again = c;
    if (c->name() == "tomenu") tomenu = c;
    if (c->name() == "nextlevel") nextlevel = c;
  }
  for (auto* h : {&again, &tomenu, &nextlevel})
    if (*h) (*h)->SetActive(false);
  StartCoroutine(ShowLater());
}

engine::Sequence DelayShowUI::ShowLater() {
  co_await engine::WaitSeconds(kDelaySeconds);
  // The handles are tested again because an object may have gone during the wait.
  for (auto* h : {&again, &tomenu, &nextlevel})
    if (*h) (*h)->SetActive(true);
}

// --- DisableButtonForWhile -----------------------------------------------------

void DisableButtonForWhile::Awake() {
  button_ = gameObject()->GetComponent<engine::ui::Button>();
  // A listener sees finger clicks and scripted presses alike.
  if (button_)
    listener_ = button_->onClick.AddListener([this] {
      if (button_) button_->interactable = false;
    });
}

void DisableButtonForWhile::OnEnable() {
  if (button_) button_->interactable = true;
}

// The listener captures this, so it must be removed before the component goes.
void DisableButtonForWhile::OnDestroy() {
  if (button_ && listener_) button_->onClick.RemoveListener(listener_);
}

bool DisableButtonForWhile::locked() const { return button_ && !button_->interactable; }

// --- FlashButton ---------------------------------------------------------------

void FlashButton::Start() {
  if (engine::Object* c = gameObject()->GetChild(0)) text1 = c->GetComponent<engine::ui::Text>();
  if (engine::Object* c = gameObject()->GetChild(1)) text2 = c->GetComponent<engine::ui::Text>();
  // Two swaps restore the original colours, so a full blink takes one second.
  InvokeRepeating([this] { FlashSwap(); }, 0.5f, 0.5f);
}

void FlashButton::FlashSwap() { SwapColor(text1.get(), text2.get()); }

void FlashButton::SwapColor(engine::ui::Text* a, engine::ui::Text* b) {
  if (!a || !b) return;
  std::swap(a->color, b->color);
}

// --- FontSpace -----------------------------------------------------------------

void FontSpace::SetSpacing(float x, float y) {
  spacing_x = x;
  spacing_y = y;
  if (auto* t = gameObject()->GetComponent<engine::ui::Text>()) t->SetVerticesDirty();
}

void FontSpace::ModifyMesh(std::vector<engine::ui::UIVertex>& vertices) {
  if ((spacing_x == 0 && spacing_y == 0) || !isActiveAndEnabled() || vertices.empty()) return;
  mVertexList.assign(vertices.begin(), vertices.end());  // keeps its capacity between rebuilds
  // A character is six vertices, two triangles. Vertices left over beyond a multiple of six are
  // copied back unmoved.
  const size_t chars = mVertexList.size() / 6;
  auto leftOf = [&](size_t c) {
    float x = mVertexList[c * 6].position.x;
    for (size_t k = 1; k < 6; ++k) x = std::min(x, mVertexList[c * 6 + k].position.x);
    return x;
  };
  if (chars > 1) {
    float lineStart = leftOf(0);
    // Character 0 never moves, so the count starts at column 2 for character 1. With spacing_x 2,
    // the first three characters of the first line shift by 0, 2 and 4.
    int column = 2, line = 1;
    for (size_t c = 1; c < chars; ++c) {
      const float x = leftOf(c);
      // A character whose unshifted left edge is not beyond the line's start begins a new line. It
      // gets column 1 and so no x shift, while its line drops by spacing_y for each line above it.
      if (x <= lineStart) {
        column = 1;
        lineStart = x;
        ++line;
      }
      const float dx = static_cast<float>(column - 1) * spacing_x, dy = static_cast<float>(line - 1) * spacing_y;
      for (size_t k = 0; k < 6; ++k) {
        mVertexList[c * 6 + k].position.x += dx;
        mVertexList[c * 6 + k].position.y -= dy;
      }
      ++column;
    }
  }
  vertices.assign(mVertexList.begin(), mVertexList.end());
}

// --- ShowInNewComer ------------------------------------------------------------

void ShowInNewComer::OnEnable() {
  if (!IsNewComer()) gameObject()->SetActive(false);
}

void ShowInNewComer::Start() {
  image = gameObject()->GetComponent<engine::ui::Image>();
  text = gameObject()->GetComponentInChildren<engine::ui::Text>(true);
}

void ShowInNewComer::Update() {
  if (gameObject()->name() != "Flash") return;
  const float s = std::sin(8 * Seconds()) * 0.4f;
  // s runs from -0.4 to 0.4, so the image's alpha spans 0.1 to 0.9. The absolute value keeps the
  // text between 0.5 and 0.9 and pulses it twice as often.
  if (image) image->color.a = s + 0.5f;
  if (text) text->color.a = std::abs(s) + 0.5f;
}

// --- NewComerHand --------------------------------------------------------------

void NewComerHand::Start() {
  if (!IsNewComer()) gameObject()->SetActive(false);
}

void NewComerHand::Update() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Transform& t = transform();
  // LookAt sets the orientation afresh each frame, so the wobble does not add up.
  t.LookAt(cam->transform().position());
  t.Rotate(engine::Vec3(0, 0, std::sin(8 * Seconds()) * kWobbleDegrees));
}

// --- TapHint -------------------------------------------------------------------

void TapHint::Start() {
  if (hint) hint->SetActive(false);
}

void TapHint::Update() {
  if (left_ <= 0) return;
  left_ -= engine::Time().deltaTime;
  if (left_ <= 0 && hint) hint->SetActive(false);
}

void TapHint::OnClickHint() {
  if (!hint) return;
  hint->SetActive(true);
  // A tap while the hint is showing starts the full time again.
  left_ = seconds;
}

// --- TipAd ---------------------------------------------------------------------

void TipAd::OnEnable() {
  if (!tips) return;
  tips->SetActive(false);
  CopyTip();
}

void TipAd::CopyTip() {
  if (auto* label = tips ? tips->GetComponentInChildren<engine::ui::Text>(true) : nullptr; label && headtips)
    label->text = headtips->text;
}

void TipAd::Update() {
  // The scale swings between 0.74 and 0.86.
  const float s = 0.8f + 0.06f * std::sin(4 * Seconds());
  transform().SetLocalScale(engine::Vec3(s, s, s));
}

void TipAd::OnClickTips() {
  // The tip opens whether or not an advertisement was ready.
  UIManagerSig::Instance().ShowInterstitial();
  CopyTip();  // the menu's labels may have been filled after it showed
  if (tips) tips->SetActive(true);
  gameObject()->SetActive(false);
}

void TipAd::OnClickCloseTips() {
  if (tips) tips->SetActive(false);
  // Reactivating this object brings OnEnable round again, which hides the tip and copies its text
  // anew.
  gameObject()->SetActive(true);
}

}  // namespace game
