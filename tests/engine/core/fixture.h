#pragma once
// A headless engine in a temporary data folder, with a probe component that records
// every hook it receives into a shared journal.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/root/engine.h"
#include "engine/scene/registry.h"

namespace sftest {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

enum class Mood { Calm, Angry = 7 };

struct Probe : engine::Component {
  std::string label = "p";
  int count = 0;
  float speed = 1.5f;
  bool flag = false;
  engine::Vec3 offset{0, 0, 0};
  engine::Color tint;
  Mood mood = Mood::Calm;
  engine::Handle<engine::Object> target;
  engine::Handle<Probe> peer;
  std::vector<engine::Handle<engine::Object>> list;
  engine::ResourceName clip;

  void Log(const char* hook) { Journal().push_back(label + "." + hook); }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

void RegisterProbe();

// Adds a probe whose label is set before its Awake is journalled.
inline Probe* AddProbe(engine::Object* o, const std::string& label) {
  auto p = std::make_unique<Probe>();
  p->label = label;
  return static_cast<Probe*>(o->AddComponent(std::move(p)));
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine->Frame(dt);
  }
  engine::World& world() { return engine->world(); }
  // Writes assets/scenes/NAME.json (or prefabs/) under a private assets folder.
  void WriteAsset(const std::string& rel, const std::string& text);
  std::filesystem::path dir;
  std::unique_ptr<engine::Engine> engine;
  engine::Input* input = nullptr;
};

}  // namespace sftest

SF_ENUM_NAMES(sftest::Mood, {sftest::Mood::Calm, "Calm"}, {sftest::Mood::Angry, "Angry"});
