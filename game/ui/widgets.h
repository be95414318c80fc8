#pragma once
// Small self-contained widgets that menus carry:
//   DelayShowUI            hides its children "again", "tomenu" and "nextlevel"
//                          each time it shows and brings them back 3 s later.
//   DisableButtonForWhile  a click locks its button until its object shows again
//                          (so an offer on a result menu pays once per showing).
//   FlashButton            children 0 and 1 swap their label colours every 0.5 s.
//   FontSpace              letter and line spacing, as a mesh modifier of a label.
//   ShowInNewComer         shown to a first-time player only; "Flash" pulses.
//   NewComerHand           a 3D hint hand for a first-time player: faces the
//                          main camera and wobbles by up to 3 degrees.
//   TipAd                  a pulsing tip button: an interstitial, then the tip.
//   TapHint                on a control used another way than a tap (the
//                          workshop's bin takes a dragged gun): a tap shows
//                          `hint` for `seconds`, so the tap is answered.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/object.h"
#include "engine/scene/sequence.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class DelayShowUI : public engine::Component {
 public:
  static constexpr float kDelaySeconds = 3;
  engine::Handle<engine::Object> again, tomenu, nextlevel;

  void OnEnable() override;

 private:
  engine::Sequence ShowLater();
};

class DisableButtonForWhile : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  bool locked() const;

 private:
  engine::Handle<engine::ui::Button> button_;
  int listener_ = 0;
};

class FlashButton : public engine::Component {
 public:
  engine::Handle<engine::ui::Text> text1, text2;

  void Start() override;
  void FlashSwap();
  static void SwapColor(engine::ui::Text* a, engine::ui::Text* b);
};

class FontSpace : public engine::Component, public engine::ui::IMeshModifier {
 public:
  float spacing_x = 0;
  float spacing_y = 0;
  std::vector<engine::ui::UIVertex> mVertexList;

  void ModifyMesh(std::vector<engine::ui::UIVertex>& vertices) override;
  // Changes the spacing and rebuilds the label.
  void SetSpacing(float x, float y);
};

class ShowInNewComer : public engine::Component {
 public:
  engine::Handle<engine::ui::Image> image;
  engine::Handle<engine::ui::Text> text;

  void OnEnable() override;
  void Start() override;
  void Update() override;
};

class NewComerHand : public engine::Component {
 public:
  static constexpr float kWobbleDegrees = 3;
  void Start() override;
  void Update() override;
};

class TipAd : public engine::Component {
 public:
  engine::Handle<engine::Object> tips;
  engine::Handle<engine::ui::Text> headtips;

  void OnEnable() override;
  void Update() override;
  void OnClickTips();
  // The tip panel's close control: the tip goes, the button comes back.
  void OnClickCloseTips();

 private:
  void CopyTip();
};

class TapHint : public engine::Component {
 public:
  engine::Handle<engine::Object> hint;
  float seconds = 1.5f;

  void Start() override;
  void Update() override;
  void OnClickHint();

 private:
  float left_ = 0;
};

bool IsNewComer();

}  // namespace game
