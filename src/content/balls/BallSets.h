#pragma once
// The ball sets of the modes as templates for racking, the player's white
// ball, and the rack spots.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/Scene.h"

namespace cueless {

// Called on every template of a set once it is made (to add game components).
using BallTemplateHook = std::function<void(SceneObject&)>;

// 7 "YellowBall" (0-6), the "BlackBall" (7), 7 "RedBall" (8-14).
std::vector<SceneObject*> makeUKBallSet(Scene& scene, const BallTemplateHook& hook = {});
// Balls 1-15 in order: solids "US1Ball".."US7Ball", the 8 ball "US8Ball" (7),
// stripes all "US9Ball".
std::vector<SceneObject*> makeUSBallSet(Scene& scene, const BallTemplateHook& hook = {});
// Balls 1-9 in order, tagged "US1Ball".."US9Ball": the 1 ball first, the 9 ball last.
std::vector<SceneObject*> makeNineBallSet(Scene& scene, const BallTemplateHook& hook = {});

// A live white ball; the game gives it its controller.
SceneObject& createPlayerBall(Scene& scene, Vec3 position, const std::string& name = "PlayerBall",
                              const std::string& tag = SceneObject::kUntagged);

// The 15 rack spots at y = -0.9: rows along +z from the apex on the foot spot.
const std::array<Vec3, 15>& rackSpots();

}  // namespace cueless
