#include "app/host/PlayerAway.h"

#include "app/host/GameHost.h"
#include "core/Audio.h"
#include "core/Scene.h"
#include "flow/LevelManager.h"

namespace cueless {

void PlayerAway::see(const WindowSight& sight) {
  if (sight.lookedAway) pauseLevelInPlay();
  if (sight.hidden) setHidden(*sight.hidden);
}

// In play: the countdown is over and the game is not paused already (the pause menu, or its
// settings or controls screen, stops the time). Once the results are up the level itself opens no
// pause menu.
void PlayerAway::pauseLevelInPlay() {
  Scene* scene = host_.runtime().scene();
  LevelManager* level = scene ? scene->findObjectOfType<LevelManager>() : nullptr;
  if (!level || !level->countdownDone) return;
  if (host_.services().clock.timeScale() == 0) return;
  level->TogglePauseMenu();
}

void PlayerAway::setHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  AudioDevice* audio = host_.services().audio;
  if (!audio) return;
  if (hidden) {
    volumeBeforeHiding_ = audio->volume();
    audio->setVolume(0);
    return;
  }
  audio->setVolume(volumeBeforeHiding_);
}

}  // namespace cueless
