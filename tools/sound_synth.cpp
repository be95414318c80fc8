// sniperforge-sfx: synthesises the game's sound clips from scratch and writes them,
// 16-bit mono 22050 Hz, one per sound name, into the given folder: the long ones as
// Ogg Vorbis (through oggenc), the short ones as WAV. They are voiced for a phone
// speaker: the character in 300 Hz - 5 kHz, the low end kept as body.
//
// Everything is made here from oscillators, noise and filters with fixed seeds, so the
// same build writes the same bytes every run. The two loops (menu music, street) join
// without a click. For each file it prints length, peak and RMS, to check levels by eye.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/audio/audio_clip.h"
#include "tools/sound_measure.h"

extern char** environ;

namespace {

// Each entry of a table pairs a name with a function that renders a mono float buffer; main turns
// that buffer into 16-bit samples, wraps them in a WAV header and either writes the bytes or
// compares them with a file. Most sounds are built by mixing voices, closures from time in seconds
// to a level, into the buffer with Add; others fill it sample by sample. Oscillators, filters and
// random streams advance one sample per call, so a voice must be run in time order and not reused
// for a second note. One-shots end in Finish, while the two loops treat their seams themselves and
// skip it.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<float>;

// Rounds to the nearest sample, so 0.015 s (330.75 samples) becomes 331. The argument must not be
// negative, because the result is unsigned.
std::size_t Samples(double seconds) { return std::size_t(std::lround(seconds * kRate)); }
// Equal temperament around note 69 at 440 Hz: twelve steps double the pitch, so 81 gives 880 and
// 60 about 261.6.
double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// xorshift64*: a fixed, portable stream of numbers for every sound's randomness.
struct Rng {
  std::uint64_t s;
  // The added 1 keeps small seeds, 0 included, away from an all-zero state, which the shifts in
  // Uniform could never leave.
  explicit Rng(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  double Uniform() {  // 0..1
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    // The top 53 bits fill a double's mantissa exactly, so the result can be 0 but never 1.
    // TrashCrumple relies on that when it takes the log of 1 minus this value.
    return double((s * 0x2545F4914F6CDD1Dull) >> 11) / double(1ull << 53);
  }
  double Bipolar() { return Uniform() * 2.0 - 1.0; }
  double Range(double a, double b) { return a + (b - a) * Uniform(); }
};

// Band-limited steps keep square and saw waves from sounding harsh at this low rate.
double PolyBlep(double t, double dt) {
  // t is the phase and dt the phase step per sample. Just after the wrap the correction climbs
  // from -1 to 0, and just before it from 0 to 1, so Saw passes through 0 at the jump instead of
  // leaping from 1 to -1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Holds the phase of one partial. Changing the frequency between calls bends the pitch without a
// jump, since only the step changes. Each waveform method advances the phase, so call just one of
// them per sample.
struct Osc {
  double phase = 0.0;  // 0..1
  double Advance(double hz) {
    // The phase before the step is returned, so a new oscillator starts exactly at 0: Sine begins
    // at 0 and Triangle at -1.
    const double p = phase;
    phase += hz / kRate;
    phase -= std::floor(phase);
    return p;
  }
  double Sine(double hz) { return std::sin(2 * kPi * Advance(hz)); }
  double Saw(double hz) {
    const double dt = hz / kRate;
    const double p = Advance(hz);
    return 2.0 * p - 1.0 - PolyBlep(p, dt);
  }
  double Pulse(double hz, double duty) {
    const double dt = hz / kRate;
    const double p = Advance(hz);
    double v = p < duty ? 1.0 : -1.0;
    v += PolyBlep(p, dt);
    // The falling edge sits at p = duty, so the phase is shifted to put that edge at 0 and wrapped
    // back into 0..1 before the same correction is applied with the opposite sign.
    double q = p - duty;
    q -= std::floor(q);
    v -= PolyBlep(q, dt);
    return v;
  }
  double Triangle(double hz) {
    const double p = Advance(hz);
    return 1.0 - 4.0 * std::abs(p - 0.5);
  }
};

// Zero-delay-feedback state-variable filter: stable while its cutoff sweeps.
struct Svf {
  // ic1 and ic2 are the two integrator memories carried between samples; the rest are results of
  // the last Run. Low, High and Band all step the filter, so one instance serves one signal and
  // one call per sample.
  double ic1 = 0, ic2 = 0, low = 0, band = 0, high = 0, k = 1;
  double Run(double x, double cutoff, double q) {
    // The tangent below grows without bound as the cutoff nears half the sample rate, so sweeps
    // are held to at most 9922.5 Hz.
    cutoff = std::clamp(cutoff, 10.0, kRate * 0.45);
    const double g = std::tan(kPi * cutoff / kRate);
    k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2;
    band = v1;
    high = x - k * v1 - v2;
    return low;
  }
  double Low(double x, double f, double q = 0.707) { return Run(x, f, q); }
  double High(double x, double f, double q = 0.707) {
    Run(x, f, q);
    return high;
  }
  double Band(double x, double f, double q) {  // unity gain at the centre
    Run(x, f, q);
    // The raw band output peaks at q, and k is 1/q, so the product is 1 at the centre however
    // narrow the band is.
    return band * k;
  }
};

// Linear rise, then exponential fall where `decay` is a time constant: one decay after the peak
// the level is about 0.37. It never quite reaches 0, so the caller's length or Finish has to end
// the sound. Negative time gives 0, which lets RifleShot delay a layer by subtracting from t.
double Env(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Attack, hold at `sustain`, release over `release` after `length`.
double Adsr(double t, double length, double attack, double decay, double sustain, double release) {
  if (t < 0) return 0;
  double v;
  if (t < attack)
    v = t / attack;
  else
    v = sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
  // The release is a straight line that reaches 0 at length + release and scales whatever level
  // the note had. A note must therefore be given at least that long in Add, or its tail is cut
  // off.
  if (t > length) v *= std::max(0.0, 1.0 - (t - length) / release);
  return v;
}

// Adds `voice(t)` for `seconds` at `start`; with `wrap` the tail comes round to the
// beginning, which is how loops stay seamless.
void Add(Buffer& b, double start, double seconds, const std::function<double(double)>& voice, bool wrap = false) {
  // Voices are summed onto what is already there, so order does not matter for notes with separate
  // state. Without wrap, samples past the end are dropped; with it the buffer must not be empty.
  const std::size_t first = Samples(start);
  const std::size_t n = Samples(seconds);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t at = first + i;
    if (wrap)
      at %= b.size();
    else if (at >= b.size())
      break;
    b[at] += float(voice(double(i) / kRate));
  }
}

// Scales up as well as down, so the largest sample lands on `peak`. A silent buffer is left alone,
// which avoids dividing by zero.
void Normalize(Buffer& b, double peak) {
  float m = 0;
  for (float s : b) m = std::max(m, std::abs(s));
  if (m > 0)
    for (float& s : b) s = float(s * peak / m);
}

// One-shots: no DC, no click at either end.
void Finish(Buffer& b, double peak) {
  double mean = 0;
  for (float s : b) mean += s;
  mean /= double(b.size());
  double y = 0, prev = 0;
  for (float& s : b) {  // 20 Hz high-pass
    const double x = s - mean;
    y = 0.9943 * (y + x - prev);
    prev = x;
    s = float(y);
  }
  // The tail fades to silence over its last quarter second (a third of a short clip),
  // so nothing ends cut off.
  const std::size_t in = std::min<std::size_t>(8, b.size()), out = std::min(Samples(0.25), b.size() / 3);
  for (std::size_t i = 0; i < in; ++i) b[i] *= float(i) / float(in);
  for (std::size_t i = 0; i < out; ++i) {
    const double g = std::sin(0.5 * kPi * double(i) / double(out));
    b[b.size() - 1 - i] *= float(g * g);
  }
  Normalize(b, peak);
}

// A phone speaker plays little below 300 Hz. The low band is kept, `lowKeep` of it,
// as body; a soft saturation of it makes harmonics where the speaker does play, so
// a boom is still heard as one (the ear fills in the missing fundamental).
void PhoneVoice(Buffer& b, double lowKeep, double harmonics) {
  Svf lp1, lp2, hp1, hp2, h1, h2, top;  // a Linkwitz-Riley split: the two halves sum flat
  for (float& s : b) {
    const double x = s;
    const double low = lp2.Low(lp1.Low(x, 350), 350);
    const double rest = hp2.High(hp1.High(x, 350), 350);
    // A rectified copy of the low band: its even harmonics, kept above the split.
    const double h = top.Low(h2.High(h1.High(std::abs(low), 400), 400), 3000);
    s = float(lowKeep * low + rest + harmonics * h);
  }
}

// A loop rendered with `extra` seconds beyond its length: the extra is faded into
// the start, so the end runs on into the beginning.
void CloseLoop(Buffer& b, double extra) {
  // `extra` must not exceed the rendered length. For the street, 143325 samples minus 11025 leave
  // 132300, exactly 6 s.
  const std::size_t x = Samples(extra);
  const std::size_t n = b.size() - x;
  for (std::size_t i = 0; i < x; ++i) {
    const double t = (double(i) + 0.5) / double(x);
    // Squared, the two gains sum to 1, which keeps the loudness of unrelated noise steady through
    // the fade. At i = 0 the result is almost purely b[n], the sample that followed the new last
    // one, so the seam is continuous.
    const double fadeIn = std::sin(0.5 * kPi * t), fadeOut = std::cos(0.5 * kPi * t);
    b[i] = float(b[i] * fadeIn + b[n + i] * fadeOut);
  }
  b.resize(n);
}

// ---- Instruments ----------------------------------------------------------------

// A kick drum: a sine whose pitch drops from 155 Hz to 45 Hz, phase in closed form.
double Kick(double t) {
  // This is the integral of 45 + 110 * exp(-t / 0.03). Being a pure function of t it keeps no
  // state, so overlapping hits can all use it, unlike the voices made below.
  const double phase = 45 * t + 110 * 0.03 * (1 - std::exp(-t / 0.03));
  return std::sin(2 * kPi * phase) * Env(t, 0.002, 0.16);
}

std::function<double(double)> Snare(std::uint64_t seed, double level) {
  // The state sits behind shared pointers because a lambda that is not mutable cannot change its
  // captures, and because copies of a std::function must go on advancing the same state. Each call
  // of the factory makes a fresh voice.
  auto rng = std::make_shared<Rng>(seed);
  auto f = std::make_shared<Svf>();
  auto o = std::make_shared<Osc>();
  return [=](double t) {
    const double noise = f->Band(rng->Bipolar(), 2200, 0.8);
    return level * (noise * Env(t, 0.001, 0.09) + 0.5 * o->Sine(185) * Env(t, 0.001, 0.05));
  };
}

std::function<double(double)> Hat(std::uint64_t seed, double level, double decay) {
  auto rng = std::make_shared<Rng>(seed);
  auto f = std::make_shared<Svf>();
  return [=](double t) { return level * f->High(rng->Bipolar(), 7000) * Env(t, 0.0005, decay); };
}

// A bell-like metal ping: a few inharmonic partials, the high ones dying first.
std::function<double(double)> Ping(double hz, double decay, double level) {
  // One oscillator per partial, since their frequencies differ. The decay is divided by 1 to 4, so
  // the fourth partial dies four times as fast as the first.
  auto o = std::make_shared<std::vector<Osc>>(4);
  return [=](double t) {
    static const double ratio[4] = {1.0, 2.76, 5.4, 8.93};
    static const double amp[4] = {1.0, 0.45, 0.25, 0.12};
    double v = 0;
    for (int p = 0; p < 4; ++p) v += amp[p] * (*o)[p].Sine(hz * ratio[p]) * Env(t, 0.001, decay / (1 + p));
    return level * v;
  };
}

// Brass: two detuned saws through a filter that opens with the note.
std::function<double(double)> Brass(double hz, double length, double level) {
  auto a = std::make_shared<Osc>(), b = std::make_shared<Osc>();
  auto f = std::make_shared<Svf>();
  return [=](double t) {
    const double env = Adsr(t, length, 0.02, 0.15, 0.75, 0.12);
    // Vibrato depth grows over the first 0.3 s, so the attack stays in tune.
    const double vib = 1 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.3);
    const double s = a->Saw(hz * vib) + b->Saw(hz * vib * 1.003);
    // Squaring the envelope makes brightness fall faster than loudness: at the 0.75 sustain only
    // 2600 * 0.5625, about 1460 Hz, is added to the base cutoff.
    return level * env * f->Low(s, hz * 1.5 + 2600 * env * env, 1.1);
  };
}

// Formant voice for the screams: a rough glottal saw through three vowel resonances.
struct Vowel {
  double f1, f2, f3;
};
Buffer Scream(double seconds, std::uint64_t seed, const std::function<double(double)>& pitch,
              const std::function<Vowel(double)>& vowel, double breath) {
  Buffer b(Samples(seconds));
  Rng rng(seed);
  Osc glottis;
  Svf r1, r2, r3, air;
  double jitter = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    // Heavily smoothed noise gives a slow random drift in pitch rather than a buzz. This draw and
    // the breath draw below share one stream, so swapping them changes the output.
    jitter = 0.995 * jitter + 0.005 * rng.Bipolar();
    const double f0 = pitch(t) * (1 + 0.025 * std::sin(2 * kPi * 6.3 * t) + 0.6 * jitter);
    double src = glottis.Saw(f0);
    // Only the saw goes through the tanh, which flattens it for roughness; the breath noise is
    // added afterwards and stays undistorted.
    src = std::tanh(2.5 * src) + breath * air.Band(rng.Bipolar(), 3000, 0.7);
    const Vowel v = vowel(t);
    const double out = 1.0 * r1.Band(src, v.f1, 6) + 0.7 * r2.Band(src, v.f2, 9) + 0.45 * r3.Band(src, v.f3, 12);
    // Rises over 40 ms and falls to 0 over the last 0.3 s, whatever the pitch curve does.
    const double env = std::min(1.0, t / 0.04) * std::min(1.0, (seconds - t) / 0.3);
    b[i] = float(out * env);
  }
  return b;
}

// ---- The sounds -----------------------------------------------------------------

// Menu music: 120 bpm, three phrases of four bars (24 s) over C - G - Am - F, the
// second answering the first an octave down with a walking bass, the third the
// first again with a counter-line; rendered round a circle so the last notes' tails
// fall onto the first beat.
Buffer MenuMusic() {
  const double beat = 0.5, bar = 4 * beat;
  constexpr int kBars = 12;
  Buffer b(Samples(kBars * bar));
  const int roots[4] = {48, 43, 45, 41};
  const int chords[4][4] = {{60, 64, 67, 72}, {59, 62, 67, 71}, {57, 60, 64, 69}, {57, 60, 65, 69}};
  struct Note {
    double at, len;
    int midi;
  };
  const Note theme[] = {
      {0.0, 1.0, 79}, {1.0, 0.5, 76}, {1.5, 0.5, 79}, {2.0, 1.0, 84}, {3.0, 1.0, 79},    // C
      {4.0, 1.0, 83}, {5.0, 0.5, 86}, {5.5, 0.5, 83}, {6.0, 2.0, 79},                     // G
      {8.0, 1.0, 81}, {9.0, 0.5, 84}, {9.5, 0.5, 81}, {10.0, 1.0, 76}, {11.0, 1.0, 81},  // Am
      {12.0, 1.0, 84}, {13.0, 0.5, 81}, {13.5, 0.5, 77}, {14.0, 1.0, 81}, {15.0, 1.0, 79}};  // F
  const Note answer[] = {
      {0.0, 0.5, 72}, {0.5, 0.5, 74}, {1.0, 1.0, 76}, {2.0, 0.5, 79}, {2.5, 0.5, 76}, {3.0, 1.0, 72},
      {4.0, 1.5, 74}, {5.5, 0.5, 71}, {6.0, 1.0, 67}, {7.0, 1.0, 71},
      {8.0, 0.5, 72}, {8.5, 0.5, 76}, {9.0, 1.0, 81}, {10.0, 1.0, 79}, {11.0, 1.0, 76},
      {12.0, 1.5, 77}, {13.5, 0.5, 76}, {14.0, 1.0, 74}, {15.0, 1.0, 71}};
  const Note counter[] = {{0.0, 4.0, 88}, {4.0, 4.0, 86}, {8.0, 4.0, 84}, {12.0, 2.0, 81}, {14.0, 2.0, 83}};
  for (int barIndex = 0; barIndex < kBars; ++barIndex) {
    const int chord = barIndex % 4, phrase = barIndex / 4;
    const double t0 = barIndex * bar;
    // Bass: eighth notes, root and octave (walking in the second phrase), a bright
    // pulse so the line carries on a small speaker.
    for (int e = 0; e < 8; ++e) {
      int midi = roots[chord] + ((e % 4 == 2) ? 12 : 0);
      static const int walk[8] = {0, 12, 7, 12, 0, 12, 4, 7};
      if (phrase == 1) midi = roots[chord] + walk[e];
      auto o = std::make_shared<Osc>();
      auto f = std::make_shared<Svf>();
      Add(b, t0 + e * beat / 2, 0.3, [=](double t) {
        return 0.3 * f->Low(o->Pulse(Hz(midi), 0.3), 900) * Adsr(t, 0.2, 0.005, 0.1, 0.6, 0.05);
      }, true);
    }
    // Arpeggio: sixteenths up and down the chord, a thin pulse wave.
    static const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int s = 0; s < 16; ++s) {
      if (phrase == 1 && s % 2) continue;  // the answer breathes
      const int midi = chords[chord][pattern[s % 8]];
      auto o = std::make_shared<Osc>();
      auto f = std::make_shared<Svf>();
      Add(b, t0 + s * beat / 4, 0.25,
          [=](double t) { return 0.09 * f->Low(o->Pulse(Hz(midi), 0.25), 3500) * Env(t, 0.003, 0.07); }, true);
    }
    // Drums: kick on 1 and 3, snare on 2 and 4, closed hats on the eighths.
    for (int k = 0; k < 4; ++k) {
      if (k % 2 == 0) Add(b, t0 + k * beat, 0.4, [](double t) { return 0.5 * Kick(t); }, true);
      if (k % 2 == 1) Add(b, t0 + k * beat, 0.3, Snare(100 + std::uint64_t(barIndex * 4 + k), 0.24), true);
    }
    for (int e = 0; e < 8; ++e)
      Add(b, t0 + e * beat / 2, 0.08, Hat(200 + std::uint64_t(barIndex * 8 + e), e % 2 ? 0.07 : 0.045, 0.02), true);
    if (barIndex % 4 == 3)  // a fill into the next phrase
      for (int k = 0; k < 3; ++k)
        Add(b, t0 + 3 * beat + k * beat / 3, 0.2, Snare(400 + std::uint64_t(barIndex * 3 + k), 0.12 + 0.04 * k), true);
  }
  auto lead = [&](const Note& n, double offset, double level, double cutoff) {
    auto o = std::make_shared<Osc>();
    auto f = std::make_shared<Svf>();
    const double len = n.len * beat * 0.9;
    const int midi = n.midi;
    Add(b, offset + n.at * beat, len + 0.12,
        [=](double t) {
          const double vib = 1 + 0.006 * std::sin(2 * kPi * 5 * t) * std::min(1.0, std::max(0.0, t - 0.12) / 0.2);
          return level * f->Low(o->Pulse(Hz(midi) * vib, 0.5), cutoff) * Adsr(t, len, 0.006, 0.12, 0.55, 0.1);
        },
        true);
  };
  for (const Note& n : theme) lead(n, 0, 0.16, 2800);
  for (const Note& n : answer) lead(n, 4 * bar, 0.17, 2400);
  for (const Note& n : theme) lead(n, 8 * bar, 0.15, 3000);
  for (const Note& n : counter) lead(n, 8 * bar, 0.06, 2000);
  PhoneVoice(b, 0.35, 0.5);
  double mean = 0;
  for (float s : b) mean += s;
  mean /= double(b.size());
  for (float& s : b) s = float(s - mean);
  Normalize(b, 0.72);
  return b;
}

// Street: traffic rumble and hiss under five cars passing at uneven times (each its
// own engine note, tyres and a Doppler fall), two horns, footsteps going by, birds.
// 24 s, so nothing is heard to repeat.
Buffer StreetAmbience() {
  const double length = 24.0, extra = 0.5;
  Buffer b(Samples(length + extra));
  Rng rng(7);
  Svf rumble, hiss, hum;
  double brown = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    brown = 0.995 * brown + 0.05 * rng.Bipolar();
    const double swell = 0.8 + 0.2 * std::sin(2 * kPi * t / length * 3 + 1.0);
    double v = 0.3 * rumble.Low(brown, 260) * swell;
    // The far traffic as heard between buildings: a broad mid-range wash.
    v += 0.09 * hiss.Band(rng.Bipolar(), 1100, 0.5) * (0.8 + 0.2 * std::sin(2 * kPi * t / length * 5));
    v += 0.05 * hum.Band(brown * 8, 420, 0.8);
    b[i] = float(v);
  }
  const struct {
    double at, speed, f0, level;
  } cars[] = {{2.6, 1.0, 41, 0.5}, {7.9, 0.7, 55, 0.4}, {11.2, 1.3, 36, 0.45}, {16.8, 0.9, 62, 0.35}, {21.3, 1.1, 47, 0.5}};
  std::uint64_t seed = 300;
  for (const auto& c : cars) {
    auto engine = std::make_shared<std::vector<Osc>>(8);
    auto noise = std::make_shared<Rng>(seed++);
    auto tyre = std::make_shared<Svf>(), tone = std::make_shared<Svf>();
    const double span = 4.0 / c.speed;
    Add(b, c.at - span / 2, span, [=](double t) {
      const double d = (t - span / 2) / (1.1 / c.speed);
      const double near = 1.0 / (1.0 + d * d);
      const double f0 = c.f0 * (1.0 - 0.05 * std::tanh(d * 1.5));
      double note = 0;
      for (int h = 0; h < 8; ++h) note += (*engine)[std::size_t(h)].Sine(f0 * (h + 1)) / (1 + 0.5 * h);
      return c.level * near * (tone->Low(note, 1200) + 0.9 * tyre->Band(noise->Bipolar(), 800 + 400 * near, 0.8));
    }, true);
  }
  for (const auto& horn : {std::pair{9.45, 0.14}, std::pair{9.62, 0.3}, std::pair{18.1, 0.22}}) {
    auto a = std::make_shared<Osc>(), c = std::make_shared<Osc>();
    auto f = std::make_shared<Svf>();
    const double len = horn.second;
    Add(b, horn.first, len + 0.05, [=](double t) {
      return 0.05 * f->Low(a->Pulse(392, 0.5) + c->Pulse(494, 0.5), 1800) * Adsr(t, len, 0.01, 0.1, 0.8, 0.03);
    }, true);
  }
  // Someone walking past the perch: heels on stone, nearer then gone.
  for (int i = 0; i < 14; ++i) {
    auto n = std::make_shared<Rng>(500 + std::uint64_t(i));
    auto f = std::make_shared<Svf>(), g = std::make_shared<Svf>();
    const double near = std::sin(kPi * (i + 0.5) / 14);
    Add(b, 4.0 + 0.52 * i + 0.03 * (i % 3), 0.12, [=](double t) {
      const double x = n->Bipolar();
      return 0.09 * near * (f->Band(x, 1900, 1.2) * Env(t, 0.001, 0.012) + g->Band(x, 650, 1.0) * Env(t, 0.002, 0.03));
    }, true);
  }
  // Birds: little rising and falling chirps in twos and threes.
  Rng birds(600);
  for (int call = 0; call < 9; ++call) {
    const double at = 1.0 + call * 2.6 + birds.Range(-0.6, 0.6), base = birds.Range(2600, 3600);
    const int notes = 2 + int(birds.Uniform() * 2);
    for (int k = 0; k < notes; ++k) {
      auto o = std::make_shared<Osc>();
      const double up = birds.Range(0.2, 0.5), len = birds.Range(0.05, 0.09);
      Add(b, at + k * 0.13, len, [=](double t) {
        const double u = t / len;
        return 0.035 * o->Sine(base * (1 + up * std::sin(kPi * u))) * std::pow(std::sin(kPi * u), 2);
      }, true);
    }
  }
  PhoneVoice(b, 0.16, 1.2);
  CloseLoop(b, extra);
  double mean = 0;
  for (float s : b) mean += s;
  mean /= double(b.size());
  for (float& s : b) s = float(s - mean);
  Normalize(b, 0.45);
  return b;
}

Buffer ButtonClick() {
  Buffer b(Samples(0.07));
  Rng rng(3);
  auto hi = std::make_shared<Svf>();
  auto a = std::make_shared<Osc>(), c = std::make_shared<Osc>();
  // Capturing by reference works because Add runs the voice to its end before returning.
  Add(b, 0, 0.07, [&](double t) {
    return a->Sine(1750) * Env(t, 0.0005, 0.008) + 0.5 * c->Sine(880) * Env(t, 0.0005, 0.016) +
           0.6 * hi->High(rng.Bipolar(), 3000) * Env(t, 0.0002, 0.0015);
  });
  Finish(b, 0.7);
  return b;
}

Buffer WinJingle() {
  Buffer b(Samples(1.7));
  struct Note {
    double at, len;
    int midi;
  };
  // Unlike the menu melody, these times are in seconds. The last note ends by 1.53 s and the chord
  // by 1.63 s, inside the 1.7 s buffer.
  const Note notes[] = {{0.00, 0.11, 72}, {0.11, 0.11, 76}, {0.22, 0.11, 79}, {0.33, 0.8, 84}};
  for (const Note& n : notes) {
    auto o = std::make_shared<Osc>(), sub = std::make_shared<Osc>();
    auto f = std::make_shared<Svf>();
    Add(b, n.at, n.len + 0.4, [=](double t) {
      const double vib = 1 + 0.006 * std::sin(2 * kPi * 6 * t) * std::min(1.0, t / 0.3);
      return (0.5 * f->Low(o->Pulse(Hz(n.midi) * vib, 0.5), 3000) + 0.4 * sub->Triangle(Hz(n.midi - 12))) *
             Adsr(t, n.len, 0.005, 0.15, 0.6, 0.35);
    });
  }
  for (int midi : {64, 67, 72}) {  // the chord under the last note
    auto o = std::make_shared<Osc>();
    Add(b, 0.33, 1.3, [=](double t) { return 0.22 * o->Triangle(Hz(midi)) * Adsr(t, 0.8, 0.01, 0.3, 0.6, 0.45); });
  }
  Add(b, 0.33, 0.3, Snare(31, 0.35));
  for (int i = 0; i < 6; ++i) Add(b, 0.45 + 0.09 * i, 0.5, Ping(Hz(96 + (i % 3) * 4), 0.25, 0.07));
  Finish(b, 0.8);
  return b;
}

// "Wah, wah, wah, waaah": a muted-trombone fall.
Buffer LoseJingle() {
  Buffer b(Samples(2.3));
  const struct {
    double at, len;
    int midi;
  } notes[] = {{0.0, 0.32, 67}, {0.38, 0.32, 66}, {0.76, 0.32, 65}, {1.14, 0.95, 64}};
  for (const auto& n : notes) {
    auto o = std::make_shared<Osc>(), o2 = std::make_shared<Osc>();
    auto f = std::make_shared<Svf>();
    // True for the fourth note alone (0.95 s against 0.32 s); it alone gets vibrato and droop.
    const bool last = n.len > 0.5;
    const double midi = n.midi, len = n.len;
    Add(b, n.at, len + 0.2, [=](double t) {
      const double vib = last ? 1 + 0.02 * std::sin(2 * kPi * 5 * t) * std::min(1.0, t / 0.25) : 1.0;
      // After 0.6 s the pitch sinks by 0.35 of a semitone per second.
      const double droop = last ? std::pow(2.0, -std::max(0.0, t - 0.6) * 0.35 / 12) : 1.0;
      const double hz = Hz(int(midi)) * vib * droop;
      // Runs 0, 1, 0 over the note, moving the cutoff from 250 to 1650 Hz and back. The clamp
      // holds it closed during the release instead of letting the sine go negative.
      const double wah = std::sin(kPi * std::min(1.0, t / len));
      const double s = o->Saw(hz) + 0.5 * o2->Saw(hz * 0.5);
      return 0.5 * f->Low(s, 250 + 1400 * wah, 2.5) * Adsr(t, len, 0.03, 0.2, 0.8, 0.15);
    });
  }
  Finish(b, 0.75);
  return b;
}

// The scope rising: a noise whoosh sweeping up, ending in a small mechanical click.
Buffer ScopeZoom() {
  Buffer b(Samples(0.5));
  Rng rng(11);
  Svf band, low;
  Osc whoom;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = double(i) / kRate;
    const double sweep = 350 * std::pow(3000.0 / 350, std::min(1.0, t / 0.4));
    const double shape = std::pow(std::sin(kPi * std::min(1.0, t / 0.44)), 1.5);
    b[i] = float(shape * (band.Band(rng.Bipolar(), sweep, 2.2) + 0.25 * low.Low(whoom.Sine(110 + 150 * t / 0.5), 400)));
  }
  Add(b, 0.41, 0.05, Ping(3200, 0.012, 0.35));
  Add(b, 0.41, 0.01, [&](double t) { return 0.4 * rng.Bipolar() * Env(t, 0.0002, 0.002); });
  PhoneVoice(b, 0.4, 0.5);
  Finish(b, 0.6);
  return b;
}

// Rifle: a supersonic crack, the mid-range blast of the muzzle over its boom, and the
// street throwing it back.
Buffer RifleShot() {
  Buffer dry(Samples(1.9));
  Rng rng(17);
  Svf crackFilter, blastFilter, snapFilter, bodyFilter, tailFilter;
  Osc boom;
  for (std::size_t i = 0; i < dry.size(); ++i) {
    const double t = double(i) / kRate;
    const double n = rng.Bipolar();
    const double crack = crackFilter.High(n, 1800) * Env(t, 0.0001, 0.0025);
    const double blast = blastFilter.Band(n, 1300 - 500 * std::min(1.0, t / 0.08), 0.9) * Env(t, 0.0008, 0.045);
    const double snap = snapFilter.Band(n, 3200, 1.2) * Env(t, 0.0003, 0.012);
    const double thump = boom.Sine(48 + 90 * std::exp(-t / 0.045)) * Env(t, 0.001, 0.1);
    const double body = bodyFilter.Low(n, 400 + 1400 * std::exp(-t / 0.05)) * Env(t, 0.0005, 0.08);
    const double tail = tailFilter.Band(n, 500 + 1300 * std::exp(-t / 0.3), 0.7) * Env(t - 0.015, 0.015, 0.4);
    dry[i] = float(1.2 * crack + 2.2 * blast + 0.8 * snap + 0.45 * thump + 0.7 * body + 0.7 * tail);
  }
  Buffer b = dry;
  // Echoes off the buildings, each darker than the last.
  const struct {
    double delay, gain, cutoff;
  } echoes[] = {{0.11, 0.35, 3500}, {0.23, 0.24, 2600}, {0.41, 0.15, 1800}, {0.67, 0.08, 1400}};
  for (const auto& e : echoes) {
    Svf f;
    const std::size_t d = Samples(e.delay);
    for (std::size_t i = 0; i + d < b.size(); ++i) b[i + d] += float(e.gain * f.Low(dry[i], e.cutoff));
  }
  PhoneVoice(b, 0.7, 0.5);
  for (float& s : b) s = float(std::tanh(1.6 * s) / std::tanh(1.6));
  Finish(b, 0.95);
  return b;
}

Buffer MaleScream() {
  auto pitch = [](double t) {
    // Climbs from 150 to 270 Hz in 0.15 s, holds, then from 0.8 s falls to 180 Hz at the end.
    return 150 + 120 * std::min(1.0, t / 0.15) - 90 * std::max(0.0, (t - 0.8) / 0.4);
  };
  auto vowel = [](double t) {
    const double k = std::min(1.0, t / 0.25);  // "aah" opening up
    return Vowel{650 + 150 * k, 1050 + 150 * k, 2500};
  };
  Buffer b = Scream(1.2, 23, pitch, vowel, 0.25);
  Finish(b, 0.6);  // far away on the street: under the shot
  return b;
}

Buffer FemaleScream() {
  auto pitch = [](double t) {
    // Climbs from 380 to 740 Hz in 0.12 s, holds until 0.75 s, then falls to 520 Hz.
    return 380 + 360 * std::min(1.0, t / 0.12) - 220 * std::max(0.0, (t - 0.75) / 0.45);
  };
  auto vowel = [](double t) {
    const double k = std::min(1.0, t / 0.3);  // "ee" gliding to "aa"
    return Vowel{420 + 550 * k, 2400 - 850 * k, 3050 - 150 * k};
  };
  Buffer b = Scream(1.2, 29, pitch, vowel, 0.2);
  Finish(b, 0.6);
  return b;
}

std::function<double(double)> Thud(std::uint64_t seed, double level, double hz) {
  auto rng = std::make_shared<Rng>(seed);
  auto f = std::make_shared<Svf>();
  auto o = std::make_shared<Osc>();
  return [=](double t) {
    // The pitch drops from hz to 0.45 of it, so 90 ends near 40 Hz, while filtered noise adds the
    // softer impact.
    return level * (o->Sine(hz * 0.45 + hz * 0.55 * std::exp(-t / 0.04)) * Env(t, 0.002, 0.09) +
                    0.7 * f->Low(rng->Bipolar(), 380) * Env(t, 0.001, 0.05));
  };
}

// A body going down: a short grunt, the slap of cloth and limbs on the street,
// grit scattering, over a low knock.
Buffer DeathThud() {
  Buffer b(Samples(0.9));
  Buffer grunt = Scream(0.22, 37, [](double t) { return 125 - 40 * t / 0.22; },
                        [](double) { return Vowel{600, 1050, 2450}; }, 0.35);
  for (std::size_t i = 0; i < grunt.size(); ++i) b[i] += 0.35f * grunt[i];
  Add(b, 0.12, 0.6, Thud(41, 0.6, 110));
  Add(b, 0.24, 0.5, Thud(43, 0.3, 140));
  auto slap = std::make_shared<Rng>(45);
  auto sf = std::make_shared<Svf>(), sg = std::make_shared<Svf>();
  Add(b, 0.12, 0.15, [=](double t) {
    const double x = slap->Bipolar();
    return 0.9 * sf->Band(x, 1700, 1.0) * Env(t, 0.0005, 0.018) + 0.5 * sg->Band(x, 700, 0.9) * Env(t, 0.001, 0.04);
  });
  auto rng = std::make_shared<Rng>(47);
  auto f = std::make_shared<Svf>();
  Add(b, 0.16, 0.5, [=](double t) {
    const double crackle = rng->Uniform() < 0.02 ? rng->Bipolar() * 3 : rng->Bipolar() * 0.3;
    return 0.25 * f->Band(crackle, 2600, 0.9) * Env(t, 0.01, 0.12);
  });
  PhoneVoice(b, 0.22, 1.2);
  Finish(b, 0.9);
  return b;
}

// Paper and plastic crumpled into the bin: a thinning shower of tiny crackles.
Buffer TrashCrumple() {
  Buffer b(Samples(0.75));
  Rng rng(53);
  double t = 0;
  while (t < 0.6) {
    t += -std::log(1 - rng.Uniform()) / (320 * std::exp(-t / 0.25) + 15);
    const double centre = rng.Range(1500, 6000), len = rng.Range(0.002, 0.008), amp = rng.Range(0.2, 1.0);
    auto grain = std::make_shared<Rng>(std::uint64_t(rng.Uniform() * 1e9));
    auto f = std::make_shared<Svf>();
    Add(b, t, len, [=](double u) { return amp * f->Band(grain->Bipolar(), centre, 1.5) * std::sin(kPi * u / len); });
  }
  auto rustle = std::make_shared<Rng>(59);
  auto hf = std::make_shared<Svf>();
  Add(b, 0, 0.6, [=](double u) { return 0.06 * hf->High(rustle->Bipolar(), 2500) * Env(u, 0.01, 0.2); });
  Add(b, 0.48, 0.25, Thud(61, 0.5, 140));
  PhoneVoice(b, 0.4, 0.8);
  Finish(b, 0.7);
  return b;
}

// Two guns becoming one: a rising glide with sparkles and a bright ding on top.
Buffer MergeSparkle() {
  Buffer b(Samples(1.45));
  auto o = std::make_shared<Osc>(), o2 = std::make_shared<Osc>();
  Add(b, 0, 0.5, [=](double t) {
    const double f = 330 * std::pow(4.0, std::min(1.0, t / 0.35));
    return (0.4 * o->Sine(f) + 0.15 * o2->Triangle(f * 2)) * Adsr(t, 0.35, 0.02, 0.3, 0.8, 0.12);
  });
  Rng rng(67);
  const int pentatonic[] = {84, 86, 88, 91, 93, 96};
  for (int i = 0; i < 14; ++i) {
    const double at = rng.Range(0.08, 0.7);
    Add(b, at, 0.3, Ping(Hz(pentatonic[int(rng.Uniform() * 6) % 6]), 0.12, 0.16));
  }
  Add(b, 0.36, 0.6, Ping(Hz(84), 0.35, 0.4));
  Add(b, 0.36, 0.6, Ping(Hz(91), 0.3, 0.25));
  Finish(b, 0.75);
  return b;
}

Buffer NewGunFanfare() {
  Buffer b(Samples(2.3));
  const struct {
    double at, len;
    int midi;
  } notes[] = {{0.00, 0.08, 67}, {0.11, 0.08, 67}, {0.22, 0.08, 67}, {0.33, 0.4, 72}, {0.78, 0.14, 76}};
  for (const auto& n : notes) {
    Add(b, n.at, n.len + 0.2, Brass(Hz(n.midi), n.len, 0.35));
    Add(b, n.at, n.len + 0.2, Brass(Hz(n.midi - 12), n.len, 0.2));
  }
  for (int midi : {72, 76, 79, 84}) Add(b, 0.95, 1.3, Brass(Hz(midi), 0.9, 0.22));
  for (int i = 0; i < 8; ++i)  // timpani roll into the chord
    Add(b, 0.62 + 0.04 * i, 0.4, [i](double t) { return (0.2 + 0.05 * i) * Kick(t); });
  Add(b, 0.95, 0.6, [](double t) { return 0.9 * Kick(t); });
  Add(b, 0.95, 1.3, Hat(71, 0.35, 0.45));  // cymbal
  PhoneVoice(b, 0.5, 0.6);
  Finish(b, 0.85);
  return b;
}

Buffer ErrorBuzz() {
  Buffer b(Samples(0.36));
  for (double at : {0.0, 0.19}) {
    auto a = std::make_shared<Osc>(), c = std::make_shared<Osc>(), d = std::make_shared<Osc>();
    auto f = std::make_shared<Svf>();
    Add(b, at, 0.15, [=](double t) {
      const double s = a->Pulse(95, 0.5) + c->Pulse(101, 0.4) + 0.5 * d->Saw(190);
      return 0.3 * f->Low(s, 2600, 0.9) * Adsr(t, 0.125, 0.004, 0.1, 0.9, 0.01);
    });
  }
  PhoneVoice(b, 0.2, 0.3);
  Finish(b, 0.6);
  return b;
}

std::function<double(double)> Coin(double first, double second, double level) {
  auto a = Ping(first, 0.06, level * 0.8);
  auto c = Ping(second, 0.28, level);
  // The second ping gets its own time from 0, so its attack is intact. The two overlap for 5 ms,
  // from 0.07 to 0.075 s, which covers the point where the first is cut.
  return [=](double t) { return (t < 0.075 ? a(t) : 0.0) + (t >= 0.07 ? c(t - 0.07) : 0.0); };
}

Buffer BuyCoin() {
  Buffer b(Samples(0.75));
  Add(b, 0, 0.75, Coin(988, 1319, 0.6));
  Finish(b, 0.7);
  return b;
}

Buffer CashRegister() {
  Buffer b(Samples(0.85));
  // Each coin is 6% of the base pitch higher than the one before: 988, 1047 and 1107 Hz for the
  // first ping.
  for (int i = 0; i < 3; ++i) Add(b, 0.09 * i, 0.7, Coin(988 * (1 + 0.06 * i), 1319 * (1 + 0.06 * i), 0.5));
  Finish(b, 0.7);
  return b;
}

Buffer CoinShower() {
  Buffer b(Samples(1.9));
  Rng rng(79);
  for (int i = 0; i < 12; ++i) {
    const double at = rng.Range(0.0, 0.85), f = rng.Range(1000, 1900);
    Add(b, at, 0.5, Ping(f, 0.15, rng.Range(0.2, 0.4)));
  }
  Add(b, 0.9, 0.5, Coin(1175, 1568, 0.6));
  Finish(b, 0.7);
  return b;
}

Buffer Footsteps() {
  Buffer b(Samples(0.7));
  for (int i = 0; i < 2; ++i) {
    auto rng = std::make_shared<Rng>(83 + std::uint64_t(i));
    auto low = std::make_shared<Svf>(), grit = std::make_shared<Svf>();
    Add(b, 0.02 + 0.35 * i, 0.2, [=](double t) {
      const double n = rng->Bipolar();
      return low->Low(n, 600) * Env(t, 0.002, 0.03) + 0.3 * grit->Band(n, 2500, 1.0) * Env(t, 0.001, 0.02);
    });
  }
  PhoneVoice(b, 0.4, 0.6);
  Finish(b, 0.6);
  return b;
}

// Lub-dub: a low beat with the thud of the chest wall on it, so it carries on a
// small speaker too.
Buffer Heartbeat() {
  Buffer b(Samples(0.86));
  const struct {
    double at, hz, level, len;
  } beats[] = {{0.0, 55, 1.0, 0.12}, {0.18, 48, 0.7, 0.1}};
  for (const auto& h : beats) {
    auto o = std::make_shared<Osc>(), p = std::make_shared<Osc>();
    auto f = std::make_shared<Svf>();
    Add(b, h.at, h.len, [=](double t) {
      const double shape = std::pow(std::sin(kPi * t / h.len), 2);
      return h.level * shape * (0.6 * o->Sine(h.hz) + 0.8 * f->Band(p->Pulse(h.hz * 2, 0.3), 420, 1.2));
    });
  }
  PhoneVoice(b, 0.2, 1.4);
  Finish(b, 0.8);
  return b;
}

struct Sound {
  const char* name;
  Buffer (*make)();
  bool loop;
  bool ogg;  // shipped as Ogg Vorbis: every clip where it saves space
};

const Sound kSounds[] = {
    {"BACKGROUNDUI", MenuMusic, true, true},    {"BACKGROUNDROAD", StreetAmbience, true, true},
    {"BUTTON", ButtonClick, false, false},      {"ENDWIN", WinJingle, false, true},
    {"ENDLOSE", LoseJingle, false, true},       {"CASH", CashRegister, false, true},
    {"STARTAIM", ScopeZoom, false, true},      {"SHOOT", RifleShot, false, true},
    {"MANSCREEN", MaleScream, false, true},     {"WEMENSCREEN", FemaleScream, false, true},
    {"WALK", Footsteps, false, true},          {"HEARTBEAT", Heartbeat, false, true},
    {"MANDEAD", DeathThud, false, true},        {"TRASH", TrashCrumple, false, true},
    {"MERGE", MergeSparkle, false, true},       {"NEWGUN", NewGunFanfare, false, true},
    {"OFFLINECASH", CoinShower, false, true},   {"ERROR", ErrorBuzz, false, true},
    {"BUYGUN", BuyCoin, false, true},
};

// Clamping comes before the conversion because a value past full scale would not fit in 16 bits.
// -1 becomes -32767, so the range is symmetric.
std::vector<std::int16_t> ToPcm(const Buffer& b) {
  std::vector<std::int16_t> pcm(b.size());
  for (std::size_t i = 0; i < b.size(); ++i)
    pcm[i] = std::int16_t(std::lround(std::clamp(double(b[i]), -1.0, 1.0) * 32767.0));
  return pcm;
}

std::vector<std::uint8_t> WavBytes(const std::vector<std::int16_t>& pcm) {
  std::vector<std::uint8_t> out;
  // Writes the low byte first by shifting, so the file is little-endian on any machine.
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  };
  const auto dataBytes = std::uint32_t(pcm.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The size counts what follows this field: 4 bytes of WAVE, 24 of the format chunk, 8 of the
  // data header, which makes 36, then the samples.
  put(36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(kRate, 4);
  // Bytes per second, then bytes per frame and bits per sample; all three must change together
  // with the sample format or channel count.
  put(kRate * 2, 4);
  put(2, 2);
  put(16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put(dataBytes, 4);
  for (std::int16_t s : pcm) put(std::uint16_t(s), 2);
  return out;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(f);
}

// oggenc, run without a shell; a fixed stream serial keeps the output the same each run.
bool EncodeOgg(const std::filesystem::path& wav, const std::filesystem::path& ogg) {
  std::vector<std::string> args = {"oggenc", "-Q", "-q", "3", "-s", "1397901889", "-o", ogg.string(), wav.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "oggenc", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Silence has no logarithm, so it prints as -999 instead of minus infinity.
double Db(double v) { return v > 0 ? 20 * std::log10(v) : -999.0; }

void PrintLevels(const Sound& s, const Buffer& x, std::size_t bytes) {
  double sum = 0;
  for (float v : x) sum += double(v) * v;
  const sfx::Bands bands = sfx::BandEnergy(x, kRate);
  char end[48];
  if (s.loop)
    std::snprintf(end, sizeof end, "seam %.2f, %.1f dB", sfx::SeamRatio(x), sfx::SeamLevelJumpDb(x, kRate));
  else
    std::snprintf(end, sizeof end, "tail %.0f dB", sfx::TailDb(x, kRate));
  std::printf("%-15s %7.2f %8.1f %8.1f %5.0f%% %5.0f%% %5.0f%%  %-20s %6.1f KB\n", s.name, double(x.size()) / kRate,
              Db(sfx::Peak(x)), Db(std::sqrt(sum / double(x.size()))), 100 * bands.low, 100 * bands.mid,
              100 * bands.high, end, double(bytes) / 1024.0);
}

// A shipped Ogg against what this tool makes now: Vorbis is lossy and encoders
// differ by version, so the check is the same length, a signal-to-noise ratio of
// at least 6 dB and a loudness within 1.5 dB in every tenth of a second.
bool OggMatches(const std::vector<std::uint8_t>& have, const Buffer& want, const std::string& name, std::string& why) {
  auto decoded = engine::DecodeAudioClip(have, name, kRate);
  if (!decoded || (*decoded)->channels != 1) {
    why = decoded ? "not mono" : decoded.error().message;
    return false;
  }
  const auto& clip = *decoded;
  const std::vector<float>& got = clip->samples;
  if (got.size() != want.size()) {
    why = "length " + std::to_string(got.size()) + " samples, expected " + std::to_string(want.size());
    return false;
  }
  double signal = 0, noise = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    signal += double(want[i]) * want[i];
    noise += double(got[i] - want[i]) * (got[i] - want[i]);
  }
  if (10 * std::log10(signal / std::max(noise, 1e-12)) < 6) {
    why = "too far from the synthesised sound";
    return false;
  }
  const double peak = sfx::Peak(want);
  for (std::size_t at = 0; at < got.size(); at += Samples(0.1)) {
    double a = 0, b = 0;
    const std::size_t end = std::min(got.size(), at + Samples(0.1));
    for (std::size_t i = at; i < end; ++i) {
      a += double(got[i]) * got[i];
      b += double(want[i]) * want[i];
    }
    const double quiet = peak * peak * 1e-5 * double(end - at);  // below -50 dB nobody hears a difference
    if (std::abs(10 * std::log10((a + quiet) / (b + quiet))) > 1.5) {
      why = "loudness differs at " + std::to_string(double(at) / kRate) + " s";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  const bool check = first == "--check" && argc == 3;
  if (!(argc == 2 && first[0] != '-') && !check) {
    std::printf("usage: %s OUT_DIR\n"
                "       %s --check DIR\n"
                "Writes the game's sound clips (16-bit mono %d Hz; the long ones as Ogg Vorbis through\n"
                "oggenc, the rest as WAV) into OUT_DIR and prints each one's length, peak and RMS level,\n"
                "its energy below 300 Hz / 300 Hz-5 kHz / above, and how it ends or joins. --check\n"
                "compares the clips it would write with those in DIR and fails if any differs.\n",
                argv[0], argv[0], kRate);
    return first == "--help" || first == "-h" ? 0 : 2;
  }
  const std::filesystem::path dir = argv[argc - 1];
  if (!check) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::printf("%-15s %7s %8s %8s %6s %6s %6s  %-20s %9s\n", "sound", "seconds", "peak dB", "RMS dB", "<300", "mid",
                ">5k", "end", "size");
  }
  std::size_t total = 0;
  int differ = 0;
  for (const Sound& s : kSounds) {
    const auto pcm = ToPcm(s.make());
    Buffer exact(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) exact[i] = float(pcm[i]) / 32768.0f;
    const auto wav = WavBytes(pcm);
    const auto path = dir / (std::string(s.name) + (s.ogg ? ".ogg" : ".wav"));
    const auto other = dir / (std::string(s.name) + (s.ogg ? ".wav" : ".ogg"));
    if (check) {
      std::string why;
      const auto have = ReadBytes(path);
      if (std::filesystem::exists(other)) {
        why = other.filename().string() + " is left over";
      } else if (have.empty()) {
        why = "missing";
      } else if (!s.ogg && have != wav) {
        why = "differs from what this tool makes";
      } else if (s.ogg) {
        OggMatches(have, exact, path.string(), why);
      }
      if (!why.empty()) {
        std::printf("%s: %s: run this tool again into %s\n", path.string().c_str(), why.c_str(), dir.string().c_str());
        ++differ;
      }
      continue;
    }
    std::error_code ec;
    std::filesystem::remove(other, ec);
    if (s.ogg) {
      const auto tmp = dir / (std::string(s.name) + ".tmp.wav");
      const bool ok = WriteBytes(tmp, wav) && EncodeOgg(tmp, path);
      std::filesystem::remove(tmp, ec);
      if (!ok) {
        std::fprintf(stderr, "cannot encode %s (is oggenc installed?)\n", path.string().c_str());
        return 1;
      }
    } else if (!WriteBytes(path, wav)) {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      return 1;
    }
    const std::size_t bytes = std::filesystem::file_size(path, ec);
    total += bytes;
    PrintLevels(s, exact, bytes);
  }
  if (check) {
    std::printf("%zu clips checked, %d differ\n", std::size(kSounds), differ);
    return differ ? 1 : 0;
  }
  std::printf("%zu files, %.0f KB\n", std::size(kSounds), double(total) / 1024.0);
  return 0;
}
