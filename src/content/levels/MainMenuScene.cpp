/*
 * Assembles the main menu scene: the table first, then the game's components, the sky and at the
 * end the canvas with its screens. The order follows what each step needs, since the components
 * take renderers from the table and the screens take references to the menu, settings, game and
 * records objects.
 */
#include "content/levels/MainMenuScene.h"

#include <memory>
#include <string>

#include "content/ContentAssets.h"
#include "content/menu/MenuScreens.h"
#include "content/menu/MenuTable.h"
#include "content/ui/UiKit.h"
#include "core/Services.h"
#include "core/Ui.h"
#include "flow/GameController.h"
#include "flow/MainMenu.h"
#include "records/HighScores.h"
#include "settings/Settings.h"
#include "settings/SkyboxRotate.h"

namespace cueless {

namespace {

// Puts one component on a new object of its own and returns the component, so the caller can go on
// to wire it.
template <class T>
T& single(Scene& scene, const std::string& name) {
  return scene.create(name).add<T>();
}

MainMenu& addMainMenu(Scene& scene, ContentAssets& assets, const MenuTableObjects& table) {
  SceneObject& o = scene.create("MainMenu");
  o.setSoundSource({});
  MainMenu& menu = o.add<MainMenu>();
  menu.menuSelect = assets.clip("menuSelect");
  menu.tableMechanism = assets.clip("tableMechanism");
  menu.ballDrop = assets.clip("ballDrop");
  menu.clapping = assets.clip("applauseCheer");
  menu.tableBase = table.table.tableBase->renderer();
  // The music loops under the menu; MainMenu starts it when its flag says so.
  SceneObject& music = scene.create("menuMusic");
  SoundSourceDesc desc;
  desc.clip = assets.clip("menuMusic");
  desc.loop = true;
  music.setSoundSource(desc);
  // The menu gets the object that carries the sound source, not the clip, so the clip and loop
  // settings stay with that object.
  menu.musicPlayer = &music;
  return menu;
}

}  // namespace

void buildMainMenuScene(Scene& scene, ContentAssets& assets) {
  const MenuTableObjects table = buildMenuTable(scene, assets);
  auto& game = single<GameController>(scene, "GameController");
  game.tableBed = table.table.tableBed->renderer();
  auto& settings = single<Settings>(scene, "Settings");
  auto& records = single<HighScores>(scene, "HighScores");
  MainMenu& menu = addMainMenu(scene, assets, table);
  // Set before the screens are built, as in a level, where the settings screen's sky choice starts
  // on the current sky.
  scene.setSky(&scene.services().surfaces.get("sky:day"));
  // Ahead of the settings screen, so that the player's own turn of the sky wins while it is on.
  single<SkyboxRotate>(scene, "SkyboxRotate");

  SceneObject& canvas = scene.create("menuCanvas");
  UiCanvas& scaler = canvas.setUi(std::make_unique<UiCanvas>());
  scaler.fitInside = true;
  scaler.portraitWidth = ui::style::kPortraitWidth;
  ui::buildMenuScreens(scene, canvas, menu, settings, game, records);
}

}  // namespace cueless
