#pragma once
// Every sound clip of the game, synthesised at start-up: contacts, pockets,
// jingles, menu clicks, applause, fire and the menu music. No audio files.
#include <string>
#include <string_view>
#include <vector>

#include "core/Audio.h"

namespace cueless {

class SoundBank {
 public:
  SoundBank();
  // Clips are handed out by address (devices cache them by it): no copies.
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // Throws std::out_of_range for a name the bank does not hold.
  const SoundClip& get(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::vector<SoundClip> clips_;
};

}  // namespace cueless
