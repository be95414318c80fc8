// The demo street as plain data, for the side-by-side benchmark's Godot project
// (bench/godot_street): the scene loaded headless and one frame built as the
// window would draw it: camera, light, sky, fog, ambient and every mesh drawn
// (primitive, right-handed world matrix, colour), written as JSON.
//
//   sniperforge-street-export OUT.json [--scene Demo] [--width 540] [--height 960]
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/boot.h"
#include "engine/platform/files.h"
#include "engine/render/render_frame.h"
#include "engine/root/engine.h"
#include "engine/scene_render/scene_render.h"
#include "game/game_boot.h"

namespace {

// Braces around three plain numbers make a JSON array, so a vector is stored as [x, y, z] and not
// as an object with named parts.
nlohmann::json Vec(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// The names are part of the output format: whatever reads the JSON has to match these strings. A
// value outside the five cases falls through to "box".
const char* PrimitiveName(engine::render::Primitive p) {
  switch (p) {
    case engine::render::Primitive::Box: return "box";
    case engine::render::Primitive::Sphere: return "sphere";
    case engine::render::Primitive::Capsule: return "capsule";
    case engine::render::Primitive::Cylinder: return "cylinder";
    case engine::render::Primitive::Plane: return "plane";
  }
  return "box";
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, scene = "Demo";
  int width = 540, height = 960;
  CLI::App cli{"Writes a scene's drawn meshes, camera and light as JSON"};
  cli.add_option("out", out, "Output JSON file")->required();
  cli.add_option("--scene", scene, "Scene (default Demo)");
  cli.add_option("--width", width, "Screen width (default 540)");
  cli.add_option("--height", height, "Screen height (default 960)");
  // The macro returns from main on --help or a bad argument, so the engine is set up only after a
  // good parse.
  CLI11_PARSE(cli, argc, argv);

  app::RegisterAllComponents();
  engine::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 7;
  cfg.dataDir = engine::DefaultDataDir() + "-street-export";
  engine::Engine eng(cfg);
  app::InstallSubsystems(eng, true, width, height);
  game::InstallGameSections();
  // The output file is opened only at the end, so a failed load exits with 3 and leaves an
  // existing OUT.json as it was.
  if (auto loaded = eng.world().LoadScene(scene); !loaded) {
    std::cerr << scene << ": " << loaded.error().message << "\n";
    return 3;
  }
  eng.Frame(1.0f / 60.0f);  // every Start has run

  engine::render::SceneFrameBuilder builder;
  engine::render::RenderFrame frame;
  // Takes the same width and height as InstallSubsystems above; keep the two in step.
  builder.Build(eng.world(), glm::vec2(width, height), frame);

  nlohmann::json j;
  const auto& c = frame.camera;
  // The quaternion is written x, y, z, w by member name, whatever order glm stores it in.
  j["camera"] = {{"position", Vec(c.position)},
                 {"rotation", {c.rotation.x, c.rotation.y, c.rotation.z, c.rotation.w}},
                 {"fov", c.fovDegrees},
                 {"near", c.nearPlane},
                 {"far", c.farPlane}};
  j["light"] = {{"direction", Vec(frame.light.direction)}, {"color", Vec(frame.light.color)}};
  j["sky"] = Vec(frame.skyColor);
  j["ambient"] = Vec(frame.ambient);
  j["fog"] = {{"enabled", frame.fog.enabled}, {"color", Vec(frame.fog.color)}, {"start", frame.fog.start},
              {"end", frame.fog.end}};
  // Made an array up front so that a frame with no meshes gives [] and not null.
  nlohmann::json meshes = nlohmann::json::array();
  for (const auto& m : frame.meshes) {
    nlohmann::json model = nlohmann::json::array();
    // Sixteen numbers in a flat list: entry col * 4 + row, so the translation in column 3 lands at
    // indices 12, 13 and 14.
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) model.push_back(m.model[col][row]);  // column-major
    meshes.push_back({{"primitive", PrimitiveName(m.primitive)},
                      {"model", model},
                      {"color", {m.color.r, m.color.g, m.color.b, m.color.a}}});
  }
  j["meshes"] = meshes;
  std::ofstream f(out);
  f << j.dump() << "\n";
  // A failed open leaves the stream in a failed state and the write above does nothing, so this
  // one test after it also catches a bad path.
  if (!f) {
    std::cerr << out << ": cannot write\n";
    return 1;
  }
  std::cout << frame.meshes.size() << " meshes written to " << out << "\n";
  return 0;
}
