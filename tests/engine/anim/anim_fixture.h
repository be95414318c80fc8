/*
 * Each test gets its own engine and a temporary data directory with a random suffix, so runs do
 * not share saved data. Tests spawn people into the world, then advance time by hand in fixed
 * steps.
 */
#pragma once
// A headless engine on the real asset folder, with people built from the prefabs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/register.h"
#include "engine/root/engine.h"
#include "engine/scene/register_core.h"
#include "engine/scene/scene_loader.h"

namespace animtest {

inline std::string AssetsDir() { return std::string(SF_SOURCE_DIR) + "/assets"; }

class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterCoreComponents();
    engine::RegisterAnimComponents();
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("sf-anim-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    engine::EngineConfig cfg;
    cfg.dataDir = dir_.string();
    cfg.assetsDir = AssetsDir();
    cfg.seed = 7;
    eng_ = std::make_unique<engine::Engine>(cfg);
  }
  void TearDown() override {
    // The engine goes before its directory, so nothing is still using the files; the error_code
    // overload keeps a failed cleanup from throwing.
    eng_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::unique_ptr<engine::Object> Build(const std::string& prefab) {
    auto o = engine::BuildPrefab(prefab, AssetsDir());
    EXPECT_TRUE(o) << o.error().message;
    return o ? std::move(o).value() : nullptr;
  }

  // A live copy of a prefab in the world.
  engine::Object* Spawn(const std::string& prefab = "people/Person", int seed = 0) {
    auto templ = Build(prefab);
    if (!templ) return nullptr;
    // Set on the template so the copy starts with it; 0 keeps the animator's own seed.
    if (seed != 0) templ->GetComponent<engine::Animator>()->seed = seed;
    return eng_->world().Instantiate(templ.get());
  }

  void Run(float seconds, float dt = 1.0f / 60) {
    // The slack stops rounding in the summed time from adding a frame: 0.1 s gives 6 frames.
    for (float t = 0; t < seconds - 1e-4f; t += dt) eng_->Frame(dt);
  }

  std::filesystem::path dir_;
  std::unique_ptr<engine::Engine> eng_;
};

}  // namespace animtest
