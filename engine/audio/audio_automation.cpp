/*
 * Walks the audio system's sources, copies each one's settings and mixer state into a plain
 * struct, and sorts the list by path and index instead of leaving it in the system's own order.
 * The JSON snapshot is built from that list alone, so both share order and numbering. Without an
 * audio system, both come out empty.
 */
#include "engine/audio/audio_automation.h"

#include <algorithm>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace engine {

std::vector<AudioSourceState> AudioSourceStates(const Services& engine) {
  std::vector<AudioSourceState> out;
  const AudioSystem* sys = AudioSystem::Of(&engine);
  if (!sys) return out;
  for (AudioSource* s : sys->sources()) {
    AudioSourceState st;
    Object* o = s->gameObject();
    st.path = World::PathOf(o);
    // Counts the AudioSource components ahead of this one on the same object: the second of two
    // stops here with index 1.
    for (auto& c : o->components()) {
      if (c.get() == s) break;
      if (dynamic_cast<AudioSource*>(c.get())) ++st.index;
    }
    const AudioMixer& m = sys->mixer();
    if (auto clip = m.GetClip(s->sourceId())) st.clip = clip->name;
    st.playing = m.IsPlaying(s->sourceId());
    st.muted = s->mute;
    st.loop = s->loop;
    st.volume = s->volume;
    out.push_back(std::move(st));
  }
  std::stable_sort(out.begin(), out.end(), [](const AudioSourceState& a, const AudioSourceState& b) {
    return std::tie(a.path, a.index) < std::tie(b.path, b.index);
  });
  return out;
}

nlohmann::json AudioSourcesSnapshot(const Services& engine) {
  nlohmann::json j = nlohmann::json::array();
  for (const AudioSourceState& s : AudioSourceStates(engine)) {
    // A source without a clip name reports null; "playing" reuses this value.
    const nlohmann::json clip = s.clip.empty() ? nlohmann::json(nullptr) : nlohmann::json(s.clip);
    j.push_back({{"path", s.path},
                 {"index", s.index},
                 {"clip", clip},
                 {"playing", s.playing ? clip : nlohmann::json(nullptr)},
                 {"muted", s.muted},
                 {"loop", s.loop},
                 {"volume", s.volume}});
  }
  return j;
}

}  // namespace engine
