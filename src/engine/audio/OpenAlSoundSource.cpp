/*
 * Plays one main clip and overlapping one-shots through voices borrowed from the device. Volume,
 * pitch, loop and playing state are kept in members as well, so they survive when a reopen drops
 * the voices and takes new ones. Public calls that reach OpenAL first make the device's context
 * current, and once the device is gone they change just the members. A main_ of 0 means that no
 * voice was free; one-shots may still play.
 */
#include "engine/audio/OpenAlSoundSource.h"

#include <algorithm>

#include "engine/audio/OpenAlAudioDevice.h"

namespace cueless {
namespace {

ALint stateOf(ALuint voice) {
  ALint state = AL_STOPPED;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  return state;
}

void resumeIfPaused(ALuint voice) {
  if (voice && stateOf(voice) == AL_PAUSED) alSourcePlay(voice);
}

}  // namespace

OpenAlSoundSource::OpenAlSoundSource(OpenAlAudioDevice& device, const SoundSourceDesc& desc)
    : device_(&device), clip_(desc.clip), volume_(desc.volume), pitch_(desc.pitch), loop_(desc.loop) {
  device.makeCurrent();
  device.sources_.push_back(this);
  takeVoices();
}

void OpenAlSoundSource::takeVoices() {
  main_ = device_->takeVoice();
  if (!main_) return;
  alSourcef(main_, AL_GAIN, volume_);
  alSourcef(main_, AL_PITCH, pitch_);
  alSourcei(main_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
  // A new source stops here, since playing_ is still false. After a reopen a looping clip starts
  // again from its beginning.
  if (!loop_ || !playing_ || !clip_) return;
  // play() clears paused_, so the flag is saved first and the pause applied to the new voice.
  const bool paused = paused_;
  play();
  if (paused) pause();
}

OpenAlSoundSource::~OpenAlSoundSource() {
  if (!attached()) return;
  releaseShots();
  device_->giveBack(main_);
  device_->forget(this);
}

bool OpenAlSoundSource::attached() {
  if (!device_) return false;
  device_->makeCurrent();
  return true;
}

// The voice keeps its current buffer; the new clip is heard from the next play().
void OpenAlSoundSource::setClip(const SoundClip* clip) { clip_ = clip; }

void OpenAlSoundSource::play() {
  if (!attached() || !main_) return;
  // OpenAL refuses to change the buffer of a playing or paused voice, so the stop comes first. It
  // also makes a repeated play() restart the clip.
  alSourceStop(main_);
  ALuint buffer = clip_ ? device_->bufferFor(*clip_) : 0;
  alSourcei(main_, AL_BUFFER, static_cast<ALint>(buffer));
  if (buffer) alSourcePlay(main_);
  playing_ = buffer != 0;
  paused_ = false;
}

void OpenAlSoundSource::playOneShot(const SoundClip& clip, float volume) {
  if (!attached()) return;
  // The buffer is looked up before a voice is taken, so an empty clip returns without holding one.
  ALuint buffer = device_->bufferFor(clip);
  if (!buffer) return;
  ALuint voice = device_->takeVoice();
  if (!voice) return;
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
  // Loud impacts ask for more than 1; OpenAL holds a voice at full gain at most.
  alSourcef(voice, AL_GAIN, volume * volume_);
  alSourcef(voice, AL_PITCH, pitch_);
  alSourcePlay(voice);
  // The shot's own factor is stored so that setVolume() can scale it again: 0.5 on a source at 0.8
  // plays at 0.4.
  shots_.push_back({voice, volume});
}

void OpenAlSoundSource::stop() {
  playing_ = paused_ = false;
  if (!attached()) return;
  if (main_) alSourceStop(main_);
  releaseShots();
}

void OpenAlSoundSource::pause() {
  if (!attached()) return;
  // playing_ stays set through a pause, so that a paused loop is still restored after a reopen.
  paused_ = playing_;
  // Pausing a stopped voice does nothing, so resume cannot restart it.
  if (main_) alSourcePause(main_);
  for (const Shot& shot : shots_) alSourcePause(shot.voice);
}

void OpenAlSoundSource::resume() {
  paused_ = false;
  if (!attached()) return;
  resumeIfPaused(main_);
  for (const Shot& shot : shots_) resumeIfPaused(shot.voice);
}

// Asks OpenAL because playing_ stays true after a clip without looping has run out.
bool OpenAlSoundSource::isPlaying() const {
  if (!device_ || !main_) return false;
  device_->makeCurrent();
  return stateOf(main_) == AL_PLAYING;
}

void OpenAlSoundSource::setVolume(float volume) {
  volume_ = volume;
  if (!attached()) return;
  if (main_) alSourcef(main_, AL_GAIN, volume_);
  for (const Shot& shot : shots_) alSourcef(shot.voice, AL_GAIN, shot.volume * volume_);
}

void OpenAlSoundSource::setPitch(float pitch) {
  pitch_ = pitch;
  // Running one-shots keep the pitch they started with.
  if (attached() && main_) alSourcef(main_, AL_PITCH, pitch_);
}

void OpenAlSoundSource::setLoop(bool loop) {
  loop_ = loop;
  if (attached() && main_) alSourcei(main_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void OpenAlSoundSource::recycleFinished() {
  auto finished = [this](const Shot& shot) {
    // A paused shot is not stopped, so it keeps its voice until it is resumed and finishes.
    if (stateOf(shot.voice) != AL_STOPPED) return false;
    device_->giveBack(shot.voice);
    return true;
  };
  shots_.erase(std::remove_if(shots_.begin(), shots_.end(), finished), shots_.end());
}

void OpenAlSoundSource::releaseShots() {
  for (const Shot& shot : shots_) device_->giveBack(shot.voice);
  shots_.clear();
}

void OpenAlSoundSource::detach() {
  dropVoices();
  device_ = nullptr;
}

// Deletes the voices instead of giving them back, because the context they belong to is about to
// go. The caller must have made that context current.
void OpenAlSoundSource::dropVoices() {
  for (const Shot& shot : shots_) alDeleteSources(1, &shot.voice);
  shots_.clear();
  if (main_) alDeleteSources(1, &main_);
  main_ = 0;
}

}  // namespace cueless
