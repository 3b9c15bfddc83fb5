/*
 * Renders the menu tune into a single wave from tables of chords and melody notes. compose makes a
 * blank buffer of the piece's full length, and each part then adds its notes to it at times
 * counted in bars and beats. The arpeggio, pad and bass share a note cache, while the melody and
 * drums call the synth directly. The echo rewrites whatever the buffer holds at that moment, so
 * the order of the calls in compose decides which parts are echoed.
 */
#include "content/sounds/MenuMusic.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace cueless {
namespace {

// At 100 beats a minute a beat lasts 0.6 s, and a bar of four beats 2.4 s.
constexpr float kBeat = 60 / MenuMusic::kBeatsPerMinute;  // seconds
constexpr float kBar = kBeat * MenuMusic::kBeatsPerBar;

// The numbers are MIDI notes, turned into hertz only when a note is placed. The arpeggio picks
// from the four notes by index.
struct Chord {
  int bass;
  std::array<int, 4> notes;
};

const Chord kC{36, {60, 64, 67, 71}};
const Chord kAm{45, {57, 60, 64, 67}};
const Chord kF{41, {53, 57, 60, 64}};
const Chord kG{43, {55, 59, 62, 67}};
const Chord kG7{43, {55, 59, 62, 65}};
const Chord kDm{38, {53, 57, 60, 62}};
const Chord kEm{40, {52, 55, 59, 62}};

// Two chords a bar, one for each half.
const std::array<const Chord*, 2 * MenuMusic::kBars> kHalves{
    &kC, &kC, &kAm, &kAm, &kF,  &kF,  &kG,  &kG,   // statement
    &kC, &kC, &kAm, &kAm, &kDm, &kDm, &kG7, &kG7,  // answer
    &kF, &kF, &kEm, &kEm, &kDm, &kDm, &kG7, &kG7,  // bridge
    &kF, &kF, &kG,  &kG,  &kEm, &kAm, &kDm, &kG7,  // turnaround into the top
};

struct Note {
  int bar;
  float beat, beats;
  int midi;
};

const Note kMelody[] = {
    {0, 0, 1.5f, 76},     {0, 1.5f, 0.5f, 74}, {0, 2, 1, 72},        {0, 3, 1, 67},        {1, 0, 1.5f, 69},
    {1, 1.5f, 0.5f, 72},  {1, 2, 2, 76},       {2, 0, 1, 77},        {2, 1, 1, 76},        {2, 2, 1, 72},
    {2, 3, 1, 69},        {3, 0, 1.5f, 74},    {3, 1.5f, 0.5f, 71},  {3, 2, 2, 67},        {4, 0, 1, 79},
    {4, 1, 0.5f, 76},     {4, 1.5f, 0.5f, 79}, {4, 2, 1.5f, 81},     {4, 3.5f, 0.5f, 79},  {5, 0, 2, 76},
    {5, 2, 1, 72},        {5, 3, 1, 74},       {6, 0, 1.5f, 77},     {6, 1.5f, 0.5f, 76},  {6, 2, 1, 74},
    {6, 3, 1, 72},        {7, 0, 3, 74},       {7, 3, 1, 71},        {8, 0.5f, 0.5f, 72},  {8, 1, 0.5f, 76},
    {8, 1.5f, 1.5f, 81},  {8, 3, 1, 79},       {9, 0, 1.5f, 79},     {9, 1.5f, 0.5f, 76},  {9, 2, 2, 71},
    {10, 0.5f, 0.5f, 69}, {10, 1, 0.5f, 72},   {10, 1.5f, 1.5f, 77}, {10, 3, 1, 76},       {11, 0, 2, 74},
    {12, 0, 1, 81},       {12, 1, 1, 79},      {12, 2, 1, 77},       {12, 3, 1, 76},       {13, 0, 1.5f, 74},
    {13, 1.5f, 0.5f, 76}, {13, 2, 2, 79},      {14, 0, 1, 76},       {14, 1, 1, 74},       {14, 2, 2, 72},
    {15, 0, 1, 74},       {15, 1, 1, 77},      {15, 2, 1.5f, 71},    {15, 3.5f, 0.5f, 74},
};

// Indices into a chord's notes, one for each eighth of a bar. The first four serve the bar's first
// half, the last four its second.
const int kArpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 3};

struct Voice {
  // Must differ between voices: the cache key leaves out shape and envelope, so two voices sharing
  // an id would get each other's notes.
  int id;  // tells the instruments apart in the note cache
  Synth::Waveform shape;
  float attack, decay, release, vibratoHz, vibratoDepth;
};

// Renders each distinct note once; the piece reuses them many times.
class NoteCache {
 public:
  explicit NoteCache(const Synth& synth) : synth_(synth) {}
  // The returned reference stays good while later notes are added, because a std::map does not
  // move its elements. Hertz and length are matched exactly, so a length that differs by rounding
  // alone is rendered again.
  const Wave& get(const Voice& v, float hz, float length) {
    auto key = std::make_tuple(v.id, hz, length);
    auto found = notes_.find(key);
    if (found != notes_.end()) return found->second;
    Wave w = Synth::blank(length);
    synth_.tone(w,
                {.length = length,
                 .hz = hz,
                 .attack = v.attack,
                 .decay = v.decay,
                 .release = v.release,
                 .vibratoHz = v.vibratoHz,
                 .vibratoDepth = v.vibratoDepth},
                v.shape);
    return notes_.emplace(key, std::move(w)).first->second;
  }

 private:
  const Synth& synth_;
  std::map<std::tuple<int, float, float>, Wave> notes_;
};

// The level is applied while mixing and is not part of the cache key, so loud and soft strokes of
// a note share one rendering.
void place(Wave& out, NoteCache& cache, const Voice& v, int midi, float start, float length, float level) {
  Synth::add(out, cache.get(v, Synth::midiHz(static_cast<float>(midi)), length), start, level, true);
}

// Sustained chords, one per run of equal halves.
void pad(Wave& out, NoteCache& cache) {
  const Voice v{0, Synth::Waveform({1, 0.5f, 0.25f, 0.12f, 0.06f}), 0.35f, 0, 0.6f, 0, 0};
  for (std::size_t i = 0; i < kHalves.size();) {
    // Compares addresses, not notes, so a chord must be the same object to be held on. Halves 0
    // and 1 both point to kC and become one run.
    std::size_t end = i + 1;
    while (end < kHalves.size() && kHalves[end] == kHalves[i]) ++end;
    const float start = i * kBar / 2;
    // Each half lasts 1.2 s, so a run of two gives 2.9 s: the extra half second overlaps the next
    // chord and covers the change.
    const float length = (end - i) * kBar / 2 + 0.5f;
    for (int midi : kHalves[i]->notes) place(out, cache, v, midi, start, length, 0.08f);
    i = end;
  }
}

void arpeggio(Wave& out, NoteCache& cache) {
  const Voice v{1, Synth::Waveform({1, 0.4f, 0.1f, 0.05f}), 0.004f, 0.35f, 0.15f, 0, 0};
  for (std::size_t half = 0; half < kHalves.size(); ++half)
    for (int step = 0; step < 4; ++step) {
      const int index = kArpeggio[(half % 2) * 4 + step];
      const float level = step % 2 == 0 ? 0.1f : 0.075f;
      // Sounds an octave above the chord, one note every 0.3 s. Half 1, step 0 reads index 2 of
      // kC, so 67 becomes 79 at 1.2 s. Each note lasts 0.6 s and rings on under the next.
      place(out, cache, v, kHalves[half]->notes[index] + 12, (half * 4 + step) * kBeat / 2, 0.6f, level);
    }
}

void bass(Wave& out, NoteCache& cache) {
  const Voice v{2, Synth::Waveform({1, 0.35f, 0.1f}), 0.006f, 0.6f, 0.06f, 0, 0};
  for (std::size_t half = 0; half < kHalves.size(); ++half) {
    const int root = kHalves[half]->bass;
    const float start = half * kBar / 2;
    place(out, cache, v, root, start, 1.5f * kBeat, 0.35f);
    // Fills the last half beat of the two-beat half: a fifth above the root in a bar's first half,
    // an octave above in its second. Over kC a bar runs 36, 43, 36, 48.
    place(out, cache, v, root + (half % 2 == 0 ? 7 : 12), start + 1.5f * kBeat, 0.5f * kBeat, 0.28f);
  }
}

// Rendered in place: the tune hardly repeats a note of the same length.
void melody(Wave& out, const Synth& synth) {
  const Synth::Waveform flute({1, 0.22f, 0.12f, 0.04f});
  // The added 0.15 s matches the release and ties the notes together: a one-beat note lasts 0.6 *
  // 0.95 + 0.15 = 0.72 s, 0.12 s into the next beat.
  for (const Note& n : kMelody)
    synth.tone(out,
               {.start = n.bar * kBar + n.beat * kBeat,
                .length = n.beats * kBeat * 0.95f + 0.15f,
                .hz = Synth::midiHz(static_cast<float>(n.midi)),
                .level = 0.22f,
                .attack = 0.02f,
                .decay = 1.2f,
                .release = 0.15f},
               flute, true);
}

// Each drum sound is rendered once, up front, and then mixed in wherever the pattern needs it.
void drums(Wave& out, Synth& synth) {
  Wave kick = Synth::blank(0.25f);
  synth.tone(kick,
             {.length = 0.25f, .hz = 110, .endHz = 45, .attack = 0.001f, .decay = 0.08f, .release = 0.03f});
  Wave hat = Synth::blank(0.04f);
  synth.burst(hat, 0, 0.04f, 1, 0.0005f, 0.008f);
  Synth::highpass(hat, 6000);
  Wave hiss = Synth::blank(0.15f);
  synth.burst(hiss, 0, 0.15f, 1, 0.001f, 0.05f);
  Wave brush = Synth::blank(0.15f);
  Synth::resonate(hiss, brush, {1800, 0.0008f, 1});
  synth.tone(brush, {.length = 0.15f, .hz = 190, .level = 0.3f, .attack = 0.001f, .decay = 0.03f});
  for (int bar = 0; bar < MenuMusic::kBars; ++bar) {
    const float at = bar * kBar;
    Synth::add(out, kick, at, 0.45f, true);
    Synth::add(out, kick, at + 2 * kBeat, 0.4f, true);
    // An extra soft kick in the last bar of each group of four (bars 3, 7, 11 and 15), half a beat
    // after the second one.
    if (bar % 4 == 3) Synth::add(out, kick, at + 2.5f * kBeat, 0.25f, true);
    Synth::add(out, brush, at + kBeat, 0.12f, true);
    Synth::add(out, brush, at + 3 * kBeat, 0.12f, true);
    for (int eighth = 0; eighth < 8; ++eighth)
      Synth::add(out, hat, at + eighth * kBeat / 2, eighth % 2 ? 0.05f : 0.025f, true);
  }
}

// Feed-forward echo taps, in place: going backwards, every tap still reads the
// dry signal, except where it wraps past the start into the end, kept aside.
void echo(Wave& w, std::initializer_list<std::pair<float, float>> taps) {
  std::vector<std::pair<int, float>> delays;
  int longest = 0;
  for (const auto& [seconds, gain] : taps) {
    delays.emplace_back(Synth::samples(seconds), gain);
    longest = std::max(longest, delays.back().first);
  }
  const int n = static_cast<int>(w.size());
  // Copied before the loop starts, since the loop overwrites the end of the wave first. The wave
  // must be at least as long as the longest delay, or this would reach back before its beginning.
  const Wave tail(w.end() - longest, w.end());
  // A negative index counts back from the end of the piece: -1 reads the last dry sample. No delay
  // exceeds longest, so the index into tail cannot fall below 0.
  auto dry = [&](int i) { return i >= 0 ? w[i] : tail[longest + i]; };
  // Delays must be at least one sample, so that each read lands on an earlier sample this loop has
  // not changed yet.
  for (int i = n - 1; i >= 0; --i)
    for (const auto& [delay, gain] : delays) w[i] += gain * dry(i - delay);
}

}  // namespace

Wave MenuMusic::compose() {
  Wave out = Synth::blank(length());
  NoteCache cache(synth_);
  // The keys and the tune echo, a dotted eighth and then a dotted quarter on.
  arpeggio(out, cache);
  melody(out, synth_);
  echo(out, {{0.75f * kBeat, 0.28f}, {1.5f * kBeat, 0.12f}});
  // Added after the echo, so the chords, bass and drums stay dry.
  pad(out, cache);
  bass(out, cache);
  drums(out, synth_);
  return out;
}

}  // namespace cueless
