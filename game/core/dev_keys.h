#pragma once
// Keys that developer tools take for themselves. While a scene carries the range's
// reload tool, space reloads the range and the director leaves the key alone.
namespace game::dev_keys {

inline int& SpaceTakers() {
  static int n = 0;
  return n;
}
inline bool SpaceTaken() { return SpaceTakers() > 0; }

}  // namespace game::dev_keys
