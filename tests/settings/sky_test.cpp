#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Render.h"
#include "core/Ui.h"
#include "fixtures/FakeEngine.h"
#include "settings/SkyboxChanger.h"
#include "settings/SkyboxRotate.h"
#include "settings/SkyboxRotator.h"

namespace cueless {
namespace {

using testing::FakeEngine;

constexpr float kStep = 0.25f;  // exact in binary, so the clock lands on whole seconds

float turn(const Surface& sky) { return sky.getFloat(kSkyRotationProperty); }

struct SkyScene {
  FakeEngine engine;
  Surface& day = engine.services.surfaces.get("sky:day");
  Surface& dusk = engine.services.surfaces.get("sky:dusk");
  Surface& night = engine.services.surfaces.get("sky:night");

  template <class Build>
  Scene& load(Build build) {
    engine.add("Sky", 0, [this, build](Scene& s) {
      s.setSky(&day);
      build(s);
    });
    return engine.load("Sky");
  }
  // Runs frames of 0.25 s until the game clock reads `seconds`.
  void runTo(float seconds) {
    while (engine.services.clock.time() < seconds - kStep / 2) engine.frame(kStep);
  }
};

TEST(SkyboxRotate, RocksTheSkyItTookAtItsFirstFrame) {
  SkyScene sky;
  Scene& scene = sky.load([](Scene& s) { s.create("SkyboxRotate").add<SkyboxRotate>(); });
  sky.engine.frame(0);  // t = 0
  EXPECT_EQ(turn(sky.day), 0.0f);
  // The eased factor swings from 1 at 0 s to -1 at 200 s and back by 400 s;
  // the angle is that factor / 5 times the time.
  const struct {
    float seconds, degrees;
  } cases[] = {{50, 6.875f}, {100, 0}, {200, -40}, {300, 0}, {400, 80}, {600, -120}};
  for (const auto& c : cases) {
    sky.runTo(c.seconds);
    EXPECT_NEAR(turn(sky.day), c.degrees, 1e-3) << "at " << c.seconds << " s";
  }
  // A sky swapped in later is not the one it turns: it goes on with its own.
  scene.setSky(&sky.dusk);
  sky.runTo(601);
  EXPECT_EQ(turn(sky.dusk), 0.0f);
  EXPECT_NEAR(turn(sky.day), -120.18f, 0.01f);
}

TEST(SkyboxRotator, TurnsTheSkyByTheTimeOnlyWhileOn) {
  SkyScene sky;
  SkyboxRotator* rotator = nullptr;
  Scene& scene = sky.load([&](Scene& s) { rotator = &s.create("SkyboxRotator").add<SkyboxRotator>(); });
  rotator->RotationPerSecond = 2;
  sky.runTo(10);
  EXPECT_EQ(turn(sky.day), 0.0f) << "off at the start";
  // On: at once the angle the total time gives, not the time since.
  rotator->ToggleSkyboxRotation();
  sky.engine.frame(kStep);
  EXPECT_FLOAT_EQ(turn(sky.day), 2 * 10.25f);
  sky.runTo(20);
  EXPECT_FLOAT_EQ(turn(sky.day), 40);
  // Off again: the sky stays where the last turning frame put it.
  rotator->ToggleSkyboxRotation();
  sky.runTo(30);
  EXPECT_FLOAT_EQ(turn(sky.day), 40);
  // It turns whatever sky the scene shows now.
  scene.setSky(&sky.night);
  rotator->ToggleSkyboxRotation();
  sky.engine.frame(kStep);
  EXPECT_FLOAT_EQ(turn(sky.night), 2 * 30.25f);
}

TEST(SkyboxChanger, ShowsTheSelectedSkyTurnedToZero) {
  SkyScene sky;
  SkyboxChanger* changer = nullptr;
  UiDropdown* dropdown = nullptr;
  Scene& scene = sky.load([&](Scene& s) {
    SceneObject& o = s.create("skyboxDropdown");
    dropdown = &o.setUi(std::make_unique<UiDropdown>());
    dropdown->options = {"Day", "Dusk", "Night"};
    changer = &o.add<SkyboxChanger>();
    changer->Skyboxes = {&sky.day, &sky.dusk, &sky.night};
  });
  EXPECT_EQ(changer->_dropdown, dropdown) << "its own object's dropdown";
  EXPECT_EQ(sky.engine.log.lines, std::vector<std::string>{});
  sky.night.setFloat(kSkyRotationProperty, 33);
  dropdown->setValueWithoutNotify(2);
  changer->ChangeSkybox();
  EXPECT_EQ(scene.sky(), &sky.night);
  EXPECT_EQ(turn(sky.night), 0.0f);
  // An option with no sky keeps the sky as it is.
  for (int outside : {3, -1}) {
    dropdown->setValueWithoutNotify(outside);
    changer->ChangeSkybox();
    EXPECT_EQ(scene.sky(), &sky.night) << outside;
  }
  dropdown->setValueWithoutNotify(0);
  changer->ChangeSkybox();
  EXPECT_EQ(scene.sky(), &sky.day);
}

TEST(SkyboxChanger, ASkyListShorterThanTheOptionsIsAWiringFault) {
  SkyScene sky;
  sky.load([&](Scene& s) {
    SceneObject& o = s.create("skyboxDropdown");
    o.setUi(std::make_unique<UiDropdown>()).options = {"Day", "Dusk", "Night"};
    o.add<SkyboxChanger>().Skyboxes = {&sky.day, &sky.dusk};
  });
  EXPECT_EQ(sky.engine.log.lines,
            std::vector<std::string>{"wiring: SkyboxChanger on \"skyboxDropdown\": Skyboxes is not set"});
}

}  // namespace
}  // namespace cueless
