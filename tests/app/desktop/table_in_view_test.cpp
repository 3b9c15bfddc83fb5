// What the player must see of the table stays in view: the real scenes on the
// headless host, their balls and pockets drawn through the real camera onto
// the screen, and the cards, pills and buttons laid over it kept off them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "app/host/SimRunner.h"
#include "app/host/SimScript.h"
#include "content/table/TableLayout.h"
#include "core/Physics.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "core/Ui.h"
#include "engine/render/CameraMaths.h"
#include "flow/Rules.h"

namespace cueless {
namespace {

const std::vector<Vec2> kFiveScreens = {{1920, 1080}, {1280, 720}, {800, 600}, {720, 1280}, {1080, 2400}};
constexpr int kFps = 60;

// A scene played headless on the real host, at a screen size and orientation.
class HeadlessGame {
 public:
  HeadlessGame(Vec2 screen, const std::string& script) : host_(options(screen)) {
    std::istringstream in(script);
    const SimScript parsed = parseSimScript(in, host_.loader().names(), host_.loader().buildIndices());
    EXPECT_TRUE(parsed.errors.empty()) << script;
    EXPECT_EQ(runner_.run(parsed), 0) << err_.str();
  }
  void frames(long n) { runner_.runFrames(n); }
  Scene& scene() { return *host_.runtime().scene(); }

 private:
  static HostOptions options(Vec2 screen) {
    HostOptions o;
    o.headless = true;
    o.screen = screen;
    return o;
  }
  GameHost host_;
  std::ostringstream out_, err_;
  SimRunner runner_{host_, kFps, out_, err_};
};

std::string sizeName(Vec2 screen) {
  return std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y));
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string describe(const ScreenRect& r) {
  return std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
         std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height));
}

// The square a ball covers on the screen (pixels, origin bottom left).
ScreenRect ballOnScreen(const CameraMaths& view, const SceneObject& ball) {
  const float radius = ball.physicsDesc()->shape.radius * ball.lossyScale().x;
  const Vec3 centre = view.worldToScreen(ball.position());
  const float focal = view.projection()[1][1] * view.screenSize().y / 2;
  const float reach = radius * focal / std::max(centre.z, radius);
  return {centre.x - reach, centre.y - reach, 2 * reach, 2 * reach};
}

// The bounding rectangle of a pocket's hole from the bed's top up to the
// rails' (the casting round it stands that high).
ScreenRect pocketOnScreen(const CameraMaths& view, const table::PocketLayout& pocket) {
  Vec2 lo{1e9f}, hi{-1e9f};
  for (const float height : {table::kBedTop, table::kRailTop})
    for (int k = 0; k < pocket.hole.segments; ++k) {
      const Vec2 p = pocket.hole.corner(k);
      const Vec3 s = view.worldToScreen({p.x, height, p.y});
      lo = glm::min(lo, Vec2{s.x, s.y});
      hi = glm::max(hi, Vec2{s.x, s.y});
    }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool isBall(const SceneObject& o) {
  return o.activeInHierarchy() && !o.destroyed() && o.body() &&
         (o.name() == "PlayerBall" || rules::isObjectBall(o.tag()));
}

const UiElement* element(Scene& scene, const char* name) {
  const SceneObject* o = scene.find(name);
  return o ? o->ui() : nullptr;
}

// Seen at its opening, while the records and then the countdown show, no card
// and no part of the HUD covers a ball of the rack at the table's far end, nor,
// once the camera's swoop has brought the view to rest, the player's ball: on
// any screen, held either way round.
TEST(TableInView, NoCardCoversABallAtTheLevelsOpening) {
  constexpr int kFrom = 2 * kFps, kTo = 7 * kFps, kEvery = kFps / 10;  // frames of the opening
  const char* const covers[] = {"highScoreLevelCanvas", "countdownDisc",      "timerCanvas",
                                "scoreCanvas",          "scoreCaptionPill",   "togglePauseMenuButton",
                                "camRotate180Button",   "joystickBackground", "ballsLeftCanvas",
                                "shotsTakenCanvas",     "frameRateDisplays"};
  for (const char* mode : {"UK8Ball", "US8Ball", "9Ball", "RivalReds", "Ice"})
    for (const Vec2 screen : kFiveScreens) {
      const bool upright = screen.y > screen.x;
      for (const char* turn :
           {upright ? "portrait" : "landscape-left", upright ? "portrait-upside-down" : "landscape-right"}) {
        HeadlessGame game(screen, std::string("orientation ") + turn + "\nload " + mode + "\n");
        Scene& s = game.scene();
        const SceneObject* camera = CameraMaths::mainCamera(s);
        ASSERT_NE(camera, nullptr);
        game.frames(kFrom);
        const std::string where = std::string(mode) + " " + sizeName(screen) + " " + turn;
        int rackSeen = 0, ballSeen = 0;
        Vec3 lastView{1e9f};  // the first look cannot tell whether the view moves
        for (int frame = kFrom; frame <= kTo; frame += kEvery, game.frames(kEvery)) {
          const auto view = CameraMaths::forScene(s, screen);
          ASSERT_TRUE(view) << where;
          const bool atRest = glm::length(camera->position() - lastView) < 1e-4f;
          lastView = camera->position();
          for (const SceneObject* o : s.objects()) {
            if (!isBall(*o) || (o->name() == "PlayerBall" && !atRest)) continue;
            ++(o->name() == "PlayerBall" ? ballSeen : rackSeen);
            const ScreenRect ball = ballOnScreen(*view, *o);
            for (const char* name : covers) {
              const UiElement* cover = element(s, name);
              ASSERT_NE(cover, nullptr) << name;
              if (!cover->shown() || cover->groupAlpha() <= 0) continue;
              const ScreenRect r = cover->screenRect(screen);
              EXPECT_FALSE(overlap(r, ball))
                  << name << " " << describe(r) << " covers " << o->name() << " " << describe(ball) << " at "
                  << frame / kFps << "." << frame % kFps * 10 / kFps << " s, " << where;
            }
          }
        }
        EXPECT_GT(rackSeen, 0) << where;
        EXPECT_GT(ballSeen, 0) << where;
      }
    }
}

// On the menu's tilt table the Time/Best pill, the hide button and the line of play
// miss the pockets and each other at every size.
TEST(TableInView, TheMenuTablesPillsMissThePocketsAndEachOther) {
  const char* const shown[] = {"mainMenuHighScoreCanvas", "toggleMainMenuButton", "accelerometerText"};
  for (const Vec2 screen : kFiveScreens) {
    HeadlessGame game(screen, "load MainMenu\nseconds 0.5\ntap toggleMainMenuButton\nseconds 0.5\n");
    Scene& s = game.scene();
    const auto view = CameraMaths::forScene(s, screen);
    ASSERT_TRUE(view);
    std::vector<std::pair<std::string, ScreenRect>> rects;
    for (const char* name : shown) {
      const UiElement* e = element(s, name);
      ASSERT_TRUE(e && e->shown()) << name << " " << sizeName(screen);
      rects.emplace_back(name, e->screenRect(screen));
    }
    EXPECT_FALSE(element(s, "mainMenuCanvas")->shown());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (const table::PocketLayout& p : table::pocketLayouts()) {
        const ScreenRect pocket = pocketOnScreen(*view, p);
        EXPECT_FALSE(overlap(rects[i].second, pocket))
            << rects[i].first << " " << describe(rects[i].second) << " over the " << p.name << " pocket "
            << describe(pocket) << " at " << sizeName(screen);
      }
      for (std::size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(overlap(rects[i].second, rects[j].second))
            << rects[i].first << " over " << rects[j].first << " at " << sizeName(screen);
    }
  }
}

}  // namespace
}  // namespace cueless
