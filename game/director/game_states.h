#pragma once
// The five game-process states. They keep nothing between entries; what they do
// is hand-overs: sound, the clip, advertisements, the mission's actors, and the
// scene director's end-of-mission work.
#include "game/director/gaming_fsm.h"

namespace game {

// A scene loads in the background; when the most recent load is done, hand the
// new scene over (clip, LoadGame, tips, a fresh interstitial) on the way to MENUING.
class LoadingState : public GameStateBase {
 public:
  void Enter() override;
  void Execute() override;
  void Exit() override;
};

class MenuingState : public GameStateBase {
 public:
  void Enter() override {}
  void Execute() override {}
  void Exit() override {}
};

// Play: street sound, a rewarded advertisement ready, every actor walking.
class GamingState : public GameStateBase {
 public:
  void Enter() override;
  void Execute() override {}
  void Exit() override {}
};

class WinState : public GameStateBase {
 public:
  void Enter() override;
  void Execute() override {}
  void Exit() override {}
};

class LoseState : public GameStateBase {
 public:
  void Enter() override;
  void Execute() override {}
  void Exit() override {}
};

}  // namespace game
