#include "content/materials/Surfaces.h"

#include <fmt/format.h>

#include <functional>

namespace cueless::materials {

namespace {
struct Look {
  Rgba colour{1, 1, 1, 1};
  std::string texture;
  float glossiness = 0.5f;
  float metallic = 0.0f;
  Shading shading = Shading::Plain;
};

void apply(Surface& s, const Look& look) {
  s.setColour(look.colour);
  s.texture = look.texture;
  s.setGlossiness(look.glossiness);
  s.setMetallic(look.metallic);
  s.shading = look.shading;
}

// The find has to come first, since get hands out a surface even for a name not registered yet.
// The optional extra runs last, to set what a Look has no field for, such as the unlit flag.
void define(SurfaceRegistry& surfaces, const std::string& name, const Look& look,
            const std::function<void(Surface&)>& extra = {}) {
  if (surfaces.find(name)) return;
  Surface& s = surfaces.get(name);
  apply(s, look);
  if (extra) extra(s);
}

constexpr float kBallGloss = 0.9f;
const Look kPlayerBall{Rgba::bytes(250, 250, 245), "", kBallGloss};

void defineTable(SurfaceRegistry& surfaces) {
  define(surfaces, "tableCloth", {Rgba::bytes(40, 130, 60), "cloth", 0.1f, 0.0f, Shading::Cloth});
  // The wood texture carries the grain and the brown; the game tints it per mode.
  define(surfaces, "tableWood", {Rgba::bytes(255, 255, 255), "wood", 0.55f, 0.0f, Shading::Wood});
  define(surfaces, "tableMetal", {Rgba::bytes(178, 176, 170), "", 0.8f, 1.0f},
         [](Surface& s) { s.enableFeature(kMetallicGlossFeature); });
  define(surfaces, "iceBed", {Rgba::bytes(214, 236, 248), "ice", 0.95f, 0.25f, Shading::Ice});
  // A leather liner that darkens down the cup.
  define(surfaces, "pocketCup", {Rgba::bytes(120, 92, 66), "liner", 0.2f, 0.0f, Shading::Liner});
  // The rubber along a cushion's nose: dark and satin, a line on any cloth.
  define(surfaces, "cushionRubber", {Rgba::bytes(24, 28, 26), "", 0.45f});
  // Mother-of-pearl diamonds set in the rails.
  define(surfaces, "railSight", {Rgba::bytes(238, 232, 218), "", 0.8f});
  // The lamp over the table: enamelled shades, and the light under them.
  define(surfaces, "lampShade", {Rgba::bytes(28, 58, 40), "", 0.7f, 0.3f});
  define(surfaces, "lampLight", {Rgba::bytes(255, 244, 214), "", 0.0f}, [](Surface& s) { s.unlit = true; });
  define(surfaces, "room", {Rgba::bytes(225, 190, 150), "wood", 0.35f, 0.0f, Shading::Wood});
  // The rug the table stands on: a deep red field in a pale border, so the deck reads as a room.
  define(surfaces, "rugField", {Rgba::bytes(176, 52, 46), "cloth", 0.15f});
  define(surfaces, "rugBorder", {Rgba::bytes(226, 200, 140), "cloth", 0.15f});
  define(surfaces, "rackWood", {Rgba::bytes(205, 160, 110), "wood", 0.6f, 0.0f, Shading::Wood});
}

void defineBalls(SurfaceRegistry& surfaces) {
  constexpr float kGloss = kBallGloss;
  define(surfaces, "ballYellow", {Rgba::bytes(250, 200, 20), "", kGloss});
  define(surfaces, "ballRed", {Rgba::bytes(200, 25, 25), "", kGloss});
  define(surfaces, "ballBlack", {Rgba::bytes(18, 18, 18), "ball:8", kGloss});
  define(surfaces, "playerBall", kPlayerBall);
  for (int n = 1; n <= 15; ++n)
    define(surfaces, fmt::format("ballUS{}", n), {poolBallColour(n), fmt::format("ball:{}", n), kGloss});
  // Same looks as ballUS1 to ballUS9 but under separate names, so a change to one set's surface
  // leaves the other alone.
  for (int n = 1; n <= 9; ++n)
    define(surfaces, fmt::format("ball9_{}", n), {poolBallColour(n), fmt::format("ball:{}", n), kGloss});
}

void defineSkiesAndGlow(SurfaceRegistry& surfaces) {
  for (const char* sky : kSkyNames)
    define(surfaces, sky, {Rgba::bytes(255, 255, 255), sky, 0.0f}, [](Surface& s) {
      s.unlit = true;
      s.setFloat("_Rotation", 0.0f);
    });
  define(surfaces, "glow", {Rgba::bytes(255, 130, 30), "", 0.0f}, [](Surface& s) {
    s.unlit = true;
    s.additive = true;
  });
}
}  // namespace

Rgba poolBallColour(int number) {
  static constexpr Rgba kColours[8] = {
      Rgba::bytes(18, 18, 18),   // 8
      Rgba::bytes(250, 195, 0),  // 1 yellow
      Rgba::bytes(10, 60, 175),  // 2 blue
      Rgba::bytes(215, 25, 25),  // 3 red
      Rgba::bytes(95, 30, 140),  // 4 purple
      Rgba::bytes(245, 115, 0),  // 5 orange
      Rgba::bytes(0, 125, 60),   // 6 green
      Rgba::bytes(125, 25, 20),  // 7 maroon
  };
  if (number < 1 || number > 15) return Rgba::bytes(255, 255, 255);
  // Within 1 to 15 only 8 divides by 8, so it takes slot 0, the black. Higher numbers drop by 8: 9
  // gives slot 1, yellow, and 15 gives slot 7, maroon.
  return kColours[number % 8 == 0 ? 0 : (number > 8 ? number - 8 : number)];
}

Surface& freshPlayerBall(SurfaceRegistry& surfaces) {
  Surface& s = surfaces.get("playerBall");
  apply(s, kPlayerBall);
  s.disableFeature(kMetallicGlossFeature);
  return s;
}

void defineSurfaces(SurfaceRegistry& surfaces) {
  defineTable(surfaces);
  defineBalls(surfaces);
  defineSkiesAndGlow(surfaces);
}

}  // namespace cueless::materials
