#include "content/ui/SettingsScreen.h"

#include <vector>

#include "content/ui/UiKit.h"
#include "flow/GameController.h"
#include "settings/Settings.h"

namespace cueless::ui {

namespace {

constexpr Vec2 kSize{1240, 920};
constexpr float kFirstRow = 150;  // below the screen's top edge
constexpr float kRowHeight = 84;
constexpr float kRowStep = kRowHeight + 16;
constexpr float kLabelWidth = 400;
constexpr float kControlWidth = 720;
constexpr float kSide = 50;  // margin of the rows from the screen's sides
constexpr float kConfirmTextSize = 32;
constexpr const char* kAsk = "Erase all records";

struct Row {
  std::string name, title;
  std::vector<std::string> options;
  void (Settings::*apply)();
  UiDropdown* Settings::*field;
};

// A row's title on the left and its control on the right.
UiRect controlRect(float top, float width = kControlWidth) {
  return at({1, 1}, {-kSide, -top}, {width, kRowHeight});
}

void rowTitle(Scene& scene, SceneObject& parent, const std::string& name, float top,
              const std::string& text) {
  label(scene, name + "Label", parent, at({0, 1}, {kSide, -top}, {kLabelWidth, kRowHeight}), text,
        style::kBodySize, false, TextAlign::Left, style::kMuted);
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

}  // namespace

UiPanel& buildSettingsScreen(Scene& scene, SceneObject& parent, const std::string& name, Settings& settings,
                             GameController& game, std::function<void()> back) {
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
  const Screen s = screen(scene, name, parent, {0, 0}, kSize, "Settings");
  float top = kFirstRow;
  for (const Row& row : rows) {
    rowTitle(scene, *s.card, row.name, top, row.title);
    UiDropdown& d = dropdown(scene, row.name, *s.card, controlRect(top), row.options,
                             [&settings, apply = row.apply] { (settings.*apply)(); });
    settings.*row.field = &d;
    top += kRowStep;
  }
  const EraseRecords erase = eraseRecordsRow(scene, *s.card, top, game);
  button(scene, "settingsBackButton", *s.card, at({0.5f, 0}, {0, 40}, {420, style::kButtonHeight}), "Back",
         [erase, back = std::move(back)] {
           erase.reset(kAsk);
           back();
         });
  return *s.panel;
}

}  // namespace cueless::ui
