#pragma once
// The font every UI label uses: DejaVu Sans with the CJK fallback
// (text::DefaultFontOptions), loaded on first use, or whatever was set. The
// renderer draws labels with this font's atlas (Renderer::SetFont(&UiFont())).
#include <memory>

#include "engine/text/font.h"

namespace engine::ui {

text::Font& UiFont();
void SetUiFont(std::shared_ptr<text::Font> font);

}  // namespace engine::ui
