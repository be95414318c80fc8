#pragma once
// GameInformation: the owner of the workshop's save record for the whole run.
// At creation it registers itself and reads "/GameData.data" in the data folder;
// a missing file or a record marked isFirstGame ends in a fresh record that is
// saved at once; a damaged or foreign file is first moved aside
// (GameData.data.damaged-...). A save that exists but cannot be opened or read is
// never written over in that run: the game plays on a fresh record in memory. Every
// failure is logged with its message and the game goes on. Saves are atomic (a temporary file renamed over the old one),
// so a crash mid-save leaves the previous save intact.
//
// Coin is the workshop's live float balance; the money setter of GameManagerSig
// overwrites it, and CoinAsMoney is the defined way back to whole coins
// (truncated, saturating at the int32 range, NaN as 0).
#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "game/workshop/game_data.h"

namespace game {

class GameInformation : public engine::Component {
 public:
  float Coin = 0;
  static GameInformation* _Instance;
  float ClickCount = 0;
  std::int32_t UnLockCount = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void InitGameData();
  void Read();
  void Save();
  void WatchAdsLockMap() { UnLockCount += 1; }
  GameData& getDataObj() { return data; }
  const GameData& getDataObj() const { return data; }

  std::int32_t CoinAsMoney() const;
  static std::string SavePath();

 private:
  GameData data;
  bool hasData = false;
  bool isFirstGame = false;
  bool saveBlocked = false;  // the save exists but could not be read: never written over
};

}  // namespace game
