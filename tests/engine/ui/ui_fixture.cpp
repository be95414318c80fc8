/*
 * Gives each UI test its own engine over a throwaway folder, with helpers that build objects in
 * the world and drive touches through the input subsystem. SetUp must run before any helper, since
 * they all rely on the folder, the engine or the input pointer it creates. Touches take effect
 * only when a frame runs, so the finger helpers inject an event and then step once.
 */
#include "ui_fixture.h"

#include <fstream>
#include <random>

#include "engine/ui/register.h"
#include "engine/ui/ui_query.h"

namespace uitest {

void UiTest::SetUp() {
  engine::RegisterUiComponents();
  // The random suffix keeps test processes that run at the same time out of each other's folders.
  std::random_device rd;
  dir = std::filesystem::temp_directory_path() / ("sf-ui-" + std::to_string(rd()));
  std::filesystem::create_directories(dir / "data");
  std::filesystem::create_directories(dir / "assets" / "scenes");
  engine::EngineConfig cfg;
  cfg.dataDir = (dir / "data").string();
  cfg.assetsDir = (dir / "assets").string();
  cfg.seed = 7;
  eng = std::make_unique<engine::Engine>(cfg);
  // The engine takes ownership and the fixture keeps a borrowed pointer, which is valid only until
  // TearDown resets the engine.
  input = static_cast<engine::Input*>(eng->AddSubsystem(std::make_unique<engine::Input>(1080, 1920)));
}

void UiTest::TearDown() {
  // The engine goes first, so nothing it owns is still using the folder when that is deleted.
  eng.reset();
  std::error_code ec;
  // With an error_code a failed removal does not throw out of the teardown.
  std::filesystem::remove_all(dir, ec);
}

void UiTest::WriteScene(const std::string& name, const std::string& json) {
  // The temporary stream closes at the end of the statement, so the JSON is on disk before a
  // following LoadScene reads it.
  std::ofstream(dir / "assets" / "scenes" / (name + ".json")) << json;
}

Object* UiTest::MakeCanvas(const std::string& name, int sortingOrder) {
  Object* o = world().CreateObject(name);
  o->AddComponent<engine::ui::RectTransform>();
  o->AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
  o->AddComponent<engine::ui::GraphicRaycaster>();
  return o;
}

Object* UiTest::MakeRect(Object* parent, const std::string& name, Vec2 anchoredPosition, Vec2 size) {
  Object* o = world().CreateObject(name, parent);
  auto* rt = o->AddComponent<engine::ui::RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(anchoredPosition);
  return o;
}

Object* UiTest::MakeImage(Object* parent, const std::string& name, Vec2 anchoredPosition, Vec2 size) {
  Object* o = MakeRect(parent, name, anchoredPosition, size);
  o->AddComponent<engine::ui::Image>();
  return o;
}

engine::ui::EventSystem* UiTest::MakeEventSystem() {
  return world().CreateObject("EventSystem")->AddComponent<engine::ui::EventSystem>();
}

std::vector<std::string> UiTest::HitNames(Vec2 p) {
  std::vector<std::string> names;
  for (auto& r : engine::ui::RaycastAll(world(), p)) names.push_back(r.gameObject->name());
  return names;
}

void UiTest::Down(Vec2 p, int finger) {
  input->Inject(finger, engine::TouchEvent::Down, p);
  Step();
}
void UiTest::Move(Vec2 p, int finger) {
  input->Inject(finger, engine::TouchEvent::Move, p);
  Step();
}
void UiTest::Up(Vec2 p, int finger) {
  input->Inject(finger, engine::TouchEvent::Up, p);
  Step();
}

}  // namespace uitest
