#pragma once
// The scene checker: loads scenes and prefabs without running them and holds them
// to what the game looks up by name (assets/config/scene_contract.json): the
// canvas and its ten menus, the effects, the mission objects, the level table,
// the sound map, the scope's reach of every target, the workshop panel's layout.
// Each failure names the file, the object path and the rule.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Object;
}

namespace game::devtools {

struct CheckFailure {
  std::string file;    // as given, or relative to the assets folder
  std::string object;  // path inside the file, "-" for the file as a whole
  std::string rule;
  std::string message;
  std::string Line() const { return file + ": " + object + ": " + rule + ": " + message; }
};

class SceneChecker {
 public:
  // Reads the contract from `assetsDir`/config/scene_contract.json; a missing or
  // malformed contract is itself a failure.
  explicit SceneChecker(std::string assetsDir);

  // Every scene and prefab of the assets folder, and the cross-file rules.
  void CheckAll();
  // One scene: a name under assets/scenes, or a path to a scene file. A file whose
  // name is the mission pattern plus a number is held to the mission rules.
  void CheckScene(const std::string& nameOrPath);
  void CheckPrefab(const std::string& prefabName);

  const std::vector<CheckFailure>& failures() const { return failures_; }
  int filesChecked() const { return files_; }

 private:
  void CheckTree(const std::string& file, const std::vector<engine::Object*>& roots, bool mission, bool start);
  void CheckButtons(const std::string& file, engine::Object* o);
  void CheckCanvas(const std::string& file, engine::Object* o);
  void CheckEffects(const std::string& file, const std::vector<engine::Object*>& roots);
  void CheckMission(const std::string& file, const std::vector<engine::Object*>& roots);
  void CheckWorkshop(const std::string& file, engine::Object* panel);
  void CheckSpriteLists(const std::string& file, engine::Object* o);
  void CheckTables();
  void Fail(const std::string& file, const std::string& object, const std::string& rule, const std::string& msg);
  float SightDistance();

  std::string assets_;
  nlohmann::json contract_;
  std::vector<CheckFailure> failures_;
  int files_ = 0;
  float sight_ = -1;  // from the start scene's shooter, read once
};

}  // namespace game::devtools
