/*
 * Maps sprite names to sizes and UVs in one process-wide table, with defaults for unknown names.
 */
#include "engine/ui/sprite_registry.h"

namespace engine::ui {

SpriteRegistry& SpriteRegistry::Get() {
  static SpriteRegistry r;
  return r;
}

void SpriteRegistry::Register(std::string name, const SpriteInfo& info) { sprites_[std::move(name)] = info; }

void SpriteRegistry::Clear() { sprites_.clear(); }

// The pointer stays valid until Clear; registering the name again overwrites the entry in place.
const SpriteInfo* SpriteRegistry::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

SpriteInfo SpriteRegistry::Lookup(std::string_view name) const {
  const SpriteInfo* s = Find(name);
  return s ? *s : SpriteInfo{};
}

}  // namespace engine::ui
