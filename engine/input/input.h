#pragma once
// Touch screen, keys and device acceleration, as game code reads them each frame.
// Sources feed events (SDL in a window: the mouse acts as one finger; real touch
// events; the keyboard) or scripts and tests inject them; the input subsystem
// turns them into per-frame touch phases at the start of each frame:
//   Began -> Moved/Stationary ... -> Ended (or Canceled), then the touch is gone.
// A finger that goes down and up within one frame is seen as Began in that frame
// and Ended in the next, so no press is lost. Positions are pixels, origin at the
// bottom-left of the screen.
#include <array>
#include <string_view>
#include <vector>

#include "engine/base/subsystem.h"
#include "engine/base/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  None, Space, BackQuote, Escape, Return, Backspace, Tab, Up, Down, Left, Right,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// "space", "backquote", "a", "f1", "escape", "return", "1", ...
KeyCode KeyFromName(std::string_view name);
const char* KeyName(KeyCode k);

enum class TouchEvent { Down, Move, Up, Cancel };

// What a notch, rounded corners or a home bar cover at each edge of the screen,
// in pixels; zero on a plain rectangle.
struct SafeInsets {
  int top = 0, right = 0, bottom = 0, left = 0;
  bool operator==(const SafeInsets&) const = default;
};

class Input : public Subsystem {
 public:
  Input(int screenWidth, int screenHeight);
  ~Input() override;

  // The input of the current engine (nullptr if it has none).
  static Input* Get();

  // Reading (this frame).
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(static_cast<size_t>(i)); }
  const std::vector<Touch>& touches() const { return touches_; }
  bool GetKeyDown(KeyCode k) const { return keysDown_[static_cast<size_t>(k)]; }
  bool GetKey(KeyCode k) const { return keysHeld_[static_cast<size_t>(k)]; }
  Vec3 acceleration() const { return acceleration_; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

  // Feeding (applied at the start of the next frame, in order).
  void Inject(int finger, TouchEvent ev, Vec2 position);
  void InjectKey(KeyCode k, bool down);
  void SetAcceleration(Vec3 a) { acceleration_ = a; }
  void SetScreenSize(int w, int h);
  // Given by the platform (or a desktop flag); kept across resizes.
  void SetSafeInsets(const SafeInsets& insets) { insets_ = insets; }
  const SafeInsets& safeInsets() const { return insets_; }

  void OnInput(Services&) override;

 private:
  struct Pending {
    int finger;
    TouchEvent ev;
    Vec2 pos;
  };
  Touch* FindTouch(int finger);
  std::vector<Touch> touches_;
  std::vector<Pending> pending_;  // in arrival order
  std::vector<Pending> later_;    // scratch of OnInput: events held for the next frame
  std::vector<int> changed_;      // scratch of OnInput
  std::vector<std::pair<KeyCode, bool>> pendingKeys_;
  std::array<bool, static_cast<size_t>(KeyCode::Count)> keysDown_{};
  std::array<bool, static_cast<size_t>(KeyCode::Count)> keysHeld_{};
  Vec3 acceleration_{0, 0, -1};
  int width_, height_;
  SafeInsets insets_;
};

// Screen size of the current engine's input (1080 x 1920 when there is none).
namespace Screen {
int width();
int height();
// The current engine's insets (none without one).
SafeInsets safeInsets();
}  // namespace Screen

}  // namespace engine
