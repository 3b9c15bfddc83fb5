#include "content/ui/PauseScreens.h"

#include <utility>
#include <vector>

#include "content/ui/SettingsScreen.h"
#include "content/ui/UiKit.h"
#include "flow/GameController.h"
#include "flow/LevelManager.h"

namespace cueless::ui {

namespace {

// At the level's opening the record panel stands in the side place (upright,
// below the ball), so the rack at the table's far end stays in view; the
// countdown's disc takes its place once it fades. Paused, the pause menu
// stands beside it (upright, above it), the two cards of one size.
constexpr Vec2 kCardSize = kSideCard;
constexpr Rgba kRecordBackdrop = Rgba::bytes(14, 18, 28, 250);  // nothing behind it shows through
// The pause menu's buttons, two to a row below its title.
constexpr float kGridTop = 140;
constexpr float kGridSide = 40;
constexpr Vec2 kControlsAt{0, -60};
constexpr Vec2 kControlsSize{1100, 900};
constexpr Rgba kDeepScrim = Rgba::bytes(4, 6, 10, 250);
constexpr float kRoundButton = 112;  // as big as the HUD's round buttons

// Resume and Retry, Settings and Controls, then the way out across the card.
void pauseButtons(Scene& scene, SceneObject& card, LevelManager& level) {
  const float half = (kCardSize.x - 2 * kGridSide - style::kGap) / 2;
  const float step = style::kButtonHeight + style::kGap;
  const float left = -(half + style::kGap) / 2, right = -left;
  const struct {
    const char* name;
    const char* text;
    void (LevelManager::*call)();
    Vec2 at;
    float width;
    Rgba colour;
  } buttons[] = {
      {"resumeButton", "Resume", &LevelManager::Resume, {left, 0}, half, style::kPrimary},
      {"retryButton", "Retry", &LevelManager::Retry, {right, 0}, half, style::kButton},
      {"settingsButton", "Settings", &LevelManager::Settings, {left, -step}, half, style::kButton},
      {"controlsButton", "Controls", &LevelManager::Controls, {right, -step}, half, style::kButton},
      {"exitToMenuButton",
       "Exit to menu",
       &LevelManager::ExitToMenu,
       {0, -2 * step},
       kCardSize.x - 2 * kGridSide,
       style::kButton},
  };
  for (const auto& b : buttons)
    button(
        scene, b.name, card, at({0.5f, 1}, {b.at.x, b.at.y - kGridTop}, {b.width, style::kButtonHeight}),
        b.text, [&level, call = b.call] { (level.*call)(); }, b.colour);
}

Screen pauseMenu(Scene& scene, SceneObject& canvas, LevelManager& level) {
  const Screen menu = screen(scene, "pauseMenuCanvas", canvas, {0, 0}, kCardSize, "Paused");
  menu.card->ui()->rect = sidePlace(kCardSize, kCardSize.x + kCardGap);
  menu.card->ui()->portraitRect = uprightPlace(kCardSize, kCardSize.y + kCardGap);
  pauseButtons(scene, *menu.card, level);
  scene.find("resumeButton")->uiAs<UiButton>()->shortcut = Key::Escape;
  return menu;
}

UiPanel& controlsScreen(Scene& scene, SceneObject& canvas, LevelManager& level) {
  const Screen s = screen(scene, "controlsCanvas", canvas, kControlsAt, kControlsSize, "Controls");
  constexpr float kSide = 50;
  controlRows(
      scene, *s.card, "controlsRow", 150, kControlsSize.x - 2 * kSide,
      {
          {"Move", "W A S D or the arrow keys,\nor drag the joystick", "", "The left stick or the D-pad"},
          {"Jump", "Space, or tap the joystick\ntwice quickly", "Space, or click the joystick\ntwice quickly",
           "Press A"},
          {"Pause", "Esc, or the pause button", "", "Press Start"},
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
  UiFader& fader = element<UiFader>(scene, "highScoreLevel", canvas, sidePlace(kCardSize));
  fader.portraitRect = uprightPlace(kCardSize);
  out.highScoreLevel = &fader.object();
  out.highScoreLevelCanvas = &panel(scene, "highScoreLevelCanvas", fader.object(), fill(), kRecordBackdrop);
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
  const Screen menu = pauseMenu(scene, canvas, level);
  out.pauseMenuCanvas = menu.panel;
  out.pauseMenuCard = menu.card;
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
