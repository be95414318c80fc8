#pragma once
// SpriteRegistry: what the UI knows about named sprites, without their pixels.
//
// Promises: the renderer or the asset side registers each sprite's pixel size
// (and, for atlas sprites, its UV rectangle, v = 0 at the top as the textures
// keep it); the UI uses them for SetNativeSize, preserveAspect and draw UVs. An
// unknown name measures 100 x 100 and covers its whole texture, so headless runs
// lay out the same without any images loaded.
#include <map>
#include <string>
#include <string_view>

#include "engine/base/math.h"

namespace engine::ui {

struct SpriteInfo {
  Vec2 size{100, 100};  // pixels
  Vec2 uvMin{0, 0};     // top-left
  Vec2 uvMax{1, 1};     // bottom-right
};

class SpriteRegistry {
 public:
  static SpriteRegistry& Get();
  void Register(std::string name, const SpriteInfo& info);
  void Clear();
  const SpriteInfo* Find(std::string_view name) const;
  // The registered info, or the 100 x 100 default.
  SpriteInfo Lookup(std::string_view name) const;

 private:
  std::map<std::string, SpriteInfo, std::less<>> sprites_;
};

}  // namespace engine::ui
