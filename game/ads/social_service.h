#pragma once
// SocialService: the local social service, as the game sees a social network's
// SDK: initialise with a completion and a visibility callback, ask whether it is
// initialised, report an app activation.
//
// - Init completes at once (the completion callback runs before Init returns).
// - Visibility follows the app's pause notice: going to the background reports
//   the game hidden, coming back reports it shown (the game sets its time scale).
// - Every call is logged; activations are counted for snapshots and tests.
#include <functional>

namespace game {

class SocialService {
 public:
  static SocialService& Instance();
  static void ResetForTests();
  ~SocialService();

  bool IsInitialized() const { return initialized_; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
  void ActivateApp();

  // The platform's visibility change (the app went away or came back).
  void NotifyGameShown(bool shown);
  int activations() const { return activations_; }

 private:
  bool initialized_ = false;
  int activations_ = 0;
  int pauseListener_ = 0;
  void* engine_ = nullptr;
  std::function<void(bool)> onHide_;
};

}  // namespace game
