// The render-side scene components the people are made of: scene files set them by
// name, and the renderer's questions (which settings, which way the light) answer.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/scene/camera.h"
#include "engine/scene/render_components.h"

namespace animtest {
namespace {

using engine::Object;

// Runs a scene text through BuildScene and CommitScene, then reads the components back from the
// world. Lookups by object name work only after the commit.
TEST_F(AnimTest, SceneFilesSetLooksLightAndSky) {
  const char* text = R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera", "fieldOfView": 40}]},
    {"name": "Sun", "euler": [50, 30, 0],
     "components": [{"type": "Light", "color": "#ffeecc", "intensity": 1.3}]},
    {"name": "Off", "components": [{"type": "RenderSettings", "enabled": false, "skyColor": "#000000"}]},
    {"name": "Env", "components": [{"type": "RenderSettings", "skyColor": "#336699", "fog": false,
                                    "fogStart": 10, "fogEnd": 80}]},
    {"name": "Wall", "components": [{"type": "MeshRenderer", "primitive": "Cylinder", "color": [1, 0, 0, 0.5],
                                     "texture": "brick", "textureScale": [2, 3]}]}]})";
  auto built = engine::BuildScene(text, "looks.json", AssetsDir());
  ASSERT_TRUE(built) << built.error().message;
  // The built scene is moved out of the result here, so built must not be read after this line.
  eng_->world().CommitScene("Looks", std::move(built).value());

  // Off stands before Env in the scene text, so a lookup that took the first RenderSettings
  // without checking enabled would return the wrong one.
  auto* env = engine::RenderSettings::Active(eng_->world());
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(env->gameObject()->name(), "Env") << "a disabled one does not count";
  EXPECT_FALSE(env->fog);
  EXPECT_FLOAT_EQ(env->fogStart, 10);
  EXPECT_FLOAT_EQ(env->fogEnd, 80);
  // The hex pair 66 is 102 of 255, so green comes out as 0.4.
  EXPECT_NEAR(env->skyColor.g, 0x66 / 255.0f, 1e-6f);

  auto* sun = eng_->world().Find("Sun")->GetComponent<engine::Light>();
  EXPECT_FLOAT_EQ(sun->intensity, 1.3f);
  // The expected value uses the engine's own euler conversion and forward axis, so a wrong pitch
  // sign there would cancel out. The next check pins the sign by itself.
  EXPECT_NEAR(glm::distance(sun->direction(), engine::QuatFromEuler({50, 30, 0}) * engine::kForward), 0, 1e-5f);
  EXPECT_LT(sun->direction().y, 0) << "pitched down, it shines down";

  auto* wall = eng_->world().Find("Wall")->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(wall->primitive, engine::PrimitiveType::Cylinder);
  EXPECT_EQ(wall->texture.name, "brick");
  EXPECT_EQ(wall->textureScale, engine::Vec2(2, 3));
  // Wall gives its colour as an array with alpha, while Sun uses a hex string; both forms have to
  // parse.
  EXPECT_FLOAT_EQ(wall->color.a, 0.5f);
  EXPECT_FLOAT_EQ(eng_->world().Find("Main Camera")->GetComponent<engine::Camera>()->fieldOfView, 40);

  // An unknown enum name has to fail the whole build, with a message giving component and field.
  auto bad = engine::BuildScene(
      R"({"objects": [{"name": "W", "components": [{"type": "MeshRenderer", "primitive": "Cone"}]}]})", "bad.json",
      AssetsDir());
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().message.find("MeshRenderer.primitive"), std::string::npos) << bad.error().message;
}

}  // namespace
}  // namespace animtest
