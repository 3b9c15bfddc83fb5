/*
 * Keeps one table that pairs each game mode with a table style, a ball set and a sky, and finds a
 * row by its build index.
 */
#include "content/levels/LevelModes.h"

namespace cueless {

const std::vector<LevelMode>& levelModes() {
  // Built on the first call and constant after, so pointers into it stay valid.
  static const std::vector<LevelMode> kLevels = {
      {&gameMode(1), TableStyle::standard(), makeUKBallSet, "sky:day"},
      {&gameMode(2), TableStyle::standard(), makeUSBallSet, "sky:dusk"},
      {&gameMode(3), TableStyle::standard(), makeNineBallSet, "sky:night"},
      {&gameMode(4), TableStyle::standard(), makeUKBallSet, "sky:dusk"},
      {&gameMode(5), TableStyle::ice(), makeUKBallSet, "sky:day"},
  };
  return kLevels;
}

const LevelMode* levelMode(int buildIndex) {
  for (const LevelMode& level : levelModes())
    if (level.mode->buildIndex == buildIndex) return &level;
  return nullptr;
}

}  // namespace cueless
