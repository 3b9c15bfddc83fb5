/*
 * Plays sounds through OpenAL, on the default output or on a loopback device that mixes only when
 * render() is called. Sources borrow voices and clip buffers from the device, which keeps idle
 * voices and one buffer per clip for reuse. Each update() either collects finished voices or, once
 * the output is lost, tries to move everything to a new device. AL calls act on the current
 * context, so the public methods select this one first, while bufferFor(), takeVoice() and
 * giveBack() leave that to their caller.
 */
#include "engine/audio/OpenAlAudioDevice.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/OpenAlSoundSource.h"

namespace cueless {

OpenAlAudioDevice::OpenAlAudioDevice() {
  device_ = alcOpenDevice(nullptr);
  if (!device_) throw std::runtime_error("no audio output device could be opened");
  createContext();
}

// Asked of the library itself (null device), so it can be answered before any device is open.
bool OpenAlAudioDevice::loopbackAvailable() { return alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"); }

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::openLoopback(int sampleRate) {
  if (!loopbackAvailable()) throw std::runtime_error("the OpenAL library has no loopback device");
  // The loopback constructor is private, out of reach of std::make_unique.
  return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(LoopbackTag{}, sampleRate));
}

OpenAlAudioDevice::OpenAlAudioDevice(LoopbackTag, int sampleRate) {
  auto open =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  // Checked before a device is opened, so there is nothing to close on this path.
  if (!open || !supported || !render) throw std::runtime_error("the OpenAL loopback functions are missing");
  device_ = open(nullptr);
  if (!device_) throw std::runtime_error("the OpenAL loopback device could not be opened");
  if (!supported(device_, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device_);
    throw std::runtime_error("the OpenAL loopback device cannot render stereo floats at this rate");
  }
  // Key and value pairs ended by a 0. They are kept because reopen() must create its context with
  // the same format.
  attributes_ = {ALC_FORMAT_CHANNELS_SOFT,
                 ALC_STEREO_SOFT,
                 ALC_FORMAT_TYPE_SOFT,
                 ALC_FLOAT_SOFT,
                 ALC_FREQUENCY,
                 sampleRate,
                 0};
  createContext();
  renderSamples_ = render;
  openLoopbackDevice_ = open;
}

void OpenAlAudioDevice::createContext() {
  context_ = alcCreateContext(device_, attributes_.empty() ? nullptr : attributes_.data());
  if (!context_) {
    // Both callers are constructors, and a constructor that throws gets no destructor call, so the
    // device is closed here.
    alcCloseDevice(device_);
    throw std::runtime_error("no audio context could be created on the output device");
  }
  setUpContext();
}

// These settings belong to the context, not the device object, so reopen() runs this again and the
// new context gets the stored volume.
void OpenAlAudioDevice::setUpContext() {
  alcMakeContextCurrent(context_);
  // Every sound is heard as it is: no distance attenuation.
  alDistanceModel(AL_NONE);
  alListenerf(AL_GAIN, volume_);
  reportsDisconnect_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect");
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
  makeCurrent();
  for (OpenAlSoundSource* source : sources_) source->detach();
  if (!spareVoices_.empty()) alDeleteSources(static_cast<ALsizei>(spareVoices_.size()), spareVoices_.data());
  for (const auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  // A context is released before it is destroyed, and destroyed before its device closes.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenAlAudioDevice::makeCurrent() {
  // Several devices may live side by side (tests); AL calls go to the current one.
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

std::unique_ptr<SoundSource> OpenAlAudioDevice::createSource(SceneObject&, const SoundSourceDesc& desc) {
  makeCurrent();
  return std::make_unique<OpenAlSoundSource>(*this, desc);
}

void OpenAlAudioDevice::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  makeCurrent();
  alListenerf(AL_GAIN, volume_);
}

void OpenAlAudioDevice::update() {
  makeCurrent();
  // The counter starts at 60, so the first loss is acted on at once. A try resets it to 0, and the
  // next one comes 60 updates later, whether or not the first succeeded.
  ++updatesSinceReopen_;
  if (!connected()) {
    if (updatesSinceReopen_ < kUpdatesBetweenReopens) return;
    updatesSinceReopen_ = 0;
    reopen();
    return;
  }
  for (OpenAlSoundSource* source : sources_) source->recycleFinished();
}

bool OpenAlAudioDevice::connected() const {
  ALCint connected = ALC_TRUE;
  // A device without the extension cannot report a loss and counts as connected.
  if (reportsDisconnect_) alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
  return connected != ALC_FALSE;
}

// The new device and context are both created before the old ones are touched, so a failure can
// return with the old state whole.
bool OpenAlAudioDevice::reopen() {
  ALCdevice* device = openLoopbackDevice_ ? openLoopbackDevice_(nullptr) : alcOpenDevice(nullptr);
  if (!device) return false;
  ALCcontext* context = alcCreateContext(device, attributes_.empty() ? nullptr : attributes_.data());
  if (!context) {
    alcCloseDevice(device);
    return false;
  }
  // Every AL object belongs to the old context and goes with it.
  makeCurrent();
  // Voices go before buffers, since AL refuses to delete a buffer still attached to a source.
  for (OpenAlSoundSource* source : sources_) source->dropVoices();
  if (!spareVoices_.empty()) alDeleteSources(static_cast<ALsizei>(spareVoices_.size()), spareVoices_.data());
  // The old names mean nothing in the new context; left here, takeVoice() would hand them out.
  spareVoices_.clear();
  for (const auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  buffers_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
  device_ = device;
  context_ = context;
  setUpContext();
  for (OpenAlSoundSource* source : sources_) source->takeVoices();
  ++reopenings_;
  return true;
}

std::vector<float> OpenAlAudioDevice::render(int frames) {
  if (!renderSamples_) throw std::logic_error("only a loopback audio device renders on request");
  // Two floats per frame: 512 frames give 1024 samples, and zero or fewer give an empty vector.
  std::vector<float> samples(static_cast<std::size_t>(std::max(frames, 0)) * 2);
  if (frames > 0) renderSamples_(device_, samples.data(), frames);
  return samples;
}

ALuint OpenAlAudioDevice::bufferFor(const SoundClip& clip) {
  if (auto found = buffers_.find(&clip); found != buffers_.end()) return found->second;
  if (clip.samples.empty()) return 0;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // AL wants the size in bytes: 1000 mono 16-bit samples are 2000 bytes.
  alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
               static_cast<ALsizei>(clip.samples.size() * sizeof(short)), clip.sampleRate);
  buffers_.emplace(&clip, buffer);
  return buffer;
}

void OpenAlAudioDevice::releaseClip(const SoundClip& clip) {
  const auto found = buffers_.find(&clip);
  if (found == buffers_.end()) return;
  makeCurrent();
  // Clears any earlier error, so the check below sees only the deletion. If AL refuses because the
  // buffer is in use, the entry stays and a later call can try again.
  alGetError();
  alDeleteBuffers(1, &found->second);
  if (alGetError() == AL_NO_ERROR) buffers_.erase(found);
}

ALuint OpenAlAudioDevice::takeVoice() {
  if (!spareVoices_.empty()) {
    ALuint voice = spareVoices_.back();
    spareVoices_.pop_back();
    return voice;
  }
  alGetError();
  ALuint voice = 0;
  alGenSources(1, &voice);
  // The device's voices can run out; the sound is then dropped.
  if (alGetError() != AL_NO_ERROR) return 0;
  // Placed at the listener, so the sound is not panned.
  alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
  return voice;
}

void OpenAlAudioDevice::giveBack(ALuint voice) {
  if (!voice) return;
  // Stopped first, as AL rejects a buffer change on a playing source. The rest restores the
  // defaults, because takeVoice() hands out a spare voice without setting it up again.
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, 0);
  alSourcei(voice, AL_LOOPING, AL_FALSE);
  alSourcef(voice, AL_GAIN, 1.0f);
  alSourcef(voice, AL_PITCH, 1.0f);
  spareVoices_.push_back(voice);
}

void OpenAlAudioDevice::forget(OpenAlSoundSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

}  // namespace cueless
