// The settings screen's words as the renderer draws them: every choice of a
// row and every toggle's word is one role, drawn at one size on the menu's
// screen and the level's, at every screen size.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "core/Ui.h"
#include "engine/render/Font.h"
#include "engine/render/TextFit.h"
#include "fixtures/FakeEngine.h"

namespace cueless {
namespace {

const std::vector<Vec2> kFiveScreens = {{1920, 1080}, {1280, 720}, {800, 600}, {720, 1280}, {1080, 2400}};

// Each word of the screen under `root` and the whole pixels it is drawn at.
std::map<std::string, int> wordSizes(const SceneObject& root, Vec2 screen, const Font& regular,
                                     const Font& bold) {
  std::map<std::string, int> sizes;
  std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
    const UiElement* e = o.ui();
    const ScreenRect r = e ? e->screenRect(screen) : ScreenRect{};
    const float scale = e ? e->canvasScale(screen) : 1;
    if (const auto* d = o.uiAs<UiDropdown>())
      for (const std::string& option : d->options)
        sizes[o.name() + " \"" + option + "\""] = drawnPixels(choiceWordSize(bold, *d, r, scale));
    if (const auto* t = o.uiAs<UiToggle>(); t && !t->label.empty())
      sizes[o.name() + " \"" + t->label + "\""] = drawnPixels(toggleWordSize(regular, *t, r, scale));
    for (const SceneObject* child : o.children()) visit(*child);
  };
  visit(root);
  return sizes;
}

TEST(SettingsType, EveryChoiceAndToggleWordIsDrawnAtOneSize) {
  const auto regular = Font::dejaVuSans(false), bold = Font::dejaVuSans(true);
  const struct {
    const char* scene;
    const char* screen;
  } screens[] = {{"MainMenu", "mainSettingsCanvas"}, {"UK8Ball", "settingsCanvas"}};
  testing::FakeEngine engine;
  registerScenes(engine.loader);
  for (const auto& c : screens) {
    Scene& s = engine.load(c.scene);
    engine.frame();
    const SceneObject* root = s.find(c.screen);
    ASSERT_NE(root, nullptr) << c.screen;
    for (const Vec2 screen : kFiveScreens) {
      const std::map<std::string, int> sizes = wordSizes(*root, screen, *regular, *bold);
      ASSERT_TRUE(sizes.count("cameraInvertToggle \"Sideways\"") &&
                  sizes.count("fpsDisplayToggle \"Counter\""))
          << c.scene;
      const auto& [firstWord, size] = *sizes.begin();
      for (const auto& [word, pixels] : sizes)
        EXPECT_EQ(pixels, size) << word << " at " << pixels << " px beside " << firstWord << " in " << c.scene
                                << " at " << static_cast<int>(screen.x) << "x" << static_cast<int>(screen.y);
    }
  }
}

}  // namespace
}  // namespace cueless
