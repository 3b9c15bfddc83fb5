#pragma once
// The menu's small table: seven yellows and the black on the foot spot, the
// pockets that count them for the menu, the tilt-rolled MenuBall on the head
// spot, and the camera straight above it, framed for a portrait screen.
#include "content/table/Table.h"
#include "core/Scene.h"

namespace cueless {

class ContentAssets;

struct MenuTableObjects {
  TableObjects table;
  SceneObject* menuBall = nullptr;  // tag "Player", carries the Accelerometer
};

MenuTableObjects buildMenuTable(Scene& scene, ContentAssets& assets);

}  // namespace cueless
