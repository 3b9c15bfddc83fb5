/*
 * Chooses the pitch, volume and source for each ball sound. Apart from the pocket sequence, each
 * method asks on() first, so a changed sound setting counts from the next call. Contacts and jumps
 * share pitched(), which sets the source's pitch before it plays.
 */
#include "table/BallVoice.h"

#include "core/Audio.h"
#include "core/Services.h"
#include "flow/Rules.h"
#include "settings/Settings.h"

namespace cueless {

bool BallVoice::on() const { return Settings::soundOn(settings_); }

void BallVoice::contact(const SoundClip* clip, float speed) const {
  // An impact at 5 units/s plays at volume 0.5, one at 20 at volume 2.
  pitched(clip, speed / ballVoice::kContactDivisor);
}

void BallVoice::snowThud(const SoundClip* clip, float speed) const {
  if (!on() || !source_) return;
  source_->setPitch(ballVoice::kSnowPitch);
  if (clip) source_->playOneShot(*clip, speed / ballVoice::kSnowDivisor);
}

void BallVoice::tablePart(std::string_view tag, const SoundClip* table, const SoundClip* wood,
                          const SoundClip* metal, float speed, float height) const {
  if (tag == rules::tag::kTable) {
    contact(table, speed);
  } else if (tag == rules::tag::kWood) {
    // The limit itself is silent: trim rings at height -0.5 but not at -0.75.
    contact(wood, speed);
  } else if (tag == rules::tag::kMetal && height > ballVoice::kMetalSoundAbove) {
    contact(metal, speed);
  }
}

void BallVoice::jump(const SoundClip* clip) const { pitched(clip, 1.0f); }

// The pitch is drawn even without a clip, so a missing clip leaves the random sequence as it was.
void BallVoice::pitched(const SoundClip* clip, float volume) const {
  if (!on() || !source_) return;
  source_->setPitch(random_.range(lowPitch_, highPitch_));
  if (clip) source_->playOneShot(*clip, volume);
}

void BallVoice::play(const SoundClip* clip, float volume) const {
  // Sets no pitch, so the source keeps the one it was last given.
  if (on() && source_ && clip) source_->playOneShot(*clip, volume);
}

void BallVoice::drop(SoundSource* tableSource, const SoundClip* ballDrop) const {
  if (on() && tableSource && ballDrop) tableSource->playOneShot(*ballDrop, ballVoice::kDropVolume);
}

TimedSequence BallVoice::pocketSequence(SoundSource* source, const SoundClip* sink, Wait sinkLength,
                                        SoundSource* mechanismSource, const SoundClip* mechanism) {
  if (source && sink) source->playOneShot(*sink, 1.0f);
  // The pointers are held across this wait, so the mechanism's source and clip must outlive it.
  co_await sinkLength;
  if (mechanismSource && mechanism) mechanismSource->playOneShot(*mechanism, 1.0f);
}

}  // namespace cueless
