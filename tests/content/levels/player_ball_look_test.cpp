// The player's ball wears the colour chosen for it in each level, starting
// from the level data's own look: nothing of an earlier scene carries over.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "core/Render.h"
#include "fixtures/FakeEngine.h"

namespace cueless {
namespace {

constexpr const char* kMetallicGloss = "_METALLICGLOSSMAP";

struct Look {
  Rgba colour;
  bool metal;
};

TEST(PlayerBallLook, EachLevelStartsFromTheLevelDataLook) {
  testing::FakeEngine engine;
  registerScenes(engine.loader);
  const Surface& ball = engine.services.surfaces.get("playerBall");
  const auto playWith = [&engine, &ball](int colour, const char* scene) {
    engine.prefs.setInt("PlayerColour", colour);
    engine.load(scene);
    engine.frame();
    return Look{ball.colour(), ball.metallic() > 0 || ball.hasFeature(kMetallicGloss)};
  };
  const Look gold = playWith(3, "UK8Ball");
  EXPECT_EQ(gold.colour, Rgba::bytes(255, 150, 0));
  EXPECT_TRUE(gold.metal);

  const Look white = playWith(0, "US8Ball");
  EXPECT_EQ(white.colour, Rgba::bytes(255, 255, 255));
  EXPECT_FALSE(white.metal) << "white is plain, not mirror metal";

  // An odd stored colour gives way to the settings screen's choice, the standard ball.
  for (int odd : {4, -1}) {
    playWith(2, "9Ball");
    const Look own = playWith(odd, "RivalReds");
    EXPECT_EQ(own.colour, Rgba::bytes(255, 255, 255)) << odd;
    EXPECT_FALSE(own.metal) << odd;
    EXPECT_EQ(engine.prefs.getInt("PlayerColour"), 0) << odd;
  }
}

}  // namespace
}  // namespace cueless
