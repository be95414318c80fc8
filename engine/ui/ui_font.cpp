#include "engine/ui/ui_font.h"

#include "engine/platform/log.h"

namespace engine::ui {

namespace {
std::shared_ptr<text::Font>& Slot() {
  static std::shared_ptr<text::Font> font;
  return font;
}
}  // namespace

text::Font& UiFont() {
  auto& f = Slot();
  if (!f) {
    f = std::make_shared<text::Font>();
    // Without a font labels still lay out, as blank quads, so layout and hits work.
    if (auto loaded = f->Load(text::DefaultFontOptions()); !loaded) LogError("UI font: " + loaded.error().message);
  }
  return *f;
}

void SetUiFont(std::shared_ptr<text::Font> font) { Slot() = std::move(font); }

}  // namespace engine::ui
