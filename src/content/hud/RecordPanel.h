#pragma once
// One mode's records on a panel: best score with its medal icon, best time,
// fewest fouls, best combo and fewest shots, the last three with a trophy.
// Every element carries the name of the HighScores field it is wired to
// (`bestScoreUK8BallText`, `trophyFinishFoulsUK8Ball`, `medalIconUK8Ball`).
//
// A level fills its record panel with its own mode:
//   hud::buildRecordPanel(scene, screens.highScoreLevelCanvas->object(), highScores, buildIndex);
// The menu's records screen calls it once per mode, each under a panel of its own.
#include "core/Scene.h"

namespace cueless {

class HighScores;

namespace hud {

// Rows start `top` reference pixels below the panel's top edge, 66 apart.
// A build index that is no mode builds nothing.
void buildRecordPanel(Scene& scene, SceneObject& panel, HighScores& records, int buildIndex, float top = 190);

}  // namespace hud
}  // namespace cueless
