/*
 * Loads the save record when the component awakes and writes it back on request. Awake reads the
 * file and, when there is nothing usable, sets up and saves a fresh record; Start then copies the
 * counters out of it. The live counters and the record are separate: Save writes the record, so a
 * changed ClickCount or UnLockCount has to be stored there first.
 */
#include "game/workshop/game_information.h"

#include "engine/platform/files.h"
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

// Clears the pointer only if it still refers to this object, so a newer instance keeps its
// registration.
void GameInformation::OnDestroy() {
  if (_Instance == this) _Instance = nullptr;
}

void GameInformation::InitGameData() {
  Read();
  if (hasData) {
    isFirstGame = data.GetIsFirstGame();
    // A usable record ends here; a loaded one still marked as first game goes on and is replaced
    // by a fresh one.
    if (!isFirstGame) return;
  } else {
    isFirstGame = true;
  }
  engine::LogInfo("是第一次读取");
  data = GameData{};
  hasData = true;
  // Must come before Save, which copies this flag into the record.
  isFirstGame = false;
  Save();
}

void GameInformation::Read() {
  const std::string path = SavePath();
  SaveFileRead r = ReadGameDataFile(path);
  bool canWrite = engine::Engine::Current()->canSave();
  switch (r.state) {
    case SaveFileState::Loaded:
      data = *r.data;
      hasData = true;
      return;
    case SaveFileState::Missing:
      engine::LogWarning(r.message);
      return;
    case SaveFileState::Damaged:
      // When this run may not save, the damaged file is left where it is and saving is blocked
      // below.
      if (canWrite) {
        // Keep the damaged file for whoever wants to look at it, then start afresh.
        if (auto moved = engine::MoveAside(path, "damaged")) {
          engine::LogWarning(r.message + "; moved to " + *moved);
          return;
        } else {
          r.message += "; " + moved.error().message;
        }
      }
      break;
    case SaveFileState::Unreadable:
      break;
  }
  // What cannot be opened or moved away may still hold progress: never write over it.
  saveBlocked = true;
  engine::LogError(r.message + "; playing on a fresh record, and this run does not save over it");
}

void GameInformation::Save() {
  data.SetIsFirstGame(isFirstGame);
  if (saveBlocked || !engine::Engine::Current()->canSave()) return;
  if (auto saved = SaveGameDataFile(SavePath(), data); !saved) engine::LogError("失败创建" + saved.error().message);
}

std::int32_t GameInformation::CoinAsMoney() const { return FloatToInt32(Coin); }

}  // namespace game
