/*
 * Checks how the shared cloth surface gets its colour from the player's setting and the scene's
 * mode, and what the GameController does at start-up and on its menu actions. Surfaces belong to
 * the engine's services and keep their colour across scene loads, so the tests put a marker colour
 * on the cloth first and then look whether it was painted over. The start-order test builds its
 * own scene with another component placed ahead of the GameController.
 */
#include "flow/GameController.h"

#include <gtest/gtest.h>

#include "fixtures/LevelScene.h"

namespace cueless {
namespace {

using testing::LevelFixture;

// Matches none of the colours expected in the table below, so finding it afterwards proves that
// nothing painted the surface.
const Rgba kUntouched{0.1f, 0.2f, 0.3f, 1.0f};

// One scene and cloth setting with the expected result. When painted is false the colour is
// ignored and the marker must survive.
struct ClothCase {
  const char* scene;
  int setting;
  bool painted;
  Rgba colour;
};

class ClothColour : public ::testing::TestWithParam<ClothCase> {};

TEST_P(ClothColour, FollowsTheSettingAndTheMode) {
  const ClothCase c = GetParam();
  LevelFixture level;
  level.engine.services.surfaces.get("Cloth").setColour(kUntouched);
  level.load(c.scene);
  level.engine.frame();  // the palette exists from the first frame
  // The first frame has already painted the mode's cloth, so the marker is put back. Otherwise a
  // switch that did nothing would pass whenever the mode's colour happened to be the expected one.
  level.engine.services.surfaces.get("Cloth").setColour(kUntouched);
  level.get<Settings>().tableClothPlayerPrefs = c.setting;
  level.get<GameController>().TableClothSwitch();
  EXPECT_EQ(level.engine.services.surfaces.get("Cloth").colour(), c.painted ? c.colour : kUntouched);
}

// Settings 1 to 10 each name a fixed colour, while 0 follows the mode: green in UK8Ball and the
// menu, teal in US8Ball, blue in 9Ball, red in RivalReds. Ice stays unpainted even with setting 3,
// and values outside the range, such as 11 and -1, leave the cloth as it was.
INSTANTIATE_TEST_SUITE_P(Table, ClothColour,
                         ::testing::Values(ClothCase{"UK8Ball", 1, true, Rgba::bytes(0, 255, 0)},
                                           ClothCase{"UK8Ball", 2, true, Rgba::bytes(0, 230, 230)},
                                           ClothCase{"UK8Ball", 3, true, Rgba::bytes(0, 75, 255)},
                                           ClothCase{"UK8Ball", 4, true, Rgba::bytes(255, 255, 0)},
                                           ClothCase{"UK8Ball", 5, true, Rgba::bytes(255, 128, 0)},
                                           ClothCase{"UK8Ball", 6, true, Rgba::bytes(255, 0, 0)},
                                           ClothCase{"UK8Ball", 7, true, Rgba::bytes(255, 75, 255)},
                                           ClothCase{"UK8Ball", 8, true, Rgba::bytes(128, 0, 200)},
                                           ClothCase{"UK8Ball", 9, true, Rgba::bytes(0, 0, 128)},
                                           ClothCase{"US8Ball", 10, true, Rgba::bytes(50, 50, 50)},
                                           ClothCase{"MainMenu", 0, true, Rgba::bytes(0, 255, 0)},
                                           ClothCase{"UK8Ball", 0, true, Rgba::bytes(0, 255, 0)},
                                           ClothCase{"US8Ball", 0, true, Rgba::bytes(0, 230, 230)},
                                           ClothCase{"9Ball", 0, true, Rgba::bytes(0, 75, 255)},
                                           ClothCase{"RivalReds", 0, true, Rgba::bytes(255, 0, 0)},
                                           ClothCase{"Ice", 0, false, {}}, ClothCase{"Ice", 3, false, {}},
                                           ClothCase{"UK8Ball", 11, false, {}},
                                           ClothCase{"UK8Ball", -1, false, {}},
                                           ClothCase{"Sandbox", 0, false, {}}));

// The same surface reference is used across both loads. The marker is set again before Ice because
// 9Ball has just left its blue on the cloth.
TEST(GameController, PaintsTheModesClothAtTheFirstFrameButNeverInIce) {
  LevelFixture level;
  Surface& cloth = level.engine.services.surfaces.get("Cloth");
  cloth.setColour(kUntouched);
  level.load("9Ball");
  level.engine.frame();
  EXPECT_EQ(cloth.colour(), Rgba::bytes(0, 75, 255));

  cloth.setColour(kUntouched);
  level.load("Ice");
  level.engine.frame();
  EXPECT_EQ(cloth.colour(), kUntouched);
}

// A component ahead of the GameController in scene order still sees the mode
// at its own onCreate and the palette at its own first frame.
class EarlyReader : public ComponentOf<EarlyReader> {
 public:
  std::string_view typeName() const override { return "EarlyReader"; }
  void onCreate() override { modeAtCreate = scene().findObjectOfType<GameController>()->buildIndex; }
  void onFirstFrame() override { greenAtFirstFrame = scene().findObjectOfType<GameController>()->tableGreen; }
  // Begins at -1, which is no mode's index, so an onCreate that never ran cannot pass for a real
  // mode.
  int modeAtCreate = -1;
  Rgba greenAtFirstFrame;
};

// Reader is created before the table and settings objects, so plain scene order would start it
// first. It can read mode 2 and the green only if the GameController is started ahead of that
// order.
TEST(GameController, StartsBeforeEveryOtherComponent) {
  testing::FakeEngine engine;
  engine.add("US8Ball", 2, [](Scene& s) {
    s.create("Reader").add<EarlyReader>();
    testing::buildTableAndSettings(s);
  });
  engine.services.clock.setVSyncCount(1);
  Scene& scene = engine.load("US8Ball");
  engine.frame();
  const auto& reader = *scene.findObjectOfType<EarlyReader>();
  EXPECT_EQ(reader.modeAtCreate, 2);
  EXPECT_EQ(reader.greenAtFirstFrame, Rgba::bytes(0, 255, 0));
  // The count was set to 1 before the load, so 0 here shows that starting the level turned
  // vertical sync off.
  EXPECT_EQ(engine.services.clock.vSyncCount(), 0);
}

TEST(GameController, FrameRateActionsAndTheWipeOfAllStoredData) {
  LevelFixture level;
  level.load("UK8Ball");
  level.engine.frame();
  auto& game = level.get<GameController>();
  game.FPSToggle60();
  EXPECT_EQ(level.engine.services.clock.targetFrameRate(), 60);
  game.FPSToggle30();
  EXPECT_EQ(level.engine.services.clock.targetFrameRate(), 30);

  // Both values differ from the defaults checked at the end (42 against 999, 2 against 1), so the
  // defaults can only come from a fresh write after the wipe.
  level.engine.prefs.setFloat("BestTimeUK8Ball", 42.0f);
  level.engine.prefs.setInt("CamDistance", 2);
  game.ResetPlayerPrefs();
  EXPECT_TRUE(level.engine.prefs.entries().empty());
  // The owners write their defaults again when they next start.
  level.load("UK8Ball");
  EXPECT_EQ(level.engine.prefs.getInt("CamDistance"), 1);
  EXPECT_EQ(level.engine.prefs.getFloat("BestTimeUK8Ball"), 999.0f);
}

}  // namespace
}  // namespace cueless
