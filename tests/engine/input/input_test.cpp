// Touch phases and keys from injected events.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/root/engine.h"

using engine::Input;
using engine::TouchEvent;
using engine::TouchPhase;

namespace {

// Injected events are read back after a frame, so each step injects, runs one frame and then asks
// for the phase. The phase also moves on by itself: Began turns to Stationary, and an Ended touch
// drops out, without a new event.
TEST(InputTest, TouchPhasesFollowTheFinger) {
  engine::Engine eng({.dataDir = ::testing::TempDir() + "sf-input", .assetsDir = "/nonexistent", .seed = 1, .headless = true});
  auto* in = static_cast<Input*>(eng.AddSubsystem(std::make_unique<Input>(1080, 1920)));
  auto frame = [&] { eng.Frame(1.0f / 60); };

  in->Inject(0, TouchEvent::Down, {100, 200});
  frame();
  ASSERT_EQ(in->touchCount(), 1);
  EXPECT_EQ(in->GetTouch(0).phase, TouchPhase::Began);
  frame();
  EXPECT_EQ(in->GetTouch(0).phase, TouchPhase::Stationary);
  in->Inject(0, TouchEvent::Move, {110, 190});
  // Two moves within one frame come out as a single Moved phase with their deltas summed: (100,
  // 200) to (120, 180) gives (20, -20), not the last step's (10, -10).
  in->Inject(0, TouchEvent::Move, {120, 180});
  frame();
  EXPECT_EQ(in->GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in->GetTouch(0).deltaPosition, engine::Vec2(20, -20));
  in->Inject(0, TouchEvent::Up, {120, 180});
  frame();
  EXPECT_EQ(in->GetTouch(0).phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(in->touchCount(), 0);

  // Down and up inside one frame: seen as Began, then Ended, never lost.
  in->Inject(0, TouchEvent::Down, {5, 5});
  in->Inject(0, TouchEvent::Up, {5, 5});
  frame();
  ASSERT_EQ(in->touchCount(), 1);
  EXPECT_EQ(in->GetTouch(0).phase, TouchPhase::Began);
  frame();
  EXPECT_EQ(in->GetTouch(0).phase, TouchPhase::Ended);

  // Two fingers are two touches, ordered by finger.
  frame();
  // Finger 1 goes down first, so finding finger 0 at index 0 shows that the order comes from the
  // ids, not from arrival. The frame before this clears the touch that had ended.
  in->Inject(1, TouchEvent::Down, {1, 1});
  in->Inject(0, TouchEvent::Down, {2, 2});
  frame();
  ASSERT_EQ(in->touchCount(), 2);
  EXPECT_EQ(in->GetTouch(0).fingerId, 0);
}

TEST(InputTest, KeysGoDownForOneFrame) {
  engine::Engine eng({.dataDir = ::testing::TempDir() + "sf-input", .assetsDir = "/nonexistent", .seed = 1, .headless = true});
  auto* in = static_cast<Input*>(eng.AddSubsystem(std::make_unique<Input>(1080, 1920)));
  in->InjectKey(engine::KeyFromName("space"), true);
  eng.Frame(0.016f);
  EXPECT_TRUE(in->GetKeyDown(engine::KeyCode::Space));
  EXPECT_TRUE(in->GetKey(engine::KeyCode::Space));
  // No key-up was injected, so this shows the press edge expiring by itself on the second frame.
  eng.Frame(0.016f);
  EXPECT_FALSE(in->GetKeyDown(engine::KeyCode::Space));
  EXPECT_EQ(engine::KeyFromName("`"), engine::KeyCode::BackQuote);
  EXPECT_EQ(engine::KeyFromName("nonsense"), engine::KeyCode::None);
}

}  // namespace
