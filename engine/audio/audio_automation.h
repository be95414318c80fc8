#pragma once
// What every audio source is doing, for automation snapshots: the object's path,
// which of its sources (0 for the first), the clip it holds and whether that is
// playing, muted and looping. Sorted by path, then index.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Services;

struct AudioSourceState {
  std::string path;
  int index = 0;
  std::string clip;  // empty: none
  bool playing = false;
  bool muted = false;
  bool loop = false;
  float volume = 1.0f;
};

std::vector<AudioSourceState> AudioSourceStates(const Services& engine);
// [{"path", "index", "clip" (or null), "playing" (clip name or null), "muted", "loop", "volume"}, ...]
nlohmann::json AudioSourcesSnapshot(const Services& engine);

}  // namespace engine
