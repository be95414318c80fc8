#pragma once
// AttributionService: the local attribution service. The game gives it the
// developer key, the application identifier and, at initialisation, the key again
// with the name of the scene object that receives its callbacks. It only records
// and logs what it was given; the key appears in the log as its first four
// characters, never in full. A second initialisation in one launch is ignored.
#include <string>

namespace game {

class AttributionService {
 public:
  static AttributionService& Instance();
  static void ResetForTests();

  void setAppsFlyerKey(const std::string& key);
  void setAppID(const std::string& appId);
  void initSDK(const std::string& key, const std::string& callbackReceiver);

  bool started() const { return started_; }
  int starts() const { return starts_; }
  const std::string& appId() const { return appId_; }
  const std::string& callbackReceiver() const { return receiver_; }
  // The key as logged and shown in snapshots.
  std::string maskedKey() const;

 private:
  std::string key_;
  std::string appId_;
  std::string receiver_;
  bool started_ = false;
  int starts_ = 0;
};

}  // namespace game
