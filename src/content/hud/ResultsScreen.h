#pragma once
// The rows of the results screen: the frozen figures, the three bonuses and
// the final score on its medal badge, with buttons to play again or leave.
// Every element carries the name of the ScoreManager field it is wired to.
//
// A level fills the frame its pause screens made:
//   hud::buildResultsScreen(scene, *screens.finishResultsCanvas,
//       scene.find("hideFinishResultsCanvas")->uiAs<UiPanel>(), scoreManager, levelManager);
#include "core/Scene.h"
#include "core/Ui.h"

namespace cueless {

class LevelManager;
class ScoreManager;

namespace hud {

// `frame` is the results screen's panel, which dims the game; its card (1100 x
// 820 reference pixels, its title in the top 130) is the panel's one child and
// takes the contents. `hidePanel` holds the button that hides and shows it.
void buildResultsScreen(Scene& scene, UiPanel& frame, UiPanel* hidePanel, ScoreManager& score,
                        LevelManager& level);

}  // namespace hud
}  // namespace cueless
