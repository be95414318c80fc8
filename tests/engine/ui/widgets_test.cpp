// Buttons bound by handler name from scene files, sliders, state looks, and the
// automation that lists and presses buttons the way a finger does.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "engine/scene/automation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_automation.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using namespace engine::ui;
using ::testing::HasSubstr;

// The target of the bound calls. Its five handlers take nothing, an int, a string, a bool and a
// float, and each appends one line of text, so a single vector comparison checks which handlers
// ran, in what order and with what argument.
struct Menu : engine::Component {
  std::vector<std::string> calls;
  void OnClickStart() { calls.push_back("start"); }
  void Select(int level) { calls.push_back("select " + std::to_string(level)); }
  void Rename(const std::string& s) { calls.push_back("rename " + s); }
  void Mute(bool on) { calls.push_back(on ? "mute on" : "mute off"); }
  // std::to_string prints a float with six decimals, so 1 is recorded as "volume 1.000000";
  // expected strings must spell that out.
  void Volume(float v) { calls.push_back("volume " + std::to_string(v)); }
};

class WidgetsTest : public UiTest {
 protected:
  // Scene files refer to the component and its handlers by these strings, and a load fails on a
  // name it can't resolve, so registration has to come before the first Load.
  void SetUp() override {
    UiTest::SetUp();
    engine::RegisterComponent<Menu>("Menu");
    RegisterHandler<Menu>("OnClickStart", &Menu::OnClickStart);
    RegisterHandler<Menu>("Select", &Menu::Select);
    RegisterHandler<Menu>("Rename", &Menu::Rename);
    RegisterHandler<Menu>("Mute", &Menu::Mute);
    RegisterHandler<Menu>("Volume", &Menu::Volume);
  }

  // A canvas carrying Menu, an event system, and one control whose components are `control`.
  std::string Scene(const std::string& control) {
    // The control text is spliced in unchecked after the Image's trailing comma, so it must be one
    // component object or several separated by commas; empty text would leave the JSON invalid. On
    // the 1080 x 1920 canvas, Start is centred at (540, 960 - 300) = (540, 660), the point the
    // tests below touch directly.
    return R"({"objects": [
      {"name": "eventsys", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                                         {"type": "GraphicRaycaster"}, {"type": "Menu"}],
       "children": [{"name": "MainMenu", "components": [{"type": "RectTransform", "sizeDelta": [1080, 1920]}],
         "children": [{"name": "Start", "components": [
           {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [400, 120]},
           {"type": "Image"}, )" +
           control + R"(]}]}]}]})";
  }
  // Each call rewrites the same scene file and loads it into the current world. err is set only
  // when loading fails, so callers can print it beside their assertion.
  bool Load(const std::string& control, std::string& err) {
    WriteScene("menu", Scene(control));
    auto loaded = world().LoadScene("menu");
    if (!loaded) err = loaded.error().message;
    return loaded.ok();
  }
  // Finds the Menu on Canvas, not one a test puts on Start. The lookup is dereferenced unchecked,
  // so a scene must have loaded first.
  Menu* menu() { return world().Find("Canvas")->GetComponent<Menu>(); }

  // Down and up at the object's centre over two frames, as the launcher does.
  void Click(const std::string& path) {
    // The point is worked out anew for each click, so it follows the current layout and screen
    // size. A failed ASSERT here leaves only this helper; the calling test carries on.
    auto at = ClickPointOf(world(), path);
    ASSERT_TRUE(at) << at.error().message;
    Down(*at, 9);
    Up(*at, 9);
  }
};

TEST_F(WidgetsTest, AButtonBoundByHandlerNameFires) {
  std::string err;
  ASSERT_TRUE(Load(R"({"type": "Button", "onClick": [
      {"target": "Canvas", "component": "Menu", "handler": "OnClickStart"},
      {"target": "Canvas", "component": "Menu", "handler": "Select", "arg": 3},
      {"target": "Canvas", "component": "Menu", "handler": "Rename", "arg": "Bob"},
      {"target": "Canvas", "component": "Menu", "handler": "Mute", "arg": true}]})",
                   err))
      << err;
  auto* button = world().Find("Canvas/MainMenu/Start")->GetComponent<Button>();
  int codeCalls = 0;
  button->onClick.AddListener([&] { ++codeCalls; });
  Click("Canvas/MainMenu/Start");
  // Bound calls run in the order the scene lists them, each with its own arg converted to the
  // handler's parameter type: 3 gives "select 3" and true gives "mute on".
  EXPECT_EQ(menu()->calls, (std::vector<std::string>{"start", "select 3", "rename Bob", "mute on"}));
  EXPECT_EQ(codeCalls, 1);

  // Not interactable, or in a group that is not: no click.
  menu()->calls.clear();
  button->interactable = false;
  Click("Canvas/MainMenu/Start");
  // Switched back on so that the second click can be stopped only by the group on the parent.
  button->interactable = true;
  world().Find("Canvas/MainMenu")->AddComponent<CanvasGroup>()->interactable = false;
  Click("Canvas/MainMenu/Start");
  EXPECT_TRUE(menu()->calls.empty());
}

TEST_F(WidgetsTest, BadBindingsFailTheLoadNamingTheField) {
  struct Case {
    const char* binding;
    const char* message;
  };
  // Each row spoils one part of a binding: handler, component, argument or target path, or adds an
  // unknown key. The messages are matched as substrings, but the first row also pins the field
  // name and the index [0] of the faulty entry.
  const Case cases[] = {
      {R"({"target": "Canvas", "component": "Menu", "handler": "OnClickStrat"})",
       "field 'Button.onClick': [0]: unknown handler 'OnClickStrat' on component 'Menu'"},
      {R"({"target": "Canvas", "component": "Manu", "handler": "OnClickStart"})", "unknown component 'Manu'"},
      {R"({"target": "Canvas", "component": "Menu", "handler": "Select"})", "needs an \"arg\" (an int)"},
      {R"({"target": "Canvas", "component": "Menu", "handler": "Select", "arg": "3"})", "takes an int"},
      {R"({"target": "Canvas", "component": "Menu", "handler": "OnClickStart", "arg": 1})", "takes no \"arg\""},
      {R"({"target": "Canvas/MainMenu", "component": "Menu", "handler": "OnClickStart"})", "no component of the expected type"},
      {R"({"target": "Nowhere", "component": "Menu", "handler": "OnClickStart"})", "does not resolve"},
      {R"({"target": "Canvas", "component": "Menu", "handler": "OnClickStart", "when": 1})", "unknown key 'when'"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(Load(std::string(R"({"type": "Button", "onClick": [)") + c.binding + "]}", err)) << c.binding;
    EXPECT_THAT(err, HasSubstr(c.message)) << c.binding;
    EXPECT_THAT(err, HasSubstr("menu")) << "the error names the file";
  }
}

TEST_F(WidgetsTest, CopiesRetargetTheirCallsAndDropCodeListeners) {
  std::string err;
  ASSERT_TRUE(Load(R"({"type": "Button", "onClick": [{"target": "Canvas", "component": "Menu", "handler": "OnClickStart"}]},
                     {"type": "Menu"})",
                   err))
      << err;
  Object* start = world().Find("Canvas/MainMenu/Start");
  auto* button = start->GetComponent<Button>();
  button->onClick.persistent.push_back(button->onClick.persistent[0]);
  // Entry 0 still targets the Menu on Canvas, outside the object to be copied, while entry 1
  // targets the Menu on Start itself. Copying has to treat the two differently: the outer target
  // is kept, the inner one moves to the copy's own Menu.
  button->onClick.persistent[1].target = start->GetComponent<Menu>();  // a call into the button's own object
  button->onClick.AddListener([] { FAIL() << "code listeners are not copied"; });
  Object* copy = world().Instantiate(start, world().Find("Canvas/MainMenu"));
  auto* copied = copy->GetComponent<Button>();
  EXPECT_EQ(copied->onClick.listenerCount(), 0u);
  copied->Press();
  EXPECT_EQ(menu()->calls, std::vector<std::string>{"start"});
  EXPECT_EQ(copy->GetComponent<Menu>()->calls, std::vector<std::string>{"start"});
  // An empty list here shows that the second call really moved to the copy; had it kept its old
  // target, "start" would appear on the original.
  EXPECT_TRUE(start->GetComponent<Menu>()->calls.empty());
}

TEST_F(WidgetsTest, AutomationListsAndPressesButtons) {
  std::string err;
  ASSERT_TRUE(Load(R"({"type": "Button", "onClick": [{"target": "Canvas", "component": "Menu", "handler": "OnClickStart"}]})",
                   err))
      << err;
  // Half the 1080 x 1920 layout in each direction, so the rectangles and points below are in
  // screen pixels at half the scene's units.
  Screen(540, 960);
  const auto list = ListButtons(world());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["path"], "Canvas/MainMenu/Start");
  EXPECT_EQ(list[0]["handlers"], nlohmann::json::array({"OnClickStart"}));
  EXPECT_EQ(list[0]["interactable"], true);
  // 400 x 120 units, 300 below the centre, at half scale.
  EXPECT_EQ(list[0]["rect"], nlohmann::json::array({170, 300, 200, 60}));
  // The launcher's hooks: find the button by handler, click its centre.
  const auto& hooks = engine::automation::GetUiHooks();
  ASSERT_TRUE(hooks.buttonFor && hooks.centreOf);
  auto path = hooks.buttonFor("OnClickStart");
  ASSERT_TRUE(path);
  auto at = hooks.centreOf(*path);
  ASSERT_TRUE(at) << at.error().message;
  // The middle of the listed rectangle: 170 + 200 / 2 = 270 and 300 + 60 / 2 = 330.
  EXPECT_EQ(*at, Vec2(270, 330));
  Down(*at, 9);
  Up(*at, 9);
  EXPECT_EQ(menu()->calls, std::vector<std::string>{"start"});
  auto missing = hooks.centreOf("Canvas/Missing");
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.error().message, HasSubstr("Canvas/Missing"));
  EXPECT_FALSE(hooks.buttonFor("Nothing"));
  EXPECT_EQ(engine::automation::Snapshot(*eng, "t")["ui"]["buttons"], list);
}

TEST_F(WidgetsTest, ButtonLooksFollowTheirState) {
  std::string err;
  ASSERT_TRUE(Load(R"({"type": "Button", "fadeDuration": 0, "pressedColor": "#808080",
                       "disabledColor": "#ffffff80"})",
                   err))
      << err;
  Object* start = world().Find("Canvas/MainMenu/Start");
  auto* image = start->GetComponent<Image>();
  auto* button = start->GetComponent<Button>();
  // Red differs from every tint used here, so a tint written into the image's own colour would
  // show up in the check further down.
  image->color = {1, 0, 0, 1};
  Step();
  EXPECT_EQ(image->tint(), engine::Color(1, 1, 1, 1));
  Down({540, 660});
  EXPECT_EQ(button->currentState(), SelectionState::Pressed);
  // 0x80 is 128, so the pressed tint is 128 / 255, about 0.502. With a fade duration of 0 it is
  // reached within the single frame that Down runs.
  EXPECT_NEAR(image->tint().r, 128 / 255.0f, 1e-6f);
  Up({540, 660});
  EXPECT_EQ(image->tint(), engine::Color(1, 1, 1, 1));
  button->interactable = false;
  Step();
  EXPECT_NEAR(image->tint().a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(image->color, engine::Color(1, 0, 0, 1)) << "the tint never overwrites the colour";
  // Sprite swap shows the state's sprite and falls back to the image's own.
  button->transition = Transition::SpriteSwap;
  button->disabledSprite = {"btn_off"};
  // The button is still disabled from the step above. Enabling it for a frame makes the next
  // disable a real change of state under the new transition.
  button->interactable = true;
  Step();
  button->interactable = false;
  Step();
  EXPECT_EQ(image->activeSprite().name, "btn_off");
  button->interactable = true;
  Step();
  EXPECT_TRUE(image->activeSprite().empty());
}

// Clamping needs no scene, so the slider is built on the stack, outside any world.
TEST(SliderTest, ValuesStayInRange) {
  struct Case {
    float min, max;
    bool whole;
    float in, out;
  };
  // Halves round up, 2.5 to 3, but a whole result must also stay in range: with 0.5..2.5, rounding
  // 2.5 would give 3, so 2 is expected. Swapped limits work as a range, equal limits give that one
  // value, and NaN ends at the minimum.
  const Case cases[] = {
      {0, 1, false, 0.5f, 0.5f},  {0, 1, false, 1.5f, 1},    {0, 1, false, -2, 0},     {-5, 5, false, -7, -5},
      {0, 10, true, 2.5f, 3},     {0, 10, true, 2.4f, 2},    {0, 10, true, 11, 10},    {0.5f, 2.5f, true, 2.5f, 2},
      {0.5f, 2.5f, true, 0.6f, 1}, {10, 0, false, 12, 10},   {10, 0, false, 5, 5},     {3, 3, false, 9, 3},
      {0, 1, false, NAN, 0},
  };
  for (const Case& c : cases) {
    Slider s;
    s.minValue = c.min;
    s.maxValue = c.max;
    s.wholeNumbers = c.whole;
    EXPECT_FLOAT_EQ(s.ClampValue(c.in), c.out) << c.min << ".." << c.max << (c.whole ? " whole " : " ") << c.in;
  }
}

TEST_F(WidgetsTest, SliderNotifiesOnceAndFollowsTheFinger) {
  std::string err;
  ASSERT_TRUE(Load(R"({"type": "Slider", "minValue": 0, "maxValue": 4, "value": 9,
                       "onValueChanged": [{"target": "Canvas", "component": "Menu", "handler": "Volume"},
                                          {"target": "Canvas", "component": "Menu", "handler": "Select", "arg": 1}]})",
                   err))
      << err;
  auto* slider = world().Find("Canvas/MainMenu/Start")->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 4) << "clamped at wake, without notice";
  EXPECT_TRUE(menu()->calls.empty());
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->SetValue(9);  // clamps to the current value: nobody hears
  slider->SetValue(1);
  // Leaves the value at 2 without a call, so the finger landing on 1 below counts as a change and
  // is notified.
  slider->SetValueWithoutNotify(2);
  EXPECT_EQ(seen, std::vector<float>{1});
  // Volume is bound without an arg and receives the new value; Select passes the arg from its
  // binding.
  EXPECT_EQ(menu()->calls, (std::vector<std::string>{"volume 1.000000", "select 1"}));
  // The slider spans x 340..740 on screen; a finger down at a quarter jumps there, a drag follows.
  Down({440, 660});
  // (440 - 340) / 400 is a quarter of the width, and a quarter of the range 0..4 is 1. At x = 640
  // the same sum gives 3.
  EXPECT_FLOAT_EQ(slider->value(), 1);
  Move({640, 660});
  EXPECT_FLOAT_EQ(slider->value(), 3);
  // 160 pixels past the right end: the drag keeps hold of the slider outside its rectangle, and
  // the value stops at the maximum.
  Move({900, 660});
  Up({900, 660});
  EXPECT_FLOAT_EQ(slider->value(), 4);
  // The first 1 comes from SetValue, the rest from the finger. The silent 2 is missing, and
  // lifting the finger adds nothing.
  EXPECT_EQ(seen, (std::vector<float>{1, 1, 3, 4}));
  slider->interactable = false;
  // The left end would set 0 on an interactable slider, so a value still at 4 shows the touch was
  // ignored.
  Down({340, 660});
  Up({340, 660});
  EXPECT_FLOAT_EQ(slider->value(), 4);
}

}  // namespace
}  // namespace uitest
