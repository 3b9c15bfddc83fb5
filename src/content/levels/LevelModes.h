#pragma once
// The five level scenes as one table of records: what sets each mode's
// scene apart from the others.
#include <string>
#include <vector>

#include "content/balls/BallSets.h"
#include "content/levels/BreakRack.h"
#include "content/table/Table.h"

namespace cueless {

struct LevelMode {
  std::string sceneName;
  int buildIndex = 0;
  std::string title;  // as the player reads it
  TableStyle table;
  // The templates the mode racks: 15 for the triangle (LevelManager's
  // ballList8Ball) or 9 for the diamond (ballList9Ball).
  std::vector<SceneObject*> (*ballSet)(Scene&, const BallTemplateHook&) = nullptr;
  RackShape rack = RackShape::Triangle;
  std::string sky;
};

const std::vector<LevelMode>& levelModes();
// The mode of a build index; null for one that is no level.
const LevelMode* levelMode(int buildIndex);

}  // namespace cueless
