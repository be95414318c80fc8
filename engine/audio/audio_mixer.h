#pragma once
// AudioMixer: the sources of the game, mixed into interleaved float stereo.
//
// - A source has a clip, a volume 0..1, mute and loop flags, and plays its clip from
//   the start when told to; a clip that is not looping stops at its end.
// - Mix() adds every playing source and clamps the sum to -1..1. The mixer's clock is
//   the number of frames mixed so far; a paused mixer keeps its clock running but
//   holds every source where it is and outputs silence.
// - When recording, each play becomes a PlayRecord (who, what, when it started and
//   stopped, loop, mute): the headless backend turns this on so tests can see what
//   was heard. The history keeps the last kMaxPlayRecords plays, so a long headless
//   run (a soak, a campaign bot) does not grow with every sound it ever played.
// - Thread-safe: the device callback mixes while the main thread controls sources.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <map>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

using SourceId = std::uint32_t;
inline constexpr SourceId kNoSource = 0;
inline constexpr std::size_t kMaxPlayRecords = 2048;

struct PlayRecord {
  SourceId source = kNoSource;
  std::string sourceName;
  std::string clip;
  double start = 0.0;
  double stop = -1.0;  // -1 while still playing
  bool loop = false;
  bool muted = false;                              // at the start
  std::vector<std::pair<double, bool>> muteChanges;  // (time, muted) while it played
};

class AudioMixer {
 public:
  explicit AudioMixer(int sampleRate = 44100);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int SampleRate() const { return rate_; }
  double Time() const;  // seconds mixed so far

  SourceId CreateSource(std::string name);
  void DestroySource(SourceId id);  // unknown ids are ignored, here and below

  // Changing the clip stops the source. A clip at another rate is converted.
  void SetClip(SourceId id, std::shared_ptr<const AudioClip> clip);
  std::shared_ptr<const AudioClip> GetClip(SourceId id) const;
  void Play(SourceId id);  // from the start; without a clip nothing plays
  void Stop(SourceId id);
  bool IsPlaying(SourceId id) const;
  void SetMute(SourceId id, bool muted);
  bool IsMuted(SourceId id) const;
  void SetLoop(SourceId id, bool loop);
  bool IsLooping(SourceId id) const;
  void SetVolume(SourceId id, float volume);  // clamped to 0..1
  float GetVolume(SourceId id) const;

  void SetPaused(bool paused);
  bool IsPaused() const;

  // Writes `frames` stereo frames (2 floats each) and advances the clock. With `out`
  // null only the clock and the sources advance, as if the output went unheard.
  void Mix(float* out, std::size_t frames);

  void SetRecording(bool on);
  std::vector<PlayRecord> Records() const;
  void ClearRecords();

 private:
  struct Source {
    std::string name;
    std::shared_ptr<const AudioClip> clip;
    std::size_t position = 0;  // frames
    float volume = 1.0f;
    bool playing = false;
    bool muted = false;
    bool loop = false;
    std::int64_t record = -1;  // number of its record (recordBase_ + index) while playing
  };
  Source* Find(SourceId id);
  const Source* Find(SourceId id) const;
  void EndPlay(Source& s, double time);
  double Now() const { return double(frames_) / rate_; }
  PlayRecord* RecordOf(const Source& s);  // null once the history dropped it

  const int rate_;
  mutable std::mutex mutex_;
  std::map<SourceId, Source> sources_;  // ordered: the same mix every run
  SourceId nextId_ = 1;
  std::uint64_t frames_ = 0;
  bool paused_ = false;
  bool recording_ = false;
  std::deque<PlayRecord> records_;
  std::int64_t recordBase_ = 0;  // records dropped from the front so far
};

}  // namespace engine
