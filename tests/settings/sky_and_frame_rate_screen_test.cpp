// The settings screen's sky and frame-rate rows in the game's own scenes.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "core/Render.h"
#include "core/Ui.h"
#include "fixtures/FakeEngine.h"

namespace cueless {
namespace {

// Counts the text lines drawn, which is enough to tell whether the frame-rate line is shown.
struct CountingOverlay : public Overlay {
  void label(float, float, float, float, const std::string&, int, Rgba) override { ++lines; }
  void backdrop(float, float, float, float, Rgba) override {}
  int lines = 0;
};

struct Game {
  testing::FakeEngine engine;
  Game() { registerScenes(engine.loader); }
  // Runs one frame after the load, so the tests see the scene with its first-frame set-up done.
  Scene& load(const std::string& name) {
    Scene& s = engine.load(name);
    engine.frame();
    return s;
  }
  template <class T>
  T& ui(const std::string& name) {
    SceneObject* o = engine.scene().find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->uiAs<T>();
  }
  int overlayLines() {
    CountingOverlay overlay;
    engine.runtime.drawOverlay(overlay);
    return overlay.lines;
  }
};

TEST(FrameRateDisplays, AreHiddenUntilTheToggleShowsThemAndStayAsChosen) {
  Game game;
  Scene& menu = game.load("MainMenu");
  SceneObject& displays = *menu.find("frameRateDisplays");
  EXPECT_FALSE(displays.activeInHierarchy()) << "off on a fresh store";
  EXPECT_FALSE(game.ui<UiToggle>("fpsDisplayToggle").isOn());
  EXPECT_EQ(game.overlayLines(), 0);

  // Goes through the toggle itself, so the wiring from the row to the displays and the stored
  // setting is tested along with them.
  game.ui<UiToggle>("fpsDisplayToggle").setIsOn(true);
  game.engine.frame();
  EXPECT_TRUE(displays.activeInHierarchy());
  EXPECT_EQ(game.overlayLines(), 1);
  EXPECT_EQ(game.engine.prefs.getInt("ShowFPS"), 1);
  EXPECT_EQ(game.engine.prefs.saves, 1) << "a changed setting is saved at once";
  EXPECT_FALSE(game.ui<TextLabel>("FPSAverage").text.empty());

  // The next scene opens with them shown, its toggle on.
  game.load("US8Ball");
  // Looked up anew in the current scene, because displays refers to the menu's object. The choice
  // reaches this scene through the stored ShowFPS value.
  EXPECT_TRUE(game.engine.scene().find("frameRateDisplays")->activeInHierarchy());
  EXPECT_TRUE(game.ui<UiToggle>("fpsDisplayToggle").isOn());
  game.ui<UiToggle>("fpsDisplayToggle").setIsOn(false);
  // No frame runs between switching off and drawing, so the line must vanish at once.
  EXPECT_EQ(game.overlayLines(), 0);
  EXPECT_EQ(game.engine.prefs.getInt("ShowFPS"), 0);
}

TEST(SkyRow, StartsOnTheScenesSkyAndSwapsAndTurnsIt) {
  Game game;
  Scene& level = game.load("US8Ball");
  auto& choice = game.ui<UiDropdown>("skyboxDropdown");
  EXPECT_EQ(choice.value(), 1) << "US 8 Ball plays at dusk";
  Surface& night = game.engine.services.surfaces.get("sky:night");
  // A leftover angle on a sky not yet shown: choosing that sky must set it back to 0, or it would
  // appear already turned by 12.
  night.setFloat(kSkyRotationProperty, 12);
  choice.setValue(2);
  EXPECT_EQ(level.sky(), &night);
  EXPECT_EQ(night.getFloat(kSkyRotationProperty), 0.0f);
  game.ui<UiToggle>("skyboxRotationToggle").setIsOn(true);
  game.engine.frame();
  // With the row's rotation on, the angle in degrees equals the clock's total seconds, not the
  // time since the toggle was switched on.
  EXPECT_FLOAT_EQ(night.getFloat(kSkyRotationProperty), game.engine.services.clock.time());
}

}  // namespace
}  // namespace cueless
