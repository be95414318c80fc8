#pragma once
// GameData: the workshop's save record, and its save file.
//
// The file is one GameData object as the .NET BinaryFormatter writes it for
//   [Serializable] class GameData { private bool isFirstGame; private int unlockNum;
//     private int clickCount; private int maxLevelGun; public int[,] WeaponData; }
// so a C# build of the game and this one read each other's saves.
//
// Promises:
// - EncodeGameData writes exactly the formatter's record sequence: header,
//   library, the "GameData" class record with member names and types and values,
//   the 4 x 4 Int32 rectangular array, MessageEnd.
// - DecodeGameData accepts only a root "GameData" class record (any library name)
//   with exactly those five members, matched by name in any order, with those
//   types, and a rank-2 4 x 4 Int32 grid. Anything else fails, and the message
//   says what and at which byte.
// - SaveGameDataFile never leaves a half-written save: the shared atomic writer
//   (engine/platform/files.h) puts a temporary beside it, flushes, renames it
//   over the old one and flushes the folder.
// - Error messages name the file; the caller logs them as they are.
// No scene model and no log here: GameInformation owns the record in the game.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/result.h"

namespace game {

struct GameData {
  using Grid = std::array<std::array<std::int32_t, 4>, 4>;  // [row][column]

  // A fresh record: what a first start saves.
  bool isFirstGame = false;
  std::int32_t unlockNum = 0;
  std::int32_t clickCount = 1;
  std::int32_t maxLevelGun = 1;
  Grid WeaponData{};

  void SetIsFirstGame(bool v) { isFirstGame = v; }
  bool GetIsFirstGame() const { return isFirstGame; }
  std::int32_t UnlockNum() const { return unlockNum; }
  void SetUnlockNum(std::int32_t v) { unlockNum = v; }
  std::int32_t ClickCount() const { return clickCount; }
  void SetClickCount(std::int32_t v) { clickCount = v; }
  std::int32_t MaxLevelGun() const { return maxLevelGun; }
  void SetMaxLevelGun(std::int32_t v) { maxLevelGun = v; }

  bool operator==(const GameData&) const = default;
};

// File name of the save inside the persistent data folder.
inline constexpr const char* kGameDataFileName = "/GameData.data";

// The library name written for the GameData class: the one a C# game build gives
// its scripts' assembly, so the formatter there needs no binder for our saves.
inline constexpr const char* kGameDataLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

std::vector<std::uint8_t> EncodeGameData(const GameData& data);
// Fails Invalid with a message such as
// "byte 93: member \"unlockNum\" is Int64, expected Int32".
engine::Result<GameData> DecodeGameData(std::span<const std::uint8_t> bytes);

engine::Result<void> SaveGameDataFile(const std::string& path, const GameData& data);
// Fails NotFound (no save), CannotRead (unreadable) or Invalid (damaged).
engine::Result<GameData> LoadGameDataFile(const std::string& path);

// What is in the save's place, told apart as a start of the game needs it:
// Missing is a first run; Damaged (not a save, not a regular file, too large) is
// moved aside before a fresh record; Unreadable (exists, cannot be opened or read)
// must never be written over.
enum class SaveFileState { Loaded, Missing, Damaged, Unreadable };
struct SaveFileRead {
  SaveFileState state = SaveFileState::Missing;
  std::optional<GameData> data;  // when Loaded
  std::string message;           // names the file, when not Loaded
};
SaveFileRead ReadGameDataFile(const std::string& path);

// {"isFirstGame":false,"unlockNum":0,"clickCount":1,"maxLevelGun":1,
//  "WeaponData":[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]}
nlohmann::json GameDataToJson(const GameData& data);
// Exactly those five keys; the message names the offending key by JSON pointer.
engine::Result<GameData> GameDataFromJson(const nlohmann::json& json);

}  // namespace game
