#pragma once
// The start countdown: "3", "2", "1", "GO" in the middle of the screen, one a
// second with the countdown clip's beeps. Its "Countdown" animation calls
// SetCountdownStart() at its start and SetCountdownEnd() as "GO" fades out.
#include "core/Scene.h"
#include "core/Ui.h"

namespace cueless {

class StartCountdown;

namespace ui {

// Seconds from the first beep to the end of the countdown, when play begins.
inline constexpr float kCountdownSeconds = 3.5f;

// The display object "countdownCanvas", carrying the StartCountdown, its
// animation player and its sound source.
StartCountdown& buildCountdownDisplay(Scene& scene, SceneObject& canvas);

}  // namespace ui
}  // namespace cueless
