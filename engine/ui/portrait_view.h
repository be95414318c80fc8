#pragma once
// PortraitView: an Image that shows a small live picture of one scene object (a
// person on a briefing card), drawn off-screen by the renderer each frame.
//
// Promises:
// - While it is drawn and `subject` is set, the renderer draws the subject's
//   meshes alone (its whole subtree, the subject itself even when inactive; the
//   children named in `leaveOut` and inactive children left out) from in front
//   of it, turned `yaw` degrees about it, framed to its height, over
//   `background`, into a texture the Image shows.
// - The picture takes the Image's place in the canvas order; the Image's colour
//   tints it as any sprite. Without a subject it draws `background` alone.
// - Headless, nothing is drawn: the element lays out, hits and reports as an Image.
// - Its sprite name is "view:" + its path; the scene glue matches on that.
#include <string>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/ui/image.h"

namespace engine {
class Object;
}

namespace engine::ui {

class PortraitView final : public Image {
 public:
  Handle<Object> subject;
  float yaw = 25;  // degrees about the subject's up axis, from straight in front
  Color background{0.16f, 0.2f, 0.27f, 1};
  std::vector<std::string> leaveOut;  // names of children not drawn

  void Awake() override;
  // The sprite name the scene glue draws this view under.
  static constexpr const char* kPrefix = "view:";
};

}  // namespace engine::ui
