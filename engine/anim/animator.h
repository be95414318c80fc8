#pragma once
// Animator: named parameters, a root-motion switch, and a procedural pose driver for
// the game's low-poly people.
//
// Parameters are floats and bools by name. Setting an unknown name creates it;
// reading an unknown name gives 0 / false. Floats and bools live apart ("x" as a
// float and "x" as a bool are two parameters). A trigger is a bool that clears
// itself once a pose has been computed with it. Parameters are run-time state: a
// copy of a template starts with none.
//
// The driver reads:
//   "Blend"     float  0 stands, about 0.6 walks, 1 runs; in between the cycle speed
//                      and the stride follow it, and running leans forward
//   "crawl"     bool   lie flat and crawl; the limbs keep moving whatever "Blend" says
//   "aim"       bool   raise both arms forward (while lying: reach forward along the
//   "crawlAim"  bool   ground); either flag does it, the posture picks the pose
//   "dead"      bool   fall over within `fallTime` and stay lying, whatever else is set
//
// Body parts are found by name below the animator's object (depth first, first match;
// a missing part is left alone). Each part is a joint: its origin is where it turns,
// and its children carry the looks (meshes, colliders, a hand to hold things), so
// they follow the pose.
//   Hips        pelvis; carries the whole body (bob, lying down, falling). The
//               animator's object stands on the ground: its origin is at the feet.
//   Body        spine, turning about the pelvis (lean, twist); carries Head and arms
//   Head        neck
//   ArmL, ArmR  shoulders; the arms hang along the part's -Y
//   LegL, LegR  hip joints; the legs hang along -Y down to the ground
// What the parts hold when the animator first runs is their rest pose. Every frame
// (LateUpdate, scaled time, windowed or headless alike) the driver sets each part's
// local rotation, and the Hips' local position, from the parameters and the time.
// Posture changes blend over `transitionTime` (lying down or getting up over twice
// that); the first frame takes the parameters as they are, without a transition.
//
// Root motion: a fall carries the body over the ground. With `applyRootMotion` off
// that travel stays on the Hips; with it on it moves the animator's object instead,
// so the object ends where the body lies. Walking and running cycles stay in place.
//
// Every animator has its own cycle phase, so a crowd does not step in lockstep: from
// `seed` when it is non-zero, otherwise drawn from the engine's random stream.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/base/math.h"

namespace engine {

enum class BodyPart : int { Hips, Body, Head, ArmL, ArmR, LegL, LegR };
inline constexpr int kBodyPartCount = 7;
const char* BodyPartName(BodyPart p);

class Animator : public Component {
 public:
  static constexpr std::string_view kBlend = "Blend";
  static constexpr std::string_view kCrawl = "crawl";
  static constexpr std::string_view kAim = "aim";
  static constexpr std::string_view kCrawlAim = "crawlAim";
  static constexpr std::string_view kDead = "dead";

  // Configuration.
  bool applyRootMotion = false;
  float speed = 1;               // playback rate of cycles, transitions and falls
  float transitionTime = 0.2f;   // seconds to blend between postures
  float fallTime = 0.6f;         // seconds from standing to lying dead
  int seed = 0;                  // 0: a phase from the engine's random stream

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
  bool HasBool(std::string_view name) const { return bools_.find(name) != bools_.end(); }

  // Moves the pose on by dt seconds; LateUpdate calls it with the frame's time.
  void Advance(float dt);
  // Finds the parts again and takes their current pose as the rest pose (after the
  // body was rebuilt); the next Advance starts without transitions.
  void Rebind();

  Object* part(BodyPart p) const { return parts_[static_cast<int>(p)].get(); }
  float phase() const { return phase_; }  // walk / crawl cycle, 0..1
  // How far the death fall has gone: 0 alive and upright .. 1 lying.
  float fallProgress() const { return fall_; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  struct RestPose {
    Vec3 pos{0, 0, 0};
    Quat rot{1, 0, 0, 0};
  };
  struct PartPose {
    Vec3 pos{0, 0, 0};
    Vec3 euler{0, 0, 0};  // degrees, on top of the rest rotation
  };
  using Pose = std::array<PartPose, kBodyPartCount>;

  void Bind();
  void SeedPhase();
  Pose Locomotion(float blend) const;
  Pose Crawl(float aim) const;
  Pose Dead(float fallen, const Pose& live) const;
  void Apply(const Pose& pose);
  PartPose Rest(BodyPart p, const Vec3& euler) const;

  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> bools_;
  std::vector<std::string> pendingTriggers_;

  std::array<Handle<Object>, kBodyPartCount> parts_;
  std::array<RestPose, kBodyPartCount> rest_;
  bool bound_ = false;
  bool seeded_ = false;
  bool fresh_ = true;       // next Advance snaps to the parameters
  float phase_ = 0;
  float breath_ = 0;
  float headSide_ = 1;      // which way a dead head turns
  float blend_ = 0;         // smoothed "Blend"
  float crawl_ = 0;         // 0 upright .. 1 lying
  float aim_ = 0;
  float fall_ = 0;          // linear fall progress; the pose eases it
  bool fellProne_ = false;  // died while lying: stays face down
  Vec3 rootCarried_{0, 0, 0};  // body travel moved onto the object so far
};

}  // namespace engine
