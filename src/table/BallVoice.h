#pragma once
// How a ball sounds, written once for the player's ball, the menu's tilt ball
// and the object balls: a contact at a random pitch and the impact's volume,
// the dull thud of snow on snow, the trim that rings only up on the rails, the
// drop of a ball put back on the table and the pocket's sink-then-mechanism
// sequence. Silent while the sound setting is off.
#include <string_view>

#include "core/TimedSequence.h"

namespace cueless {

class Random;
class Settings;
class SoundSource;
struct SoundClip;

namespace ballVoice {
constexpr float kContactDivisor = 10;       // units/s of impact for a full-volume contact
constexpr float kSnowDivisor = 50;          // snow on snow is a quiet thud...
constexpr float kSnowPitch = 0.25f;         // ...and a low one
constexpr float kMetalSoundAbove = -0.75f;  // world height: the trim only rings for a ball up on the rails
constexpr float kDropVolume = 0.5f;         // a ball put back on the table
}  // namespace ballVoice

class BallVoice {
 public:
  // The ball's own source, the settings that say whether sound is on (none:
  // on) and the pitch range its contacts draw from.
  BallVoice(const Settings* settings, SoundSource* source, Random& random, float lowPitch, float highPitch)
      : settings_(settings), source_(source), random_(random), lowPitch_(lowPitch), highPitch_(highPitch) {}

  bool on() const;
  // A random pitch in [lowPitch, highPitch] on the source, then the clip at
  // the impact speed / 10, no cap. Draws no pitch without a source.
  void contact(const SoundClip* clip, float speed) const;
  // A contact with a snowball: the low pitch and a fifth of the volume.
  void snowThud(const SoundClip* clip, float speed) const;
  // A contact with a part of the table by its tag: the bed, the wood or the
  // metal trim, which rings only for a ball this high. Silent for another tag.
  void tablePart(std::string_view tag, const SoundClip* table, const SoundClip* wood, const SoundClip* metal,
                 float speed, float height) const;
  // The jump: a random pitch, then the clip at full volume.
  void jump(const SoundClip* clip) const;
  // A one-shot at this volume on the ball's source.
  void play(const SoundClip* clip, float volume) const;
  // A ball put back on the table, on the table's source.
  void drop(SoundSource* tableSource, const SoundClip* ballDrop) const;
  // The sink on the ball's source, then, the sink's length later, the
  // mechanism on its source. Plays through whatever the setting says by then.
  static TimedSequence pocketSequence(SoundSource* source, const SoundClip* sink, Wait sinkLength,
                                      SoundSource* mechanismSource, const SoundClip* mechanism);

 private:
  // A random pitch in [lowPitch, highPitch] on the source, then the clip at this volume.
  void pitched(const SoundClip* clip, float volume) const;

  const Settings* settings_;
  SoundSource* source_;
  Random& random_;
  float lowPitch_;
  float highPitch_;
};

}  // namespace cueless
