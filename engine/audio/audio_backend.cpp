#include "engine/audio/audio_backend.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <future>
#include <thread>

#include "engine/platform/log.h"

namespace engine {
namespace {

class NullBackend final : public AudioBackend {
 public:
  explicit NullBackend(AudioMixer& mixer) : mixer_(mixer) { mixer_.SetRecording(true); }
  bool IsDevice() const override { return false; }

  void Update(double time) override {
    // Written as a negation so that NaN is turned away too.
    if (!(time > 0.0)) return;
    // Both sides are absolute frame counts, so rounding does not add up over frames. At 44100 Hz,
    // time 0.5 gives 22050; with 21315 already mixed, 735 frames follow. A clock that steps back
    // mixes nothing.
    const auto target = std::uint64_t(std::llround(time * mixer_.SampleRate()));
    const auto mixed = std::uint64_t(std::llround(mixer_.Time() * mixer_.SampleRate()));
    if (target > mixed) mixer_.Mix(nullptr, std::size_t(target - mixed));
  }

 private:
  AudioMixer& mixer_;
};

class DeviceBackend final : public AudioBackend {
 public:
  // The device calls Callback with the mixer as its user pointer; nothing else is kept.
  DeviceBackend(AudioMixer&, SDL_AudioDeviceID device) : device_(device) {}
  ~DeviceBackend() override {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool IsDevice() const override { return true; }
  void Update(double) override {}

  static void Callback(void* user, Uint8* stream, int len) {
    auto* mixer = static_cast<AudioMixer*>(user);
    // A stereo float frame takes 8 bytes, so 8192 bytes are 1024 frames.
    mixer->Mix(reinterpret_cast<float*>(stream), std::size_t(len) / (2 * sizeof(float)));
  }

 private:
  SDL_AudioDeviceID device_;
};

// Opens the device on a thread of its own: finding and opening one can take a
// tenth of a second, which the window's start need not wait for. Until it is
// open nothing is mixed, so a sound started meanwhile starts when it opens.
class AsideBackend final : public AudioBackend {
 public:
  explicit AsideBackend(AudioMixer& mixer) : mixer_(mixer) {
    // Set up on this thread, so the opening thread never races the window's
    // start on SDL's shared state (event queue, D-Bus connection).
    eventsUp_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    opening_ = std::async(std::launch::async, [this] {
      Opened o;
      if (auto device = MakeDeviceAudioBackend(mixer_))
        o.backend = std::move(device).value();
      else
        o.error = device.error().message;
      return o;
    });
  }
  ~AsideBackend() override {
    if (opening_.valid()) opening_.wait();
    opening_ = {};
    inner_.reset();
    if (eventsUp_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  bool IsDevice() const override {
    const_cast<AsideBackend*>(this)->Take(/*wait=*/true);
    return inner_->IsDevice();
  }
  void Update(double time) override {
    if (Take(/*wait=*/false)) inner_->Update(time);
  }

 private:
  struct Opened {
    std::unique_ptr<AudioBackend> backend;
    std::string error;
  };
  bool Take(bool wait) {
    if (inner_) return true;
    if (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    Opened o = opening_.get();
    if (o.backend) {
      inner_ = std::move(o.backend);
    } else {
      LogWarning("No audio output (" + o.error + "); sound is off for this run.");
      inner_ = MakeNullAudioBackend(mixer_);
    }
    return true;
  }

  AudioMixer& mixer_;
  bool eventsUp_ = false;
  std::future<Opened> opening_;
  std::unique_ptr<AudioBackend> inner_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend(AudioMixer& mixer) { return std::make_unique<NullBackend>(mixer); }

Result<std::unique_ptr<AudioBackend>> MakeDeviceAudioBackend(AudioMixer& mixer) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return MakeError(Errc::CannotOpen, std::string("SDL audio: ") + SDL_GetError());
  SDL_AudioSpec want{};
  want.freq = mixer.SampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms at 44.1 kHz
  want.callback = &DeviceBackend::Callback;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    std::string why = std::string("audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return MakeError(Errc::CannotOpen, why);
  }
  std::unique_ptr<AudioBackend> backend = std::make_unique<DeviceBackend>(mixer, device);
  SDL_PauseAudioDevice(device, 0);
  return backend;
}

std::unique_ptr<AudioBackend> OpenAudioBackend(AudioMixer& mixer, bool wantDevice) {
  if (wantDevice) {
    auto device = MakeDeviceAudioBackend(mixer);
    if (device) return std::move(device).value();
    LogWarning("No audio output (" + device.error().message + "); sound is off for this run.");
  }
  return MakeNullAudioBackend(mixer);
}

std::unique_ptr<AudioBackend> OpenAudioBackendAside(AudioMixer& mixer) {
#ifdef __EMSCRIPTEN__
  return OpenAudioBackend(mixer, true);  // no threads in the page
#else
  return std::make_unique<AsideBackend>(mixer);
#endif
}

}  // namespace engine
