/*
 * Builds each sound clip from synthesised parts and hands clips out by name, making each one at
 * most once until it is let go. A table pairs each name with a builder function and a peak level,
 * and a clip's place in that table is also its place in the slot array. A slot moves from Waiting
 * to Making to Ready; whoever wins the first step, a worker thread or the thread that asks, runs
 * the builder with a Synth seeded from the name. The finished clip is stored under the mutex, and
 * threads waiting for it are woken. Letting a clip go puts its slot back to Waiting, so the next
 * request builds the same samples again.
 */
#include "content/sounds/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "content/sounds/MenuMusic.h"
#include "content/sounds/Synth.h"

namespace cueless {
namespace {

using Modes = std::vector<Synth::Mode>;
using Tone = Synth::Tone;

constexpr float kTwoPi = 6.2831853f;

// Takes the modes by value, so the shared tables below stay as they are. All frequencies move by
// one factor, which keeps their ratios and so the character of the body; decay times do not
// change.
Modes scaled(Modes modes, float level, float pitch = 1.0f) {
  for (Synth::Mode& m : modes) {
    m.level *= level;
    m.hz *= pitch;
  }
  return modes;
}

// Multiplies the wave by a smooth envelope of time in seconds, evaluated every
// few samples and joined by straight lines.
template <class F>
void shape(Wave& w, F&& envelope) {
  // At 44100 samples a second a stretch of 32 is about 0.7 ms, short enough for these slow
  // envelopes. The envelope is also asked for the end of the last stretch, which can lie up to 31
  // samples past the wave, so it must give a usable value there.
  constexpr std::size_t kStride = 32;
  for (std::size_t from = 0; from < w.size(); from += kStride) {
    const float a = envelope(static_cast<float>(from) / Synth::kRate);
    const float b = envelope(static_cast<float>(from + kStride) / Synth::kRate);
    const std::size_t n = std::min(kStride, w.size() - from);
    // The weight i / 32 never reaches 1: the next stretch starts exactly at b, so the gain has no
    // jump at a join, even when the last stretch is cut short.
    for (std::size_t i = 0; i < n; ++i) w[from + i] *= a + (b - a) * (static_cast<float>(i) / kStride);
  }
}

// Swell and ebb by `depth` around 1 at `hz`.
void wobble(Wave& w, float hz, float depth) {
  shape(w, [&](float t) { return 1.0f + depth * std::sin(kTwoPi * hz * t); });
}

// Rolling: low noise with a wobble at the ball's turn rate.
Wave rumble(Synth& s, float length, float cutoff, float wobbleHz, float attack, float decay) {
  // The noise is filtered twice for a steeper cut above the cutoff. That takes away most of its
  // level, which is why callers mix the result in with gains as high as 8. The fades come last,
  // because the rumble is laid into longer waves where a hard edge would click.
  Wave w = Synth::blank(length);
  s.burst(w, 0, length, 1, attack, decay);
  Synth::lowpass(w, cutoff);
  Synth::lowpass(w, cutoff);
  wobble(w, wobbleHz, 0.5f);
  Synth::fadeEdges(w, 0.01f, 0.05f);
  return w;
}

// --- contacts ---------------------------------------------------------------

const Modes kBallClick{{3300, 0.006f, 1.0f},
                       {4700, 0.004f, 0.7f},
                       {6200, 0.003f, 0.5f},
                       {2100, 0.008f, 0.5f},
                       {900, 0.010f, 0.25f}};
const Modes kBedKnock{{95, 0.05f, 1.0f}, {170, 0.035f, 0.8f}, {310, 0.02f, 0.5f}, {620, 0.01f, 0.3f}};
const Modes kWoodKnock{
    {420, 0.03f, 1.0f}, {880, 0.018f, 0.6f}, {1350, 0.012f, 0.45f}, {2250, 0.006f, 0.3f}, {190, 0.04f, 0.4f}};

Wave ballHit(Synth& s) {
  Wave w = Synth::blank(0.15f);
  s.strike(w, 0, kBallClick, 0.0004f);
  // Clears what the noise tap leaves below 300 Hz; the lowest mode of the click, at 900 Hz, stays.
  Synth::highpass(w, 300);
  return w;
}

Wave tableHit(Synth& s) {
  Wave w = Synth::blank(0.3f);
  s.strike(w, 0, kBedKnock, 0.003f);
  // The felt noise gets a wave of its own so that the low-pass dulls only it and not the knock
  // already in w.
  Wave felt = Synth::blank(0.3f);
  s.burst(felt, 0, 0.04f, 0.4f, 0.0005f, 0.006f);
  Synth::lowpass(felt, 1200);
  Synth::add(w, felt, 0);
  Synth::fadeEdges(w, 0, 0.03f);
  return w;
}

Wave woodHit(Synth& s) {
  Wave w = Synth::blank(0.3f);
  s.strike(w, 0, kWoodKnock, 0.0015f);
  Synth::fadeEdges(w, 0, 0.03f);
  return w;
}

Wave metalHit(Synth& s) {
  Wave w = Synth::blank(1.0f);
  // The ratios are not whole numbers, so the partials do not fuse into one musical note but ring
  // like metal: 1250, 1975, 3025 Hz and on up to 7375. The three arrays run in step, and the
  // higher a partial, the sooner it dies and the softer it is.
  const float ratios[] = {1.0f, 1.58f, 2.42f, 3.31f, 4.47f, 5.9f};
  const float decays[] = {0.45f, 0.3f, 0.22f, 0.16f, 0.1f, 0.07f};
  const float levels[] = {1.0f, 0.7f, 0.55f, 0.4f, 0.3f, 0.2f};
  for (int i = 0; i < 6; ++i)
    s.tone(w, {.length = 1.0f,
               .hz = 1250 * ratios[i],
               .level = levels[i],
               .attack = 0.0005f,
               .decay = decays[i],
               .release = 0.05f});
  // A near twin of the lowest partial: the slow beat of a ringing trim.
  s.tone(w, {.length = 1.0f, .hz = 1254, .level = 0.5f, .attack = 0.0005f, .decay = 0.45f, .release = 0.05f});
  s.strike(w, 0, {{5200, 0.003f, 0.6f}, {7400, 0.002f, 0.4f}}, 0.0003f);
  return w;
}

// --- pockets ------------------------------------------------------------------

Wave pocketSink(Synth& s) {
  Wave w = Synth::blank(1.0f);
  const Modes cup{{150, 0.04f, 1.0f}, {420, 0.02f, 0.6f}, {900, 0.01f, 0.3f}};
  s.strike(w, 0, cup, 0.002f);
  // Two rebounds in the cup, each sooner, softer and a little higher than the last: 0.16 s then
  // 0.11 s apart, at a half and a quarter of the level.
  s.strike(w, 0.16f, scaled(cup, 0.5f, 1.05f), 0.002f);
  s.strike(w, 0.27f, scaled(cup, 0.25f, 1.1f), 0.002f);
  // Starts at 0.08 s and lasts 0.85 s, so it ends at 0.93 s, inside the one-second wave.
  Synth::add(w, rumble(s, 0.85f, 380, 14, 0.05f, 0.3f), 0.08f, 6);
  s.strike(w, 0.72f, scaled(kBallClick, 0.35f, 0.8f), 0.0005f);
  return w;
}

Wave tableMechanism(Synth& s) {
  Wave w = Synth::blank(2.0f);
  Synth::add(w, rumble(s, 1.9f, 250, 9, 0.15f, 0.8f), 0, 8);
  const float clacks[] = {0.25f, 0.55f, 0.8f, 1.05f, 1.3f, 1.5f, 1.65f};
  // The gaps shrink from 0.3 s to 0.15 s. A shift of at most 0.03 s either way can close a gap by
  // 0.06 s, so the clacks keep their order.
  for (float t : clacks)
    s.strike(w, t + s.uniform(-0.03f, 0.03f), scaled(kBallClick, s.uniform(0.15f, 0.35f), 0.6f), 0.0006f);
  // The closing clack and its thud share one start. The last shifted clack comes at 1.68 s at the
  // latest, so this pair always ends the run.
  s.strike(w, 1.72f, scaled(kBallClick, 0.5f, 0.6f), 0.0006f);
  s.strike(w, 1.72f, {{160, 0.04f, 0.6f}}, 0.003f);
  Synth::fadeEdges(w, 0, 0.1f);
  return w;
}

// A bell struck at `start`: glockenspiel partials.
void bell(Synth& s, Wave& w, float start, float hz, float level, float ring) {
  // Five time constants long: the decay is down to under 1% when the release begins to cut it, so
  // the end is not heard. With a ring of 0.2 that is one second.
  s.tone(w, {.start = start,
             .length = 5 * ring,
             .hz = hz,
             .level = level,
             .attack = 0.001f,
             .decay = ring,
             .release = 0.05f});
  // The upper partials die faster, in about a quarter and an eighth of the ring, so the strike is
  // bright and the tail nearly pure. Each is given about four of its own time constants.
  s.tone(w, {.start = start,
             .length = ring,
             .hz = hz * 2.76f,
             .level = 0.3f * level,
             .attack = 0.001f,
             .decay = 0.25f * ring,
             .release = 0.05f});
  s.tone(w, {.start = start,
             .length = 0.5f * ring,
             .hz = hz * 5.4f,
             .level = 0.12f * level,
             .attack = 0.001f,
             .decay = 0.12f * ring,
             .release = 0.03f});
}

Wave goodPot(Synth& s) {
  Wave w = Synth::blank(1.2f);
  const float notes[] = {84, 88, 91, 96};
  // A rising major chord, its notes 0.07 s apart and overlapping; the top note, an octave above
  // the first, rings longer than the others.
  for (int i = 0; i < 4; ++i) bell(s, w, 0.07f * i, Synth::midiHz(notes[i]), 1.0f, i == 3 ? 0.2f : 0.12f);
  return w;
}

Wave foulPot(Synth& s) {
  Wave w = Synth::blank(1.4f);
  const Synth::Waveform brass({1, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f, 0.08f});
  const float notes[] = {58, 57, 56};
  // Falls by semitones. The first two notes last 0.26 s of their 0.28 s step, leaving a small gap;
  // the third is held, slides three semitones further down and wavers. An endHz of 0 means no
  // glide, so the short notes stay level.
  for (int i = 0; i < 3; ++i) {
    const bool last = i == 2;
    s.tone(w,
           {.start = 0.28f * i,
            .length = last ? 0.75f : 0.26f,
            .hz = Synth::midiHz(notes[i]),
            .endHz = last ? Synth::midiHz(53) : 0,
            .level = 1,
            .attack = 0.02f,
            .release = last ? 0.25f : 0.06f,
            .vibratoHz = last ? 6.0f : 0,
            .vibratoDepth = last ? 0.02f : 0},
           brass);
  }
  Synth::lowpass(w, 1800);
  return w;
}

// --- level start --------------------------------------------------------------

Wave countdown(Synth& s) {
  Wave w = Synth::blank(3.6f);
  const Synth::Waveform beep({1, 0.2f, 0.1f});
  for (int i = 0; i < 3; ++i)
    s.tone(w,
           {.start = float(i), .length = 0.16f, .hz = 880, .attack = 0.003f, .decay = 0.3f, .release = 0.03f},
           beep);
  // The start signal sounds at 3 s, after beeps at 0, 1 and 2 s: two tones together, the upper an
  // octave above the beeps' 880 Hz. It ends at 3.5 s, within the 3.6 s wave.
  for (float hz : {1760.0f, 1318.5f})
    s.tone(w,
           {.start = 3,
            .length = 0.5f,
            .hz = hz,
            .level = 0.7f,
            .attack = 0.003f,
            .decay = 0.5f,
            .release = 0.1f},
           beep);
  return w;
}

Wave flyby(Synth& s) {
  const float length = 2.2f;
  Wave air = Synth::blank(length);
  s.burst(air, 0, length, 1, 0.001f, 0);
  // The centre climbs to its highest at 1.1 s and then falls back, so the pitch turns just after
  // the loudness peaks at 1 s.
  Synth::sweptBandpass(air, {{0, 350}, {0.9f, 1800}, {1.1f, 2400}, {length, 500}}, 2.5f);
  Wave body = Synth::blank(length);
  s.burst(body, 0, length, 1, 0.001f, 0);
  Synth::lowpass(body, 200);
  Synth::lowpass(body, 200);
  Synth::add(air, body, 0, 3);
  shape(air, [](float t) {
    // A bell curve around t = 1 s, a little wider after the peak than before it. At t = 0, x is -2
    // and at t = 2.2 it is 2, so both ends stand at exp(-4), about 0.018; the edge fades below
    // take that remainder to silence.
    const float x = (t - 1.0f) / (t < 1.0f ? 0.5f : 0.6f);
    return std::exp(-x * x);
  });
  Synth::fadeEdges(air, 0.05f, 0.05f);
  return air;
}

Wave coinInsert(Synth& s) {
  Wave w = Synth::blank(0.8f);
  Wave scrape = Synth::blank(0.8f);
  s.burst(scrape, 0, 0.06f, 0.3f, 0.01f, 0.03f);
  Synth::highpass(scrape, 3000);
  Synth::add(w, scrape, 0);
  // Each row is frequency, decay time and level.
  const float partials[][3] = {
      {3150, 0.12f, 1}, {4870, 0.09f, 0.6f}, {7200, 0.06f, 0.4f}, {9400, 0.04f, 0.2f}};
  for (const auto& p : partials)
    s.tone(w, {.start = 0.06f,
               .length = 0.5f,
               .hz = p[0],
               .level = p[2],
               .attack = 0.0005f,
               .decay = p[1],
               .release = 0.05f});
  const Modes clink{{5300, 0.01f, 1}, {7900, 0.006f, 0.6f}};
  // Each row is start time and level. The gaps close up from 0.06 s to 0.03 s as the rattle dies
  // down.
  const float rattle[][2] = {{0.19f, 0.5f}, {0.25f, 0.35f}, {0.29f, 0.25f}, {0.32f, 0.15f}};
  for (const auto& r : rattle) s.strike(w, r[0], scaled(clink, r[1]), 0.0003f);
  s.strike(w, 0.42f, {{220, 0.03f, 1}, {540, 0.015f, 0.5f}, {2600, 0.01f, 0.3f}}, 0.002f);
  return w;
}

Wave ballRack(Synth& s) {
  Wave w = Synth::blank(1.2f);
  Synth::add(w, rumble(s, 0.7f, 300, 11, 0.05f, 0.4f), 0, 3);
  const float clacks[] = {0.0f, 0.09f, 0.15f, 0.26f, 0.31f, 0.36f, 0.48f, 0.52f, 0.6f};
  // The shift only delays a clack, so the first can never start before the wave. At 0.015 s at
  // most it is also less than the smallest gap, 0.04 s, which keeps the order.
  for (float t : clacks)
    s.strike(w, t + s.uniform(0, 0.015f), scaled(kBallClick, s.uniform(0.4f, 1.0f), s.uniform(0.9f, 1.1f)),
             0.0004f);
  s.strike(w, 0.75f, scaled(kWoodKnock, 1.2f, 0.9f), 0.0015f);
  s.strike(w, 0.82f, scaled(kBallClick, 0.25f), 0.0004f);
  return w;
}

// --- menu and pause ---------------------------------------------------------

Wave chalkCue(Synth& s) {
  Wave w = Synth::blank(0.6f);
  const float strokes[][2] = {{0.0f, 1.0f}, {0.18f, 0.8f}, {0.36f, 0.6f}};
  for (const auto& stroke : strokes) {
    Wave scratch = Synth::blank(0.14f);
    s.burst(scratch, 0, 0.14f, 1, 0.03f, 0.08f);
    // Grit: the chalk catches and lets go many times a stroke.
    float grain = 1;
    for (std::size_t i = 0; i < scratch.size(); ++i) {
      // A new gain between 0.3 and 1 every 40 samples, about 1100 times a second. This must come
      // before the band-pass, which then rounds off the steps between gains.
      if (i % 40 == 0) grain = 0.3f + 0.7f * std::abs(s.noise());
      scratch[i] *= grain;
    }
    Synth::sweptBandpass(scratch, {{0, 2600}, {0.14f, 4200}}, 1.2f);
    Synth::fadeEdges(scratch, 0.005f, 0.02f);
    Synth::add(w, scratch, stroke[0], stroke[1]);
  }
  return w;
}

Wave menuSelect(Synth& s) {
  Wave w = Synth::blank(0.1f);
  s.tone(w, {.length = 0.09f, .hz = 1400, .endHz = 900, .attack = 0.001f, .decay = 0.02f, .release = 0.02f});
  s.strike(w, 0, {{2800, 0.002f, 0.5f}}, 0.0003f);
  return w;
}

Wave menuSelectGlass(Synth& s) {
  Wave w = Synth::blank(1.0f);
  const float partials[][3] = {
      {1, 0.5f, 1}, {2.32f, 0.3f, 0.5f}, {4.25f, 0.15f, 0.3f}, {6.63f, 0.08f, 0.15f}};
  for (const auto& p : partials)
    s.tone(w, {.length = 1.0f,
               .hz = 1850 * p[0],
               .level = p[2],
               .attack = 0.0005f,
               .decay = p[1],
               .release = 0.1f});
  // Three hertz above the 1850 Hz partial, so the two beat three times a second, and with the same
  // decay they fade together.
  s.tone(w, {.length = 1.0f, .hz = 1853, .level = 0.5f, .attack = 0.0005f, .decay = 0.5f, .release = 0.1f});
  s.strike(w, 0, {{6000, 0.002f, 0.5f}}, 0.0003f);
  return w;
}

// --- falls and jumps ----------------------------------------------------------

Wave floorHit(Synth& s) {
  Wave w = Synth::blank(1.4f);
  const Modes floor{
      {65, 0.08f, 1.0f}, {140, 0.05f, 0.8f}, {260, 0.03f, 0.5f}, {520, 0.015f, 0.3f}, {1100, 0.006f, 0.2f}};
  // Each bounce lower and sooner than the one before.
  const float bounces[][2] = {{0, 1}, {0.42f, 0.45f}, {0.72f, 0.22f}, {0.92f, 0.1f}, {1.05f, 0.05f}};
  for (const auto& b : bounces) s.strike(w, b[0], scaled(floor, b[1]), 0.002f);
  // The ball rolls away after its last bounces: from 1.0 s to 1.35 s, inside the 1.4 s wave.
  Synth::add(w, rumble(s, 0.35f, 300, 8, 0.02f, 0.15f), 1.0f, 0.5f);
  Synth::fadeEdges(w, 0, 0.05f);
  return w;
}

Wave ballDrop(Synth& s) {
  Wave w = Synth::blank(0.7f);
  // A copy pitched up by a fifth; the bright mode added to it does not reach the table that
  // tableHit uses.
  Modes bed = scaled(kBedKnock, 1, 1.2f);
  bed.push_back({2400, 0.004f, 0.3f});
  const float bounces[][2] = {{0, 1}, {0.2f, 0.35f}, {0.32f, 0.12f}, {0.39f, 0.05f}};
  for (const auto& b : bounces) s.strike(w, b[0], scaled(bed, b[1]), 0.002f);
  Synth::fadeEdges(w, 0, 0.05f);
  return w;
}

Wave jump(Synth& s) {
  Wave w = Synth::blank(0.35f);
  s.strike(w, 0, {{1150, 0.012f, 1}, {1900, 0.008f, 0.5f}, {520, 0.02f, 0.4f}, {3300, 0.003f, 0.3f}}, 0.001f);
  const Synth::Waveform soft({1, 0.3f, 0.1f});
  s.tone(w,
         {.length = 0.3f,
          .hz = 260,
          .endHz = 780,
          .level = 0.35f,
          .attack = 0.01f,
          .decay = 0.12f,
          .release = 0.05f},
         soft);
  return w;
}

// A loop: every part wraps round, so the end runs on into the start.
Wave fire(Synth& s) {
  const float length = 4.0f;
  Wave w = Synth::blank(length);
  s.burst(w, 0, length, 1, 0.001f, 0);
  Synth::lowpass(w, 300, true);
  Synth::lowpass(w, 300, true);
  // Whole cycles in the loop's length keep the roar's swell seamless.
  wobble(w, 0.75f, 0.4f);
  // Five cycles in the four seconds, against three of the slower swell. The two share no common
  // factor, so their sum repeats only once a loop. A changed rate or length must still give whole
  // cycles.
  wobble(w, 1.25f, 0.2f);
  // Makes up for the level lost in the two filters. The crackles are added afterwards and so are
  // not raised with the roar.
  for (float& x : w) x *= 5;
  // Every seventh crackle, ten of the seventy, is a lower and louder pop.
  for (int i = 0; i < 70; ++i) {
    Wave crackle = Synth::blank(0.04f);
    const bool pop = i % 7 == 0;
    const float hz = pop ? s.uniform(600, 900) : s.uniform(1500, 5000);
    s.strike(crackle, 0, {{hz, s.uniform(0.0015f, 0.004f), s.uniform(0.2f, 1.0f) * (pop ? 1.5f : 1.0f)}},
             s.uniform(0.0003f, 0.001f));
    // A crackle may start anywhere up to the loop's end; with wrap set, what runs past it goes on
    // at the start instead of being cut.
    Synth::add(w, crackle, s.uniform(0, length), 1, true);
  }
  return w;
}

// --- applause -----------------------------------------------------------------

struct Crowd {
  float length;
  float clapsPerSecond;
};

Wave applause(Synth& s, Crowd crowd) {
  Wave w = Synth::blank(crowd.length);
  const float fade = 0.45f * crowd.length;
  auto swell = [&](float t) {
    // Rises over the first quarter second and falls in a straight line over the last 45%. For 4.5
    // s the fall takes 2.025 s and begins at 2.475 s.
    return std::min(1.0f, t / 0.25f) * (t > crowd.length - fade ? (crowd.length - t) / fade : 1.0f);
  };
  // Rounded down: 3.5 s at 45 claps a second gives 157.
  const int claps = static_cast<int>(crowd.length * crowd.clapsPerSecond);
  for (int i = 0; i < claps; ++i) {
    // Leaves room for the whole 0.03 s clap before the wave ends.
    const float t = s.uniform(0, crowd.length - 0.03f);
    Wave hands = Synth::blank(0.03f);
    s.burst(hands, 0, 0.025f, 1, 0.0005f, s.uniform(0.002f, 0.006f));
    Wave cupped = Synth::blank(0.03f);
    // Each clap rings at a pitch of its own, as no two pairs of hands are alike; a little of the
    // unfiltered noise is mixed back in below for the slap.
    Synth::resonate(hands, cupped, {s.uniform(900, 2600), 0.0012f, 1});
    const float level = s.uniform(0.3f, 1.0f) * swell(t);
    Synth::add(w, cupped, t, level);
    Synth::add(w, hands, t, 0.15f * level);
  }
  // The far side of the crowd: a wash of claps too many to tell apart.
  Wave wash = Synth::blank(crowd.length);
  // Many unrelated sounds together grow in level with the square root of their number, so the wash
  // does too: about 0.19 for 90 claps a second and 0.075 for 14.
  s.burst(wash, 0, crowd.length, 0.02f * std::sqrt(crowd.clapsPerSecond), 0.001f, 0);
  Synth::highpass(wash, 400);
  Synth::lowpass(wash, 3000);
  shape(wash, swell);
  Synth::add(w, wash, 0);
  Synth::fadeEdges(w, 0.01f, 0.05f);
  return w;
}

// Takes its length from w, so the applause must be in it already. The latest voice ends by 2.9 s,
// which suits the 4.5 s crowd it is used with.
void cheers(Synth& s, Wave& w) {
  const Synth::Waveform voice({1, 0.7f, 0.5f, 0.35f, 0.3f, 0.2f, 0.15f, 0.1f, 0.08f, 0.05f});
  Wave voices = Synth::blank(static_cast<float>(w.size()) / Synth::kRate);
  for (int i = 0; i < 7; ++i) {
    const float hz = s.uniform(220, 420);
    s.tone(voices,
           {.start = s.uniform(0.1f, 1.6f),
            .length = s.uniform(0.6f, 1.3f),
            .hz = hz,
            .endHz = hz * 1.5f,
            .level = 0.25f,
            .attack = 0.15f,
            .release = 0.4f,
            .vibratoHz = 5.5f,
            .vibratoDepth = 0.02f},
           voice);
  }
  // Vowel formants of a shout.
  Wave shout = Synth::blank(static_cast<float>(w.size()) / Synth::kRate);
  // Each resonator is fed the raw voices, not the output of the one before, so the formants stand
  // side by side.
  for (const Synth::Mode& f : Modes{{700, 0.003f, 1}, {1150, 0.002f, 0.7f}, {2600, 0.0015f, 0.3f}})
    Synth::resonate(voices, shout, f);
  Synth::lowpass(shout, 3500);
  Synth::add(w, shout, 0, 0.5f);
  // Two rising whistles go straight into w, past the formants and the low-pass that shape the
  // voices.
  for (float start : {0.5f, 1.4f})
    s.tone(w, {.start = start,
               .length = 0.7f,
               .hz = 2000,
               .endHz = 2900,
               .level = 0.12f,
               .attack = 0.05f,
               .release = 0.25f,
               .vibratoHz = 7,
               .vibratoDepth = 0.01f});
}

Wave applauseCheer(Synth& s) {
  Wave w = applause(s, {4.5f, 90});
  cheers(s, w);
  return w;
}

struct Recipe {
  const char* name;
  // A plain function pointer, so a builder that needs more than a Synth gets a small wrapper, as
  // the applause and the music do below.
  Wave (*build)(Synth&);
  float peak;  // of full scale: soft sounds sit lower
  bool loop = false;
};

Wave applauseSoft(Synth& s) { return applause(s, {2.5f, 14}); }
Wave applauseMedium(Synth& s) { return applause(s, {3.5f, 45}); }
Wave menuMusic(Synth& s) { return MenuMusic(s).compose(); }

// The order matters: work() leaves out the last entry whatever it is, so a new clip belongs before
// menuMusic. Names must be unique, since the lookup stops at the first match.
const Recipe kRecipes[] = {
    {"ballHit", ballHit, 0.85f},
    {"tableHit", tableHit, 0.8f},
    {"woodHit", woodHit, 0.8f},
    {"metalHit", metalHit, 0.7f},
    {"pocketSink", pocketSink, 0.8f},
    {"tableMechanism", tableMechanism, 0.75f},
    {"goodPot", goodPot, 0.8f},
    {"foulPot", foulPot, 0.75f},
    {"countdown", countdown, 0.7f},
    {"flyby", flyby, 0.75f},
    {"coinInsert", coinInsert, 0.8f},
    {"ballRack", ballRack, 0.8f},
    {"chalkCue", chalkCue, 0.7f},
    {"menuSelect", menuSelect, 0.6f},
    {"menuSelectGlass", menuSelectGlass, 0.6f},
    {"floorHit", floorHit, 0.85f},
    {"ballDrop", ballDrop, 0.75f},
    {"jump", jump, 0.8f},
    {"fire", fire, 0.6f, true},
    {"applauseSoft", applauseSoft, 0.5f},
    {"applauseMedium", applauseMedium, 0.65f},
    {"applauseCheer", applauseCheer, 0.8f},
    {"menuMusic", menuMusic, 0.7f, true},  // last: made only when asked for (SoundBank::work)
};

// Each clip draws from its own noise, so changing one leaves the others alone.
std::uint32_t seedFor(std::string_view name) {
  // The FNV-1a hash, with 32-bit arithmetic that wraps by design. The cast to unsigned char gives
  // the same seed whether or not char is signed. Renaming a clip changes its seed and with it its
  // noise.
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

unsigned workerCount() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 0;  // a page without threads: each clip is made when a scene first asks for it
#else
  // A worker or two beside the thread that asks: the bank is small and the
  // machine may be busy with other things.
  constexpr unsigned kMostWorkers = 3;
  // May be 0 when the count is unknown, which gives one worker, as a single core does. Three cores
  // give two workers, eight give the limit of three.
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostWorkers);
#endif
}

}  // namespace

SoundBank::SoundBank() : slots_(std::make_unique<Slot[]>(std::size(kRecipes))) {
  // The names are set before a worker starts. The array is never resized, so the address of a clip
  // holds for the life of the bank.
  for (std::size_t i = 0; i < std::size(kRecipes); ++i) slots_[i].clip.name = kRecipes[i].name;
  for (unsigned i = 0; i < workerCount(); ++i) workers_.emplace_back([this] { work(); });
}

SoundBank::~SoundBank() {
  // Must be set before joining. Workers look at it between clips, so the wait is at most for the
  // clip each has in hand.
  closing_ = true;
  for (std::thread& worker : workers_) worker.join();
}

bool SoundBank::claim(Slot& slot) const {
  int waiting = Waiting;
  // Of several threads only one can move the slot from Waiting to Making, and that one must then
  // call make(). The strong form is needed: a chance failure would send get() to wait for a clip
  // nobody is making.
  return slot.state.compare_exchange_strong(waiting, Making);
}

// Only for a slot the caller has claimed. The slow synthesis runs without the lock, so clips can
// be made side by side; the lock covers just the handover.
void SoundBank::make(std::size_t index) const {
  const Recipe& r = kRecipes[index];
  Synth synth(seedFor(r.name));
  Wave w = r.build(synth);
  // A one-shot that is cut off clicks; a loop runs on into its start instead.
  if (!r.loop) Synth::fadeEdges(w, 0, 0.01f);
  SoundClip made = Synth::clip(r.name, std::move(w), r.peak);
  Slot& slot = slots_[index];
  const std::lock_guard lock(mutex_);
  slot.clip = std::move(made);
  // Comes after the clip is written: the release order pairs with the acquire loads, so whoever
  // reads Ready also sees the samples. Storing it under the mutex keeps a waiter from missing the
  // wake-up between its check and its sleep.
  slot.state.store(Ready, std::memory_order_release);
  // All are woken because threads waiting for different clips share this one condition.
  madeOne_.notify_all();
}

// From the end of the list, where the long clips a level takes are (the
// applause, the fire), while the asking thread takes the short ones from the
// front. The menu music, last in the list, is not theirs: only the menu takes
// it, and makes it when it asks, so a level never holds it (3 MB, half the
// bank) nor waits behind it.
void SoundBank::work() const {
  const std::size_t n = std::size(kRecipes) - 1;
  for (std::size_t k = 0; k < n && !closing_; ++k) {
    // Of the 23 recipes n is 22, so the first index taken is 21, applauseCheer, and the last is 0.
    const std::size_t i = n - 1 - k;
    // A failed claim means the clip is made or in another thread's hands, so the worker moves on
    // without waiting.
    if (claim(slots_[i])) make(i);
  }
}

std::size_t SoundBank::bytesHeld() const {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < std::size(kRecipes); ++i)
    if (slots_[i].state.load(std::memory_order_acquire) == Ready)
      bytes += slots_[i].clip.samples.size() * sizeof(short);
  return bytes;
}

SoundBank::Slot* SoundBank::slotOf(std::string_view name) const {
  const auto found =
      std::find_if(std::begin(kRecipes), std::end(kRecipes), [&](const Recipe& r) { return r.name == name; });
  return found == std::end(kRecipes) ? nullptr
                                     : &slots_[static_cast<std::size_t>(found - std::begin(kRecipes))];
}

const SoundClip* SoundBank::release(std::string_view name) {
  Slot* slot = slotOf(name);
  if (!slot) return nullptr;
  const std::lock_guard lock(mutex_);
  // A clip still being made is left alone and gives null, as an unknown name does.
  if (slot->state.load(std::memory_order_acquire) != Ready) return nullptr;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<short>().swap(slot->clip.samples);
  slot->state.store(Waiting, std::memory_order_release);
  return &slot->clip;
}

const SoundClip& SoundBank::get(std::string_view name) const {
  Slot* found = slotOf(name);
  if (!found) throw std::out_of_range("no sound clip named " + std::string(name));
  // The distance from the first slot is the recipe's index, which make() needs.
  const auto index = static_cast<std::size_t>(found - slots_.get());
  Slot& slot = *found;
  // The usual path once a clip is made: no lock is taken.
  if (slot.state.load(std::memory_order_acquire) == Ready) return slot.clip;
  if (claim(slot)) {
    // Made on the calling thread, which is held up for the whole synthesis. Without worker threads
    // every clip comes this way.
    make(index);
    return slot.clip;
  }
  std::unique_lock lock(mutex_);
  // The condition is tested again after each wake-up, since that may have been for another clip.
  madeOne_.wait(lock, [&] { return slot.state.load(std::memory_order_acquire) == Ready; });
  return slot.clip;
}

std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> all;
  for (const Recipe& r : kRecipes) all.push_back(r.name);
  return all;
}

}  // namespace cueless
