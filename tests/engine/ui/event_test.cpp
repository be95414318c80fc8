// The finger through the event system: enter and exit as it moves, down, up and
// click with bubbling, drags past the threshold, drops, and which system works.
#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "engine/ui/pointer_events.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using namespace engine::ui;
using Log = std::vector<std::string>;

Log& Journal() {
  static Log j;
  return j;
}

struct Hover : engine::Component, IPointerEnterHandler, IPointerExitHandler, IPointerDownHandler, IPointerUpHandler,
               IPointerClickHandler {
  std::string Name() const { return gameObject()->name(); }
  void OnPointerEnter(PointerEventData&) override { Journal().push_back(Name() + ".enter"); }
  void OnPointerExit(PointerEventData&) override { Journal().push_back(Name() + ".exit"); }
  void OnPointerDown(PointerEventData&) override { Journal().push_back(Name() + ".down"); }
  void OnPointerUp(PointerEventData&) override { Journal().push_back(Name() + ".up"); }
  void OnPointerClick(PointerEventData&) override { Journal().push_back(Name() + ".click"); }
};

struct Dragger : engine::Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
  std::string Name() const { return gameObject()->name(); }
  void OnBeginDrag(PointerEventData& e) override {
    Journal().push_back(Name() + ".begin@" + std::to_string(static_cast<int>(e.position.x)));
  }
  void OnDrag(PointerEventData& e) override { Journal().push_back(Name() + ".drag@" + std::to_string(static_cast<int>(e.position.x))); }
  void OnEndDrag(PointerEventData&) override { Journal().push_back(Name() + ".end"); }
};

struct Dropper : engine::Component, IDropHandler {
  void OnDrop(PointerEventData& e) override {
    Journal().push_back(gameObject()->name() + ".drop:" + e.pointerDrag->name());
  }
};

class EventTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Journal().clear();
    system = MakeEventSystem();
    Object* canvas = MakeCanvas();
    // A (x 190..490) holding C (x 290..390); B (x 590..890); the canvas between them has no graphic.
    a = MakeImage(canvas, "A", {-200, 0}, {300, 300});
    c = MakeImage(a, "C", {0, 0}, {100, 100});
    b = MakeImage(canvas, "B", {200, 0}, {300, 300});
    icon = MakeImage(b, "Icon", {0, 100}, {50, 50});  // no receivers: events bubble to B
    for (Object* o : {a, b, c}) o->AddComponent<Hover>();
  }
  EventSystem* system = nullptr;
  Object *a, *b, *c, *icon;
  static constexpr float y = 960;
};

TEST_F(EventTest, EnterAndExitFollowTheFingerAcrossElements) {
  Down({340, y});  // on C inside A
  EXPECT_EQ(Journal(), (Log{"C.enter", "A.enter", "C.down"}));
  Journal().clear();
  Move({200, y});  // still on A only: leaves C, stays in A
  Move({540, y});  // the gap
  Move({700, y});  // on B
  Move({740, y + 100});  // B's icon: entering a child of B enters only the child
  EXPECT_EQ(Journal(), (Log{"C.exit", "A.exit", "B.enter"}));
  EXPECT_TRUE(system->IsPointerOverGameObject());
  Journal().clear();
  Up({740, y + 100});  // released elsewhere: up for C, no click, and nothing stays hovered
  EXPECT_EQ(Journal(), (Log{"C.up", "B.exit"}));
  EXPECT_EQ(system->pointer(), nullptr);
}

TEST_F(EventTest, ClickOnlyWhenDownAndUpOnTheSameElement) {
  struct Case {
    const char* name;
    std::vector<std::pair<char, float>> steps;  // d(own), m(ove), u(p), c(ancel) at x
    bool clicked;
  };
  const Case cases[] = {
      {"down and up on A", {{'d', 200}, {'u', 200}}, true},
      {"down on A, up on B", {{'d', 200}, {'m', 700}, {'u', 700}}, false},
      {"down on A, away and back", {{'d', 200}, {'m', 540}, {'m', 210}, {'u', 210}}, true},
      {"down on A, up in the gap", {{'d', 200}, {'m', 540}, {'u', 540}}, false},
      {"down on A, cancelled", {{'d', 200}, {'c', 200}}, false},
  };
  for (const Case& cs : cases) {
    Journal().clear();
    for (auto [what, x] : cs.steps) {
      if (what == 'd') Down({x, y});
      if (what == 'm') Move({x, y});
      if (what == 'u') Up({x, y});
      if (what == 'c') {
        input->Inject(0, engine::TouchEvent::Cancel, {x, y});
        Step();
      }
    }
    const bool clicked = std::find(Journal().begin(), Journal().end(), "A.click") != Journal().end();
    EXPECT_EQ(clicked, cs.clicked) << cs.name;
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.up"), 1) << cs.name;
  }
  // The click goes to the nearest parent that takes clicks.
  Journal().clear();
  Down({740, y + 100});
  Up({740, y + 100});
  EXPECT_EQ(Journal(), (Log{"B.enter", "B.down", "B.up", "B.click", "B.exit"}));
  // A second finger is ignored while the first is down.
  Journal().clear();
  Down({200, y}, 0);
  Down({700, y}, 1);
  Up({700, y}, 1);
  Up({200, y}, 0);
  EXPECT_EQ(Journal(), (Log{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
}

TEST_F(EventTest, DragsStartPastTheThresholdAndDrop) {
  Object* d = MakeImage(a, "D", {0, -100}, {50, 50});  // x 315..365, y 835..885
  d->AddComponent<Dragger>();
  b->AddComponent<Dropper>();
  const float dy = 860;
  Down({340, dy});
  Move({345, dy});  // 5 pixels: not yet a drag
  EXPECT_EQ(Journal(), (Log{"A.enter", "A.down"}));
  Journal().clear();
  Move({360, dy});
  Move({700, dy});
  Up({700, dy});
  // A took the press; D's drag takes it over, so A is released at once and never clicks.
  EXPECT_EQ(Journal(), (Log{"D.begin@360", "A.up", "D.drag@360", "A.exit", "B.enter", "D.drag@700", "B.drop:D", "D.end",
                            "B.exit"}));
  // No drag, no drop: an ordinary tap on the drag handle clicks its parent.
  Journal().clear();
  Down({340, dy});
  Up({340, dy});
  EXPECT_EQ(Journal(), (Log{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
}

TEST_F(EventTest, HandlersMayPullTheGroundAway) {
  struct Vanish : engine::Component, IPointerDownHandler {
    void OnPointerDown(PointerEventData&) override { gameObject()->SetActive(false); }
  };
  Object* trap = MakeImage(b, "Trap", {0, -100}, {50, 50});
  trap->AddComponent<Vanish>();
  Down({740, 860});
  EXPECT_FALSE(trap->activeSelf());
  Move({745, 860});
  Up({745, 860});
  EXPECT_EQ(Journal(), (Log{"B.enter", "B.exit"})) << "the press went to Trap, gone before its up";
  // Destroying the pressed object is just as safe.
  Journal().clear();
  Down({200, y});
  world().Destroy(a);
  Step();
  Up({200, y});
  EXPECT_EQ(Journal(), (Log{"A.enter", "A.down"}));
}

TEST_F(EventTest, OnlyTheCurrentEventSystemWorks) {
  EventSystem* second = MakeEventSystem();
  EXPECT_EQ(EventSystem::current(), system);
  Down({200, y});
  Up({200, y});
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.click"), 1);
  system->gameObject()->SetActive(false);
  EXPECT_EQ(EventSystem::current(), second);
  Journal().clear();
  Down({200, y});
  Up({200, y});
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.click"), 1);
  // Switched off mid-press: what was pressed and hovered is released.
  Journal().clear();
  Down({200, y});
  second->SetEnabled(false);
  EXPECT_EQ(Journal(), (Log{"A.enter", "A.down", "A.up", "A.exit"}));
}

}  // namespace
}  // namespace uitest
