#pragma once
// Measures of a mono clip used to judge how it plays on a phone speaker: where its
// energy lies, how its loop joins and how its tail ends. Shared by the synthesiser's
// report and the check of the packaged clips.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace sfx {

// In-place radix-2 FFT; `a.size()` is a power of two.
inline void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double ang = -2 * 3.14159265358979323846 / double(len);
    const std::complex<double> w(std::cos(ang), std::sin(ang));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> wk(1);
      for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

struct Bands {
  double low = 0;   // share of the energy below 300 Hz
  double mid = 0;   // 300 Hz - 5 kHz: what a phone speaker plays
  double high = 0;  // above 5 kHz
};

// Energy shares over Hann-windowed frames of 2048 samples, DC left out.
inline Bands BandEnergy(const std::vector<float>& x, int rate) {
  constexpr std::size_t kN = 2048;
  Bands b;
  double total = 0;
  std::vector<std::complex<double>> a(kN);
  for (std::size_t start = 0; start < x.size(); start += kN / 2) {
    for (std::size_t i = 0; i < kN; ++i) {
      const double w = 0.5 - 0.5 * std::cos(2 * 3.14159265358979323846 * double(i) / kN);
      a[i] = start + i < x.size() ? w * x[start + i] : 0.0;
    }
    Fft(a);
    for (std::size_t k = 1; k < kN / 2; ++k) {
      const double hz = double(k) * rate / kN, e = std::norm(a[k]);
      (hz < 300 ? b.low : hz <= 5000 ? b.mid : b.high) += e;
      total += e;
    }
  }
  if (total > 0) {
    b.low /= total;
    b.mid /= total;
    b.high /= total;
  }
  return b;
}

inline double Peak(const std::vector<float>& x) {
  double p = 0;
  for (float s : x) p = std::max(p, double(std::abs(s)));
  return p;
}

// RMS of the last `seconds` against the clip's peak, in dB (how far down it ends).
inline double TailDb(const std::vector<float>& x, int rate, double seconds = 0.01) {
  const std::size_t n = std::min(x.size(), std::size_t(seconds * rate));
  double sum = 0;
  for (std::size_t i = x.size() - n; i < x.size(); ++i) sum += double(x[i]) * x[i];
  const double rms = n ? std::sqrt(sum / double(n)) : 0, peak = Peak(x);
  return rms > 0 && peak > 0 ? 20 * std::log10(rms / peak) : -200.0;
}

// The step from the last sample round to the first, over the largest step among the
// 500 samples either side of the join: at most about 1 joins without a click.
inline double SeamRatio(const std::vector<float>& x) {
  if (x.size() < 1002) return 1e9;
  double inner = 1e-9;
  for (std::size_t i = 1; i < 500; ++i) {
    inner = std::max(inner, double(std::abs(x[i] - x[i - 1])));
    inner = std::max(inner, double(std::abs(x[x.size() - i] - x[x.size() - i - 1])));
  }
  return std::abs(double(x.front()) - x.back()) / inner;
}

// RMS in dB of the 0.25 s before the end and after the start of a loop: a loop
// whose level jumps at the join is heard restarting.
inline double SeamLevelJumpDb(const std::vector<float>& x, int rate) {
  const std::size_t n = std::min(x.size() / 2, std::size_t(0.25 * rate));
  double a = 1e-12, b = 1e-12;
  for (std::size_t i = 0; i < n; ++i) {
    a += double(x[x.size() - 1 - i]) * x[x.size() - 1 - i];
    b += double(x[i]) * x[i];
  }
  return std::abs(10 * std::log10(a / b));
}

}  // namespace sfx
