// Window events into engine input: the mouse and touch fingers, pixel space,
// keys, resizing, and pausing when the window goes away.
#include "engine/window/window_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "engine/input/input.h"
#include "engine/root/engine.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;

// Feeds hand-built SDL events through a WindowInput into a real Engine with an Input subsystem,
// then checks what the game would read back. Send passes one event along with the window's size in
// units and in pixels, and Frame steps the engine by a sixtieth of a second. The tests read
// touches and keys after a Frame, while pausing and the screen size are checked straight after
// Send. One WindowInput lives for a whole test, so it carries held presses, finger numbers and the
// away state from event to event.
class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // The random suffix keeps test processes that run at the same time out of each other's data
    // folder.
    dir_ = std::filesystem::temp_directory_path() / ("sf-window-input-" + std::to_string(rd()));
    engine::EngineConfig cfg;
    cfg.dataDir = dir_.string();
    eng_ = std::make_unique<engine::Engine>(cfg);
    // The engine owns the Input, so this plain pointer is good only until eng_ is reset. Its 100 x
    // 100 size differs from the window's, which lets the resizing test see a change.
    input_ = static_cast<engine::Input*>(eng_->AddSubsystem(std::make_unique<engine::Input>(100, 100)));
    eng_->AddPauseListener([this](bool p) { pauses_.push_back(p); });
  }
  void TearDown() override {
    // The engine goes first, while pauses_, which its listener writes to, still exists and before
    // its data folder is deleted. The error_code overload keeps a failed delete from throwing.
    eng_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A high-density window: 270 x 480 units, 540 x 960 pixels.
  void Send(const SDL_Event& e, bool claimed = false) { in_.Handle(*eng_, e, {{270, 480}, {540, 960}}, claimed); }
  // SDL_Event is a union, so motion and button events must each fill their own member. A `which`
  // of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
  }
  void Frame() { eng_->Frame(1.0f / 60); }
  // Gives null when the finger has no touch. Look it up again after each Frame instead of keeping
  // the pointer, since the touch list changes.
  const engine::Touch* TouchOf(int finger) {
    for (const engine::Touch& t : input_->touches())
      if (t.fingerId == finger) return &t;
    return nullptr;
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> eng_;
  engine::Input* input_ = nullptr;
  engine::render::WindowInput in_;
  std::vector<bool> pauses_;
};

TEST_F(WindowInputTest, MouseIsFingerZeroInDrawablePixelsFromTheBottomLeft) {
  Send(Mouse(SDL_MOUSEMOTION, 10, 10));  // hovering is no touch
  Frame();
  EXPECT_EQ(input_->touchCount(), 0);
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
  Frame();
  ASSERT_NE(TouchOf(0), nullptr);
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Began);
  EXPECT_EQ(TouchOf(0)->position, Vec2(1, 959)) << "top-left unit, two pixels a unit, pixel centre";
  Send(Mouse(SDL_MOUSEMOTION, 135, 240));
  Frame();
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Moved);
  // x is (135 + 0.5) * 2 = 271; y is flipped, 960 - (240 + 0.5) * 2 = 479.
  EXPECT_EQ(TouchOf(0)->position, Vec2(271, 479));
  Send(Mouse(SDL_MOUSEBUTTONUP, 135, 240));
  Frame();
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Ended);
}

TEST_F(WindowInputTest, TouchFingersAreOneUpAndMouseMadeFromTouchIsIgnored) {
  Send(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f));
  // Nearly the same spot as finger 1001, as SDL would report it; counting it would make three
  // touches below.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 67, 120, SDL_TOUCH_MOUSEID));
  Send(Finger(SDL_FINGERDOWN, 2002, 0.75f, 0.5f));
  Frame();
  ASSERT_EQ(input_->touchCount(), 2);
  // Finger coordinates are fractions of the window with no half-unit shift: 0.25 * 540 = 135, and
  // 960 - 0.25 * 960 = 720.
  EXPECT_EQ(TouchOf(1)->position, Vec2(135, 720));
  EXPECT_EQ(TouchOf(2)->position, Vec2(405, 480));
  Send(Finger(SDL_FINGERUP, 1001, 0.25f, 0.25f));
  Frame();
  Send(Finger(SDL_FINGERDOWN, 3003, 0.5f, 0.5f));  // takes the free number
  Send(Finger(SDL_FINGERMOTION, 2002, 1.0f, 0.0f));
  Frame();
  ASSERT_NE(TouchOf(1), nullptr);
  EXPECT_EQ(TouchOf(1)->phase, TouchPhase::Began);
  EXPECT_EQ(TouchOf(2)->position, Vec2(540, 960));
}

TEST_F(WindowInputTest, KeysGoInByNameWithoutRepeats) {
  Send(Key(SDL_KEYDOWN, SDLK_s));
  Send(Key(SDL_KEYDOWN, SDLK_F1));
  Frame();
  EXPECT_TRUE(input_->GetKeyDown(engine::KeyCode::S));
  EXPECT_TRUE(input_->GetKeyDown(engine::KeyCode::F1));
  Send(Key(SDL_KEYDOWN, SDLK_s, /*repeat=*/true));
  Frame();
  EXPECT_FALSE(input_->GetKeyDown(engine::KeyCode::S));
  EXPECT_TRUE(input_->GetKey(engine::KeyCode::S));
  Send(Key(SDL_KEYUP, SDLK_s));
  Frame();
  EXPECT_FALSE(input_->GetKey(engine::KeyCode::S));
}

TEST_F(WindowInputTest, ImGuiClaimsStartNothingButAPressTheGameSawEndsInTheGame) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), /*claimed=*/true);
  Send(Key(SDL_KEYDOWN, SDLK_a), /*claimed=*/true);
  Frame();
  EXPECT_EQ(input_->touchCount(), 0);
  EXPECT_FALSE(input_->GetKey(engine::KeyCode::A));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  Frame();
  // ImGui claims the release, yet it must get through, or finger 0 would stay pressed in the game.
  Send(Mouse(SDL_MOUSEBUTTONUP, 20, 20), /*claimed=*/true);
  Frame();
  ASSERT_NE(TouchOf(0), nullptr);
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Ended);
}

TEST_F(WindowInputTest, GoingAwayPausesAndLetsGoComingBackResumes) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  Frame();
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Send(Window(SDL_WINDOWEVENT_MINIMIZED));  // still away: no second notice
  Frame();
  EXPECT_TRUE(eng_->paused());
  EXPECT_TRUE(in_.away());
  ASSERT_NE(TouchOf(0), nullptr);
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Canceled);
  Send(Window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_TRUE(eng_->paused()) << "restored but not focused";
  Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(eng_->paused());
  // Exactly one notice each way, although two events took the window away and two brought it back.
  EXPECT_EQ(pauses_, (std::vector<bool>{true, false}));
  Send(Mouse(SDL_MOUSEBUTTONUP, 10, 10));  // the cancelled press does not end twice
  Frame();
  Frame();
  EXPECT_EQ(input_->touchCount(), 0);
}

TEST_F(WindowInputTest, ResizingFollowsTheDrawableSize) {
  Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED));
  EXPECT_EQ(input_->screenWidth(), 540);
  EXPECT_EQ(input_->screenHeight(), 960);
}

}  // namespace
