/*
 * Moves values from a start to an end over time. Each factory stores a begin function and the
 * target's life token in a shared TweenState; Step uses up the delay, calls begin once to read the
 * start value and get an apply function, then feeds apply the eased share of the duration until it
 * reaches 1. The closures hold raw pointers to their targets, so the token is checked before they
 * are called. The list and the Tween handles share the state, so a handle can still be asked about
 * a tween that has left the list.
 */
#include "engine/scene/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/base/assert.h"
#include "engine/base/services.h"
#include "engine/platform/random.h"
#include "engine/scene/object.h"

namespace engine {

struct TweenState {
  std::shared_ptr<LifeToken> token;
  float duration = 0;
  float delay = 0;
  float elapsed = 0;
  Ease ease = Ease::OutQuad;
  bool unscaled = false;
  bool started = false;
  bool alive = true;
  // Set when the end was reached; a plain Kill or a dead target clears alive and leaves this
  // false.
  bool complete = false;
  std::function<std::function<void(float)>()> begin;
  std::function<void(float)> apply;
  std::function<void()> onComplete;
};

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Four parabolas of equal curvature that meet at 1, with low points at 0, 0.75, 0.9375 and
// 0.984375. At t = 1/d the first gives 1, and the second gives 0.25 + 0.75, so there is no jump.
float Bounce(float t) {
  const float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease e, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    // Overshoots before settling: t = 0.5 gives about 1.088, so apply functions must accept a
    // factor above 1.
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    case Ease::OutBounce: return Bounce(t);
  }
  return t;
}

Tween& Tween::SetEase(Ease e) {
  // A default-made Tween has no state; the setters then do nothing and still chain.
  if (s_) s_->ease = e;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Step looks at the delay first, so setting one on a tween already under way pauses it for that
  // long.
  if (s_) s_->delay = seconds;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (s_) s_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
  if (s_) s_->unscaled = unscaled;
  return *this;
}
bool Tween::IsActive() const { return s_ && s_->alive; }
bool Tween::IsComplete() const { return s_ && s_->complete; }

void Tween::Kill(bool complete) {
  if (!s_ || !s_->alive) return;
  // Cleared before the callback, so a Kill made from inside it returns at once and the callback
  // cannot run twice.
  s_->alive = false;
  if (complete && s_->token->alive) {
    // A tween still in its delay has no apply function yet; begin has to supply it before the jump
    // to the end.
    if (!s_->started && s_->begin) s_->apply = s_->begin();
    if (s_->apply) s_->apply(1);
    s_->complete = true;
    if (s_->onComplete) s_->onComplete();
  }
}

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

Tween TweenManager::Add(const std::shared_ptr<LifeToken>& token, float duration,
                        std::function<std::function<void(float)>()> begin) {
  auto s = std::make_shared<TweenState>();
  s->token = token;
  s->duration = duration;
  s->begin = std::move(begin);
  // Nothing is read from the target yet, so setters chained on the result take effect before the
  // first Step begins the tween.
  tweens_.push_back(s);
  return Tween(s);
}

namespace {
template <class Get, class Set>
std::function<std::function<void(float)>()> Lerp3(Get get, Set set, Vec3 to) {
  return [get, set, to]() -> std::function<void(float)> {
    Vec3 from = get();
    return [set, from, to](float k) { set(from + (to - from) * k); };
  };
}
}  // namespace

Tween TweenManager::Move(Transform& t, const Vec3& to, float d) {
  Transform* p = &t;
  return Add(t.gameObject()->lifeToken(), d, Lerp3([p] { return p->position(); }, [p](Vec3 v) { p->SetPosition(v); }, to));
}
Tween TweenManager::LocalMove(Transform& t, const Vec3& to, float d) {
  Transform* p = &t;
  return Add(t.gameObject()->lifeToken(), d,
             Lerp3([p] { return p->localPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); }, to));
}

namespace {
std::function<std::function<void(float)>()> Axis(Transform* p, int axis, float to, bool local) {
  return [p, axis, to, local]() -> std::function<void(float)> {
    float from = (local ? p->localPosition() : p->position())[axis];
    return [p, axis, from, to, local](float k) {
      // The position is read afresh on each call and one coordinate replaced, so MoveX and MoveY
      // can run together on one transform without undoing each other.
      Vec3 v = local ? p->localPosition() : p->position();
      v[axis] = from + (to - from) * k;
      if (local)
        p->SetLocalPosition(v);
      else
        p->SetPosition(v);
    };
  };
}
}  // namespace

Tween TweenManager::MoveX(Transform& t, float to, float d) { return Add(t.gameObject()->lifeToken(), d, Axis(&t, 0, to, false)); }
Tween TweenManager::MoveY(Transform& t, float to, float d) { return Add(t.gameObject()->lifeToken(), d, Axis(&t, 1, to, false)); }
Tween TweenManager::MoveZ(Transform& t, float to, float d) { return Add(t.gameObject()->lifeToken(), d, Axis(&t, 2, to, false)); }
Tween TweenManager::LocalMoveX(Transform& t, float to, float d) { return Add(t.gameObject()->lifeToken(), d, Axis(&t, 0, to, true)); }
Tween TweenManager::LocalMoveY(Transform& t, float to, float d) { return Add(t.gameObject()->lifeToken(), d, Axis(&t, 1, to, true)); }
Tween TweenManager::LocalMoveZ(Transform& t, float to, float d) { return Add(t.gameObject()->lifeToken(), d, Axis(&t, 2, to, true)); }

Tween TweenManager::Rotate(Transform& t, const Quat& to, float d) {
  Transform* p = &t;
  return Add(t.gameObject()->lifeToken(), d, [p, to]() -> std::function<void(float)> {
    Quat from = p->rotation();
    // glm::slerp takes the short way round: a turn from 0 to 270 degrees about one axis runs 90
    // degrees backwards.
    return [p, from, to](float k) { p->SetRotation(glm::slerp(from, to, k)); };
  });
}

Tween TweenManager::LocalRotate(Transform& t, const Quat& to, float d) {
  Transform* p = &t;
  return Add(t.gameObject()->lifeToken(), d, [p, to]() -> std::function<void(float)> {
    Quat from = p->localRotation();
    return [p, from, to](float k) { p->SetLocalRotation(glm::slerp(from, to, k)); };
  });
}

Tween TweenManager::LookAt(Transform& t, const Vec3& point, float d, const Vec3& up) {
  Transform* p = &t;
  return Add(t.gameObject()->lifeToken(), d, [p, point, up]() -> std::function<void(float)> {
    Quat from = p->rotation();
    Vec3 dir = point - p->position();
    // A point at the transform's own position gives no direction; the rotation then stays as it
    // is, but the tween still runs its time and calls its callback. The goal is fixed here and
    // does not follow later movement.
    Quat to = glm::length(dir) < 1e-6f ? from : QuatLookRotation(dir, up);
    return [p, from, to](float k) { p->SetRotation(glm::slerp(from, to, k)); };
  });
}

Tween TweenManager::ShakeRotation(Transform& t, float d, const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
  Transform* p = &t;
  // The shake path is drawn once, when the tween is made, from the engine's seeded stream.
  int points = std::max(2, static_cast<int>(static_cast<float>(vibrato) * d));
  std::vector<Vec3> path;
  Random& rng = GlobalRandom();
  float prevAngle = rng.Range(0.0f, 360.0f);
  for (int i = 0; i < points; ++i) {
    float decay = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(points) : 1.0f;
    // Each point lies roughly opposite the last, off by up to `randomness` degrees, which makes
    // the swing go back and forth.
    float angle = prevAngle + 180.0f + rng.Range(-randomness, randomness);
    prevAngle = angle;
    float a = angle * kPi / 180.0f;
    Vec3 dir(std::cos(a), std::sin(a), rng.Range(-1.0f, 1.0f));
    path.push_back(dir * strength * decay);
  }
  // The closing zero brings the rotation back to its base when the tween ends or is killed with
  // complete.
  path.push_back(Vec3(0));
  auto s = Add(t.gameObject()->lifeToken(), d, [p, path]() -> std::function<void(float)> {
    Quat base = p->localRotation();
    return [p, base, path](float k) {
      float f = k * static_cast<float>(path.size() - 1);
      // With 6 entries, k = 0.5 gives f = 2.5, halfway between entries 2 and 3. At k = 1, f is 5,
      // and the cap at 4 keeps i + 1 inside the path.
      size_t i = std::min(path.size() - 2, static_cast<size_t>(f));
      float u = f - static_cast<float>(i);
      Vec3 off = path[i] + (path[i + 1] - path[i]) * u;
      p->SetLocalRotation(base * QuatFromEuler(off));
    };
  });
  // The default ease-out would rush through the first points and crawl through the last.
  s.SetEase(Ease::Linear);
  return s;
}

Tween TweenManager::Scale(Transform& t, const Vec3& to, float d) {
  Transform* p = &t;
  return Add(t.gameObject()->lifeToken(), d, Lerp3([p] { return p->localScale(); }, [p](Vec3 v) { p->SetLocalScale(v); }, to));
}

Tween TweenManager::Fade(Trackable& owner, AlphaTarget& target, float to, float d) {
  // Only the owner's token guards this pointer, so the target must live at least as long as the
  // owner.
  AlphaTarget* a = &target;
  return Add(owner.lifeToken(), d, [a, to]() -> std::function<void(float)> {
    float from = a->GetAlpha();
    return [a, from, to](float k) { a->SetAlpha(from + (to - from) * k); };
  });
}

Tween TweenManager::Float(Trackable& owner, float from, float to, float d, std::function<void(float)> set) {
  return Add(owner.lifeToken(), d, [from, to, set]() -> std::function<void(float)> {
    return [from, to, set](float k) { set(from + (to - from) * k); };
  });
}

void TweenManager::Kill(const Trackable& target, bool complete) {
  const auto& tok = target.lifeToken();
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // Held by copy and reached by index, because a completion callback may add tweens and move the
    // vector's storage.
    auto s = tweens_[i];
    if (s->alive && s->token == tok) Tween(s).Kill(complete);
  }
}

size_t TweenManager::count() const {
  size_t n = 0;
  for (auto& s : tweens_)
    if (s->alive) ++n;
  return n;
}

void TweenManager::Step(float dt, float unscaledDt) {
  // Tweens added by callbacks during this loop wait for the next Step.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<TweenState> s = tweens_[i];
    if (!s->alive) continue;
    if (!s->token->alive) {
      s->alive = false;
      continue;
    }
    float step = s->unscaled ? unscaledDt : dt;
    if (s->delay > 0) {
      s->delay -= step;
      if (s->delay > 0) continue;
      // Time left over from the delay counts towards the tween: a delay of 0.1 and a step of 0.25
      // start it with 0.15 elapsed.
      step = -s->delay;
      s->delay = 0;
    }
    if (!s->started) {
      s->started = true;
      s->apply = s->begin();
    }
    s->elapsed += step;
    // A duration of zero or less finishes in its first step and avoids the division.
    float p = s->duration <= 0 ? 1.0f : std::min(1.0f, s->elapsed / s->duration);
    // The end is passed as exactly 1, so rounding in an ease formula cannot leave the target just
    // short of it.
    s->apply(p >= 1.0f ? 1.0f : EaseValue(s->ease, p));
    if (p >= 1.0f) {
      s->alive = false;
      s->complete = true;
      if (s->onComplete) s->onComplete();
    }
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return !s->alive; });
}

void TweenManager::Clear() {
  // Handles may still share these states, so they are marked dead to make IsActive false; no
  // completion callback runs.
  for (auto& s : tweens_) s->alive = false;
  tweens_.clear();
}

TweenManager& Tweens() {
  Services* s = Services::Current();
  SF_ASSERT(s, "engine::Tweens() called before an engine exists: create an engine::Engine first");
  return s->tweens();
}

}  // namespace engine
