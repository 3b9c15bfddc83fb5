#include "content/ui/SettingsScreen.h"

#include <vector>

#include "content/materials/Surfaces.h"
#include "content/ui/UiKit.h"
#include "core/PreferenceStore.h"
#include "core/Services.h"
#include "flow/GameController.h"
#include "player/PlayerController.h"
#include "settings/FPSAverageDisplay.h"
#include "settings/FPSDisplay.h"
#include "settings/Settings.h"
#include "settings/SkyboxChanger.h"
#include "settings/SkyboxRotator.h"

namespace cueless::ui {

namespace {

// Two columns: the five choices and the records on the left, the ball and
// cloth colours on the right.
constexpr Vec2 kSize{1840, 1040};
constexpr float kFirstRow = 150;  // below the screen's top edge
constexpr float kRowHeight = 84;
constexpr float kRowStep = kRowHeight + 16;
constexpr float kSide = 50;         // margin of the columns from the screen's sides
constexpr float kLabelWidth = 336;  // "Invert camera drag" at the body size
constexpr float kControlLeft = kSide + kLabelWidth + 10;
// A quarter of the row holds "Sideways" at the choice size, with room to spare
// for the type rounded up to whole pixels: every choice is drawn at one size.
constexpr float kControlWidth = 660;
constexpr float kConfirmTextSize = 26;
constexpr const char* kAsk = "Erase all records";
// A choice that shares its row with a toggle: the choice on the left, the
// toggle (its box and word) on the right.
constexpr float kToggleWidth = 260;
constexpr float kSharedChoiceWidth = kControlWidth - kToggleWidth - 20;

// Whether the frame-rate displays show: 0 hidden (also when absent), 1 shown.
constexpr const char* kShowFpsKey = "ShowFPS";
// A light pill in the screen's top-left corner, as round as the HUD's, that
// backs the frame-rate line the overlay draws there (dark blue, across the top
// 2% of the screen's height) and holds the average beside it. The HUD's
// top-left displays keep below it (style::kHudTop).
constexpr float kFpsBarShare = 0.026f;
constexpr float kFpsPillWidth = 560;  // room for the line and the average
// Upright the line takes most of the room left of the clock: the average
// stands right of the clock, on pills of its own.
constexpr float kUprightFpsPillWidth = 500;
constexpr Vec2 kUprightAverageAt{560, 0};  // from where it stands on the pill
constexpr float kFpsRound = 20;
constexpr Rgba kFpsBar = Rgba::bytes(236, 240, 248, 225);
constexpr Rgba kFpsInk = Rgba::bytes(0, 0, 128);  // the overlay line's dark blue
constexpr float kFpsTextSize = 22;

// The colour column: headings, then rows of toggle tiles, each a box to tick
// with its ball or cloth colour beside it and the colour's name below.
constexpr float kColoursLeft = 1080;
constexpr float kUprightCardWidth = kControlLeft + kControlWidth + 2 * kSide;
constexpr float kHeadingHeight = 60;
constexpr Vec2 kTile{166, 96};  // the toggle: well above the 48 px a finger needs
constexpr float kTileStep = 178;
constexpr float kCaptionHeight = 40;
constexpr float kTileRowStep = kTile.y + kCaptionHeight + 8;
constexpr float kSwatch = 64;
constexpr float kCaptionSize = 30;
constexpr int kTilesPerRow = 4;
constexpr Rgba kLockShade = Rgba::bytes(10, 12, 20, 190);
constexpr Rgba kOwnCloth = Rgba::bytes(178, 190, 210);
constexpr Rgba kSwatchRim = Rgba::bytes(255, 255, 255, 70);

struct Row {
  std::string name, title;
  std::vector<std::string> options;
  void (Settings::*apply)();
  UiDropdown* Settings::*field;
};

UiRect controlRect(float top, float width = kControlWidth) {
  return at({0, 1}, {kControlLeft, -top}, {width, kRowHeight});
}

void rowTitle(Scene& scene, SceneObject& parent, const std::string& name, float top,
              const std::string& text) {
  label(scene, name + "Label", parent, at({0, 1}, {kSide, -top}, {kLabelWidth, kRowHeight}), text,
        style::kBodySize, false, TextAlign::Left, style::kMuted);
}

// The toggle beside a narrowed choice in the row `top` below the card's top edge.
UiToggle& rowToggle(Scene& scene, SceneObject& card, const std::string& name, float top,
                    const std::string& text) {
  UiToggle& t = element<UiToggle>(
      scene, name, card,
      at({0, 1}, {kControlLeft + kControlWidth - kToggleWidth, -top}, {kToggleWidth, kRowHeight}));
  t.label = text;
  t.fontSize = style::kChoiceTextSize;
  return t;
}

UiRect frameRatePill(float width) {
  UiRect r;
  r.anchorMin = {0, 1 - kFpsBarShare};
  r.anchorMax = r.pivot = {0, 1};
  // Past the screen's top and left edges by its rounding: only the corner
  // that faces the game is round.
  r.anchoredPosition = {-kFpsRound, kFpsRound};
  r.sizeDelta = {width + kFpsRound, kFpsRound};
  return r;
}

// The frame-rate displays: the pill in the corner, the average in it and the
// line the overlay draws over it. One object carries both displays, so that
// switching it off hides and stops them together.
SceneObject& frameRateDisplays(Scene& scene, SceneObject& parent) {
  UiPanel& bar = panel(scene, "frameRateDisplays", parent, frameRatePill(kFpsPillWidth), kFpsBar, kFpsRound);
  bar.portraitRect = frameRatePill(kUprightFpsPillWidth);
  FPSAverageDisplay& average = bar.object().add<FPSAverageDisplay>();
  bar.object().add<FPSDisplay>();
  // At the pill's right end, clear of the line at its left.
  TextLabel& caption =
      label(scene, "FPSAverageCaption", bar.object(), at({1, 0.5f}, {-24, -kFpsRound / 2}, {130, 30}),
            "average fps", kFpsTextSize, false, TextAlign::Right, kFpsInk);
  average.FPSAverage =
      &label(scene, "FPSAverage", bar.object(), at({1, 0.5f}, {-164, -kFpsRound / 2}, {110, 30}), "",
             kFpsTextSize, true, TextAlign::Right, kFpsInk);
  for (TextLabel* t : {&caption, average.FPSAverage}) {
    t->portraitRect = t->rect;
    t->portraitRect->anchoredPosition += kUprightAverageAt;
    t->portraitRect->anchorMin.x = t->portraitRect->anchorMax.x = t->portraitRect->pivot.x = 1;
  }
  // Off the pill, upright, each text carries its own.
  caption.backing = average.FPSAverage->backing = kFpsBar;
  return bar.object();
}

// The toggle of the frame-rate displays beside the frame-rate choice; the
// choice is stored at once and applies to every scene.
void frameRateDisplaysToggle(Scene& scene, SceneObject& card, SceneObject& displays, float top) {
  PreferenceStore* prefs = scene.services().prefs;
  const bool shown = prefs && prefs->getInt(kShowFpsKey) == 1;
  displays.setActive(shown);
  UiToggle& toggle = rowToggle(scene, card, "fpsDisplayToggle", top, "Counter");
  toggle.setIsOnWithoutNotify(shown);
  toggle.onValueChanged = [&services = scene.services(), prefs, &displays](bool on) {
    displays.setActive(on);
    if (!prefs || prefs->getInt(kShowFpsKey) == static_cast<int>(on)) return;
    prefs->setInt(kShowFpsKey, on ? 1 : 0);
    saveStore(services);
  };
}

// The toggle of a gamepad's rumble beside the sound; stored at once.
void rumbleToggle(Scene& scene, SceneObject& card, float top) {
  PreferenceStore* prefs = scene.services().prefs;
  UiToggle& toggle = rowToggle(scene, card, "rumbleToggle", top, "Rumble");
  toggle.setIsOnWithoutNotify(Settings::rumbleOn(prefs));
  toggle.onValueChanged = [&services = scene.services(), prefs](bool on) {
    if (!prefs || Settings::rumbleOn(prefs) == on) return;
    prefs->setInt(Settings::kRumbleOffKey, on ? 0 : 1);
    saveStore(services);
  };
}

float dropdownRows(Scene& scene, SceneObject& card, Settings& settings, SceneObject& fpsDisplays) {
  const std::vector<Row> rows = {
      {"joystickAlignmentToggle",
       "Joystick side",
       {"Left", "Right"},
       &Settings::JoystickAlignmentSettings,
       &Settings::joystickAlignmentToggle},
      {"cameraInvertToggle",
       "Invert camera drag",
       {"Off", "Sideways", "Up-down", "Both"},
       &Settings::CameraInvertSettings,
       &Settings::cameraInvertToggle},
      {"cameraDistanceToggle",
       "Camera distance",
       {"Near", "Middle", "Far"},
       &Settings::CameraDistanceSettings,
       &Settings::cameraDistanceToggle},
      {"soundToggle", "Sound", {"On", "Off"}, &Settings::SoundSettings, &Settings::soundToggle},
      {"fpsToggle", "Frame rate", {"30 FPS", "60 FPS"}, &Settings::FPSSettings, &Settings::fpsToggle},
  };
  float top = kFirstRow;
  for (const Row& row : rows) {
    rowTitle(scene, card, row.name, top, row.title);
    // The frame rate shares its row with the toggle of its displays, the
    // sound with the pad's rumble.
    const bool frameRate = row.field == &Settings::fpsToggle, sound = row.field == &Settings::soundToggle;
    UiDropdown& d = dropdown(scene, row.name, card,
                             controlRect(top, frameRate || sound ? kSharedChoiceWidth : kControlWidth),
                             row.options, [&settings, apply = row.apply] { (settings.*apply)(); });
    if (frameRate) frameRateDisplaysToggle(scene, card, fpsDisplays, top);
    if (sound) rumbleToggle(scene, card, top);
    settings.*row.field = &d;
    top += kRowStep;
  }
  return top;
}

// The sky to show, one choice for each of the game's skies, and a toggle
// that sets it turning.
float skyRow(Scene& scene, SceneObject& card, float top) {
  rowTitle(scene, card, "skybox", top, "Sky");
  UiDropdown& choice = dropdown(scene, "skyboxDropdown", card, controlRect(top, kSharedChoiceWidth),
                                {"Day", "Dusk", "Night"}, {});
  SkyboxChanger& changer = choice.object().add<SkyboxChanger>();
  SurfaceRegistry& surfaces = scene.services().surfaces;
  int k = 0;
  for (const char* name : materials::kSkyNames) {
    Surface& sky = surfaces.get(name);
    changer.Skyboxes.push_back(&sky);
    if (scene.sky() == &sky) choice.setValueWithoutNotify(k);
    ++k;
  }
  choice.onValueChanged = [&changer](int) { changer.ChangeSkybox(); };
  UiToggle& turn = rowToggle(scene, card, "skyboxRotationToggle", top, "Turn");
  SkyboxRotator& rotator = turn.object().add<SkyboxRotator>();
  turn.onValueChanged = [&rotator](bool) { rotator.ToggleSkyboxRotation(); };
  return top + kRowStep;
}

// "Erase all records" asks first: the tap turns it into the confirming
// button in the same place, with a way out beside it.
struct EraseRecords {
  UiButton* ask = nullptr;
  UiPanel* confirm = nullptr;
  void reset(const std::string& askText) const {
    ask->label = askText;
    ask->object().setActive(true);
    confirm->enabled = false;
  }
};

EraseRecords eraseRecordsRow(Scene& scene, SceneObject& parent, float top, GameController& game) {
  rowTitle(scene, parent, "eraseRecords", top, "Records");
  EraseRecords erase;
  erase.confirm = &panel(scene, "eraseRecordsConfirm", parent, controlRect(top));
  erase.confirm->enabled = false;
  erase.ask = &button(scene, "eraseRecordsButton", parent, controlRect(top), kAsk, {}, style::kButton);
  erase.ask->onClick = [erase] {
    erase.ask->object().setActive(false);
    erase.confirm->enabled = true;
  };
  SceneObject& box = erase.confirm->object();
  UiButton& confirm =
      button(scene, "resetPlayerPrefsButton", box, at({0, 0.5f}, {0, 0}, {kControlWidth - 124, kRowHeight}),
             "Tap again to erase all records", {}, style::kDanger);
  confirm.mouseLabel = "Click again to erase all records";
  confirm.padLabel = "Press A again to erase all records";
  confirm.fontSize = kConfirmTextSize;
  confirm.onClick = [erase, &game] {
    game.ResetPlayerPrefs();
    erase.reset("All records erased");
  };
  UiButton& cancel =
      iconButton(scene, "eraseRecordsCancelButton", box, at({1, 0.5f}, {0, 0}, {kRowHeight + 20, kRowHeight}),
                 "close", [erase] { erase.reset(kAsk); });
  cancel.colour = style::kButton;
  cancel.cornerRadius = style::kButtonRadius;
  return erase;
}

void heading(Scene& scene, SceneObject& card, const std::string& name, float top, const std::string& text) {
  label(scene, name, card, at({0, 1}, {0, -top}, {kTilesPerRow * kTileStep, kHeadingHeight}), text,
        style::kHeadingSize, true, TextAlign::Left);
}

// A toggle tile at place k of a grid starting `top` below the card's top
// edge, its colour picture `look` beside the box and `caption` below.
struct Tile {
  UiToggle* toggle = nullptr;
  SceneObject* look = nullptr;
};

Tile tile(Scene& scene, SceneObject& card, const std::string& name, int k, float top,
          const std::string& caption, std::function<void(UiToggle&)> changed) {
  const float x = static_cast<float>(k % kTilesPerRow) * kTileStep;
  const float y = top + static_cast<float>(k / kTilesPerRow) * kTileRowStep;
  UiToggle& t = element<UiToggle>(scene, name, card, at({0, 1}, {x, -y}, kTile));
  t.onValueChanged = [&t, changed = std::move(changed)](bool) { changed(t); };
  label(scene, name + "Caption", card, at({0, 1}, {x, -(y + kTile.y)}, {kTileStep - 8, kCaptionHeight}),
        caption, kCaptionSize, false, TextAlign::Left, style::kMuted);
  // Right of the box the toggle draws, which is 0.8 of its height.
  SceneObject& look = scene.create(name + "Look", &t.object());
  look.setUi(std::make_unique<UiPanel>()).rect = at({1, 0.5f}, {-8, 0}, {kSwatch, kSwatch});
  return {&t, &look};
}

// A padlock over a ball: a shade, the lock's body and its shackle.
UiImage& lockOverlay(Scene& scene, SceneObject& over, const std::string& name) {
  UiImage& shade = element<UiImage>(scene, name, over, fill());
  shade.shape = ImageShape::Circle;
  shade.colour = kLockShade;
  UiImage& shackle = element<UiImage>(scene, name + "Shackle", shade.object(), centred({0, 8}, {26, 30}));
  shackle.shape = ImageShape::Ring;
  shackle.colour = style::kText;
  UiImage& body = element<UiImage>(scene, name + "Body", shade.object(), centred({0, -8}, {34, 24}));
  body.shape = ImageShape::RoundedRect;
  body.cornerRadius = 5;
  body.colour = style::kText;
  return shade;
}

float ballColourRow(Scene& scene, SceneObject& card, Settings& settings, float top) {
  heading(scene, card, "playerColourTitle", top, "Ball colour");
  top += kHeadingHeight + 10;
  const PlayerController look;  // the ball's own colours
  const struct {
    const char* name;
    const char* caption;
    const Rgba& colour;
    UiToggle* Settings::*toggle;
    UiImage* Settings::*lock;
    const char* lockName;
  } balls[] = {
      {"playerDefaultToggle", "White", look.playerWhite, &Settings::playerDefaultToggle, nullptr, ""},
      {"playerBronzeToggle", "Bronze", look.playerBronze, &Settings::playerBronzeToggle,
       &Settings::playerBronzeLocked, "playerBronzeLocked"},
      {"playerSilverToggle", "Silver", look.playerSilver, &Settings::playerSilverToggle,
       &Settings::playerSilverLocked, "playerSilverLocked"},
      {"playerGoldToggle", "Gold", look.playerGold, &Settings::playerGoldToggle, &Settings::playerGoldLocked,
       "playerGoldLocked"},
  };
  int k = 0;
  for (const auto& b : balls) {
    const Tile t = tile(scene, card, b.name, k++, top, b.caption,
                        [&settings](UiToggle& c) { settings.ballToggleChanged(c); });
    settings.*b.toggle = t.toggle;
    UiImage& ball = element<UiImage>(scene, std::string(b.name) + "Ball", *t.look, fill());
    ball.shape = ImageShape::Icon;
    ball.icon = "ball";
    ball.colour = b.colour;
    if (b.lock) settings.*b.lock = &lockOverlay(scene, *t.look, b.lockName);
  }
  settings.playerDefaultToggle->setIsOnWithoutNotify(true);
  return top + kTileRowStep;
}

float clothColourGrid(Scene& scene, SceneObject& card, Settings& settings, float top) {
  heading(scene, card, "tableClothTitle", top, "Cloth colour");
  top += kHeadingHeight + 10;
  // In the order of the stored value; the swatches are painted from the
  // palette at the first frame.
  const struct {
    const char* name;
    const char* caption;
    UiToggle* Settings::*toggle;
  } cloths[] = {
      {"tableClothDefaultToggle", "Own", &Settings::tableClothDefaultToggle},
      {"tableClothGreenToggle", "Green", &Settings::tableClothGreenToggle},
      {"tableClothTealToggle", "Teal", &Settings::tableClothTealToggle},
      {"tableClothBlueToggle", "Blue", &Settings::tableClothBlueToggle},
      {"tableClothYellowToggle", "Yellow", &Settings::tableClothYellowToggle},
      {"tableClothOrangeToggle", "Orange", &Settings::tableClothOrangeToggle},
      {"tableClothRedToggle", "Red", &Settings::tableClothRedToggle},
      {"tableClothPinkToggle", "Pink", &Settings::tableClothPinkToggle},
      {"tableClothPurpleToggle", "Purple", &Settings::tableClothPurpleToggle},
      {"tableClothDarkBlueToggle", "Dark blue", &Settings::tableClothDarkBlueToggle},
      {"tableClothBlackToggle", "Black", &Settings::tableClothBlackToggle},
  };
  int k = 0;
  for (const auto& c : cloths) {
    const Tile t = tile(scene, card, c.name, k++, top, c.caption,
                        [&settings](UiToggle& changed) { settings.clothToggleChanged(changed); });
    settings.*c.toggle = t.toggle;
    const bool own = c.toggle == &Settings::tableClothDefaultToggle;
    // The swatch's name follows its toggle's: tableClothGreenToggle, tableClothGreenCircle.
    std::string swatchName = c.name;
    swatchName.replace(swatchName.size() - 6, 6, own ? "Ring" : "Circle");
    UiImage& swatch = element<UiImage>(scene, swatchName, *t.look, fill());
    swatch.shape = own ? ImageShape::Ring : ImageShape::Circle;
    if (own) {
      swatch.colour = kOwnCloth;
      continue;
    }
    // A faint rim keeps the dark swatches apart from the card.
    UiImage& rim = element<UiImage>(scene, swatchName + "Rim", *t.look, fill(-2));
    rim.shape = ImageShape::Ring;
    rim.colour = kSwatchRim;
  }
  settings.tableClothDefaultToggle->setIsOnWithoutNotify(true);
  const int rows = (k + kTilesPerRow - 1) / kTilesPerRow;
  return top + static_cast<float>(rows) * kTileRowStep;
}

}  // namespace

UiPanel& buildSettingsScreen(Scene& scene, SceneObject& parent, const std::string& name, Settings& settings,
                             GameController& game, std::function<void()> back) {
  const Screen s = screen(scene, name, parent, {0, 0}, kSize, "Settings");
  SceneObject& fpsDisplays = frameRateDisplays(scene, parent);
  const float top = skyRow(scene, *s.card, dropdownRows(scene, *s.card, settings, fpsDisplays));
  const EraseRecords erase = eraseRecordsRow(scene, *s.card, top, game);
  // The colours stand right of the rows, or below them on a phone held upright.
  UiPanel& colours = panel(scene, "settingsColours", *s.card,
                           at({0, 1}, {kColoursLeft, -kFirstRow}, {kTilesPerRow * kTileStep, 0}));
  const float ballsEnd = ballColourRow(scene, colours.object(), settings, 0);
  const float coloursEnd = clothColourGrid(scene, colours.object(), settings, ballsEnd + 10);
  const float rowsEnd = top + kRowStep;
  colours.portraitRect = at({0.5f, 1}, {0, -rowsEnd}, {kTilesPerRow * kTileStep, 0});
  s.card->ui()->portraitRect = centred(
      {0, 0}, {kUprightCardWidth, rowsEnd + coloursEnd + 2 * style::kGap + style::kButtonHeight + 40});
  button(scene, "settingsBackButton", *s.card, at({0.5f, 0}, {0, 40}, {420, style::kButtonHeight}), "Back",
         [erase, back = std::move(back)] {
           erase.reset(kAsk);
           back();
         })
      .shortcut = Key::Escape;
  return *s.panel;
}

}  // namespace cueless::ui
