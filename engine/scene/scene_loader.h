#pragma once
// Scene and prefab files: assets/scenes/NAME.json and assets/prefabs/NAME.json.
//
//   {"objects": [ OBJECT, ... ]}                        a scene
//   OBJECT                                              a prefab (one root)
//   OBJECT = {"name": "Main Camera", "tag": "MainCamera", "active": true,
//             "position": [x,y,z], "euler": [x,y,z], "scale": [x,y,z],
//             "survive": false,                         kept across scene loads
//             "components": [{"type": "Camera", "enabled": true, "order": 0,
//                             FIELD: VALUE, ...}, ...],
//             "children": [OBJECT, ...]}
//   or       {"prefab": "people/Walker", NAME/TAG/ACTIVE/POSE overrides,
//             "set": {"Body/Head": {"MeshRenderer": {"color": "#ff0000"}}},
//             "components": [...], "children": [...]}   appended to the prefab root
// References are object paths: in a scene from the scene's roots
// ("Canvas/MainMenu/Start"); in a prefab from the prefab's root ("." is the root,
// "Body/Head" a child); "./x" inside a prefab instance's overrides is relative to
// that instance. Components are created in file order (depth first), unless
// "order" says otherwise (lower first). A file that fails in any way (syntax,
// unknown component or field, wrong type, dangling reference) yields an error
// naming the file, the object and the field (a JSON fault: the file, line and
// column), and nothing of it is kept.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/result.h"
#include "engine/scene/object.h"

namespace engine {

// Caps of one load (a scene with its prefabs, or one prefab): larger is refused
// with an error, so that a few kilobytes of nested prefabs cannot build millions.
inline constexpr std::size_t kMaxObjectsPerLoad = 100000;
inline constexpr std::size_t kMaxPrefabInstancesPerLoad = 10000;

struct BuiltScene {
  std::vector<std::unique_ptr<Object>> roots;
  // Components in creation order (Awake/OnEnable order).
  std::vector<Component*> creationOrder;
};

// Builds a scene from its JSON text. `file` names it in errors.
Result<BuiltScene> BuildScene(const std::string& text, const std::string& file, const std::string& assetsDir);
Result<BuiltScene> BuildSceneFile(const std::string& sceneName, const std::string& assetsDir);
// A prefab instance, detached.
Result<std::unique_ptr<Object>> BuildPrefab(const std::string& prefabName, const std::string& assetsDir);

class SceneLoad {
 public:
  const std::string& sceneName() const { return name_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  float progress() const { return progress_; }
  const std::string& error() const { return error_; }

 private:
  friend class World;
  std::string name_;
  int stage_ = 0;
  bool done_ = false;
  bool failed_ = false;
  float progress_ = 0;
  std::string error_;
  std::string text_;
  BuiltScene built_;
};

std::string ScenePath(const std::string& assetsDir, const std::string& sceneName);
std::string PrefabPath(const std::string& assetsDir, const std::string& prefabName);

}  // namespace engine
