// sniperforge-save: look at and write workshop save files.
//   sniperforge-save show FILE    print the record as JSON
//   sniperforge-save write FILE   read that JSON on stdin, write FILE (atomically)
// Exit 0 on success, 2 on a bad file, bad JSON or bad usage.
#include <iostream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "game/workshop/game_data.h"

namespace {

constexpr int kFailure = 2;

void Usage(std::ostream& out) {
  out << "usage: sniperforge-save show FILE    print the workshop save FILE as JSON\n"
         "       sniperforge-save write FILE   write FILE from JSON on standard input\n"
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

int Show(const std::string& path) {
  std::string error;
  auto data = game::LoadGameDataFile(path, &error);
  if (!data) {
    std::cerr << "sniperforge-save: " << error << "\n";
    return kFailure;
  }
  std::cout << InRecordOrder(game::GameDataToJson(*data)).dump() << "\n";
  return 0;
}

int Write(const std::string& path) {
  std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    std::cerr << "sniperforge-save: standard input: " << e.what() << "\n";
    return kFailure;
  }
  std::string error;
  auto data = game::GameDataFromJson(json, &error);
  if (!data) {
    std::cerr << "sniperforge-save: standard input: " << error << "\n";
    return kFailure;
  }
  if (!game::SaveGameDataFile(path, *data, &error)) {
    std::cerr << "sniperforge-save: " << error << "\n";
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
  if (command == "write") return Write(argv[2]);
  std::cerr << "sniperforge-save: unknown command '" << command << "'\n";
  Usage(std::cerr);
  return kFailure;
}
