#include "content/levels/MainMenuScene.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/table/Table.h"
#include "content/ui/SettingsScreen.h"
#include "content/ui/UiKit.h"
#include "core/SceneLoader.h"
#include "core/Services.h"
#include "flow/GameController.h"
#include "settings/Settings.h"

namespace cueless {

namespace {

constexpr Vec2 kMenuSize{1400, 860};
constexpr Vec2 kLevelButton{400, 150};
constexpr float kLevelButtonText = 48;
constexpr float kColumn = 420;  // between the centres of neighbouring level buttons

struct LevelButton {
  std::string name, text, scene;
};

void addCamera(Scene& scene) {
  SceneObject& camera = scene.create("MainCamera");
  camera.setCamera(Camera{});
  const Vec3 eye{0, 13.0f, -24.0f}, target{0, -1.2f, -2.4f};
  camera.setPose(eye, lookRotation(target - eye));
}

void levelButtons(Scene& scene, SceneObject& menu) {
  // Three pool modes on the first row, the two extra modes below.
  const std::vector<std::vector<LevelButton>> rows = {
      {{"eightBallUKButton", "UK 8 Ball", "UK8Ball"},
       {"eightBallUSButton", "US 8 Ball", "US8Ball"},
       {"us9BallButton", "9 Ball", "9Ball"}},
      {{"rivalRedsButton", "Rival Reds", "RivalReds"}, {"ice8BallButton", "Ice", "Ice"}},
  };
  float top = 290;
  for (const auto& row : rows) {
    float x = -kColumn * (static_cast<float>(row.size()) - 1) / 2;
    for (const LevelButton& b : row) {
      SceneLoader* loader = scene.services().loader;
      UiButton& button = ui::button(
          scene, b.name, menu, ui::at({0.5f, 1}, {x, -top}, kLevelButton), b.text,
          [loader, name = b.scene] { loader->loadScene(name); }, ui::style::kPrimary);
      button.fontSize = kLevelButtonText;
      x += kColumn;
    }
    top += kLevelButton.y + 30;
  }
}

}  // namespace

void buildMainMenuScene(Scene& scene) {
  const TableObjects table = buildTable(scene, TableStyle::standard());
  auto& game = scene.create("GameController").add<GameController>();
  game.tableBed = table.tableBed->renderer();
  auto& settings = scene.create("Settings").add<Settings>();
  addCamera(scene);
  scene.setSky(&scene.services().surfaces.get("sky:day"));

  SceneObject& canvas = scene.create("menuCanvas");
  canvas.setUi(std::make_unique<UiCanvas>()).fitInside = true;
  UiPanel& menu =
      ui::panel(scene, "mainMenuCanvas", canvas, ui::centred({0, 0}, kMenuSize), ui::style::kScreen);
  ui::label(scene, "titleText", menu.object(), ui::at({0.5f, 1}, {0, -50}, {1200, 140}), "Cueless", 120,
            true);
  ui::label(scene, "taglineText", menu.object(), ui::at({0.5f, 1}, {0, -190}, {1200, 60}),
            "Push your own ball. Pot all the others.", ui::style::kBodySize, false, TextAlign::Centre,
            ui::style::kMuted);
  levelButtons(scene, menu.object());

  // The two screens flip together, there and back; the settings screen is
  // made after the call that leads to it.
  auto screens = std::make_shared<std::pair<UiPanel*, UiPanel*>>(&menu, nullptr);
  auto flip = [screens] {
    screens->first->enabled = !screens->first->enabled;
    screens->second->enabled = !screens->second->enabled;
  };
  screens->second = &ui::buildSettingsScreen(scene, canvas, "mainSettingsCanvas", settings, game, flip);
  screens->second->enabled = false;
  ui::button(scene, "settingsButton", menu.object(),
             ui::at({0.5f, 0}, {-160, 50}, {300, ui::style::kButtonHeight}), "Settings", flip);
  Platform* platform = scene.services().platform;
  ui::button(scene, "quitGameButton", menu.object(),
             ui::at({0.5f, 0}, {160, 50}, {300, ui::style::kButtonHeight}), "Quit",
             [platform] { platform->quit(); });
}

}  // namespace cueless
