/*
 * Brackets the countdown with two calls from its animation. The start shows the canvas and clears
 * the level manager's countdownDone, which holds back the player's push, then sets off the sound
 * and the rack's lift. The end sets the flag again.
 */
#include "flow/StartCountdown.h"

#include "core/AnimPlayer.h"
#include "core/FieldWriter.h"
#include "core/Scene.h"
#include "core/Ui.h"
#include "core/Wiring.h"
#include "flow/LevelManager.h"
#include "settings/Settings.h"

namespace cueless {

void StartCountdown::onCreate() {
  levelManager = scene().findObjectOfType<LevelManager>();
  settings = scene().findObjectOfType<Settings>();
  animator = object().get<AnimPlayer>();
  source = object().source();
}

// Keeps the canvas out of sight until the countdown starts.
void StartCountdown::onFirstFrame() {
  if (countdownCanvas) countdownCanvas->enabled = false;
}

void StartCountdown::SetCountdownStart() {
  if (countdownCanvas) countdownCanvas->enabled = true;
  if (levelManager) levelManager->countdownDone = false;
  const bool soundOn = cueless::Settings::soundOn(settings);
  if (soundOn && source && countdownAudio) source->playOneShot(*countdownAudio, 1.0f);
  // Plays on the break object's own AnimPlayer, not on `animator`, which belongs to this object.
  if (startBreak) startBreak->play(breakExit);
}

void StartCountdown::SetCountdownEnd() {
  if (levelManager) levelManager->countdownDone = true;
}

void StartCountdown::writeFields(FieldWriter& out) const { out.field("breakExit", breakExit); }

void StartCountdown::checkWiring(WiringCheck& check) const {
  check.require("levelManager", levelManager);
  check.require("settings", settings);
  check.require("animator", animator);
  check.require("startBreak", startBreak);
  check.require("countdownCanvas", countdownCanvas);
  check.require("source", source);
  check.require("countdownAudio", countdownAudio);
}

}  // namespace cueless
