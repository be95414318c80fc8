#include "game/workshop/game_information.h"

#include "engine/platform/log.h"
#include "engine/root/engine.h"
#include "game/workshop/utility_coin.h"

namespace game {

GameInformation* GameInformation::_Instance = nullptr;

std::string GameInformation::SavePath() { return engine::Engine::Current()->dataDir() + kGameDataFileName; }

void GameInformation::Awake() {
  _Instance = this;
  InitGameData();
}

void GameInformation::Start() {
  Coin = 0;
  ClickCount = static_cast<float>(data.clickCount);
  UnLockCount = data.unlockNum;
}

void GameInformation::OnDestroy() {
  if (_Instance == this) _Instance = nullptr;
}

void GameInformation::InitGameData() {
  Read();
  if (hasData) {
    isFirstGame = data.GetIsFirstGame();
    if (!isFirstGame) return;
  } else {
    isFirstGame = true;
  }
  engine::LogInfo("是第一次读取");
  data = GameData{};
  hasData = true;
  isFirstGame = false;
  Save();
}

void GameInformation::Read() {
  std::string error;
  if (auto loaded = LoadGameDataFile(SavePath(), &error)) {
    data = *loaded;
    hasData = true;
  } else {
    engine::LogWarning(error);
  }
}

void GameInformation::Save() {
  data.SetIsFirstGame(isFirstGame);
  std::string error;
  if (!SaveGameDataFile(SavePath(), data, &error)) engine::LogError("失败创建" + error);
}

std::int32_t GameInformation::CoinAsMoney() const { return FloatToInt32(Coin); }

}  // namespace game
