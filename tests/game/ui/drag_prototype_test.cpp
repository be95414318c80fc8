// The prototype weapon tiles, dragged with a finger through the event system on
// the DragPrototype scene: merge, trade, fly back, take a seat.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/drag_prototype.h"
#include "support/game_harness.h"

namespace game {
namespace {

class DragPrototypeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.LoadScene("DragPrototype"));
    h.Step(2);
  }
  engine::Object* Seat(size_t i) { return h.world().Find("Canvas/Seats")->GetChild(i); }
  // Gives null for an empty seat and otherwise looks at the first child, so a tile counts as
  // seated as soon as it is parented there, even while it is still flying.
  WeaponImage* TileIn(size_t seat) {
    engine::Object* s = Seat(seat);
    return s->childCount() ? s->GetChild(0)->GetComponent<WeaponImage>() : nullptr;
  }
  // The centre is in screen pixels, the same space in which touches are injected.
  engine::Vec2 CentreOf(engine::Object* o) {
    const engine::ui::Rect r = o->GetComponent<engine::ui::RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // Down, a drag in a few moves, up.
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    h.input().Inject(0, engine::TouchEvent::Down, from);
    h.Step();
    for (int k = 1; k <= 4; ++k) {
      // Each event gets its own frame. The moves stop at a quarter, half, three quarters and the
      // whole way, so for a 200 pixel drag at 50, 100, 150 and 200, and the finger is already over
      // the target when it lifts.
      h.input().Inject(0, engine::TouchEvent::Move, from + (to - from) * (float(k) / 4));
      h.Step();
    }
    h.input().Inject(0, engine::TouchEvent::Up, to);
    h.Step();
  }
  // Measured between world positions, so a tile that has its new parent but has not yet arrived
  // still shows a distance.
  static float Distance(engine::Object* a, engine::Object* b) {
    return glm::length(a->transform().position() - b->transform().position());
  }
  sftest::GameHarness h;
};

TEST_F(DragPrototypeTest, TwoTilesOfALevelMergeIntoTheNextOnTheOthersSeat) {
  WeaponImage* a = TileIn(1);
  WeaponImage* b = TileIn(2);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->weapontype, WeaponType::LV2);
  ASSERT_EQ(b->weapontype, WeaponType::LV2);
  // The merge destroys this tile, after which the raw pointer b must not be used. The handle turns
  // false instead and can be tested safely.
  engine::Handle<engine::Object> other = b->gameObject();
  Drag(CentreOf(Seat(1)), CentreOf(Seat(2)));
  EXPECT_EQ(a->weapontype, WeaponType::LV3);
  EXPECT_EQ(a->gameObject()->GetComponent<engine::ui::Image>()->color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(a->gameObject()->parent(), Seat(2));
  EXPECT_FALSE(other) << "the other tile is gone";
  // The drop sets the parent at once and the position catches up over about half a second, hence
  // the two checks around the 0.55 s wait.
  EXPECT_GT(Distance(a->gameObject(), Seat(2)), 1.0f) << "still flying";
  h.StepSeconds(0.55f);
  EXPECT_LT(Distance(a->gameObject(), Seat(2)), 0.01f);
  EXPECT_EQ(Seat(1)->childCount(), 0u);
}

TEST_F(DragPrototypeTest, TilesOfDifferentLevelsTradeSeatsAtOnce) {
  WeaponImage* a = TileIn(0);  // LV1
  WeaponImage* b = TileIn(3);  // LV3
  Drag(CentreOf(Seat(0)), CentreOf(Seat(3)));
  EXPECT_EQ(a->gameObject()->parent(), Seat(3));
  EXPECT_EQ(b->gameObject()->parent(), Seat(0));
  // No time is stepped after the drop: unlike a merge or a return, a trade puts both tiles in
  // place without a flight.
  EXPECT_LT(Distance(a->gameObject(), Seat(3)), 0.01f);
  EXPECT_LT(Distance(b->gameObject(), Seat(0)), 0.01f);
  EXPECT_EQ(a->weapontype, WeaponType::LV1);
  EXPECT_EQ(b->weapontype, WeaponType::LV3);
}

TEST_F(DragPrototypeTest, DroppedOnNothingATileFliesBackAndOnAnEmptySeatItSitsThere) {
  WeaponImage* a = TileIn(4);
  ASSERT_TRUE(a);
  // Groups are added at start and stop blocking hits only during a drag.
  auto* group = a->gameObject()->GetComponent<engine::ui::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->blocksRaycasts);
  Drag(CentreOf(Seat(4)), {540, 1700});
  // Blocking has to be back after the drop, or the tile could not be hit by the next touch. The
  // second drag below depends on it.
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(a->gameObject()->parent(), Seat(4));
  h.StepSeconds(0.25f);
  EXPECT_GT(Distance(a->gameObject(), Seat(4)), 1.0f);
  // The wait also lets the tile land before the next drag, which touches down at the seat's centre
  // and would miss a tile still in the air.
  h.StepSeconds(0.3f);
  EXPECT_LT(Distance(a->gameObject(), Seat(4)), 0.01f);

  Drag(CentreOf(Seat(4)), CentreOf(Seat(5)));
  EXPECT_EQ(a->gameObject()->parent(), Seat(5));
  h.StepSeconds(0.55f);
  EXPECT_LT(Distance(a->gameObject(), Seat(5)), 0.01f);
}

TEST_F(DragPrototypeTest, TheProbeFollowsTheFingerShowsItsPointAndComesHome) {
  engine::Object* probe = h.world().Find("Canvas/Probe");
  auto* t = probe->GetComponent<UIDragTest>();
  engine::Object* home = probe->parent();
  const engine::Vec2 from = CentreOf(probe);
  h.input().Inject(0, engine::TouchEvent::Down, from);
  h.Step();
  h.input().Inject(0, engine::TouchEvent::Move, from + engine::Vec2(100, 50));
  h.Step();
  // The first move, to (100, 50), starts the drag without shifting the probe. This one adds
  // another (100, 50), so the probe ends 100 right of its start although the finger is 200 away.
  h.input().Inject(0, engine::TouchEvent::Move, from + engine::Vec2(200, 100));
  h.Step();
  // The drag begins at the first move; from there the probe keeps its offset to the finger.
  EXPECT_NEAR(CentreOf(probe).x, from.x + 100, 0.01f);
  EXPECT_NEAR(CentreOf(probe).y, from.y + 50, 0.01f);
  char want[64];
  // The label shows the finger's point, not the probe's, cut to whole pixels: a start at (300,
  // 400) would read "(500,500,0)".
  std::snprintf(want, sizeof want, "(%d,%d,0)", int(from.x + 200), int(from.y + 100));
  EXPECT_EQ(t->Label(), want);
  h.input().Inject(0, engine::TouchEvent::Up, from + engine::Vec2(200, 100));
  h.Step();
  EXPECT_EQ(probe->parent(), home);
  h.StepSeconds(0.55f);
  // Home is the parent's own position, so the probe must come to rest exactly on its parent.
  EXPECT_LT(glm::length(probe->transform().position() - home->transform().position()), 0.01f);
}

}  // namespace
}  // namespace game
