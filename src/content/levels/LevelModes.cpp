#include "content/levels/LevelModes.h"

namespace cueless {

const std::vector<LevelMode>& levelModes() {
  static const std::vector<LevelMode> kModes = {
      {"UK8Ball", 1, "UK 8 Ball", TableStyle::standard(), makeUKBallSet, RackShape::Triangle, "sky:day"},
      {"US8Ball", 2, "US 8 Ball", TableStyle::standard(), makeUSBallSet, RackShape::Triangle, "sky:dusk"},
      {"9Ball", 3, "9 Ball", TableStyle::standard(), makeNineBallSet, RackShape::Diamond, "sky:night"},
      {"RivalReds", 4, "Rival Reds", TableStyle::standard(), makeUKBallSet, RackShape::Triangle, "sky:dusk"},
      {"Ice", 5, "Ice", TableStyle::ice(), makeUKBallSet, RackShape::Triangle, "sky:day"},
  };
  return kModes;
}

const LevelMode* levelMode(int buildIndex) {
  for (const LevelMode& mode : levelModes())
    if (mode.buildIndex == buildIndex) return &mode;
  return nullptr;
}

}  // namespace cueless
