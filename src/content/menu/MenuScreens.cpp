#include "content/menu/MenuScreens.h"

#include <string>
#include <utility>
#include <vector>

#include "content/hud/RecordPanel.h"
#include "content/ui/SettingsScreen.h"
#include "content/ui/UiKit.h"
#include "core/Services.h"
#include "flow/GameMode.h"
#include "flow/MainMenu.h"
#include "records/HighScores.h"

namespace cueless::ui {

namespace {

constexpr Vec2 kMenuCard{720, 920};
constexpr Vec2 kMenuCardAt{0, 50};  // above the information panel
constexpr float kColumnButton = 520;
constexpr float kFirstButton = 150;  // below a card's top edge, under its title
constexpr Vec2 kCorner{112, 112};    // the hide button
constexpr float kCornerMargin = 32;
constexpr Vec2 kBackButton{420, style::kButtonHeight};
constexpr float kRecordColumn = 600;  // between the centres of two modes' records
constexpr Vec2 kRecordBlock{580, 470};
constexpr float kRecordStack = kRecordBlock.y + 10;  // between two blocks' tops, upright
constexpr float kRecordRows = 110;                   // below a block's top, under the mode's name
// The chart of a mode's runs: under its records side by side, beside them upright.
constexpr float kRunsChartHeight = 250;
constexpr float kRunsChartGap = 10;
constexpr float kUprightColumn = 600;  // between the records and the chart, upright
constexpr Vec2 kControlsCard{1240, 900};
// Two lines, the time over the best, narrow enough to stand left of the
// table's corner pocket on a 4:3 screen too.
constexpr Vec2 kRunPanel{300, 150};
constexpr float kRunLine = 60;
constexpr Vec2 kUprightRunPanel{620, 84};
constexpr float kInfoTextSize = 30;

using Method = void (MainMenu::*)();

ButtonDesc call(MainMenu& menu, std::string name, std::string text, Method method,
                Rgba colour = style::kButton) {
  return {std::move(name), std::move(text), [&menu, method] { (menu.*method)(); }, colour};
}

void backButton(Scene& scene, SceneObject& card, const std::string& name, MainMenu& menu, Method method) {
  button(scene, name, card, at({0.5f, 0}, {0, 40}, kBackButton), "Back", [&menu, method] {
    (menu.*method)();
  }).shortcut = Key::Escape;
}

// A card of buttons; the last one leads back.
UiPanel& buttonScreen(Scene& scene, SceneObject& canvas, const std::string& name, const std::string& title,
                      float height, const std::vector<ButtonDesc>& buttons) {
  const Screen s = screen(scene, name, canvas, {0, 0}, {kMenuCard.x, height}, title);
  buttonColumn(scene, *s.card, kFirstButton, kColumnButton, buttons);
  // Escape leads back, as the screen's last button does.
  scene.find(buttons.back().name)->uiAs<UiButton>()->shortcut = Key::Escape;
  return *s.panel;
}

void musicToggle(Scene& scene, SceneObject& card, MainMenu& menu) {
  UiPanel& row =
      panel(scene, "musicRow", card, at({0.5f, 0}, {0, 40}, {kColumnButton, 96}), style::kCard, 20);
  UiToggle& toggle = element<UiToggle>(scene, "musicToggle", row.object(), at({0, 0.5f}, {24, 0}, {300, 72}));
  toggle.label = "Music";
  toggle.fontSize = style::kChoiceTextSize;
  toggle.setIsOnWithoutNotify(true);
  toggle.onValueChanged = [&menu](bool) { menu.MainMenuMusicSettings(); };
  menu.musicToggle = &toggle;
  UiImage& icon = element<UiImage>(scene, "musicToggleImg", row.object(), at({1, 0.5f}, {-36, 0}, {64, 64}));
  icon.shape = ImageShape::Icon;
  icon.icon = "music";
  menu.musicToggleImg = &icon;
}

// The settings card spans the screen, the hide button's corner and the hint's foot too; a records
// card, with its charts, reaches the hint's foot. What a screen covers steps aside while it is up,
// and Back leads out of it.
void asideForScreens(const MainMenu& menu) {
  const auto up = [](const UiPanel* screen) { return screen && screen->enabled; };
  const bool settings = up(menu.mainSettingsCanvas);
  const bool records = up(menu.mainHighScoresCanvas) || up(menu.mainExtraHighScoresCanvas);
  if (UiElement* hide = menu.mainMenuHideIcon ? menu.mainMenuHideIcon->parentElement() : nullptr)
    hide->enabled = !settings;
  // The menu shows the hint itself whenever a screen is up: what steps aside is its holder.
  if (UiElement* holder = menu.mainInfoCanvas ? menu.mainInfoCanvas->parentElement() : nullptr)
    holder->enabled = !settings && !records;
}

// After the button's own work, what the screens cover follows them.
void thenAside(Scene& scene, const std::string& name, const MainMenu& menu) {
  UiButton& button = *scene.find(name)->uiAs<UiButton>();
  button.onClick = [click = button.onClick, &menu] {
    click();
    asideForScreens(menu);
  };
}

void infoPanel(Scene& scene, SceneObject& canvas, MainMenu& menu) {
  // Low enough to clear the bottom of every screen's card but the settings'.
  SceneObject& holder = panel(scene, "mainInfoHolder", canvas, fill()).object();
  UiPanel& info =
      panel(scene, "mainInfoCanvas", holder, at({0.5f, 0}, {0, 12}, {1200, 60}), style::kHudPill, 30);
  label(scene, "mainInfoText", info.object(), fill(),
        "Hide the menu with the eye button to play the tilt table", kInfoTextSize, false, TextAlign::Centre,
        style::kText)
      .padText = "Press B to hide the menu and play the tilt table";
  menu.mainInfoCanvas = &info;
}

// Quit only where the program can end itself; without it the card is a button shorter.
UiPanel& mainScreen(Scene& scene, SceneObject& canvas, MainMenu& menu) {
  std::vector<ButtonDesc> buttons = {call(menu, "playButton", "Play", &MainMenu::Play, style::kPrimary),
                                     call(menu, "extraButton", "Extra modes", &MainMenu::Extra),
                                     call(menu, "controlsButton", "Controls", &MainMenu::Controls),
                                     {"settingsButton", "Settings", [&menu] {
                                        menu.Settings();
                                        asideForScreens(menu);
                                      }}};
  const Platform* platform = scene.services().platform;
  const bool quittable = !platform || platform->canQuit();
  if (quittable) buttons.push_back(call(menu, "quitGameButton", "Quit", &MainMenu::QuitGame, style::kDanger));
  const Vec2 card{kMenuCard.x, kMenuCard.y - (quittable ? 0 : style::kButtonHeight + style::kGap)};
  const Screen s = screen(scene, "mainMenuCanvas", canvas, kMenuCardAt, card, "Cueless");
  buttonColumn(scene, *s.card, kFirstButton, kColumnButton, buttons);
  musicToggle(scene, *s.card, menu);
  return *s.panel;
}

// One mode's records under its name, in a block of the records screen.
// Side by side, or one under another on a phone held upright (the k-th).
void recordBlock(Scene& scene, SceneObject& card, HighScores& records, const GameMode& mode, float x, int k) {
  const std::string name = "records" + std::string(mode.sceneName);
  const float uprightTop = -150 - static_cast<float>(k) * kRecordStack;
  UiPanel& block = panel(scene, name, card, at({0.5f, 1}, {x, -150}, kRecordBlock));
  block.portraitRect = at({0.5f, 1}, {-kUprightColumn / 2, uprightTop}, kRecordBlock);
  label(scene, name + "Mode", block.object(), at({0.5f, 1}, {0, -20}, {kRecordBlock.x, 70}),
        std::string(mode.title), style::kHeadingSize, true, TextAlign::Centre, style::kGold);
  hud::buildRecordPanel(scene, block.object(), records, mode, kRecordRows);
  const float chartTop = uprightTop - kRecordRows;  // level with the rows
  hud::buildRunsChart(
      scene, card, records, mode,
      at({0.5f, 1}, {x, -150 - kRecordBlock.y - kRunsChartGap}, {kRecordBlock.x - 40, kRunsChartHeight}),
      at({0.5f, 1}, {kUprightColumn / 2, chartTop}, {kRecordBlock.x - 20, hud::recordRowsHeight()}));
}

UiPanel& recordsScreen(Scene& scene, SceneObject& canvas, const std::string& name, HighScores& records,
                       const std::vector<const GameMode*>& modes, const std::string& back, MainMenu& menu,
                       Method method) {
  const float columns = static_cast<float>(modes.size());
  const Vec2 size{kRecordColumn * columns + 40,
                  150 + kRecordBlock.y + kRunsChartGap + kRunsChartHeight + 170};
  const Screen s = screen(scene, name, canvas, {0, 0}, size, "Records");
  s.card->ui()->portraitRect =
      centred({0, 0}, {kUprightColumn + kRecordColumn + 40, 150 + kRecordStack * columns + 150});
  float x = -kRecordColumn * (columns - 1) / 2;
  int k = 0;
  for (const GameMode* mode : modes) {
    recordBlock(scene, *s.card, records, *mode, x, k++);
    x += kRecordColumn;
  }
  backButton(scene, *s.card, back, menu, method);
  return *s.panel;
}

UiPanel& controlsScreen(Scene& scene, SceneObject& canvas, MainMenu& menu) {
  const Screen s = screen(scene, "mainControlsCanvas", canvas, {0, 0}, kControlsCard, "Controls");
  constexpr float kSide = 50;
  controlRows(
      scene, *s.card, "mainControlsRow", kFirstButton, kControlsCard.x - 2 * kSide,
      {
          {"Menu table", "Hide the menu, then tilt the device\n(arrow keys or the right stick)", "",
           "Hide the menu (B), then tilt\nthe table with the right stick"},
          {"Its goal", "Pot the seven yellows, then the black,\nas fast as you can"},
          {"Move", "W A S D or the arrow keys,\nor drag the joystick", "", "The left stick or the D-pad"},
          {"Jump", "Space, or tap the joystick\ntwice quickly", "Space, or click the joystick\ntwice quickly",
           "Press A"},
          {"Pause", "Esc, or the pause button", "", "Press Start"},
      });
  backButton(scene, *s.card, "controlsBackButton", menu, &MainMenu::Controls);
  return *s.panel;
}

void hideButton(Scene& scene, SceneObject& canvas, MainMenu& menu) {
  UiButton& hide =
      iconButton(scene, "toggleMainMenuButton", canvas, at({1, 1}, {-kCornerMargin, -kCornerMargin}, kCorner),
                 "", [&menu] { menu.ToggleMainMenu(); });
  // Over every screen: the keys reach it after a screen's own controls, and
  // Escape on the main screen, which has no way back, hides the menu; while
  // the table is played it brings the menu back.
  hide.shortcut = Key::Escape;
  hide.aboveScreens = true;
  UiImage& icon = element<UiImage>(scene, "mainMenuHideIcon", hide.object(), fill(24));
  icon.shape = ImageShape::Icon;
  icon.icon = "hide";
  menu.mainMenuHideIcon = &icon;
}

// While the table is played: what to do at the bottom, the times at the top.
void tablePanels(Scene& scene, SceneObject& canvas, MainMenu& menu) {
  // A bare text: a backdrop would stay behind when MainMenu hides it.
  menu.accelerometerText = &label(scene, "accelerometerText", canvas, at({0.5f, 0}, {0, 24}, {1300, 72}),
                                  "Tilt to roll: pot the yellows, then the black", style::kBodySize, true);
  // In the corner, left of the table's corner pocket in landscape; upright,
  // one line in the band above the table.
  UiPanel& run = panel(scene, "mainMenuHighScoreCanvas", canvas, at({0, 1}, {32, -style::kHudTop}, kRunPanel),
                       style::kHudPill, 36);
  run.portraitRect = at({0, 1}, {32, -style::kUprightHudTop}, kUprightRunPanel);
  menu.mainMenuHighScoreCanvas = &run;
  constexpr float kSide = 28, kCaption = 100;
  const Vec2 value{kRunPanel.x - 2 * kSide - kCaption, kRunLine};
  const float first = kRunPanel.y / 2 - kRunLine / 2 - 10, second = -first;  // above and below the middle
  const float half = kUprightRunPanel.x / 2;
  const struct {
    const char* name;
    const char* text;
    bool caption;
    float line;    // landscape: above or below the middle
    float column;  // upright: the left or the right half
    Rgba colour;
    TextLabel* MainMenu::*field;
  } texts[] = {
      {"mainMenuFinishTimeCaption", "Time", true, first, 0, style::kMuted, nullptr},
      {"mainMenuFinishTimeText", "-", false, first, 0, style::kText, &MainMenu::mainMenuFinishTimeText},
      {"mainMenuBestTimeCaption", "Best", true, second, half, style::kGold, nullptr},
      {"mainMenuBestTimeText", "-", false, second, half, style::kText, &MainMenu::mainMenuBestTimeText},
  };
  for (const auto& t : texts) {
    const UiRect rect = t.caption ? at({0, 0.5f}, {kSide, t.line}, {kCaption, kRunLine})
                                  : at({1, 0.5f}, {-kSide, t.line}, value);
    TextLabel& l = label(scene, t.name, run.object(), rect, t.text, style::kBodySize, !t.caption,
                         t.caption ? TextAlign::Left : TextAlign::Right, t.colour);
    l.portraitRect =
        t.caption ? at({0, 0.5f}, {t.column + kSide, 0}, {kCaption, kRunLine})
                  : at({0, 0.5f}, {t.column + kSide + kCaption, 0}, {half - 2 * kSide - kCaption, kRunLine});
    if (t.field) menu.*t.field = &l;
  }
}

}  // namespace

void buildMenuScreens(Scene& scene, SceneObject& canvas, MainMenu& menu, Settings& settings,
                      GameController& game, HighScores& records) {
  tablePanels(scene, canvas, menu);
  infoPanel(scene, canvas, menu);
  menu.mainMenuCanvas = &mainScreen(scene, canvas, menu);
  menu.mainPlayMenuCanvas =
      &buttonScreen(scene, canvas, "mainPlayMenuCanvas", "Play", 820,
                    {call(menu, "eightBallUKButton", "UK 8 Ball", &MainMenu::EightBallUK, style::kPrimary),
                     call(menu, "eightBallUSButton", "US 8 Ball", &MainMenu::EightBallUS, style::kPrimary),
                     call(menu, "us9BallButton", "9 Ball", &MainMenu::US9Ball, style::kPrimary),
                     call(menu, "highScoresButton", "Records", &MainMenu::HighScores),
                     call(menu, "playBackButton", "Back", &MainMenu::Play)});
  menu.mainExtraMenuCanvas =
      &buttonScreen(scene, canvas, "mainExtraMenuCanvas", "Extra modes", 700,
                    {call(menu, "rivalRedsButton", "Rival Reds", &MainMenu::RivalReds, style::kPrimary),
                     call(menu, "ice8BallButton", "Ice", &MainMenu::Ice8Ball, style::kPrimary),
                     call(menu, "extraHighScoresButton", "Records", &MainMenu::ExtraHighScores),
                     call(menu, "extraBackButton", "Back", &MainMenu::Extra)});
  menu.mainHighScoresCanvas =
      &recordsScreen(scene, canvas, "mainHighScoresCanvas", records, levelGameModes(true),
                     "highScoresBackButton", menu, &MainMenu::HighScores);
  menu.mainExtraHighScoresCanvas =
      &recordsScreen(scene, canvas, "mainExtraHighScoresCanvas", records, levelGameModes(false),
                     "extraHighScoresBackButton", menu, &MainMenu::ExtraHighScores);
  for (const char* name :
       {"highScoresButton", "extraHighScoresButton", "highScoresBackButton", "extraHighScoresBackButton"})
    thenAside(scene, name, menu);
  menu.mainControlsCanvas = &controlsScreen(scene, canvas, menu);
  menu.mainSettingsCanvas =
      &buildSettingsScreen(scene, canvas, "mainSettingsCanvas", settings, game, [&menu] {
        menu.Settings();
        asideForScreens(menu);
      });
  // The scene opens as the first frame leaves it: the main screen alone, so
  // nothing stacked flashes up and a tap before that frame hits what it sees.
  for (UiPanel* other : {menu.mainPlayMenuCanvas, menu.mainExtraMenuCanvas, menu.mainHighScoresCanvas,
                         menu.mainExtraHighScoresCanvas, menu.mainControlsCanvas, menu.mainSettingsCanvas})
    other->enabled = false;
  // Drawn last, so it stays on top of every screen.
  hideButton(scene, canvas, menu);
}

}  // namespace cueless::ui
