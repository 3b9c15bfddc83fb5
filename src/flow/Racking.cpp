#include "flow/Racking.h"

#include "core/Scene.h"
#include "core/Services.h"

namespace cueless {

namespace {

constexpr std::size_t kTriangleBalls = 15;
constexpr std::size_t kDiamondBalls = 9;

struct Racker {
  Scene& scene;
  Random& random;
  std::vector<const SceneObject*>& list;
  const RackSpots& spots;

  // Copies the template at list position `entry` to rack spot `spot`, turned at random.
  void place(std::size_t entry, int spot) {
    const float x = random.value(), y = random.value(), z = random.value(), w = random.value();
    scene.instantiate(*list[entry], spots[static_cast<std::size_t>(spot)],
                      normalisedQuat(quatXYZW(x, y, z, w)));
  }

  void fillRemaining(std::initializer_list<int> remaining) {
    for (int spot : remaining) {
      const auto entry = static_cast<std::size_t>(random.range(0, static_cast<int>(list.size())));
      place(entry, spot);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(entry));
    }
  }

  // The black (template 7) in the centre, template 0 at the apex.
  void triangle() {
    place(7, 4);
    place(0, 0);
    list.erase(list.begin() + 7);
    list.erase(list.begin());
    fillRemaining({1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  }

  // The 1 ball (template 0) at the apex, the 9 (template 8) in the centre.
  void diamond() {
    place(0, 0);
    place(8, 4);
    list.erase(list.begin());
    list.erase(list.begin() + 7);
    fillRemaining({1, 2, 3, 5, 6, 7, 8});
  }
};

}  // namespace

bool rackBalls(Scene& scene, Random& random, RackShape shape, std::vector<const SceneObject*>& list,
               const RackSpots& spots) {
  Racker racker{scene, random, list, spots};
  switch (shape) {
    case RackShape::Triangle:
      if (list.size() < kTriangleBalls) return false;
      racker.triangle();
      return true;
    case RackShape::Diamond:
      if (list.size() < kDiamondBalls) return false;
      racker.diamond();
      return true;
    case RackShape::None:
      return false;
  }
  return false;
}

}  // namespace cueless
