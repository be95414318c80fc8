#pragma once
// SocialService: the social network's SDK as the game sees it: initialise with a
// completion and a visibility callback, ask whether it is initialised, report an
// app activation.
//
// Stand-in: a local service that initialises at once (calling the completion
// callback before Init returns) and logs each activation. The outside-services
// work replaces it with the configured local implementation.
#include <functional>

namespace game {

class SocialService {
 public:
  static SocialService& Instance();
  static void ResetForTests();

  bool IsInitialized() const { return initialized_; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
  void ActivateApp();

  // The platform's visibility change (the service's overlay came up or went away).
  void NotifyGameShown(bool shown);
  int activations() const { return activations_; }

 private:
  bool initialized_ = false;
  int activations_ = 0;
  std::function<void(bool)> onHide_;
};

}  // namespace game
