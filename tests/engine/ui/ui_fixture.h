#pragma once
// A headless engine with a touch screen and the UI registered, plus builders for
// small canvases and a finger that goes through engine::Input like a player's.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/root/engine.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace uitest {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng->Frame(1.0f / 60.0f);
  }
  engine::World& world() { return eng->world(); }
  void Screen(int w, int h) { input->SetScreenSize(w, h); }
  // Writes assets/scenes/NAME.json for world().LoadScene.
  void WriteScene(const std::string& name, const std::string& json);

  // An overlay canvas with a raycaster, at the reference resolution.
  Object* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
  // A RectTransform child with centred anchors and pivot.
  Object* MakeRect(Object* parent, const std::string& name, Vec2 anchoredPosition, Vec2 size);
  // The same with an Image that takes hits.
  Object* MakeImage(Object* parent, const std::string& name, Vec2 anchoredPosition, Vec2 size);
  engine::ui::EventSystem* MakeEventSystem();

  // Names of everything under the point, top-most first.
  std::vector<std::string> HitNames(Vec2 p);

  // The finger: each call injects one event and runs one frame.
  void Down(Vec2 p, int finger = 0);
  void Move(Vec2 p, int finger = 0);
  void Up(Vec2 p, int finger = 0);

  std::filesystem::path dir;
  std::unique_ptr<engine::Engine> eng;
  engine::Input* input = nullptr;
};

}  // namespace uitest
