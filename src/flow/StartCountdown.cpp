/*
 * Runs the pause before play, driven by two calls from its animation. SetCountdownStart() shows
 * the canvas, holds play back through the level manager's countdownDone flag, sounds the clip and
 * starts the rack's exit. SetCountdownEnd() raises the same flag, which the player's ball reads
 * before it accepts a push.
 */
#include "flow/StartCountdown.h"

#include "core/AnimPlayer.h"
#include "core/FieldVisitor.h"
#include "core/Scene.h"
#include "core/Ui.h"
#include "flow/LevelManager.h"
#include "settings/Settings.h"

namespace cueless {

void StartCountdown::onCreate() {
  levelManager = scene().findObjectOfType<LevelManager>();
  settings = scene().findObjectOfType<Settings>();
  animator = object().get<AnimPlayer>();
  source = object().source();
}

void StartCountdown::onFirstFrame() {
  if (countdownCanvas) countdownCanvas->enabled = false;
}

void StartCountdown::SetCountdownStart() {
  if (countdownCanvas) countdownCanvas->enabled = true;
  // Cleared here so that a repeated countdown also holds the ball until the matching end call.
  if (levelManager) levelManager->countdownDone = false;
  const bool soundOn = cueless::Settings::soundOn(settings);
  if (soundOn && source && countdownAudio) source->playOneShot(*countdownAudio, 1.0f);
  // Plays on the rack's own AnimPlayer, not on this object's animator.
  if (startBreak) startBreak->play(breakExit);
}

void StartCountdown::SetCountdownEnd() {
  if (levelManager) levelManager->countdownDone = true;
}

void StartCountdown::visitFields(FieldVisitor& fields) const {
  fields.field("breakExit", breakExit);
  fields.require("levelManager", levelManager);
  fields.require("settings", settings);
  fields.require("animator", animator);
  fields.require("startBreak", startBreak);
  fields.require("countdownCanvas", countdownCanvas);
  fields.require("source", source);
  fields.require("countdownAudio", countdownAudio);
}

}  // namespace cueless
