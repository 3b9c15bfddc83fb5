#pragma once
// The building blocks of the synthesised sounds: tones from single-cycle
// waveforms, noise, resonant modes, filters and the final conversion to a clip.
// Times are in seconds, frequencies in hertz, levels linear (1 = full scale).
#include <cstdint>
#include <string>
#include <vector>

#include "core/Audio.h"

namespace cueless {

using Wave = std::vector<float>;

class Synth {
 public:
  static constexpr int kRate = 44100;

  // One cycle of a periodic tone, given as the levels of its harmonics.
  class Waveform {
   public:
    explicit Waveform(const std::vector<float>& harmonics);
    static constexpr int kBits = 12;
    static constexpr int kSize = 1 << kBits;
    // phase: the full cycle spans the 32-bit range.
    float at(std::uint32_t phase) const {
      const std::uint32_t i = phase >> (32 - kBits);
      const float frac =
          static_cast<float>(phase & ((1u << (32 - kBits)) - 1)) * (1.0f / (1u << (32 - kBits)));
      return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }

   private:
    std::vector<float> table_;  // kSize + 1, the last repeats the first
  };

  struct Tone {
    float start = 0;
    float length = 0.1f;
    float hz = 440;
    float endHz = 0;  // > 0: an exponential glide to this over the length
    float level = 1;
    float attack = 0.002f;
    float decay = 0;        // time constant of an exponential decay; 0: none
    float release = 0.01f;  // linear fade to silence at the end
    float vibratoHz = 0;
    float vibratoDepth = 0;  // fraction of the frequency
  };

  struct Mode {
    float hz;
    float decay;  // time constant
    float level;
  };

  explicit Synth(std::uint32_t seed) : state_(seed ? seed : 1), sine_({1.0f}) {}

  static int samples(float seconds) { return static_cast<int>(seconds * kRate + 0.5f); }
  static Wave blank(float seconds) { return Wave(static_cast<std::size_t>(samples(seconds)), 0.0f); }
  static float midiHz(float note);

  // Deterministic noise: white in -1..1, and uniform draws.
  float noise();
  float uniform(float lo, float hi) { return lo + (hi - lo) * (noise() * 0.5f + 0.5f); }

  const Waveform& sine() const { return sine_; }
  // Adds a tone; with wrap, what runs past the end continues at the start (loops).
  void tone(Wave& out, const Tone& t, const Waveform& shape, bool wrap = false) const;
  void tone(Wave& out, const Tone& t) const { tone(out, t, sine_); }
  // Adds a noise burst with a linear attack and an exponential decay.
  void burst(Wave& out, float start, float length, float level, float attack, float decay);
  // A struck body: a short noise tap rings the resonant modes, added at start.
  void strike(Wave& out, float start, const std::vector<Mode>& modes, float tapLength = 0.0008f);

  static void add(Wave& out, const Wave& in, float start, float gain = 1, bool wrap = false);
  // Two-pole resonators excited by `in` (impulse response of `level` at hz).
  static void resonate(const Wave& in, Wave& out, const Mode& mode);
  static void lowpass(Wave& w, float hz, bool wrap = false);
  static void highpass(Wave& w, float hz);
  // A resonant band-pass whose centre moves through (time, hz) points.
  static void sweptBandpass(Wave& w, const std::vector<std::pair<float, float>>& path, float q);
  static void fadeEdges(Wave& w, float in, float out);
  // Scaled so the largest magnitude is `peak`, then rounded to 16 bits.
  static SoundClip clip(std::string name, Wave w, float peak);

 private:
  std::uint32_t state_;
  Waveform sine_;
};

}  // namespace cueless
