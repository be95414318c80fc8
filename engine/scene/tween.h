#pragma once
// Tweens: move a world or local position (or one coordinate), rotate, turn to look
// at a point, shake a rotation, fade an alpha, scale; over a duration, with an ease
// (ease-out by default), a delay and a completion callback. Start values are taken
// when a tween begins (after its delay). A tween dies with its target; several
// tweens on one target run side by side, in the order they were made.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/base/math.h"

namespace engine {

class Transform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, OutBack, OutBounce };
float EaseValue(Ease e, float t);

// Anything with an alpha that a fade can drive (images, texts, canvas groups).
class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float a) = 0;
};

struct TweenState;

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> s) : s_(std::move(s)) {}
  Tween& SetEase(Ease e);
  Tween& SetDelay(float seconds);
  Tween& OnComplete(std::function<void()> fn);
  Tween& SetUnscaled(bool unscaled = true);
  // Stops it where it is; complete=true jumps to the end and calls the callback.
  void Kill(bool complete = false);
  bool IsActive() const;
  bool IsComplete() const;

 private:
  std::shared_ptr<TweenState> s_;
};

class TweenManager {
 public:
  TweenManager();
  ~TweenManager();

  Tween Move(Transform& t, const Vec3& to, float duration);
  Tween MoveX(Transform& t, float to, float duration);
  Tween MoveY(Transform& t, float to, float duration);
  Tween MoveZ(Transform& t, float to, float duration);
  Tween LocalMove(Transform& t, const Vec3& to, float duration);
  Tween LocalMoveX(Transform& t, float to, float duration);
  Tween LocalMoveY(Transform& t, float to, float duration);
  Tween LocalMoveZ(Transform& t, float to, float duration);
  Tween Rotate(Transform& t, const Quat& to, float duration);
  Tween LocalRotate(Transform& t, const Quat& to, float duration);
  Tween LookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& up = kUp);
  Tween ShakeRotation(Transform& t, float duration, const Vec3& strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
  Tween Scale(Transform& t, const Vec3& to, float duration);
  Tween Fade(Trackable& owner, AlphaTarget& target, float to, float duration);
  // A generic tween of a float from `from` to `to`.
  Tween Float(Trackable& owner, float from, float to, float duration, std::function<void(float)> set);

  void Kill(const Trackable& target, bool complete = false);
  size_t count() const;
  void Step(float dt, float unscaledDt);
  void Clear();

 private:
  Tween Add(const std::shared_ptr<LifeToken>& token, float duration, std::function<std::function<void(float)>()> begin);
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

// The current engine's tweens.
TweenManager& Tweens();

}  // namespace engine
