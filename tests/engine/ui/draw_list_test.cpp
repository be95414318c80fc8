// The UI draw list: back-to-front order across canvases, sprite UVs and sizes,
// colours with group alpha, clipping, and batching of neighbours.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/canvas_draw_list.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using namespace engine::ui;

class DrawListTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A 64 x 32 sprite whose UVs run from (0.5, 0) at the top-left to (1, 0.25) at the
    // bottom-right.
    SpriteRegistry::Get().Register("icons/coin", {{64, 32}, {0.5f, 0}, {1, 0.25f}});
  }
  void TearDown() override {
    // The registry is shared across tests, so the sprite must not stay behind for the next one.
    SpriteRegistry::Get().Clear();
    UiTest::TearDown();
  }
};

TEST_F(DrawListTest, QuadsComeBackToFrontInScreenPixels) {
  // Made first but expected last in the list: the order argument decides, not the order of
  // creation.
  Object* top = MakeCanvas("Top", 1);
  MakeImage(top, "Over", {0, 0}, {10, 10});
  Object* canvas = MakeCanvas("Main");
  Object* panel = MakeImage(canvas, "Panel", {0, 0}, {400, 200});
  panel->GetComponent<Image>()->color = {0, 0, 1, 1};
  Object* coin = MakeImage(panel, "Coin", {100, 0}, {100, 100});
  coin->GetComponent<Image>()->sprite = {"icons/coin"};
  Object* coin2 = MakeImage(panel, "Coin2", {-100, 0}, {100, 100});
  coin2->GetComponent<Image>()->sprite = {"icons/coin"};
  // At half scale the panel measures 200 x 100 pixels around the screen centre (270, 480), which
  // gives x 170 to 370 and y 430 to 530.
  Screen(540, 960);

  CanvasDrawList list = BuildCanvasDrawList(world());
  ASSERT_EQ(list.canvases.size(), 2u);
  EXPECT_EQ(list.canvases[0].canvas->gameObject()->name(), "Main");
  EXPECT_EQ(list.canvases[1].canvas->gameObject()->name(), "Top");
  // Panel (plain), the two coins in one command, then the other canvas.
  ASSERT_EQ(list.commands.size(), 3u);
  EXPECT_EQ(list.commands[0].texture, UiTexture::Plain);
  EXPECT_EQ(list.commands[1].texture, UiTexture::Sprite);
  EXPECT_EQ(list.commands[1].sprite, "icons/coin");
  // Six vertices for each coin: neighbours with the same sprite share a command.
  EXPECT_EQ(list.commands[1].vertexCount, 12u);
  EXPECT_EQ(list.commands[2].canvas, 1);
  const UIVertex* p = &list.vertices[0];
  // Top-left, top-right, bottom-right, bottom-right, bottom-left, top-left; 400 x 200 at half scale.
  EXPECT_EQ(p[0].position, Vec2(170, 530));
  EXPECT_EQ(p[1].position, Vec2(370, 530));
  EXPECT_EQ(p[2].position, Vec2(370, 430));
  EXPECT_EQ(p[4].position, Vec2(170, 430));
  EXPECT_EQ(p[0].color, engine::Vec4(0, 0, 1, 1));
  // The panel's quad takes the first six vertices. Coin follows, as the earlier sibling: its
  // centre is at 270 + 50 = 320 and it is 50 wide, so its left edge is at 295.
  const UIVertex* c = &list.vertices[6];
  EXPECT_EQ(c[0].uv, Vec2(0.5f, 0));
  EXPECT_EQ(c[2].uv, Vec2(1, 0.25f));
  EXPECT_EQ(c[0].position, Vec2(295, 505));
}

TEST_F(DrawListTest, GroupsFadeMasksClipAndSizesComeFromSprites) {
  Object* canvas = MakeCanvas();
  Object* window = MakeImage(canvas, "Window", {0, 0}, {200, 200});
  window->AddComponent<RectMask>();
  // Set on the window itself, so its own image fades as well as its children; vertex 0 below
  // checks that.
  window->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Object* coin = MakeImage(window, "Coin", {0, 0}, {10, 10});
  auto* img = coin->GetComponent<Image>();
  img->sprite = {"icons/coin"};
  img->SetNativeSize();
  EXPECT_EQ(coin->GetComponent<RectTransform>()->sizeDelta, Vec2(64, 32));
  img->sprite = {"unknown"};
  img->SetNativeSize();
  EXPECT_EQ(coin->GetComponent<RectTransform>()->sizeDelta, Vec2(100, 100)) << "unknown sprites measure 100 x 100";
  // Aspect kept inside a tall rectangle, centred by the pivot.
  img->sprite = {"icons/coin"};
  // The sprite is 2:1, so the width of 100 is the limit and the height becomes 50. Around the
  // centre (540, 960) that spans x 490 to 590 and y 935 to 985.
  img->preserveAspect = true;
  coin->GetComponent<RectTransform>()->sizeDelta = {100, 300};
  Object* hidden = MakeImage(window, "Hidden", {0, 0}, {10, 10});
  hidden->GetComponent<Image>()->color.a = 0;

  CanvasDrawList list = BuildCanvasDrawList(world());
  // The window and the coin draw with different textures, so they cannot share a command.
  ASSERT_EQ(list.commands.size(), 2u) << "fully transparent graphics are left out";
  for (const UiDrawCommand& cmd : list.commands) {
    ASSERT_TRUE(cmd.clip);
    // The window's 200 x 200 rectangle around (540, 960). Both commands carry it, so the mask
    // clips its own object's image too.
    EXPECT_EQ(*cmd.clip, (Rect{440, 860, 200, 200}));
  }
  EXPECT_EQ(list.vertices[0].color.a, 0.5f);
  const UIVertex* q = &list.vertices[6];
  EXPECT_EQ(q[0].position, Vec2(490, 985));  // 100 x 50 in the middle of 100 x 300
  EXPECT_EQ(q[2].position, Vec2(590, 935));
}

}  // namespace
}  // namespace uitest
