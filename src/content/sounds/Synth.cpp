/*
 * Generates and processes raw float samples at 44.1 kHz, and turns the finished wave into 16-bit
 * sound. Generators such as tone(), burst() and strike() add to a wave the caller has already
 * sized, so layers build up in place, while the filters and fades rewrite their wave. Noise
 * advances one shared state, so the order of calls on a Synth decides its samples. clip() comes
 * last, since it sets the final level.
 */
#include "content/sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace cueless {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Phase is a 32-bit integer that overflows exactly at the end of a cycle, so it needs no range
// check. 440 Hz advances it by about 42.85 million a sample.
constexpr double kPhaseSpan = 4294967296.0;  // one cycle in 32-bit phase units

}  // namespace

Synth::Waveform::Waveform(const std::vector<float>& harmonics) : table_(kSize + 1) {
  // Harmonic h of entry i is the base sine at (h * i) mod kSize: one sin per entry.
  std::vector<double> base(kSize), cycle(kSize, 0.0);
  for (int i = 0; i < kSize; ++i) base[i] = std::sin(kTwoPi * i / kSize);
  double peak = 0;
  for (int i = 0; i < kSize; ++i) {
    for (std::size_t h = 0; h < harmonics.size(); ++h)
      cycle[i] += harmonics[h] * base[(static_cast<std::size_t>(i) * (h + 1)) % kSize];
    peak = std::max(peak, std::abs(cycle[i]));
  }
  // Divided by the peak, so a tone's level is its true height whatever the harmonics; an all-zero
  // cycle stays silent.
  for (int i = 0; i < kSize; ++i) table_[i] = static_cast<float>(peak > 0 ? cycle[i] / peak : 0);
  // at() reads entry i + 1, which for the last i is this one.
  table_[kSize] = table_[0];
}

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880.
float Synth::midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float Synth::noise() {
  // A xorshift step, which would stay at zero for ever; the constructor therefore replaces a seed
  // of 0 with 1. The top 24 bits fit a float exactly and map to -1 up to just under 1.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

void Synth::tone(Wave& out, const Tone& t, const Waveform& shape, bool wrap) const {
  const int n = samples(t.length);
  const int size = static_cast<int>(out.size());
  if (n <= 0 || size == 0) return;
  // At least one sample, because the envelope divides by both lengths.
  const int attack = std::clamp(samples(t.attack), 1, n);
  const int release = std::clamp(samples(t.release), 1, n);
  const float decay = t.decay > 0 ? static_cast<float>(std::exp(-1.0 / (t.decay * kRate))) : 1.0f;
  // The factor per sample that multiplies up to endHz / hz after n samples, so equal times cover
  // equal musical intervals.
  const double glide = t.endHz > 0 ? std::pow(double(t.endHz) / t.hz, 1.0 / n) : 1.0;
  const bool vibrato = t.vibratoDepth > 0 && t.vibratoHz > 0;
  const bool steady = glide == 1.0 && !vibrato;
  const std::uint32_t lfoStep = static_cast<std::uint32_t>(t.vibratoHz / kRate * kPhaseSpan);
  double step = t.hz / kRate * kPhaseSpan;
  const std::uint32_t fixedStep = static_cast<std::uint32_t>(step);
  std::uint32_t phase = 0, lfo = 0;
  float level = t.level;
  // level is captured by reference and shrinks as the loops run, so the envelope includes the
  // decay so far.
  auto envelope = [&](int i) {
    return level * std::min(1.0f, static_cast<float>(i) / attack) *
           std::min(1.0f, static_cast<float>(n - i) / release);
  };
  // Eight samples a step in the steady middle: the decay then costs one
  // multiply per eight, not a chain of dependent ones.
  float decays[8];
  for (int k = 0; k < 8; ++k) decays[k] = static_cast<float>(std::pow(double(decay), k));
  const float decay8 = decays[7] * decay;
  int at = samples(t.start);
  if (wrap) at %= size;
  for (int i = 0; i < n;) {
    if (at >= size) {
      if (!wrap) break;
      at = 0;
    }
    // The next stretch ends at the wrap, the end of the attack or the start of the release.
    int end = std::min(n, i + (size - at));
    if (i < attack)
      end = std::min(end, attack);
    else if (i < n - release)
      end = std::min(end, n - release);
    float* dst = out.data() + at;
    const int count = end - i;
    int k = 0;
    // Between attack and release both ramps are 1, so the decay alone is applied. Up to seven
    // samples left over go through the loop below.
    if (steady && i >= attack && i < n - release) {
      for (; k + 8 <= count; k += 8, level *= decay8, phase += 8 * fixedStep)
        for (int j = 0; j < 8; ++j) dst[k + j] += level * decays[j] * shape.at(phase + fixedStep * j);
    }
    for (; k < count; ++k, level *= decay) {
      dst[k] += envelope(i + k) * shape.at(phase);
      if (steady) {
        phase += fixedStep;
        continue;
      }
      double s = step;
      if (vibrato) {
        s *= 1.0 + t.vibratoDepth * sine_.at(lfo);
        lfo += lfoStep;
      }
      phase += static_cast<std::uint32_t>(s);
      step *= glide;
    }
    i = end;
    at += count;
  }
}

void Synth::burst(Wave& out, float start, float length, float level, float attack, float decay) {
  const int from = samples(start);
  // Cut to what fits; a start past the end gives a negative count and nothing is written.
  const int n = std::min(samples(length), static_cast<int>(out.size()) - from);
  const int rise = std::max(1, samples(attack));
  const float fall = decay > 0 ? static_cast<float>(std::exp(-1.0 / (decay * kRate))) : 1.0f;
  for (int i = 0; i < n; ++i) {
    const float gain = level * (i < rise ? static_cast<float>(i) / rise : 1.0f);
    out[from + i] += gain * noise();
    if (i >= rise) level *= fall;
  }
}

void Synth::strike(Wave& out, float start, const std::vector<Mode>& modes, float tapLength) {
  // Two samples at least, since the half-sine window below divides by the size less one.
  Wave tap(static_cast<std::size_t>(std::max(2, samples(tapLength))));
  for (std::size_t i = 0; i < tap.size(); ++i)
    tap[i] = noise() * static_cast<float>(std::sin(kTwoPi * 0.5 * double(i) / double(tap.size() - 1)));
  float longest = 0;
  for (const Mode& m : modes) longest = std::max(longest, m.decay);
  // After seven time constants a mode has fallen to about 0.1 %, so the ring can stop there.
  Wave ring(tap.size() + static_cast<std::size_t>(samples(7 * longest)));
  for (const Mode& m : modes) resonate(tap, ring, m);
  add(out, ring, start);
}

void Synth::add(Wave& out, const Wave& in, float start, float gain, bool wrap) {
  const std::size_t size = out.size();
  if (size == 0) return;
  std::size_t at = static_cast<std::size_t>(samples(start));
  if (wrap) at %= size;
  // In at most a few straight runs, so the compiler can vectorise them.
  for (std::size_t done = 0; done < in.size() && at < size;) {
    const std::size_t run = std::min(in.size() - done, size - at);
    float* dst = out.data() + at;
    const float* src = in.data() + done;
    for (std::size_t i = 0; i < run; ++i) dst[i] += gain * src[i];
    done += run;
    // Without wrap this ends the loop, and the rest of the input is dropped.
    at = wrap ? 0 : size;
  }
}

void Synth::resonate(const Wave& in, Wave& out, const Mode& mode) {
  const double w = kTwoPi * mode.hz / kRate;
  const double r = std::exp(-1.0 / (mode.decay * kRate));
  const float a1 = static_cast<float>(2 * r * std::cos(w));
  const float a2 = static_cast<float>(r * r);
  // The sin(w) factor cancels the gain of the poles, so a single unit sample rings at about level
  // whatever the pitch.
  const float b0 = static_cast<float>(mode.level * std::sin(w));
  const std::size_t n = std::min(out.size(), in.size() + static_cast<std::size_t>(samples(7 * mode.decay)));
  float y1 = 0, y2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float x = i < in.size() ? in[i] : 0.0f;
    const float y = b0 * x + a1 * y1 - a2 * y2;
    y2 = y1;
    y1 = y;
    out[i] += y;
  }
}

void Synth::lowpass(Wave& w, float hz, bool wrap) {
  if (w.empty()) return;
  const float a = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kRate));
  float y = 0;
  // A loop's filter starts in the state its end leaves, so the seam stays smooth.
  if (wrap)
    for (std::size_t i = w.size() - std::min<std::size_t>(w.size(), 8192); i < w.size(); ++i)
      y += a * (w[i] - y);
  // Moves y a fraction a of the way to each sample; at 300 Hz that is about 0.042.
  for (float& x : w) x = y += a * (x - y);
}

void Synth::highpass(Wave& w, float hz) {
  const float a = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kRate));
  float low = 0;
  for (float& x : w) {
    // Tracks the lows as lowpass() does and subtracts them, leaving the highs.
    low += a * (x - low);
    x -= low;
  }
}

void Synth::sweptBandpass(Wave& w, const std::vector<std::pair<float, float>>& path, float q) {
  if (path.empty()) return;
  float low = 0, band = 0, f = 0;
  const float damping = 1.0f / q;
  std::size_t leg = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    // The cutoff moves slowly, so the costly pow and sin are done once in 16 samples.
    if (i % 16 == 0) {
      const float t = static_cast<float>(i) / kRate;
      while (leg + 1 < path.size() && path[leg + 1].first <= t) ++leg;
      float hz = path[leg].second;
      if (leg + 1 < path.size()) {
        const auto [t0, f0] = path[leg];
        const auto [t1, f1] = path[leg + 1];
        // Interpolates by ratio: halfway from 350 to 1800 Hz is about 794, not 1075. Frequencies
        // in the path must be above zero.
        hz = f0 * std::pow(f1 / f0, std::clamp((t - t0) / (t1 - t0), 0.0f, 1.0f));
      }
      f = static_cast<float>(2 * std::sin(kTwoPi * 0.5 * hz / kRate));
    }
    low += f * band;
    const float high = w[i] - low - damping * band;
    band += f * high;
    w[i] = band;
  }
}

void Synth::fadeEdges(Wave& w, float in, float out) {
  const int n = static_cast<int>(w.size());
  const int rise = std::min(n, samples(in));
  const int fall = std::min(n, samples(out));
  // The outermost sample becomes 0. A length of 0 skips the loop, and with it the division.
  for (int i = 0; i < rise; ++i) w[i] *= static_cast<float>(i) / rise;
  for (int i = 0; i < fall; ++i) w[n - 1 - i] *= static_cast<float>(i) / fall;
}

SoundClip Synth::clip(std::string name, Wave w, float peak) {
  float largest = 0;
  for (float x : w) largest = std::max(largest, std::abs(x));
  // A silent wave keeps a scale of 0 instead of dividing by zero.
  const float scale = largest > 0 ? peak * 32767.0f / largest : 0.0f;
  SoundClip c{std::move(name), kRate, std::vector<short>(w.size())};
  for (std::size_t i = 0; i < w.size(); ++i) {
    // Limiting to 32767 first means the added half is cut off by the cast and can't overflow a
    // short.
    const float v = std::clamp(w[i] * scale, -32767.0f, 32767.0f);
    c.samples[i] = static_cast<short>(v + std::copysign(0.5f, v));  // half away from zero
  }
  return c;
}

}  // namespace cueless
