/*
 * Maps scene field names to AudioSource's public members; the strings are the lookup keys, so
 * renaming one disconnects scenes that use it.
 */
#include "engine/audio/register.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/registry.h"

namespace engine {

void RegisterAudioComponents() {
  RegisterComponent<AudioSource>("AudioSource", [](TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("volume", &AudioSource::volume);
  });
}

}  // namespace engine
