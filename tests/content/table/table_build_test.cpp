// What the table and the ball sets hand to the game: tags, surfaces, templates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/balls/BallSets.h"
#include "content/table/Table.h"
#include "content/table/TableLayout.h"
#include "core/Services.h"

namespace cueless {
namespace {

// Tags are plain strings, so a renamed one would still compile; this pins their spelling.
TEST(TableBuild, PartsCarryTheTagsTheGameLooksFor) {
  Services services;
  Scene scene("Test", -1, services);
  const TableObjects parts = buildTable(scene, TableStyle::standard());
  EXPECT_EQ(parts.tableBed->tag(), "Table");
  EXPECT_EQ(parts.tableBase->tag(), "Wood");
  EXPECT_EQ(parts.pocketCover->tag(), "Metal");
  EXPECT_EQ(parts.floor->tag(), "Floor");
  EXPECT_TRUE(parts.floor->physicsDesc()->isTrigger);
  // Pairs pockets with layouts by index, so buildTable must return them in the order of
  // pocketLayouts().
  for (std::size_t i = 0; i < parts.pockets.size(); ++i) {
    const SceneObject& pocket = *parts.pockets[i];
    EXPECT_EQ(pocket.tag(), "Pocket");
    EXPECT_TRUE(pocket.physicsDesc()->isTrigger);
    // Layouts are flat plans: the y of a hole's centre is the z of the world.
    const Vec2 centre = table::pocketLayouts()[i].hole.centre;
    EXPECT_FLOAT_EQ(pocket.position().x, centre.x);
    EXPECT_FLOAT_EQ(pocket.position().z, centre.y);
    EXPECT_LT(pocket.position().y, table::kBedTop);
  }
}

// Surfaces are fetched by name from Services, which outlives both scenes. A colour set between two
// builds must survive the second, so building may not reset a surface that already exists.
TEST(TableBuild, SharedSurfacesKeepTheirColourAcrossBuilds) {
  Services services;
  {
    // The block ends the first scene before the colours change, leaving only what Services holds.
    Scene first("First", -1, services);
    buildTable(first, TableStyle::standard());
  }
  const Rgba picked = Rgba::bytes(10, 20, 200);
  services.surfaces.get("tableCloth").setColour(picked);
  services.surfaces.get("tableMetal").setColour(picked);
  Scene second("Second", -1, services);
  const TableObjects parts = buildTable(second, TableStyle::standard());
  EXPECT_EQ(parts.tableBed->renderer()->surface->colour(), picked);
  EXPECT_EQ(parts.pocketCover->renderer()->surface->colour(), picked);
}

// The ice bed must not use the shared cloth surface, or a colour picked for the one would show on
// the other.
TEST(TableBuild, IceBedHasASurfaceOfItsOwn) {
  Services services;
  Scene scene("Ice", -1, services);
  const TableObjects parts = buildTable(scene, TableStyle::ice());
  EXPECT_EQ(parts.tableBed->renderer()->surface->name(), "iceBed");
}

struct SetCase {
  const char* name;
  // A function pointer carries no default arguments, so the hook has to be passed here even though
  // the set makers can be called without one.
  std::vector<SceneObject*> (*make)(Scene&, const BallTemplateHook&);
  std::vector<std::string> tags;
};

std::vector<std::string> repeat(const std::string& tag, int n) { return std::vector<std::string>(n, tag); }

// Lays the lists end to end, keeping their order: 7 yellow, 1 black and 7 red make the 15 tags of
// the UK set.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(BallSets, TemplatesComeInRackOrderWithTheirTagsAndAllAlike) {
  const SetCase cases[] = {
      {"UK", makeUKBallSet, join({repeat("YellowBall", 7), {"BlackBall"}, repeat("RedBall", 7)})},
      {"US", makeUSBallSet,
       join({{"US1Ball", "US2Ball", "US3Ball", "US4Ball", "US5Ball", "US6Ball", "US7Ball", "US8Ball"},
             repeat("US9Ball", 7)})},
      {"9 Ball",
       makeNineBallSet,
       {"US1Ball", "US2Ball", "US3Ball", "US4Ball", "US5Ball", "US6Ball", "US7Ball", "US8Ball", "US9Ball"}},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.name);
    // New services for each set, so no surface made for one set is there for the next.
    Services services;
    Scene scene("Test", -1, services);
    int hooked = 0;
    // The hook counts its calls; the count must match the set's size, one call for each template.
    const auto set = c.make(scene, [&](SceneObject&) { ++hooked; });
    // An assertion rather than an expectation, because the loop below indexes the tags by the
    // set's size.
    ASSERT_EQ(set.size(), c.tags.size());
    EXPECT_EQ(hooked, static_cast<int>(set.size()));
    for (std::size_t i = 0; i < set.size(); ++i) {
      const SceneObject& ball = *set[i];
      EXPECT_EQ(ball.tag(), c.tags[i]) << i;
      EXPECT_TRUE(ball.isTemplate());
      const PhysicsDesc& desc = *ball.physicsDesc();
      EXPECT_FLOAT_EQ(desc.shape.radius, table::kBallRadius);
      // Each mass is compared with the first ball's, so the test demands equal masses without
      // fixing the value.
      EXPECT_FLOAT_EQ(desc.mass, set[0]->physicsDesc()->mass);
      EXPECT_TRUE(desc.dynamic && desc.continuous);
      EXPECT_TRUE(ball.renderer()->castsShadow);
    }
  }
}

// Ball n sits at index n - 1 in both sets. The US balls from 9 to 15 share one tag, so there the
// texture is what tells them apart.
TEST(BallSets, NumberedBallsWearTheirNumbers) {
  Services services;
  Scene scene("Test", -1, services);
  const auto us = makeUSBallSet(scene);
  const auto nine = makeNineBallSet(scene);
  for (int n = 1; n <= 15; ++n)
    EXPECT_EQ(us[n - 1]->renderer()->surface->texture, "ball:" + std::to_string(n));
  for (int n = 1; n <= 9; ++n)
    EXPECT_EQ(nine[n - 1]->renderer()->surface->texture, "ball:" + std::to_string(n));
  // Stripes share their solid's colour.
  EXPECT_EQ(us[8]->renderer()->surface->colour(), us[0]->renderer()->surface->colour());
}

}  // namespace
}  // namespace cueless
