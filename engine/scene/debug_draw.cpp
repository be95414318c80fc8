/*
 * Keeps a capped list of debug lines for the current engine. Each line is stamped with its expiry
 * time and its frame when added, and the input step of later frames removes those that have run
 * out.
 */
#include "engine/scene/debug_draw.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/base/services.h"
#include "engine/time/time_state.h"

namespace engine {

DebugDraw* DebugDraw::Get() {
  Services* s = Services::Current();
  return s ? s->GetSubsystem<DebugDraw>() : nullptr;
}

void DebugDraw::AddLine(const Vec3& from, const Vec3& to, const Color& color, float duration) {
  if (lines_.size() >= kMaxLines) {
    if (!warned_) LogWarning("Debug.DrawLine: more than 20000 lines at once; the rest are dropped");
    warned_ = true;
    return;
  }
  Services* s = Services::Current();
  const double now = s ? s->time().time : 0;
  const int64_t frame = s ? s->time().frameCount : 0;
  // A line added at time 10 with duration 2 expires at 12; a negative duration counts as 0.
  lines_.push_back({from, to, color, now + std::max(0.0f, duration), frame});
}

void DebugDraw::OnInput(Services& engine) {
  // Runs after the frame clock moved on: anything drawn last frame has had its frame.
  const double now = engine.time().time;
  const int64_t frame = engine.time().frameCount;
  // Both tests are needed: with duration 0 the time test already holds in the frame of drawing,
  // and the frame test keeps the line until the next one.
  std::erase_if(lines_, [&](const DebugLine& l) { return l.frame < frame && now >= l.expires; });
  // Once there is room again, the next overflow may warn anew.
  if (lines_.size() < kMaxLines) warned_ = false;
}

namespace Debug {

void DrawLine(const Vec3& from, const Vec3& to, const Color& color, float duration) {
  if (DebugDraw* d = DebugDraw::Get()) d->AddLine(from, to, color, duration);
}

void DrawRay(const Vec3& origin, const Vec3& direction, const Color& color, float duration) {
  DrawLine(origin, origin + direction, color, duration);
}

}  // namespace Debug

}  // namespace engine
