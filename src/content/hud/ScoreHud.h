#pragma once
// The score keeper's heads-up display: the score over its badge, the points
// of the last good pot and the last foul under it, the combo with its gauge,
// the shot counter and the balls left with the icon of the ball that is on.
// Every element carries the name of the ScoreManager field it is wired to.
//
// A level builds it after the level HUD, handing over the places that HUD
// made for the corner groups and the clock:
//   hud::HudObjects hud = hud::buildHud(scene, canvas, scoreManager,
//       {scene.find("ballsLeftContainerTransform"), scene.find("shotsTakenContainerTransform"),
//        levelHud.timerText->object().parent()->uiAs<UiPanel>(), levelHud.staticCanvas});
//   hud::wirePockets(scene, *hud.ballsLeftIconAnimator);  // once the pockets exist
#include "core/Scene.h"
#include "core/Ui.h"

namespace cueless {

class AnimPlayer;
class ScoreManager;

namespace hud {

// Where the level wants the groups that move with the joystick, and its clock
// panel; a group without a place gets a corner of its own.
struct HudPlaces {
  SceneObject* ballsLeftContainer = nullptr;
  SceneObject* shotsTakenContainer = nullptr;
  UiPanel* timerCanvas = nullptr;
  UiPanel* staticCanvas = nullptr;  // a full-screen panel of the level's, or one of its own
  // The mode counts no balls down and the icon shows the next ball's colour
  // alone (9 Ball): a caption says so where the count would stand.
  bool nextBallOnly = false;
};

struct HudObjects {
  UiImage* ballsLeftIcon = nullptr;
  AnimPlayer* ballsLeftIconAnimator = nullptr;  // plays "BallsLeftIcon", a short pulse
};

// Seconds the balls-left icon pulses for after a pot.
inline constexpr float kBallsLeftPulseSeconds = 0.5f;

HudObjects buildHud(Scene& scene, SceneObject& canvas, ScoreManager& score, const HudPlaces& places = {});
// Gives every pocket of the scene the balls-left icon's animation.
void wirePockets(Scene& scene, AnimPlayer& ballsLeftIconAnimator);

}  // namespace hud
}  // namespace cueless
