/*
 * Checks two frame-rate displays: FPSDisplay draws a smoothed frame time through the overlay, and
 * FPSAverageDisplay writes frames per elapsed second into a TextLabel. Displays puts both on one
 * object in a small scene. The tests feed it frames of chosen length, then read the text directly
 * or draw into a LineOverlay, which records what was drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Ui.h"
#include "fixtures/FakeEngine.h"
#include "settings/FPSAverageDisplay.h"
#include "settings/FPSDisplay.h"

namespace cueless {
namespace {

using testing::FakeEngine;

struct Line {
  float x, y, width, height;
  std::string text;
  int fontSize;
  Rgba colour;
};

// Keeps each label call with all its arguments, so a test can check place, size and colour as well
// as the text. A backdrop call fails the test.
class LineOverlay : public Overlay {
 public:
  void label(float x, float y, float width, float height, const std::string& text, int fontSize,
             Rgba colour) override {
    lines.push_back({x, y, width, height, text, fontSize, colour});
  }
  void backdrop(float, float, float, float, Rgba) override {
    ADD_FAILURE() << "the frame rate has no backdrop";
  }
  std::vector<Line> lines;
};

struct Displays {
  FakeEngine engine;
  FPSDisplay* line = nullptr;
  FPSAverageDisplay* average = nullptr;
  TextLabel* label = nullptr;

  Displays() {
    // The builder captures this and fills in the pointers when the scene is built, so they are
    // usable once the constructor has loaded it.
    engine.add("Displays", 0, [this](Scene& s) {
      SceneObject& o = s.create("FPSAverage");
      label = &o.setUi(std::make_unique<TextLabel>());
      average = &o.add<FPSAverageDisplay>();
      average->FPSAverage = label;
      line = &o.add<FPSDisplay>();
    });
    engine.load("Displays");
  }
  std::vector<Line> draw() {
    LineOverlay overlay;
    engine.runtime.drawOverlay(overlay);
    return overlay.lines;
  }
};

TEST(FPSDisplay, DrawsTheSmoothedFrameTimeInADarkBlueStripAcrossTheTop) {
  Displays d;
  d.engine.frame(1.0f / 60);
  // The smoothing starts from 0 and takes a tenth of each frame in.
  EXPECT_EQ(d.line->text(), "1.7 ms (600 fps)");
  // Each frame keeps nine tenths of the old value, so after 201 frames the start from 0 has faded
  // far below the digits shown.
  d.engine.frames(200, 1.0f / 60);
  EXPECT_EQ(d.line->text(), "16.7 ms (60 fps)");
  const std::vector<Line> lines = d.draw();
  ASSERT_EQ(lines.size(), 1u);
  const Line& l = lines[0];
  EXPECT_EQ(l.text, "16.7 ms (60 fps)");
  EXPECT_EQ(l.fontSize, 21) << "1080 * 2 / 100, in whole pixels";
  EXPECT_EQ(std::vector<float>({l.x, l.y, l.width, l.height}), std::vector<float>({0, 0, 1920, 21}));
  EXPECT_EQ(l.colour, (Rgba{0, 0, 0.5f, 1}));
  // The size follows the height, not the width: 1920 * 2 / 100 = 38.4, cut to 38.
  d.engine.services.input.setScreenSize({1080, 1920});
  EXPECT_EQ(d.draw()[0].fontSize, 38);
}

TEST(FPSDisplay, ShowsTheRealFrameTimeWhilePausedAndNoEndlessRateBeforeAnyTime) {
  Displays d;
  // With a smoothed time of 0 the rate would be a division by zero; the text gives 0 fps instead.
  d.engine.frame(0);
  EXPECT_EQ(d.line->text(), "0.0 ms (0 fps)");
  d.engine.services.clock.setTimeScale(0);
  d.engine.frames(200, 1.0f / 30);
  EXPECT_EQ(d.line->text(), "33.3 ms (30 fps)");
}

// The game's format rounds a tie away from zero after reading the float to
// seven digits; printf's half to even would give 6.2, 0.2 and 62.
TEST(FPSDisplay, RoundsATieAwayFromZeroAsTheGamesFormatDoes) {
  const struct {
    float value;
    int decimals;
    const char* text;
  } cases[] = {
      {6.25f, 1, "6.3"},  {0.25f, 1, "0.3"},         {6.2499f, 1, "6.2"},   {62.5f, 0, "63"},
      {160.0f, 0, "160"}, {1.04999995f, 1, "1.1"},   {0.0f, 1, "0.0"},      {-2.5f, 0, "-3"},
      {0.04f, 1, "0.0"},  {999999.5f, 0, "1000000"}, {33.3333f, 1, "33.3"}, {1e-9f, 1, "0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FPSDisplay::fixed(c.value, c.decimals), c.text) << c.value;
  Displays d;
  // 0.00625 s is 6.25 ms, a tie that goes up to 6.3, and 1 / 0.00625 gives 160.
  d.line->deltaTime = 0.00625f;
  EXPECT_EQ(d.line->text(), "6.3 ms (160 fps)");
  d.line->deltaTime = 0.016f;
  EXPECT_EQ(d.line->text(), "16.0 ms (63 fps)") << "1 / 0.016f reads 62.50000";
}

TEST(FPSAverageDisplay, ShowsTheFramesOverTheSecondsSinceTheStart) {
  Displays d;
  d.engine.frame(0);
  EXPECT_EQ(d.label->text, "0") << "no time, no rate yet";
  // The zero-length frame above counts too, hence 3 frames.
  d.engine.frames(2, 0.375f);
  EXPECT_EQ(d.label->text, "4") << "3 frames in 0.75 s";
  // Up to 7 significant digits, no trailing zeros.
  d.engine.frame(0.375f);
  // The fourth frame brings the time to 1.125 s, and 4 / 1.125 = 3.5555...
  EXPECT_EQ(d.label->text, "3.555556");
  // A pause stops the game time, not the frames: the rate stays the real one.
  Displays paused;
  paused.engine.frames(60, 1.0f / 60);
  paused.engine.services.clock.setTimeScale(0);
  paused.engine.frames(60, 1.0f / 60);
  // 120 frames in 2 s of real time make 60. Game time stopped at 1 s and would give 120.
  EXPECT_EQ(paused.label->text, "60");
}

}  // namespace
}  // namespace cueless
