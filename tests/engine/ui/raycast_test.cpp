// What is under a point: top-most first, with groups, inactive objects, masks,
// raycast targets and canvases of several sorting orders.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using Names = std::vector<std::string>;

class RaycastTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    // Panel (600 x 600 at the centre) holding two overlapping cards; a toast over everything.
    panel = MakeImage(canvas, "Panel", {0, 0}, {600, 600});
    back = MakeImage(panel, "Back", {-50, 0}, {300, 300});
    front = MakeImage(panel, "Front", {50, 0}, {300, 300});
    label = MakeImage(front, "Label", {0, 0}, {100, 100});
    toast = MakeImage(canvas, "Toast", {0, 0}, {100, 100});
  }
  const Vec2 centre{540, 960};
  Object *canvas, *panel, *back, *front, *label, *toast;
};

TEST_F(RaycastTest, LaterSiblingsAndChildrenComeFirst) {
  EXPECT_EQ(HitNames(centre), (Names{"Toast", "Label", "Front", "Back", "Panel"}));
  EXPECT_EQ(HitNames({540 - 180, 960}), (Names{"Back", "Panel"}));  // only under the back card
  EXPECT_EQ(HitNames({540 + 280, 960}), (Names{"Panel"}));
  EXPECT_TRUE(HitNames({10, 10}).empty());
  // Reordering siblings reorders hits at once.
  front->SetSiblingIndex(0);
  EXPECT_EQ(HitNames(centre), (Names{"Toast", "Back", "Label", "Front", "Panel"}));
}

TEST_F(RaycastTest, InactiveDisabledAndNonTargetsAreSkipped) {
  toast->SetActive(false);
  front->GetComponent<engine::ui::Image>()->raycastTarget = false;
  back->GetComponent<engine::ui::Image>()->SetEnabled(false);
  EXPECT_EQ(HitNames(centre), (Names{"Label", "Panel"}));
  panel->SetActive(false);  // takes its whole subtree with it
  EXPECT_TRUE(HitNames(centre).empty());
  panel->SetActive(true);
  toast->SetActive(true);
  EXPECT_EQ(HitNames(centre), (Names{"Toast", "Label", "Panel"}));
  // Destroyed objects leave at the end of the frame, new ones join at once.
  world().Destroy(toast);
  Step();
  MakeImage(label, "Badge", {-45, 0}, {10, 10});
  EXPECT_EQ(HitNames(centre), (Names{"Badge", "Label", "Panel"}));
  // Components come and go on existing objects; subtrees change while hidden.
  panel->AddComponent<engine::ui::Text>();  // a second graphic on Panel's object is ignored
  world().Destroy(label->GetComponent<engine::ui::Image>());
  Step();
  EXPECT_EQ(HitNames(centre), (Names{"Badge", "Panel"}));
  label->AddComponent<engine::ui::Text>()->text = "now a label";
  EXPECT_EQ(HitNames(centre), (Names{"Badge", "Label", "Panel"}));
  panel->SetActive(false);
  EXPECT_TRUE(HitNames(centre).empty());
  world().Destroy(label);
  MakeImage(back, "Late", {50, 0}, {10, 10});
  Step();
  panel->SetActive(true);
  EXPECT_EQ(HitNames(centre), (Names{"Late", "Panel"}));
  // Moving an element to another parent moves its hits with it.
  Object* late = world().Find("Canvas/Panel/Back/Late");
  ASSERT_NE(late, nullptr);
  late->SetParent(canvas);
  EXPECT_EQ(HitNames(centre), (Names{"Late", "Panel"}));
  EXPECT_EQ(late->GetSiblingIndex(), 1u);  // after Panel; Toast is gone
}

TEST_F(RaycastTest, GroupsThatStopBlockingHideTheirSubtree) {
  auto* group = front->AddComponent<engine::ui::CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(HitNames(centre), (Names{"Toast", "Back", "Panel"}));
  // A nested group cannot turn blocking back on, unless it ignores its parents.
  auto* inner = label->AddComponent<engine::ui::CanvasGroup>();
  EXPECT_EQ(HitNames(centre), (Names{"Toast", "Back", "Panel"}));
  inner->ignoreParentGroups = true;
  EXPECT_EQ(HitNames(centre), (Names{"Toast", "Label", "Back", "Panel"}));
  // Alpha and interactable alone do not stop hits; a disabled group does nothing.
  group->blocksRaycasts = true;
  group->alpha = 0;
  group->interactable = false;
  EXPECT_EQ(HitNames(centre), (Names{"Toast", "Label", "Front", "Back", "Panel"}));
  group->blocksRaycasts = false;
  group->SetEnabled(false);
  EXPECT_EQ(HitNames(centre), (Names{"Toast", "Label", "Front", "Back", "Panel"}));
}

TEST_F(RaycastTest, MasksClipHits) {
  back->AddComponent<engine::ui::RectMask>();
  Object* spill = MakeImage(back, "Spill", {200, 0}, {200, 100});  // half outside the back card
  EXPECT_EQ(HitNames({620, 960}), (Names{"Label", "Front", "Spill", "Back", "Panel"}));
  EXPECT_EQ(HitNames({700, 960}), (Names{"Front", "Panel"}));  // Spill is there, but outside the mask
  (void)spill;
}

TEST_F(RaycastTest, CanvasesStackBySortingOrderAndNeedARaycaster) {
  Object* popup = MakeCanvas("Popup", 5);
  MakeImage(popup, "Dialog", {0, 0}, {50, 50});
  Object* under = MakeCanvas("Under", -1);
  MakeImage(under, "Backdrop", {0, 0}, {50, 50});
  EXPECT_EQ(HitNames(centre), (Names{"Dialog", "Toast", "Label", "Front", "Back", "Panel", "Backdrop"}));
  popup->GetComponent<engine::ui::Canvas>()->sortingOrder = -5;
  EXPECT_EQ(HitNames(centre).back(), "Dialog");
  popup->GetComponent<engine::ui::GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(HitNames(centre).back(), "Backdrop");
  under->GetComponent<engine::ui::Canvas>()->SetEnabled(false);
  EXPECT_EQ(HitNames(centre).back(), "Panel");
  // A canvas nested in another is part of its root's order.
  Object* nested = world().CreateObject("Nested", front);
  nested->AddComponent<engine::ui::RectTransform>();
  nested->AddComponent<engine::ui::Canvas>();
  MakeImage(nested, "Inner", {-45, 0}, {20, 20});
  EXPECT_EQ(HitNames(centre), (Names{"Toast", "Inner", "Label", "Front", "Back", "Panel"}));
  nested->GetComponent<engine::ui::Canvas>()->SetEnabled(false);
  EXPECT_EQ(HitNames(centre), (Names{"Toast", "Label", "Front", "Back", "Panel"}));
}

TEST_F(RaycastTest, TextsTakeHitsToo) {
  auto* text = MakeRect(toast, "Caption", {0, 0}, {80, 40})->AddComponent<engine::ui::Text>();
  text->text = "OK";
  EXPECT_EQ(HitNames(centre).front(), "Caption");
  text->raycastTarget = false;
  EXPECT_EQ(HitNames(centre).front(), "Toast");
}

TEST_F(RaycastTest, SharedEdgesBelongToOneElement) {
  Object* row = MakeRect(canvas, "Row", {0, -600}, {200, 100});
  MakeImage(row, "L", {-50, 0}, {100, 100});
  MakeImage(row, "R", {50, 0}, {100, 100});
  EXPECT_EQ(HitNames({540, 360}), (Names{"R"}));
  EXPECT_EQ(HitNames({539.9f, 360}), (Names{"L"}));
}

}  // namespace
}  // namespace uitest
