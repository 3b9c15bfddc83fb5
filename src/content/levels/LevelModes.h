#pragma once
// The look of the five level scenes: per mode (a record of the game's mode
// table), what its scene is built from.
#include <string>
#include <vector>

#include "content/balls/BallSets.h"
#include "content/levels/BreakRack.h"
#include "content/table/Table.h"
#include "flow/GameMode.h"

namespace cueless {

struct LevelMode {
  const GameMode* mode = nullptr;  // scene name, build index, title, rules, rack
  TableStyle table;
  // The templates the mode racks: 15 for the triangle (LevelManager's
  // ballList8Ball) or 9 for the diamond (ballList9Ball).
  std::vector<SceneObject*> (*ballSet)(Scene&, const BallTemplateHook&) = nullptr;
  std::string sky;
};

const std::vector<LevelMode>& levelModes();
// The level of a build index; null for one that is no level.
const LevelMode* levelMode(int buildIndex);

}  // namespace cueless
