#pragma once
namespace game {
// The console, the range's reload tool and the overlays, for scene files.
void RegisterDevtoolsComponents();
// The "devtools" snapshot section: {"console": {"visible", "entries", "shown",
// "collapse"} or null, "overlays": {"on", "forced", "drawn": [names], "lines"}}.
void InstallDevtoolsSections();
}  // namespace game
