/*
 * Keeps the sources by id and adds the playing ones into each block asked for, moving the clock on
 * by the frames mixed. All changing state sits behind one lock, which is not recursive: public
 * methods take it, while Find, RecordOf, EndPlay and Now expect it to be held. Whatever ends a
 * play, be it a stop, a restart, a new clip, destruction or the clip's end, goes through EndPlay,
 * which rewinds the source and closes its record.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>

namespace engine {

AudioMixer::AudioMixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 44100) {}

double AudioMixer::Time() const {
  std::lock_guard lock(mutex_);
  return Now();
}

AudioMixer::Source* AudioMixer::Find(SourceId id) {
  auto it = sources_.find(id);
  return it == sources_.end() ? nullptr : &it->second;
}

const AudioMixer::Source* AudioMixer::Find(SourceId id) const {
  auto it = sources_.find(id);
  return it == sources_.end() ? nullptr : &it->second;
}

SourceId AudioMixer::CreateSource(std::string name) {
  std::lock_guard lock(mutex_);
  const SourceId id = nextId_++;
  sources_[id].name = std::move(name);
  return id;
}

// Record numbers keep counting while old records drop off the front. With recordBase_ at 3, number
// 5 is index 2 and number 2 is gone. The -1 of a source without a record is below any base.
PlayRecord* AudioMixer::RecordOf(const Source& s) {
  if (s.record < recordBase_) return nullptr;
  const auto i = static_cast<std::size_t>(s.record - recordBase_);
  return i < records_.size() ? &records_[i] : nullptr;
}

// On a source that is not playing this touches no record.
void AudioMixer::EndPlay(Source& s, double time) {
  if (PlayRecord* r = s.playing ? RecordOf(s) : nullptr) r->stop = time;
  s.playing = false;
  s.position = 0;
  s.record = -1;
}

void AudioMixer::DestroySource(SourceId id) {
  std::lock_guard lock(mutex_);
  if (Source* s = Find(id)) {
    EndPlay(*s, Now());
    sources_.erase(id);
  }
}

// If the converted clip would be too long, ResampleAudioClip gives null and the source is left
// without a clip.
void AudioMixer::SetClip(SourceId id, std::shared_ptr<const AudioClip> clip) {
  // Converting happens outside the lock: the device must not wait for it.
  if (clip && clip->sampleRate != rate_ && clip->sampleRate > 0) clip = ResampleAudioClip(*clip, rate_);
  std::lock_guard lock(mutex_);
  if (Source* s = Find(id)) {
    EndPlay(*s, Now());
    s->clip = std::move(clip);
  }
}

std::shared_ptr<const AudioClip> AudioMixer::GetClip(SourceId id) const {
  std::lock_guard lock(mutex_);
  const Source* s = Find(id);
  return s ? s->clip : nullptr;
}

void AudioMixer::Play(SourceId id) {
  std::lock_guard lock(mutex_);
  Source* s = Find(id);
  if (!s) return;
  // A restart closes the running play first, so it shows up as two records.
  EndPlay(*s, Now());
  if (!s->clip) return;
  s->playing = true;
  if (recording_) {
    PlayRecord r;
    r.source = id;
    r.sourceName = s->name;
    r.clip = s->clip->name;
    r.start = Now();
    r.loop = s->loop;
    r.muted = s->muted;
    // Numbered before the push, so it matches the new record's place. Dropping the front below
    // raises the base by one, and the number stays right.
    s->record = recordBase_ + std::int64_t(records_.size());
    records_.push_back(std::move(r));
    if (records_.size() > kMaxPlayRecords) {
      records_.pop_front();
      ++recordBase_;
    }
  }
}

void AudioMixer::Stop(SourceId id) {
  std::lock_guard lock(mutex_);
  if (Source* s = Find(id)) EndPlay(*s, Now());
}

bool AudioMixer::IsPlaying(SourceId id) const {
  std::lock_guard lock(mutex_);
  const Source* s = Find(id);
  return s && s->playing;
}

void AudioMixer::SetMute(SourceId id, bool muted) {
  std::lock_guard lock(mutex_);
  Source* s = Find(id);
  if (!s || s->muted == muted) return;
  s->muted = muted;
  if (PlayRecord* r = s->playing ? RecordOf(*s) : nullptr) r->muteChanges.emplace_back(Now(), muted);
}

bool AudioMixer::IsMuted(SourceId id) const {
  std::lock_guard lock(mutex_);
  const Source* s = Find(id);
  return s && s->muted;
}

void AudioMixer::SetLoop(SourceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Source* s = Find(id)) s->loop = loop;
}

bool AudioMixer::IsLooping(SourceId id) const {
  std::lock_guard lock(mutex_);
  const Source* s = Find(id);
  return s && s->loop;
}

void AudioMixer::SetVolume(SourceId id, float volume) {
  std::lock_guard lock(mutex_);
  // NaN becomes silence rather than poisoning the whole mix.
  if (Source* s = Find(id)) s->volume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

float AudioMixer::GetVolume(SourceId id) const {
  std::lock_guard lock(mutex_);
  const Source* s = Find(id);
  return s ? s->volume : 0.0f;
}

void AudioMixer::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

bool AudioMixer::IsPaused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

void AudioMixer::Mix(float* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  if (out) std::fill(out, out + 2 * frames, 0.0f);
  if (!paused_) {
    for (auto& [id, s] : sources_) {
      if (!s.playing) continue;
      // Never null here: Play needs a clip to start, and SetClip ends the play before swapping it.
      const AudioClip& clip = *s.clip;
      const std::size_t total = clip.Frames();
      const float gain = s.muted ? 0.0f : s.volume;
      const bool stereo = clip.channels == 2;
      std::size_t done = 0;
      while (done < frames && s.playing) {
        // A looping clip with no frames ends here too, which keeps the modulo below from dividing
        // by zero.
        if (s.position >= total) {
          if (s.loop && total > 0) {
            s.position = 0;
          } else {
            EndPlay(s, double(frames_ + done) / rate_);
            break;
          }
        }
        if (!out && s.loop) {  // nobody listens: skip whole laps at once
          // At frame 900 of 1000 with 350 frames to go, the source lands on 1250 % 1000 = 250.
          s.position = (s.position + (frames - done)) % total;
          done = frames;
          break;
        }
        // One run reaches to the end of the block or of the clip, whichever is nearer. A muted
        // source skips the adding but still moves on.
        const std::size_t n = std::min(frames - done, total - s.position);
        if (out && gain > 0.0f) {
          float* o = out + 2 * done;
          const float* in = clip.samples.data() + s.position * std::size_t(clip.channels);
          if (stereo) {
            for (std::size_t i = 0; i < 2 * n; ++i) o[i] += in[i] * gain;
          } else {
            for (std::size_t i = 0; i < n; ++i) {
              o[2 * i] += in[i] * gain;
              o[2 * i + 1] += in[i] * gain;
            }
          }
        }
        s.position += n;
        done += n;
      }
      // A clip that ends exactly with the block is over now, not one block later.
      if (s.playing && s.position >= total && !s.loop) EndPlay(s, double(frames_ + done) / rate_);
    }
    // Clamped only after all sources are in, since a later one can bring a sum back into range.
    if (out)
      for (std::size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
  // Moved on last, because the end times above count from the start of this block.
  frames_ += frames;
}

void AudioMixer::SetRecording(bool on) {
  std::lock_guard lock(mutex_);
  recording_ = on;
}

std::vector<PlayRecord> AudioMixer::Records() const {
  std::lock_guard lock(mutex_);
  return {records_.begin(), records_.end()};
}

void AudioMixer::ClearRecords() {
  std::lock_guard lock(mutex_);
  records_.clear();
  recordBase_ = 0;
  // Numbering starts again at 0, so a source still playing must forget its old number or it would
  // write its stop time into another play's record.
  for (auto& [id, s] : sources_) s.record = -1;
}

}  // namespace engine
