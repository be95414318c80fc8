#pragma once
// The menus' part of the game's launch. A new component type of this module is
// registered in ui_boot.cpp, a new snapshot section installed there.
//
// Components: UIManager and its handlers, AutoLoad, SaveObject.
// Section "menus": {"stack": [panel names, bottom first], "visible": [registered
// panels shown], "rewardText", "buttonsLocked"}.
namespace game {
void RegisterMenuComponents();
void InstallMenuSections();
}  // namespace game
