#include "content/ui/PauseScreens.h"

#include <utility>
#include <vector>

#include "content/ui/SettingsScreen.h"
#include "content/ui/UiKit.h"
#include "flow/GameController.h"
#include "flow/LevelManager.h"

namespace cueless::ui {

namespace {

// The pause menu stands right of centre and the record panel left of it, so
// both show at once. The record panel keeps clear of the score above it, the
// clock and the joystick's ring below it.
constexpr Vec2 kPauseAt{380, 0};
constexpr Vec2 kPauseSize{620, 820};
// Hung from the top edge: on a phone held upright the player's ball sits
// mid-screen, under a card centred there.
constexpr Vec2 kRecordAt{-250, -170};
constexpr Vec2 kRecordSize{620, 540};
// Upright, the record panel hangs in the middle under the score and the
// clock, and the pause menu stands below it, in reach of a thumb.
constexpr Vec2 kUprightRecordAt{0, -250};
constexpr Vec2 kUprightPauseAt{0, -150};
// Below the clock and between the corner pills, so no HUD pill is cut.
constexpr Vec2 kControlsAt{0, -60};
constexpr Vec2 kControlsSize{1100, 900};
constexpr float kColumnButton = 460;
constexpr Rgba kDeepScrim = Rgba::bytes(4, 6, 10, 250);
constexpr float kRoundButton = 112;  // as big as the HUD's round buttons

UiPanel& pauseMenu(Scene& scene, SceneObject& canvas, LevelManager& level) {
  const Screen menu = screen(scene, "pauseMenuCanvas", canvas, kPauseAt, kPauseSize, "Paused");
  buttonColumn(scene, *menu.card, 150, kColumnButton,
               {{"resumeButton", "Resume", [&level] { level.Resume(); }, style::kPrimary},
                {"retryButton", "Retry", [&level] { level.Retry(); }},
                {"settingsButton", "Settings", [&level] { level.Settings(); }},
                {"controlsButton", "Controls", [&level] { level.Controls(); }},
                {"exitToMenuButton", "Exit to menu", [&level] { level.ExitToMenu(); }}});
  scene.find("resumeButton")->uiAs<UiButton>()->shortcut = Key::Escape;
  menu.card->ui()->portraitRect = centred(kUprightPauseAt, kPauseSize);
  return *menu.panel;
}

UiPanel& controlsScreen(Scene& scene, SceneObject& canvas, LevelManager& level) {
  const Screen s = screen(scene, "controlsCanvas", canvas, kControlsAt, kControlsSize, "Controls");
  constexpr float kSide = 50;
  controlRows(scene, *s.card, "controlsRow", 150, kControlsSize.x - 2 * kSide,
              {
                  {"Move", "W A S D or the arrow keys,\nor drag the joystick"},
                  {"Jump", "Space, or tap the joystick\ntwice quickly",
                   "Space, or click the joystick\ntwice quickly"},
                  {"Pause", "Esc, or the pause button"},
                  {"Look around", "Drag on the table", "Drag the mouse on the table"},
                  {"Turn round", "Double tap the table,\nor the camera button",
                   "Double-click the table,\nor the camera button"},
              });
  button(scene, "controlsBackButton", *s.card, at({0.5f, 0}, {0, 40}, {420, style::kButtonHeight}), "Back",
         [&level] { level.Controls(); })
      .shortcut = Key::Escape;
  return *s.panel;
}

void recordPanel(Scene& scene, SceneObject& canvas, const std::string& modeTitle, PauseScreens& out) {
  UiFader& fader = element<UiFader>(scene, "highScoreLevel", canvas, at({0.5f, 1}, kRecordAt, kRecordSize));
  fader.portraitRect = at({0.5f, 1}, kUprightRecordAt, kRecordSize);
  out.highScoreLevel = &fader.object();
  out.highScoreLevelCanvas = &panel(scene, "highScoreLevelCanvas", fader.object(), fill(), style::kScreen);
  SceneObject& panelObject = out.highScoreLevelCanvas->object();
  label(scene, "highScoreLevelMode", panelObject, at({0.5f, 1}, {0, -40}, {540, 80}), modeTitle,
        style::kTitleSize, true, TextAlign::Centre, style::kGold);
  label(scene, "highScoreLevelTitle", panelObject, at({0.5f, 1}, {0, -124}, {540, 60}), "Records",
        style::kHeadingSize, false, TextAlign::Centre, style::kMuted);
}

}  // namespace

void buildResultsFrame(Scene& scene, SceneObject& canvas, LevelManager& level, PauseScreens& out) {
  out.finishResultsCanvas =
      screen(scene, "finishResultsCanvas", canvas, {0, 0}, {1100, 820}, "Results").panel;
  out.finishResultsCanvas->enabled = false;
  UiPanel& hidePanel =
      panel(scene, "hideFinishResultsCanvas", canvas, at({1, 0}, {-32, 32}, {kRoundButton, kRoundButton}));
  hidePanel.enabled = false;
  out.hideFinishResultsCanvas = &hidePanel;
  UiButton& hide = iconButton(scene, "toggleFinishResultsButton", hidePanel.object(),
                              centred({0, 0}, {kRoundButton, kRoundButton}), "",
                              [&level] { level.ToggleFinishResults(); });
  out.hideIcon = &element<UiImage>(scene, "hideIcon", hide.object(), fill(24));
  out.hideIcon->shape = ImageShape::Icon;
  out.hideIcon->icon = "hide";
}

void buildPauseScreens(Scene& scene, SceneObject& canvas, LevelManager& level, Settings& settings,
                       GameController& game, const std::string& modeTitle, PauseScreens& out) {
  out.pauseMenuCanvas = &pauseMenu(scene, canvas, level);
  // The record panel shows beside the pause menu, over its dimming.
  recordPanel(scene, canvas, modeTitle, out);
  out.settingsCanvas =
      &buildSettingsScreen(scene, canvas, "settingsCanvas", settings, game, [&level] { level.Settings(); });
  // The settings card takes nearly the whole screen: a deep dimming hides
  // the HUD pills its edges would otherwise cut.
  out.settingsCanvas->colour = kDeepScrim;
  out.controlsCanvas = &controlsScreen(scene, canvas, level);
  for (UiPanel* p : {out.pauseMenuCanvas, out.settingsCanvas, out.controlsCanvas}) p->enabled = false;
}

}  // namespace cueless::ui
