#pragma once
// Debug lines: game code draws world-space lines that stay up for a while, the
// windowed renderer shows them over the 3D image.
//
//   engine::Debug::DrawLine(from, to, color, seconds);
//   engine::Debug::DrawRay(origin, direction, color, seconds);  // direction sets the length
//
// Promises:
// - Lines go to the current engine's DebugDraw subsystem; without one (or
//   without an engine) they are dropped, so calls are always safe.
// - A line lasts `duration` seconds of game (scaled) time and is always seen in
//   the frame it was drawn in, even with duration 0 or time stopped. Expired
//   lines are removed at the start of the next frame (the input step).
// - Headless runs keep them the same way (tests can read lines()); at most
//   kMaxLines are held, later ones are dropped with one warning, so a forgotten
//   per-frame DrawLine with a long duration cannot grow without bound.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/subsystem.h"
#include "engine/base/math.h"

namespace engine {

struct DebugLine {
  Vec3 from{0, 0, 0};
  Vec3 to{0, 0, 0};
  Color color{1, 1, 1, 1};
  double expires = 0;      // game time after which it goes
  int64_t frame = 0;       // the frame it was drawn in
};

class DebugDraw : public Subsystem {
 public:
  static constexpr std::size_t kMaxLines = 20000;

  // The current engine's, or nullptr.
  static DebugDraw* Get();

  void AddLine(const Vec3& from, const Vec3& to, const Color& color, float duration);
  void Clear() { lines_.clear(); }
  const std::vector<DebugLine>& lines() const { return lines_; }

  void OnInput(Services& engine) override;

 private:
  std::vector<DebugLine> lines_;
  bool warned_ = false;
};

namespace Debug {
void DrawLine(const Vec3& from, const Vec3& to, const Color& color = Color(1, 1, 1, 1), float duration = 0);
void DrawRay(const Vec3& origin, const Vec3& direction, const Color& color = Color(1, 1, 1, 1), float duration = 0);
}  // namespace Debug

}  // namespace engine
