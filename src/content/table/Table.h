#pragma once
// Builds the pool table, its pockets and the room around it into a scene.
#include <array>
#include <string>

#include "content/materials/PhysicsMaterials.h"
#include "core/Physics.h"
#include "core/Scene.h"

namespace cueless {

// How a table looks and how its bed plays.
struct TableStyle {
  std::string bedSurface = "tableCloth";
  std::string woodSurface = "tableWood";
  std::string metalSurface = "tableMetal";
  PhysicsMaterial bed = materials::kCloth;
  PhysicsMaterial cushion = materials::kCushion;

  static TableStyle standard() { return {}; }
  // Pale, glossy and slippery; its bed surface is never recoloured.
  static TableStyle ice() {
    return {"iceBed", "tableWood", "tableMetal", materials::kIce, materials::kCushion};
  }
};

// The parts of the table that components look for.
struct TableObjects {
  SceneObject* tableBed = nullptr;     // the bed, tag "Table"
  SceneObject* tableBase = nullptr;    // cushions, rails, frame and legs, tag "Wood"
  SceneObject* pocketCover = nullptr;  // the metal trim over the pockets, tag "Metal"
  SceneObject* pocketCups = nullptr;   // the cups under the holes
  // Trigger zones inside the cups, tag "Pocket": head left, head right, side
  // left, side right, foot left, foot right.
  std::array<SceneObject*, 6> pockets{};
  SceneObject* floor = nullptr;      // trigger zone under the table and room, tag "Floor"
  SceneObject* roomFloor = nullptr;  // the floor the table stands on
};

TableObjects buildTable(Scene& scene, const TableStyle& style);

}  // namespace cueless
