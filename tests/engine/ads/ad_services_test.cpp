/*
 * Checks the readiness rules of two advert services, and for the house one also its card order,
 * its wait before dismissal and its fade. The house service gets its clock as a callable that
 * reads `now`, so its wait passes only when a test moves `now`. The fade runs on the time handed
 * to update() instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/HouseAdService.h"
#include "engine/ads/ScriptedAdService.h"

namespace cueless {
namespace {

TEST(ScriptedAdService, ReadinessFollowsTheScriptAndShowsAreCounted) {
  ScriptedAdService ads;
  EXPECT_FALSE(ads.isReady());
  ads.setReady(true);
  EXPECT_TRUE(ads.isReady());
  ads.show();
  ads.show();
  EXPECT_EQ(ads.shownCount(), 2);
  EXPECT_TRUE(ads.isReady());  // showing does not use an advert up
  ads.setReady(false);
  EXPECT_FALSE(ads.isReady());
}

// A house advert service on a clock the test moves by hand.
struct HouseAds : ::testing::Test {
  // Declared before `ads`, so it already has its value if the clock is read while the service is
  // being built.
  double now = 100.0;
  HouseAdService ads{[this] { return now; }};

  // dismiss() does nothing before the delay is over, so the clock moves by exactly kDismissDelay,
  // which is already enough.
  void showAndClose() {
    ads.show();
    now += HouseAdService::kDismissDelay;
    ads.dismiss();
  }
};

TEST_F(HouseAds, ReadyUnlessDisabled) {
  EXPECT_TRUE(ads.isReady());
  ads.setEnabled(false);
  EXPECT_FALSE(ads.isReady());
  ads.show();
  EXPECT_FALSE(ads.showing());
  ads.setEnabled(true);
  ads.show();
  EXPECT_TRUE(ads.showing());
}

TEST_F(HouseAds, CardsCycleThroughTheModes) {
  std::vector<std::string> titles;
  // Seven cards over five modes show the wrap: the sixth is "UK 8 Ball" again. The card stays
  // readable after it is dismissed.
  for (int i = 0; i < 7; ++i) {
    showAndClose();
    ASSERT_FALSE(ads.showing());
    titles.push_back(ads.card().title);
    EXPECT_FALSE(ads.card().line.empty());
    EXPECT_EQ(ads.card().colour.a, 1.0f);
  }
  const std::vector<std::string> expected = {"UK 8 Ball", "US 8 Ball", "9 Ball",   "Rival Reds",
                                             "Ice",       "UK 8 Ball", "US 8 Ball"};
  EXPECT_EQ(titles, expected);
}

TEST_F(HouseAds, DismissOnlyAfterThreeSecondsOfRealTime) {
  ads.show();
  ads.update(10.0f);  // frame time does not count towards the delay
  now += 2.999;
  EXPECT_FALSE(ads.canDismiss());
  ads.dismiss();
  EXPECT_TRUE(ads.showing());

  now += 0.001;
  EXPECT_TRUE(ads.canDismiss());
  ads.dismiss();
  EXPECT_FALSE(ads.showing());
  EXPECT_FALSE(ads.canDismiss());

  ads.show();  // the next card waits its own three seconds
  EXPECT_FALSE(ads.canDismiss());
}

TEST_F(HouseAds, ShowWhileShowingKeepsTheCardAndItsWait) {
  ads.show();
  const std::string first = ads.card().title;
  // The wait counts from the first show(): 2.0 + 1.0 reaches three seconds. Had the second show()
  // restarted it, only one second would have passed.
  now += 2.0;
  ads.show();
  EXPECT_EQ(ads.card().title, first);
  now += 1.0;
  EXPECT_TRUE(ads.canDismiss());
}

TEST_F(HouseAds, CardFadesInOverUnscaledFrameTime) {
  ads.show();
  EXPECT_EQ(ads.alpha(), 0.0f);
  ads.update(HouseAdService::kFadeIn / 2);
  EXPECT_FLOAT_EQ(ads.alpha(), 0.5f);
  // One and a half fade times have now passed, so alpha has to stop at 1.
  ads.update(HouseAdService::kFadeIn);
  EXPECT_EQ(ads.alpha(), 1.0f);
  // A card is still up, so the show() inside changes nothing and this call just closes it.
  showAndClose();
  ads.show();
  EXPECT_EQ(ads.alpha(), 0.0f);  // each card fades in afresh
}

}  // namespace
}  // namespace cueless
