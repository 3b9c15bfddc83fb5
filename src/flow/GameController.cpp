/*
 * Works out which mode the scene runs and paints the table cloth to suit. Creation looks the mode
 * up by build index, so that later starters can read it; the first frame then fills the palette,
 * takes the cloth surface and paints, in that order, since painting reads both. The colour comes
 * from the player's setting or, at 0, from the mode. The rest are frame rate switches and the
 * wiping of stored data.
 */
#include "flow/GameController.h"

#include "core/FieldVisitor.h"
#include "core/PreferenceStore.h"
#include "core/RunHistory.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "settings/Settings.h"

namespace cueless {

void GameController::onCreate() {
  gameController = scene().findObjectOfType<GameController>();
  settings = scene().findObjectOfType<Settings>();
  services().clock.setVSyncCount(0);
  currentScene = &scene();
  buildIndex = currentScene->buildIndex();
  mode = &gameMode(buildIndex);
}

void GameController::onFirstFrame() {
  fillPalette();
  tableCloth = tableBed ? tableBed->surface : nullptr;
  TableClothSwitch();
}

void GameController::fillPalette() {
  tableGreen = Rgba::bytes(0, 255, 0, 255);
  tableTeal = Rgba::bytes(0, 230, 230, 255);
  tableBlue = Rgba::bytes(0, 75, 255, 255);
  tableYellow = Rgba::bytes(255, 255, 0, 255);
  tableOrange = Rgba::bytes(255, 128, 0, 255);
  tableRed = Rgba::bytes(255, 0, 0, 255);
  tablePink = Rgba::bytes(255, 75, 255, 255);
  tablePurple = Rgba::bytes(128, 0, 200, 255);
  tableDarkBlue = Rgba::bytes(0, 0, 128, 255);
  tableBlack = Rgba::bytes(50, 50, 50, 255);
}

bool GameController::clothColour(int setting, Rgba& colour) const {
  const Rgba chosen[] = {tableGreen, tableTeal, tableBlue,   tableYellow,   tableOrange,
                         tableRed,   tablePink, tablePurple, tableDarkBlue, tableBlack};
  // Settings 1 to 10 pick from the list by position, so 3 reads chosen[2], blue. They apply
  // whatever the mode, which is why TableClothSwitch has to rule out NeverPainted first.
  if (setting >= 1 && setting <= 10) {
    colour = chosen[setting - 1];
    return true;
  }
  // Any other number leaves colour untouched, and the caller then paints nothing.
  if (setting != 0) return false;
  // The mode's own cloth; the menu shares UK 8 Ball's green.
  const GameMode& running = gameController ? *gameController->mode : *mode;
  switch (running.cloth) {
    case ModeCloth::Green:
      colour = tableGreen;
      return true;
    case ModeCloth::Teal:
      colour = tableTeal;
      return true;
    case ModeCloth::Blue:
      colour = tableBlue;
      return true;
    case ModeCloth::Red:
      colour = tableRed;
      return true;
    case ModeCloth::None:
    case ModeCloth::NeverPainted:
      return false;
  }
  return false;
}

void GameController::TableClothSwitch() {
  if (mode->cloth == ModeCloth::NeverPainted) return;
  Rgba colour;
  if (!settings || !clothColour(settings->tableClothPlayerPrefs, colour)) return;
  if (tableCloth) tableCloth->setColour(colour);
}

void GameController::FPSToggle30() { services().clock.setTargetFrameRate(30); }
void GameController::FPSToggle60() { services().clock.setTargetFrameRate(60); }

// Saved at once, so that a kill right after the erase cannot bring the records back.
// As HighScores::ResetPlayerPrefs: the records and the runs charted from them go together.
void GameController::ResetPlayerPrefs() {
  services().prefs->deleteAll();
  saveStore(services());
  services().history->clear();
}

void GameController::visitFields(FieldVisitor& fields) const {
  fields.field("buildIndex", buildIndex);
  // Each tag is reported under its own text, so name and value are the same string.
  for (const std::string* tag :
       {&Table, &Floor, &Pocket, &Wood, &Metal, &YellowBall, &RedBall, &BlackBall, &US1Ball, &US2Ball,
        &US3Ball, &US4Ball, &US5Ball, &US6Ball, &US7Ball, &US8Ball, &US9Ball})
    fields.field(*tag, std::string_view(*tag));
  fields.field("wait1Second", wait1Second.seconds);
  fields.require("settings", settings);
  // Only a mode with no cloth may lack a table bed; a NeverPainted one still needs it.
  if (mode->cloth != ModeCloth::None) fields.require("tableBed", tableBed);
}

}  // namespace cueless
