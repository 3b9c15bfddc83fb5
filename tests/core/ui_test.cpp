#include "core/Ui.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Scene.h"
#include "fixtures/BareRuntime.h"

namespace cueless {
namespace {

using testing::BareRuntime;

// A canvas at the root of a scene, with elements added under it.
class UiTree : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = &rt_.start([](Scene&) {});
    canvas_ = &scene_->create("canvas").setUi(std::make_unique<UiCanvas>());
  }
  template <class T = UiImage>
  T& add(const std::string& name, SceneObject* parent = nullptr, UiRect rect = {}) {
    SceneObject& o = scene_->create(name, parent ? parent : &canvas_->object());
    T& e = o.setUi(std::make_unique<T>());
    e.rect = rect;
    return e;
  }
  static void expectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
  }

  BareRuntime rt_;
  Scene* scene_ = nullptr;
  UiCanvas* canvas_ = nullptr;
};

TEST_F(UiTree, CanvasScaleBlendsWidthAndHeightGeometrically) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  const std::vector<Case> cases{
      {{1920, 1080}, 0.5f, 1.0f},           {{1080, 1920}, 0.5f, 1.0f},  // portrait: sqrt(0.5625 * 1.7778)
      {{3840, 2160}, 0.5f, 2.0f},           {{1080, 1920}, 0.0f, 0.5625f},
      {{1080, 1920}, 1.0f, 1920.0f / 1080}, {{960, 1080}, 0.5f, 0.70711f},
  };
  const UiImage& child = add("child");
  for (const Case& c : cases) {
    canvas_->matchWidthOrHeight = c.match;
    EXPECT_NEAR(child.canvasScale(c.screen), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " @" << c.match;
  }
}

TEST_F(UiTree, AFittingCanvasKeepsTheWholeReferenceAreaOnScreen) {
  canvas_->fitInside = true;
  const UiImage& child = add("child");
  for (auto [screen, scale] : {std::pair{Vec2(1920, 1080), 1.0f},
                               {Vec2(1080, 1920), 0.5625f},
                               {Vec2(2048, 1536), 2048.0f / 1920},
                               {Vec2(3840, 2160), 2.0f}})
    EXPECT_NEAR(child.canvasScale(screen), scale, 1e-4f) << screen.x << "x" << screen.y;
}

// Held upright, the canvas spans its portrait width across the screen (and
// never more than the reference's long side down it), and an element with a
// rectangle of its own for the upright screen is laid out by that one there.
TEST_F(UiTree, AnUprightScreenHasAScaleAndRectanglesOfItsOwn) {
  canvas_->fitInside = true;
  canvas_->portraitWidth = 1200;
  struct Case {
    Vec2 screen;
    float scale;
  };
  for (const Case& c :
       {Case{{1080, 1920}, 0.9f}, Case{{1200, 1200}, 0.625f}, Case{{600, 400}, 0.3125f},
        Case{{1080, 1000}, 0.5625f}, Case{{1000, 3000}, 1000 / 1200.0f}, Case{{3000, 3840}, 2.0f}})
    EXPECT_NEAR(canvas_->canvasScale(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
  UiImage& card = add("card", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1600, 400}});
  card.portraitRect = UiRect{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {1000, 1600}};
  expectRect(card.screenRect({1920, 1080}), 160, 340, 1600, 400);
  expectRect(card.screenRect({1080, 1920}), 90, 390, 900, 1440);
  Vec2 local;
  ASSERT_TRUE(card.screenPointToLocalPoint({540, 1830}, {1080, 1920}, local));
  EXPECT_NEAR(local.x, 0, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f) << "the upright pivot, at the card's top edge";
}

TEST_F(UiTree, RectanglesFollowAnchorsPivotAndScale) {
  const Vec2 screen{3840, 2160};  // scale 2
  // Stretched over the canvas, inset by 10 and 20 reference pixels.
  const UiPanel& fill = add<UiPanel>("fill", nullptr, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}});
  expectRect(fill.screenRect(screen), 20, 40, 3800, 2080);
  // Bottom right corner, pivot on the corner, 10 in from each edge.
  const UiImage& corner = add("corner", nullptr, {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100}});
  expectRect(corner.screenRect(screen), 3420, 20, 400, 200);
  // The canvas itself always covers the screen, whatever its own rectangle says.
  canvas_->rect.sizeDelta = {5, 5};
  expectRect(canvas_->screenRect(screen), 0, 0, 3840, 2160);
  expectRect(canvas_->screenRect({1080, 1920}), 0, 0, 1080, 1920);
}

TEST_F(UiTree, ChildLaysOutInsideNearestElementAboveIt) {
  const Vec2 screen{1920, 1080};
  UiPanel& box = add<UiPanel>("box", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
  // A plain object between the box and its child adds no rectangle of its own.
  SceneObject& group = scene_->create("group", &box.object());
  const UiImage& topLeft = add("topLeft", &group, {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50}});
  expectRect(box.screenRect(screen), 760, 440, 400, 200);
  expectRect(topLeft.screenRect(screen), 770, 580, 50, 50);
  // Moving the parent moves the child with it.
  box.rect.anchoredPosition = {100, 0};
  expectRect(topLeft.screenRect(screen), 870, 580, 50, 50);
}

TEST_F(UiTree, ScreenPointToLocalPointIsRelativeToPivotInReferencePixels) {
  const UiImage& pad = add("pad", nullptr, {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {300, 300}});
  Vec2 local{0};
  ASSERT_TRUE(pad.screenPointToLocalPoint({400, 700}, {3840, 2160}, local));  // pivot at (100, 100)
  EXPECT_NEAR(local.x, 150, 1e-3f);
  EXPECT_NEAR(local.y, 300, 1e-3f);

  const UiImage& centred =
      add("centred", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
  ASSERT_TRUE(centred.screenPointToLocalPoint({1920, 1080}, {3840, 2160}, local));
  EXPECT_NEAR(local.x, 0, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);

  // A window with no area (minimised) maps nothing.
  local = {7, 7};
  EXPECT_FALSE(pad.screenPointToLocalPoint({1, 1}, {0, 0}, local));
  EXPECT_EQ(local, Vec2(7, 7));
}

TEST_F(UiTree, ShownNeedsEveryElementEnabledAndEveryObjectActive) {
  UiPanel& screen = add<UiPanel>("screen");
  SceneObject& group = scene_->create("group", &screen.object());
  UiImage& icon = add("icon", &group);
  EXPECT_TRUE(icon.shown());

  screen.enabled = false;  // a panel switched off hides its subtree
  EXPECT_FALSE(icon.shown());
  EXPECT_FALSE(screen.shown());
  screen.enabled = true;

  group.setActive(false);  // so does an inactive object without an element
  EXPECT_FALSE(icon.shown());
  EXPECT_TRUE(screen.shown());
  group.setActive(true);

  icon.enabled = false;
  EXPECT_FALSE(icon.shown());
  EXPECT_TRUE(screen.shown());
}

TEST_F(UiTree, GroupAlphaMultipliesFadersUpTheChain) {
  UiFader& outer = add<UiFader>("outer");
  UiPanel& panel = add<UiPanel>("panel", &outer.object());
  UiFader& inner = add<UiFader>("inner", &panel.object());
  const UiImage& image = add("image", &inner.object());
  outer.alpha = 0.5f;
  inner.alpha = 0.4f;
  EXPECT_FLOAT_EQ(image.groupAlpha(), 0.2f);
  EXPECT_FLOAT_EQ(inner.groupAlpha(), 0.2f);
  EXPECT_FLOAT_EQ(panel.groupAlpha(), 0.5f);
}

TEST(UiValues, ToggleAndDropdownNotifyOnlyOnChange) {
  UiToggle toggle;
  std::vector<bool> flips;
  toggle.onValueChanged = [&](bool on) { flips.push_back(on); };
  toggle.setIsOn(false);
  toggle.setIsOn(true);
  toggle.setIsOn(true);
  toggle.setIsOnWithoutNotify(false);
  toggle.setIsOn(false);
  EXPECT_EQ(flips, (std::vector<bool>{true}));
  EXPECT_FALSE(toggle.isOn());

  UiDropdown dropdown;
  std::vector<int> picks;
  dropdown.onValueChanged = [&](int v) { picks.push_back(v); };
  dropdown.setValue(0);
  dropdown.setValue(2);
  dropdown.setValue(2);
  dropdown.setValueWithoutNotify(1);
  dropdown.setValue(1);
  dropdown.setValue(0);
  EXPECT_EQ(picks, (std::vector<int>{2, 0}));
}

TEST_F(UiTree, CopiesOfATemplateAreElementsOfTheirOwn) {
  SceneObject& original = scene_->createTemplate("badge");
  original.setUi(std::make_unique<UiImage>()).fillAmount = 0.25f;
  SceneObject& copy = scene_->instantiate(original, Vec3(0), identityQuat());
  ASSERT_NE(copy.ui(), nullptr);
  EXPECT_EQ(&copy.ui()->object(), &copy);
  EXPECT_FLOAT_EQ(copy.uiAs<UiImage>()->fillAmount, 0.25f);
  // One expiring does not expire the other: a finger holding one is told apart.
  EXPECT_NE(copy.ui()->lifetime().lock(), original.ui()->lifetime().lock());
}

}  // namespace
}  // namespace cueless

namespace cueless {
namespace {

// A label's pill is whichever of its two sets the face colour off better:
// the dark one under white and red, the light one under black; with no light
// pill given, always the dark one.
TEST(TextLabelBacking, PicksThePillTheColourStandsOutFrom) {
  const Rgba dark = Rgba::bytes(10, 14, 22, 200), light = Rgba::bytes(236, 240, 248, 225);
  const struct {
    Rgba face;
    Rgba light;
    Rgba want;
  } cases[] = {
      {{1, 1, 1, 1}, light, dark},     {{1, 0, 0, 1}, light, dark},        {{0, 0, 0, 1}, light, light},
      {{0, 0, 0.5f, 1}, light, light}, {{0, 0, 0, 1}, {0, 0, 0, 0}, dark},
  };
  for (const auto& c : cases) {
    TextLabel label;
    label.colour = c.face;
    label.backing = dark;
    label.lightBacking = c.light;
    EXPECT_EQ(label.backingFor(), c.want) << c.face.r << "," << c.face.g << "," << c.face.b;
  }
}

}  // namespace
}  // namespace cueless
