#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/Ui.h"
#include "engine/ads/HouseAdService.h"
#include "engine/render/CameraMaths.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderTarget.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include "stb_image.h"

namespace cueless::testing {
namespace {

// A box keeps a pointer to its surface, so the surface comes from the services, which outlive the
// builder, and not from a local variable.
Surface& colourSurface(Scene& s, const std::string& name, Rgba colour) {
  Surface& surface = s.services().surfaces.get(name);
  surface.setColour(colour);
  return surface;
}

// A UI panel across the screen's width, from `bottom` to `top` (fractions of its height).
void addBand(Scene& s, const std::string& name, Rgba colour, float bottom, float top) {
  SceneObject& canvas = s.create("Canvas");
  canvas.setUi(std::make_unique<UiCanvas>());
  auto band = std::make_unique<UiPanel>();
  band->colour = colour;
  band->rect.anchorMin = {0, bottom};
  band->rect.anchorMax = {1, top};
  // With no size of its own the panel fills just the span between its anchors: 0.4 to 0.6 of a
  // screen 240 high is rows 96 to 144.
  band->rect.sizeDelta = {0, 0};
  s.create(name, &canvas).setUi(std::move(band));
}

// The bounds leave room for shading but need one clear channel: an even mix of red and blue passes
// neither test.
bool reddish(Pixel p) { return p.r > 150 && p.g < 70 && p.b < 70; }
bool bluish(Pixel p) { return p.b > 150 && p.r < 70 && p.g < 70; }

TEST_F(RenderTest, ABoxInFrontOfTheCameraFillsTheCentre) {
  Scene& s = scene([](Scene& s) {
    addCamera(s);
    addBox(s, {0, 0, 5}, colourSurface(s, "testRed", {1, 0, 0, 1}));
  });
  draw(s);
  // The front face is 4.5 away, where a 60° field reaches 2.6 up, so the half size of 0.5 covers
  // about 23 pixels each way from the centre and stays far from (5, 5).
  EXPECT_TRUE(reddish(at(kWidth / 2, kHeight / 2)));
  EXPECT_FALSE(reddish(at(5, 5))) << "the box stays in the middle";
}

// On every device, software or not, a slanted edge steps through blended pixels.
TEST_F(RenderTest, ASlantedEdgeIsSmoothed) {
  Scene& s = scene([](Scene& s) {
    addCamera(s);
    addBox(s, {0, 0, 5}, colourSurface(s, "testRed", {1, 0, 0, 1}), {1.5f, 1.5f, 0.1f})
        .setRotation(glm::angleAxis(glm::radians(20.0f), Vec3(0, 0, 1)));
  });
  draw(s);
  int blended = 0;
  // These 40 rows cross only the two slanted sides, since the nearest corners lie about 38 rows
  // from the middle. That makes some 80 crossings, of which more than 20 must show a mixed pixel.
  for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Pixel p = at(x, y);
      blended += p.g > 25 && p.g < 95 && p.r > p.g;  // between the red box and the grey beyond
    }
  EXPECT_GT(blended, 20) << "the box's sides are stairs of full pixels";
}

// An unlit surface shows its own colour: the display's curve undoes the linear light the colour
// is shaded in, to within a level of 255 from the darkest shades to the brightest.
TEST_F(RenderTest, AnUnlitSurfaceShowsItsOwnColour) {
  for (float level : {0.02f, 0.05f, 0.1f, 0.2f, 0.35f, 0.5f, 0.65f, 0.78f}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Scene& s = scene([&](Scene& s) {
      addCamera(s);
      Surface& flat = colourSurface(s, "testFlat", {level, level, level, 1});
      flat.unlit = true;
      addBox(s, {0, 0, 5}, flat, {3, 3, 0.1f});
    });
    draw(s);
    const Pixel p = at(kWidth / 2, kHeight / 2);
    const int expected = static_cast<int>(std::lround(level * 255));
    EXPECT_NEAR(p.r, expected, 1);
    EXPECT_NEAR(p.g, expected, 1);
    EXPECT_NEAR(p.b, expected, 1);
  }
}

TEST(RenderTarget, KnowsTheSoftwareRenderers) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // The telling name may stand anywhere in the string: the third case begins with another one. A
  // hardware driver's string must not match, even when it begins with the name of an open source
  // driver family.
  for (Case c :
       {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
        Case{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
        Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false}, Case{"", false}})
    EXPECT_EQ(RenderTarget::softwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST_F(RenderTest, WorldPlusXIsOnTheRightAndPlusYAtTheTop) {
  Scene& s = scene([](Scene& s) {
    addCamera(s);
    addBox(s, {2, 0, 6}, colourSurface(s, "testRed", {1, 0, 0, 1}));
    addBox(s, {0, 1.5f, 6}, colourSurface(s, "testBlue", {0, 0, 1, 1}));
  });
  draw(s);
  // At 6 units a 60° field spans ±3.46 vertically, so 2 (or 1.5) units is 0.43 of the half screen.
  const int dx = static_cast<int>(0.433f * kWidth / 2), dy = static_cast<int>(0.433f * kHeight / 2);
  // Half the screen's width spans 4.62 units at this depth, so x = 2 lands 69 pixels right of the
  // centre, and y = 1.5 lands 51 above it. The opposite points are read too, so a mirrored axis
  // fails.
  EXPECT_TRUE(reddish(at(kWidth / 2 + dx, kHeight / 2)));
  EXPECT_FALSE(reddish(at(kWidth / 2 - dx, kHeight / 2)));
  EXPECT_TRUE(bluish(at(kWidth / 2, kHeight / 2 + dy)));
  EXPECT_FALSE(bluish(at(kWidth / 2, kHeight / 2 - dy)));
}

// A yellow label centred on a 1920×1080 canvas, and ways to hide it.
struct LabelCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing and get all they
  // change as arguments.
  void (*change)(SceneObject& panel, TextLabel& label);
  bool visible;
};

// The label sits in a fader panel inside a canvas, and the cases hide it at its own level or
// through the panel. The scene has no camera, so the UI has to be drawn without one.
TEST_F(RenderTest, ATextLabelPutsItsColourInItsRectUnlessItIsHidden) {
  const LabelCase cases[] = {
      {"shown", [](SceneObject&, TextLabel&) {}, true},
      {"label disabled", [](SceneObject&, TextLabel& l) { l.enabled = false; }, false},
      {"label alpha 0", [](SceneObject&, TextLabel& l) { l.alpha = 0; }, false},
      {"panel disabled", [](SceneObject& p, TextLabel&) { p.ui()->enabled = false; }, false},
      {"panel inactive", [](SceneObject& p, TextLabel&) { p.setActive(false); }, false},
      {"faded out", [](SceneObject& p, TextLabel&) { p.uiAs<UiFader>()->alpha = 0; }, false},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextLabel* label = nullptr;
    Scene& s = scene([&](Scene& s) {
      SceneObject& canvas = s.create("Canvas");
      canvas.setUi(std::make_unique<UiCanvas>());
      SceneObject& panel = s.create("Panel", &canvas);
      panel.setUi(std::make_unique<UiFader>());
      auto text = std::make_unique<TextLabel>();
      text->text = "HELLO";
      text->fontSize = 160;
      text->bold = true;
      text->colour = {1, 1, 0, 1};
      text->rect.sizeDelta = {900, 300};
      // The label's ownership moves into the scene here, so it is reached from now on through the
      // reference setUi returns, and `text` is empty.
      label = &s.create("Label", &panel).setUi(std::move(text));
      c.change(panel, *label);
    });
    draw(s);
    const ScreenRect r = label->screenRect({kWidth, kHeight});
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Pixel p = at(x, y);
        // Only nearly full yellow counts, which leaves out the blended rims of the letters. The
        // rest are sorted by the pixel's centre, hence the half added to x and y.
        if (p.r < 200 || p.g < 200 || p.b > 80) continue;
        (r.contains({x + 0.5f, y + 0.5f}) ? inside : outside)++;
      }
    // Hidden labels may not exceed the same 40 pixels that a shown one must, while a single yellow
    // pixel outside the rect fails any case.
    EXPECT_EQ(inside > 40, c.visible) << inside << " text pixels in the rect";
    EXPECT_EQ(outside, 0);
  }
}

// A radial fill shows the part of its disc clockwise from the top up to its amount.
TEST_F(RenderTest, ARadialFillCoversItsTurnClockwiseFromTheTop) {
  struct Case {
    float amount;
    float turn;  // of the point looked at, clockwise from the top
    bool shown;
  };
  for (Case c :
       {Case{0.3f, 0.05f, true}, Case{0.3f, 0.25f, true}, Case{0.3f, 0.35f, false}, Case{0.3f, 0.95f, false},
        Case{0.8f, 0.5f, true}, Case{0.8f, 0.75f, true}, Case{0.8f, 0.85f, false}, Case{1.0f, 0.99f, true},
        Case{0.6f, 0.55f, true}, Case{0.6f, 0.65f, false}}) {
    SCOPED_TRACE("amount " + std::to_string(c.amount) + ", turn " + std::to_string(c.turn));
    UiImage* image = nullptr;
    Scene& s = scene([&](Scene& s) {
      SceneObject& canvas = s.create("Canvas");
      canvas.setUi(std::make_unique<UiCanvas>());
      auto disc = std::make_unique<UiImage>();
      disc->colour = {1, 0, 0, 1};
      disc->fillMethod = FillMethod::Radial;
      disc->fillAmount = c.amount;
      disc->rect.sizeDelta = {600, 600};
      image = &s.create("Disc", &canvas).setUi(std::move(disc));
    });
    draw(s);
    const ScreenRect r = image->screenRect({kWidth, kHeight});
    const float angle = c.turn * 6.2831853f, reach = r.width * 0.3f;
    const int x = static_cast<int>(r.x + r.width / 2 + reach * std::sin(angle));
    const int y = static_cast<int>(r.y + r.height / 2 + reach * std::cos(angle));
    EXPECT_EQ(reddish(at(x, y)), c.shown);
  }
}

TEST_F(RenderTest, BallsSharingOneMeshAreOneDrawCall) {
  const auto sphere = sphereMesh(0.28575f);
  const auto build = [&](int balls) {
    // The count is captured by copy because this builder outlives the call that made it; the
    // sphere lives until the test ends, so a reference will do.
    return [&, balls](Scene& s) {
      addCamera(s, {0, 3, -6}, lookRotation(Vec3(0, -3, 6)));
      addBox(s, {0, -1, 0}, colourSurface(s, "testCloth", {0, 0.5f, 0, 1}), {4, 0.5f, 4});
      for (int i = 0; i < balls; ++i) {
        Surface& surface = s.services().surfaces.get("testBall" + std::to_string(i));
        // Sixteen balls share fifteen textures, the last one going back to ball:1. Each has a
        // surface of its own, so neither a different surface nor a different texture may split the
        // draw.
        surface.texture = "ball:" + std::to_string(i % 15 + 1);
        SceneObject& ball = s.create("Ball");
        // The integer division sets out rows of four: ball 7 stands at x = -2 + 3 = 1 and z = -1 +
        // 1 = 0.
        ball.setPosition({-2.0f + (i % 4), -0.2f, -1.0f + (i / 4)});
        ball.setRenderer({sphere, &surface, true, true});
      }
    };
  };
  draw(scene(build(0)));
  // The counts are copied before the next draw, and the empty scene's are subtracted later, so the
  // floor and the fixed passes do not matter.
  const FrameStats without = renderer_->stats();
  draw(scene(build(16)));
  const FrameStats with = renderer_->stats();
  EXPECT_EQ(with.drawCalls, without.drawCalls + 1);
  // Sharing a call saves no triangles: each of the 16 balls still adds the whole mesh.
  EXPECT_EQ(with.triangles - without.triangles, 16 * static_cast<long long>(sphere->indices.size() / 3));
  EXPECT_LT(with.drawCalls, 10);
}

// A ball a few pixels across is drawn with its coarsest version, one up close with its finest.
TEST_F(RenderTest, AFarBallIsDrawnWithItsCoarserVersion) {
  const auto sphere = detailedSphereMesh(0.3f, {48, 12});
  const auto build = [&](bool balls) {
    return [&, balls](Scene& s) {
      addCamera(s);
      if (!balls) return;
      // The ball 2 units away has a radius of about 31 pixels and the one 30 away about 2, so they
      // fall clearly on different versions. Each version is a mesh of its own and takes its own
      // draw call.
      for (Vec3 at : {Vec3(-0.5f, 0, 2), Vec3(2, 0, 30)}) {
        SceneObject& ball = s.create("Ball");
        ball.setPosition(at);
        ball.setRenderer({sphere, &colourSurface(s, "testBall", {1, 0, 0, 1})});
      }
    };
  };
  draw(scene(build(false)));
  const FrameStats without = renderer_->stats();
  draw(scene(build(true)));
  const FrameStats with = renderer_->stats();
  EXPECT_EQ(with.drawCalls, without.drawCalls + 2);
  const auto triangles = [](const MeshData& mesh) { return static_cast<long long>(mesh.indices.size() / 3); };
  EXPECT_EQ(with.triangles - without.triangles, triangles(*sphere) + triangles(*sphere->coarser.front()));
}

TEST_F(RenderTest, ThePngHoldsTheLastFrameTopRowFirst) {
  Scene& s = scene([](Scene& s) { addBand(s, "TopHalf", {1, 0, 0, 1}, 0.5f, 1); });
  draw(s);
  const std::string path = ::testing::TempDir() + "render_test_frame.png";
  // A size other than the kept frame's is refused with false, so a caller has to pass the size it
  // last drew.
  EXPECT_FALSE(renderer_->writePng(path, kWidth * 2, kHeight)) << "not the size of the last frame";
  ASSERT_TRUE(renderer_->writePng(path, kWidth, kHeight));
  int w = 0, h = 0, channels = 0;
  // The last argument makes the loader return three bytes a pixel whatever the file holds, which
  // the stride of 3 below relies on; `channels` gets the file's own count.
  stbi_uc* image = stbi_load(path.c_str(), &w, &h, &channels, 3);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  const auto pixel = [&](int x, int row) {
    const stbi_uc* p = image + (static_cast<std::size_t>(row) * w + x) * 3;
    return Pixel{p[0], p[1], p[2]};
  };
  // The band covers the screen's upper half, so it must be in the file's first rows and absent
  // from its last ones.
  EXPECT_TRUE(reddish(pixel(w / 2, 2)));
  EXPECT_FALSE(reddish(pixel(w / 2, h - 3)));
  stbi_image_free(image);
  std::remove(path.c_str());
}

// What the window shows, rows top-down as the kept frame has them.
std::vector<std::uint8_t> windowPixels(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  // Framebuffer 0 is the window itself; without this the read would come from whichever
  // framebuffer was bound last.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<std::uint8_t> rgb;
  // GL hands over the bottom row first, so the rows are walked from the last to the first, and the
  // alpha byte of each pixel is dropped.
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x)
      rgb.insert(rgb.end(), &rgba[(static_cast<std::size_t>(y) * width + x) * 4],
                 &rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]);
  return rgb;
}

// The frame a screenshot reads is the one shown: the world smoothed and the UI on top.
TEST_F(RenderTest, TheReadFrameIsTheShownOne) {
  Scene& s = scene([](Scene& s) {
    addCamera(s);
    addBox(s, {0, 0, 5}, colourSurface(s, "testRed", {1, 0, 0, 1}), {1.5f, 1.5f, 0.1f})
        .setRotation(glm::angleAxis(glm::radians(20.0f), Vec3(0, 0, 1)));
    addBand(s, "Strip", {0, 0, 1, 0.5f}, 0.4f, 0.6f);
  });
  draw(s);
  // Compares every byte, so the kept frame must match in size, row order and smoothing, not just
  // in looks.
  EXPECT_EQ(windowPixels(kWidth, kHeight), frame_);
  // The strip is half transparent, so the middle keeps part of the box's red under the blue;
  // either one missing means a layer was lost or covered.
  const Pixel middle = at(kWidth / 2, kHeight / 2);
  EXPECT_GT(middle.b, 60) << "the UI's strip is in the frame";
  EXPECT_GT(middle.r, 60) << "over the box";
}

// Looking up at the sky the sun is drawn in; turning the sky moves it away.
TEST_F(RenderTest, SkiesDifferAndTurnWithTheirRotation) {
  const auto skyScene = [](const char* texture, float rotation) {
    return [=](Scene& s) {
      // The view points straight at the sun of the unturned day sky, which puts it in the middle
      // of the screen. A half turn leaves it about 106° away from the view.
      addCamera(s, Vec3(0), lookRotation(Vec3(0.45f, 0.6f, 0.66f)));
      Surface& sky = s.services().surfaces.get(std::string("testSky:") + texture);
      sky.texture = texture;
      sky.setFloat("_Rotation", rotation);
      s.setSky(&sky);
    };
  };
  draw(scene(skyScene("sky:day", 0)));
  const Pixel sun = at(kWidth / 2, kHeight / 2);
  // Read near the top edge, away from the sun, so that it shows the sky's own colour; the night is
  // compared at the same place.
  const Pixel day = at(kWidth / 2, kHeight - 2);
  EXPECT_GT(sun.r + sun.g + sun.b, 3 * 240) << "the sun";
  EXPECT_GT(day.b, day.r) << "a blue day sky";
  draw(scene(skyScene("sky:day", 180)));
  const Pixel turned = at(kWidth / 2, kHeight / 2);
  EXPECT_LT(turned.r + turned.g + turned.b, 3 * 230) << "the sun turned away";
  draw(scene(skyScene("sky:night", 0)));
  const Pixel night = at(kWidth / 2, kHeight - 2);
  EXPECT_LT(night.r + night.g + night.b, day.r + day.g + day.b - 200);
  draw(scene(skyScene("sky:dusk", 0)));
  const Pixel dusk = at(kWidth / 2, kHeight / 2);
  EXPECT_GT(dusk.r, dusk.b) << "a warm dusk";
}

// A mirror tilted to show where the sun stands once the sky turns by 40°: the baked
// sky it reflects faces and turns as the sky behind does.
TEST_F(RenderTest, AMirrorReflectsTheSunOnlyWhereTheTurnedSkyPutsIt) {
  const auto mirrorScene = [](float aimedTurn) {
    return [=](Scene& s) {
      addCamera(s);
      Surface& sky = s.services().surfaces.get("testMirrorSky");
      sky.texture = "sky:day";
      // The sky's turn is the same in both scenes; only the mirror's aim changes, so a glint that
      // follows the wrong sign shows up in the second one.
      sky.setFloat("_Rotation", 40);
      s.setSky(&sky);
      Surface& mirror = colourSurface(s, "testMirror", {1, 1, 1, 1});
      mirror.setMetallic(1);
      mirror.setGlossiness(1);
      const Vec3 sun = glm::normalize(Vec3(0.45f, 0.6f, 0.66f));
      const float c = std::cos(glm::radians(aimedTurn)), t = std::sin(glm::radians(aimedTurn));
      // Turns the sun about the y axis: at 40° it moves from (0.45, 0.6, 0.66) to about (0.77,
      // 0.6, 0.22).
      const Vec3 toSun(c * sun.x + t * sun.z, sun.y, c * sun.z - t * sun.x);
      // A mirror's normal lies halfway between the way to the sun and the way back to the eye, (0,
      // 0, -1). For 40° that is about (0.62, 0.48, -0.63). The box is turned by its negative, so
      // that its -z side faces the camera.
      const Vec3 facing = glm::normalize(toSun - Vec3(0, 0, 1));  // reflects the view along +z there
      addBox(s, {0, 0, 5}, mirror, {1.5f, 1.5f, 0.05f}).setRotation(lookRotation(-facing));
    };
  };
  draw(scene(mirrorScene(40)));
  const Pixel sun = at(kWidth / 2, kHeight / 2);
  draw(scene(mirrorScene(-40)));
  const Pixel wrongWay = at(kWidth / 2, kHeight / 2);
  EXPECT_GT(sun.r + sun.g + sun.b, 3 * 235) << "the sun's glint";
  EXPECT_LT(wrongWay.r + wrongWay.g + wrongWay.b, sun.r + sun.g + sun.b - 120)
      << "the sky turned the wrong way";
}

TEST_F(RenderTest, AGlowBrightensItsPlaceOnlyWhileEnabled) {
  const auto glowScene = [](bool enabled) {
    return [=](Scene& s) {
      addCamera(s);
      s.create("Fire").setGlow({enabled, {1, 0.5f, 0.1f, 1}, 1.0f});
      s.find("Fire")->setPosition({0, 0, 4});
    };
  };
  // Off the white-hot core, where the glow shows its own colour.
  const int x = kWidth / 2 + 10, y = kHeight / 2;
  draw(scene(glowScene(false)));
  const Pixel off = at(x, y);
  draw(scene(glowScene(true)));
  const Pixel on = at(x, y);
  EXPECT_GT(on.r, off.r + 80);
  // The glow's colour has far more red than blue, so a plain white brightening would pass the line
  // above but fail here.
  EXPECT_GT(on.r, on.b + 60);
}

// A ball on a floor seen from above: its shadow falls away from the light, on plain
// paint as on the felt and the ice, each drawn by a variant of the shader of its own; on the
// bed's felt the shadow comes from the bed's map.
TEST_F(RenderTest, ABallCastsASoftShadowAwayFromTheLight) {
  struct Case {
    const char* texture;
    Shading shading;
    Rgba colour;
    int contrast;  // how much darker the shadow is at least (sums of the three channels)
    RenderRole role;
  };
  for (Case c : {Case{"", Shading::Plain, {0.5f, 0.5f, 0.5f, 1}, 60, RenderRole::Plain},
                 Case{"cloth", Shading::Cloth, {0.16f, 0.51f, 0.24f, 1}, 30, RenderRole::Plain},
                 Case{"cloth", Shading::Cloth, {0.16f, 0.51f, 0.24f, 1}, 30, RenderRole::Bed},
                 Case{"ice", Shading::Ice, {0.84f, 0.93f, 0.97f, 1}, 60, RenderRole::Bed}}) {
    SCOPED_TRACE(std::string("floor texture \"") + c.texture + "\"" +
                 (c.role == RenderRole::Bed ? ", the bed" : ""));
    Scene& s = scene([&](Scene& s) {
      addCamera(s, {0, 6, 0}, lookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1)));
      Surface& floor = colourSurface(s, "testFloor", c.colour);
      floor.texture = c.texture;
      floor.shading = c.shading;
      MeshRenderer bed{boxMesh({6, 0.5f, 6}), &floor};
      bed.role = c.role;
      SceneObject& ground = s.create("Floor");
      ground.setPosition({0, -0.5f, 0});
      ground.setRenderer(bed);
      SceneObject& ball = s.create("Ball");
      ball.setPosition({0, 0.5f, 0});
      ball.setRenderer({sphereMesh(0.5f), &colourSurface(s, "testBall", {1, 0, 0, 1}), true, true});
    });
    draw(s);
    const CameraMaths maths = *CameraMaths::forScene(s, {kWidth, kHeight});
    const auto floor = [&](Vec3 p) {
      const Vec3 screen = maths.worldToScreen(p);
      const Pixel px = at(static_cast<int>(screen.x), static_cast<int>(screen.y));
      return px.r + px.g + px.b;
    };
    // The light leans toward -x and -z, so the shadow lies toward +x and +z. The open floor is
    // a whole tile of the felt's texture away from the lit point, so the weave reads the same.
    const int shadowed = floor({0.36f, 0, 0.54f}), lit = floor({-0.36f, 0, -0.54f});
    const int open = floor({3.64f, 0, 1.46f});
    EXPECT_LT(shadowed, lit - c.contrast);
    EXPECT_LT(lit, open) << "soft darkening near the ball all round";
  }
}

// A red ball on a bed behind a wall, seen over the wall's top: only a table part hiding the
// focus of the view fades, and it fades smoothly, with no pattern of pixels on or off.
TEST_F(RenderTest, ARailHidingThePlayersBallFadesSmoothly) {
  struct Case {
    RenderRole wall, ball;
    bool seen;
  };
  for (Case c : {Case{RenderRole::TablePart, RenderRole::Focus, true},
                 Case{RenderRole::Plain, RenderRole::Focus, false},
                 Case{RenderRole::TablePart, RenderRole::Plain, false}}) {
    SCOPED_TRACE(::testing::Message()
                 << "wall role " << static_cast<int>(c.wall) << ", ball role " << static_cast<int>(c.ball));
    Scene& s = scene([&](Scene& s) {
      addCamera(s, {0, 1.2f, -6}, lookRotation(glm::normalize(Vec3(0, -0.9f, 6)), Vec3(0, 1, 0)));
      addBox(s, {0, -0.5f, 0}, colourSurface(s, "testCloth", {0.1f, 0.5f, 0.2f, 1}), {6, 0.5f, 8})
          .renderer()
          ->role = RenderRole::Bed;
      addBox(s, {0, 0.5f, -3}, colourSurface(s, "testWall", {0.2f, 0.2f, 0.9f, 1}), {3, 1.2f, 0.2f})
          .renderer()
          ->role = c.wall;
      SceneObject& ball = s.create("Ball");
      ball.setPosition({0, 0.3f, 0});
      MeshRenderer look{sphereMesh(0.3f), &colourSurface(s, "testBall", {1, 0, 0, 1}), true, true};
      look.role = c.ball;
      ball.setRenderer(look);
    });
    draw(s);
    const Vec3 centre = CameraMaths::forScene(s, {kWidth, kHeight})->worldToScreen({0, 0.3f, 0});
    int red = 0, all = 0, steepest = 0;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx, ++all) {
        const Pixel here = at(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy);
        const Pixel right = at(static_cast<int>(centre.x) + dx + 1, static_cast<int>(centre.y) + dy);
        red += reddish(here);
        steepest = std::max(steepest, std::abs(here.r - right.r) + std::abs(here.b - right.b));
      }
    if (c.seen) {
      EXPECT_GT(red, all / 2);
      EXPECT_LT(steepest, 60) << "a screen door's pixels step from the wall to the ball and back";
    } else {
      EXPECT_EQ(red, 0);
    }
  }
}

TEST_F(RenderTest, TheAdvertCardCoversEverythingAndOffersToContinueOnceItMay) {
  double now = 0;
  HouseAdService ads([&] { return now; });
  Scene& s = scene([](Scene& s) {
    addCamera(s);
    addBox(s, {0, 0, 6}, colourSurface(s, "testBlue", {0, 0, 1, 1}), Vec3(3));
  });
  const auto lightPixelsBelow = [&](int top) {
    int light = 0;
    for (int y = 0; y < top; ++y)
      for (int x = 0; x < kWidth; ++x) light += at(x, y).g > 150;
    return light;
  };
  renderer_->setAdverts(&ads);
  draw(s);
  EXPECT_TRUE(bluish(at(kWidth / 2, kHeight / 2))) << "no card before one is shown";
  ads.show();
  ads.update(1);
  draw(s);
  // The ground is the mode's colour, darkened; the card's band is the colour itself.
  const Rgba colour = ads.card().colour;
  const Pixel corner = at(2, 2);
  EXPECT_NEAR(corner.r, colour.r * 255 * 0.3f, 2);
  EXPECT_NEAR(corner.g, colour.g * 255 * 0.3f, 2);
  EXPECT_NEAR(corner.b, colour.b * 255 * 0.3f, 2);
  const Pixel band = at(kWidth - 36, kHeight * 3 / 4);  // the band's right end, past its title
  EXPECT_NEAR(band.r, colour.r * 255, 2);
  EXPECT_NEAR(band.g, colour.g * 255, 2);
  EXPECT_NEAR(band.b, colour.b * 255, 2);
  EXPECT_FALSE(bluish(at(kWidth / 2, kHeight / 2)));
  EXPECT_EQ(lightPixelsBelow(kHeight / 4), 0) << "no offer to continue yet";
  now = HouseAdService::kDismissDelay + 1;
  draw(s);
  EXPECT_GT(lightPixelsBelow(kHeight / 4), 20) << "\"Tap to continue\" on its pill";
  ads.dismiss();
  draw(s);
  EXPECT_TRUE(bluish(at(kWidth / 2, kHeight / 2)));
  renderer_->setAdverts(nullptr);
}

}  // namespace
}  // namespace cueless::testing
