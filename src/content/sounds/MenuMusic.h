#pragma once
// The menu music: sixteen bars at 100 beats a minute, written so that the end
// runs straight on into the start.
#include "content/sounds/Synth.h"

namespace cueless {

class MenuMusic {
 public:
  static constexpr float kBeatsPerMinute = 100;
  static constexpr int kBars = 16;
  static constexpr int kBeatsPerBar = 4;
  // Seconds: 38.4 at this tempo.
  static constexpr float length() { return kBars * kBeatsPerBar * 60 / kBeatsPerMinute; }

  explicit MenuMusic(Synth& synth) : synth_(synth) {}
  Wave compose();

 private:
  Synth& synth_;
};

}  // namespace cueless
