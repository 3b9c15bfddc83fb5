#pragma once
// What the scenes of one run share and build only once: the synthesised
// sound clips. Made by registerScenes and held by every scene builder, so it
// outlives every scene (components keep pointers to its clips).
#include <memory>

#include "content/sounds/SoundBank.h"

namespace cueless {

class ContentAssets {
 public:
  // The bank, synthesised the first time a scene asks for it.
  const SoundBank& sounds();
  const SoundClip* clip(std::string_view name) { return &sounds().get(name); }
  // A level has no music: the menu's (3 MB, half the bank), and the sound device's copy of it,
  // go once the menu scene has; the bank makes it again if the menu comes back.
  void releaseMenuMusic(AudioDevice* device);

 private:
  std::unique_ptr<SoundBank> sounds_;
};

}  // namespace cueless
