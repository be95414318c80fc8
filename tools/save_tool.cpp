// sniperforge-save: look at and write workshop save files.
//   sniperforge-save show FILE    print the record as JSON
//   sniperforge-save write FILE   read that JSON on stdin, write FILE (atomically)
//   sniperforge-save write-any FILE   the same without the game's ranges (format tests)
// Exit 0 on success, 2 on a bad file, bad JSON (the message gives line and column),
// a value the game's record cannot hold (unlockNum 0..8, clickCount >= 1,
// maxLevelGun 1..20, cells 0..20), or bad usage.
#include <iostream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/json_text.h"
#include "game/workshop/game_data.h"

namespace {

constexpr int kFailure = 2;

void Usage(std::ostream& out) {
  out << "usage: sniperforge-save show FILE    print the workshop save FILE as JSON\n"
         "       sniperforge-save write FILE   write FILE from JSON on standard input\n"
         "       sniperforge-save write-any FILE   the same with any 32-bit values (format tests)\n"
         "JSON: {\"isFirstGame\":false,\"unlockNum\":0,\"clickCount\":1,\"maxLevelGun\":1,\n"
         "       \"WeaponData\":[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]}\n";
}

// Record order reads better than the alphabetical order of a plain json object.
nlohmann::ordered_json InRecordOrder(const nlohmann::json& j) {
  nlohmann::ordered_json o;
  for (const char* key : {"isFirstGame", "unlockNum", "clickCount", "maxLevelGun", "WeaponData"}) {
    o[key] = j.at(key);
  }
  return o;
}

// What the game itself can make of a record: a file the tool writes must be one
// the game could have written.
constexpr std::int32_t kMaxUnlocked = 8;   // slots opened by adverts
constexpr std::int32_t kMaxGunLevel = 20;  // the workshop's top gun

bool InRange(const game::GameData& d, std::string* error) {
  auto bad = [&](const std::string& where, std::int32_t v, const std::string& range) {
    *error = where + ": " + std::to_string(v) + " is outside " + range;
    return false;
  };
  if (d.unlockNum < 0 || d.unlockNum > kMaxUnlocked) return bad("/unlockNum", d.unlockNum, "0..8");
  if (d.clickCount < 1) return bad("/clickCount", d.clickCount, "1 and up");
  if (d.maxLevelGun < 1 || d.maxLevelGun > kMaxGunLevel) return bad("/maxLevelGun", d.maxLevelGun, "1..20");
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (d.WeaponData[r][c] < 0 || d.WeaponData[r][c] > kMaxGunLevel)
        return bad("/WeaponData/" + std::to_string(r) + "/" + std::to_string(c), d.WeaponData[r][c], "0..20");
  return true;
}

int Show(const std::string& path) {
  auto data = game::LoadGameDataFile(path);
  if (!data) {
    std::cerr << "sniperforge-save: " << data.error().message << "\n";
    return kFailure;
  }
  std::cout << InRecordOrder(game::GameDataToJson(*data)).dump() << "\n";
  return 0;
}

int Write(const std::string& path, bool checkRanges) {
  std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  auto json = engine::ParseJson(text, "standard input");
  if (!json) {
    std::cerr << "sniperforge-save: " << json.error().message << "\n";
    return kFailure;
  }
  auto data = game::GameDataFromJson(*json);
  std::string error = data ? std::string() : data.error().message;
  if (!data || (checkRanges && !InRange(*data, &error))) {
    std::cerr << "sniperforge-save: standard input: " << error << "\n";
    return kFailure;
  }
  if (auto saved = game::SaveGameDataFile(path, *data); !saved) {
    std::cerr << "sniperforge-save: " << saved.error().message << "\n";
    return kFailure;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help")) {
    Usage(std::cout);
    return 0;
  }
  if (argc != 3) {
    Usage(std::cerr);
    return kFailure;
  }
  std::string command = argv[1];
  if (command == "show") return Show(argv[2]);
  if (command == "write") return Write(argv[2], true);
  if (command == "write-any") return Write(argv[2], false);
  std::cerr << "sniperforge-save: unknown command '" << command << "'\n";
  Usage(std::cerr);
  return kFailure;
}
