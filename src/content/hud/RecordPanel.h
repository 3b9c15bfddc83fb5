#pragma once
// One mode's records as five rows: best score with the mode's medal icon,
// best time, fewest fouls, best combo and fewest shots, the last three with a
// trophy. Every element carries the name of the records field it is wired to
// (`bestScoreUK8BallText`, `trophyFinishFoulsUK8Ball`, `medalIconUK8Ball`), so
// a scene holds each mode's rows once.
//
// A level fills its record panel with its own mode:
//   hud::buildRecordPanel(scene, screens.highScoreLevelCanvas->object(), highScores, gameMode(1));
// A records screen lays modes side by side, one column each, under columns of
// its own, e.g. three of width 520 on a 1920-wide screen:
//   for (const GameMode* m : modes) hud::buildRecordPanel(scene, column(m), highScores, *m, 40, 520);
#include <optional>

#include "core/Scene.h"
#include "core/Ui.h"

namespace cueless {

class HighScores;
struct GameMode;

namespace hud {

// The height of the five rows, in reference pixels (stack columns by it).
float recordRowsHeight();

// Builds the rows under `parent`, centred across it and starting `top`
// reference pixels below its top edge, each `width` wide (at least 400: the
// caption, the value and the icon keep their sizes, the caption takes what is
// left). A mode without records builds nothing.
void buildRecordPanel(Scene& scene, SceneObject& parent, HighScores& records, const GameMode& mode,
                      float top = 190, float width = 540);

// The chart of the mode's runs in `rect` under `parent`: a card with the final score on the left
// half and the time on the right, each over its medal bands, and the line said in its place
// while there are no runs. A mode without records builds nothing.
void buildRunsChart(Scene& scene, SceneObject& parent, HighScores& records, const GameMode& mode,
                    const UiRect& rect, const std::optional<UiRect>& portraitRect = std::nullopt);

}  // namespace hud
}  // namespace cueless
