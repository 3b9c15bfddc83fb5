// Every generator's mesh is whole and faces outward: indices in range, unit
// normals, and each triangle wound the way its normals point.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/meshes/Primitives.h"
#include "engine/meshes/TableMeshes.h"

namespace cueless {
namespace {

struct MeshCase {
  const char* name;
  std::function<std::shared_ptr<const MeshData>()> make;
};

std::shared_ptr<const MeshData> plateWithHole() {
  MeshBuilder b("plate");
  HoledPlate plate;
  plate.min = {0, 0};
  plate.max = {2, 3};
  plate.hole = {{1.8f, 0.2f}, 0.5f, 16};
  addHoledPlate(b, plate);
  return b.build();
}

std::shared_ptr<const MeshData> cupWall() {
  MeshBuilder b("cup");
  addHoleWall(b, {{0, 0}, 0.6f, 24}, 0, 6.2831853f, -1, 0, true);
  return b.build();
}

std::shared_ptr<const MeshData> railTop() {
  MeshBuilder b("rail top");
  addHoledRect(b, {0, 0}, {1, 4}, {{{0, 0}, 0.6f, 32}, {{1, 2}, 0.5f, 32}}, 0.4f);
  return b.build();
}

std::shared_ptr<const MeshData> castingEdge() {
  MeshBuilder b("casting edge");
  addWallOutsideHoles(b, {-2, 0.3f}, {2, 0.3f}, {{{0, 0}, 0.6f, 32}}, 0, 0.05f, {0, 1});
  return b.build();
}

std::shared_ptr<const MeshData> railRim() {
  MeshBuilder b("rail rim");
  addRoundedRim(b, {-6, -13}, {6, 8}, 0.4f, {{0.14f, 0}, {0.05f, 0.02f}, {0, 0.14f}, {0, 0.6f}});
  return b.build();
}

const MeshCase kMeshes[] = {
    {"sphere", [] { return sphereMesh(0.3f, 16, 8); }},
    {"box",
     [] {
       return boxMesh({1, 0.5f, 2});
     }},
    {"rounded box",
     [] {
       return roundedBoxMesh({1, 0.5f, 2}, 0.2f, 3);
     }},
    {"cylinder", [] { return cylinderMesh(0.5f, 1, 12, true); }},
    {"cushion prism",
     [] {
       return profilePrismMesh({{0.05f, 0}, {0, 0.36f}, {0.12f, 0.39f}, {0.35f, 0.39f}, {0.35f, 0}}, 0, -0.2f,
                               5, 0.2f);
     }},
    {"plate with a hole", plateWithHole},
    {"cup wall", cupWall},
    {"rail top cut by holes", railTop},
    {"casting edge round a hole", castingEdge},
    {"rail rim", railRim},
};

float planArea(const MeshData& mesh) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
               c = mesh.positions[mesh.indices[i + 2]];
    area += 0.5f * std::abs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z));
  }
  return area;
}

// A rectangle's top less its holes covers exactly the rest: a whole hole inside it, half of
// one centred on a side, a quarter of one on a corner, nothing of one outside.
TEST(Meshes, AHoledRectCoversTheRectangleLessItsHoles) {
  struct Case {
    const char* what;
    std::vector<PolygonHole> holes;
    float holeShare;  // of one 32-gon's area, cut from the rectangle
  };
  const float r = 0.5f;
  for (const Case& c :
       {Case{"inside", {{{1, 2}, r, 32}}, 1}, Case{"on a side", {{{0, 2}, r, 32}}, 0.5f},
        Case{"on a corner", {{{2, 4}, r, 32}}, 0.25f}, Case{"two", {{{1, 1}, r, 32}, {{1, 3}, r, 32}}, 2},
        Case{"outside", {{{5, 5}, r, 32}}, 0}}) {
    SCOPED_TRACE(c.what);
    MeshBuilder b("rect");
    addHoledRect(b, {0, 0}, {2, 4}, c.holes, 0);
    const float gon = 0.5f * 32 * r * r * std::sin(6.2831853f / 32);
    EXPECT_NEAR(planArea(b.data()), 8 - c.holeShare * gon, 1e-3f);
  }
}

TEST(Meshes, TrianglesFaceTheWayTheirNormalsPoint) {
  for (const MeshCase& c : kMeshes) {
    SCOPED_TRACE(c.name);
    const auto mesh = c.make();
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    for (const Vec3& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    int wrong = 0;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      const unsigned a = mesh->indices[i], b = mesh->indices[i + 1], d = mesh->indices[i + 2];
      ASSERT_LT(std::max({a, b, d}), mesh->positions.size());
      const Vec3 face =
          glm::cross(mesh->positions[b] - mesh->positions[a], mesh->positions[d] - mesh->positions[a]);
      if (glm::length(face) < 1e-9f) continue;
      const Vec3 n = mesh->normals[a] + mesh->normals[b] + mesh->normals[d];
      if (glm::dot(face, n) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Meshes, SphereNumberDiscsSitOnItsSides) {
  // The texture's discs at u 0.25 and 0.75 on the equator: +z and -z.
  const auto mesh = sphereMesh(1, 16, 8);
  int found = 0;
  for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
    const Vec2 uv = mesh->uvs[i];
    if (std::abs(uv.y - 0.5f) > 1e-6f) continue;
    for (float u : {0.25f, 0.75f}) {
      if (std::abs(uv.x - u) > 1e-6f) continue;
      EXPECT_NEAR(mesh->positions[i].z, u < 0.5f ? 1.0f : -1.0f, 1e-5f);
      ++found;
    }
  }
  EXPECT_EQ(found, 2);
}

// The deviation bounds how deep any facet lies inside the sphere, and is reached at the equator;
// the coarser versions stray further, finest first.
TEST(Meshes, ASpheresDeviationIsHowDeepItsFacetsLie) {
  const float radius = 0.5f;
  const auto sphere = detailedSphereMesh(radius, {48, 24, 12});
  ASSERT_EQ(sphere->coarser.size(), 2u);
  float previous = 0;
  for (const MeshData* mesh : {sphere.get(), sphere->coarser[0].get(), sphere->coarser[1].get()}) {
    SCOPED_TRACE(mesh->indices.size());
    float deepest = 0;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      const Vec3 a = mesh->positions[mesh->indices[i]], b = mesh->positions[mesh->indices[i + 1]],
                 c = mesh->positions[mesh->indices[i + 2]];
      // The deepest point of a small facet is near its middle; sample across it.
      for (float u = 0; u <= 1; u += 0.125f)
        for (float v = 0; u + v <= 1; v += 0.125f)
          deepest = std::max(deepest, radius - glm::length(a + (b - a) * u + (c - a) * v));
    }
    EXPECT_LE(deepest, mesh->deviation * 1.001f);
    EXPECT_GE(deepest, mesh->deviation * 0.75f);
    EXPECT_GT(mesh->deviation, previous);
    previous = mesh->deviation;
  }
}

TEST(Meshes, PlateCoversItsRectangleLessTheHole) {
  // Area of the top faces: the rectangle less the part of the polygon inside it.
  MeshBuilder b("plate");
  HoledPlate plate;
  plate.min = {-2, -2};
  plate.max = {2, 2};
  plate.hole = {{0, 0}, 1, 4};  // a square of area 2
  addHoledPlate(b, plate);
  const auto mesh = b.build();
  float area = 0;
  for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
    const Vec3 a = mesh->positions[mesh->indices[i]], p = mesh->positions[mesh->indices[i + 1]],
               q = mesh->positions[mesh->indices[i + 2]];
    area += 0.5f * glm::length(glm::cross(p - a, q - a));
  }
  EXPECT_NEAR(area, 16.0f - 2.0f, 1e-3f);
}

}  // namespace
}  // namespace cueless
