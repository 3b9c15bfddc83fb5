#pragma once
// What the game asks of rendering: surfaces, mesh renderers, the camera and
// the glow. Plain data; the renderer draws the scene from it each frame.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace cueless {

// How the renderer shades a surface beyond its colour: the kinds of material the table is made of.
enum class Shading {
  Plain,  // its own texture coordinates: balls, metal, anything untextured
  Cloth,  // woven felt, dyed in the surface's colour
  Wood,   // lacquered grain
  Ice,
  Liner,  // a pocket's lining: darker down the cup, black at its foot
};

// What a mesh is to the renderer, set where the scene is built.
enum class RenderRole {
  Plain,
  Bed,        // the playing surface: the pockets' depth and the shadows' grid are measured from it
  TablePart,  // may fade where it stands between the camera and the focus
  Focus,      // the player's ball: the view keeps it in sight
  Overhead,   // hangs over the table: shown only from below, fading out as the view rises to it
};

// A render material. Shared surfaces live in the SurfaceRegistry, so a colour
// set on one stays until set again, across scene loads.
class Surface {
 public:
  explicit Surface(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  Rgba colour() const { return colour_; }
  void setColour(Rgba c) { colour_ = c; }
  float metallic() const { return metallic_; }
  void setMetallic(float m) { metallic_ = m; }
  float glossiness() const { return glossiness_; }
  void setGlossiness(float g) { glossiness_ = g; }
  void setFloat(const std::string& property, float value) { floats_[property] = value; }
  float getFloat(const std::string& property) const;
  void enableFeature(const std::string& feature) { features_.insert(feature); }
  void disableFeature(const std::string& feature) { features_.erase(feature); }
  // Asked by the renderer for every drawn mesh: a name of any length, no string made.
  bool hasFeature(std::string_view feature) const { return features_.count(feature) > 0; }
  // Texture drawn at start-up by the renderer from this name ("" for none).
  std::string texture;
  Shading shading = Shading::Plain;
  bool unlit = false;     // sky, glow and UI-like surfaces
  bool additive = false;  // the fire glow

 private:
  std::string name_;
  Rgba colour_{1, 1, 1, 1};
  float metallic_ = 0.0f;
  float glossiness_ = 0.5f;
  std::map<std::string, float> floats_;
  std::set<std::string, std::less<>> features_;
};

// The float property of a sky surface that turns it about the vertical, degrees.
inline constexpr const char* kSkyRotationProperty = "_Rotation";
// The feature that makes a surface read as polished metal (the table's trim).
inline constexpr const char* kMetallicGlossFeature = "_METALLICGLOSSMAP";

class SurfaceRegistry {
 public:
  // The one surface of this name, made on first use.
  Surface& get(const std::string& name);
  Surface* find(const std::string& name) const;
  const std::map<std::string, std::unique_ptr<Surface>>& all() const { return surfaces_; }

 private:
  std::map<std::string, std::unique_ptr<Surface>> surfaces_;
};

// Triangles in the object's local frame.
struct MeshData {
  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<unsigned> indices;
  // How far at most its facets lie from the shape they stand for (its own units; 0: exact).
  float deviation = 0;
  // Coarser versions of the same shape, finest first, each with its own deviation: drawn small,
  // the mesh gives way to the coarsest whose facets stray under half a pixel on screen.
  std::vector<std::shared_ptr<const MeshData>> coarser;
};

struct MeshRenderer {
  std::shared_ptr<const MeshData> mesh;
  Surface* surface = nullptr;  // the shared surface
  bool enabled = true;
  bool castsShadow = false;  // a soft round shadow on the bed below (balls)
  RenderRole role = RenderRole::Plain;
};

struct Camera {
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearPlane = 0.1f;
  float farPlane = 500.0f;
  // On a screen taller than wide, the vertical field widens until the
  // horizontal one is at least this (degrees; 0 keeps the vertical field).
  float minHorizontalField = 0.0f;
  bool main = false;  // the scene's view: the one drawn and the one screen points are read through
};

// An additive glow billboard that follows its object (the fire effect).
struct Glow {
  bool enabled = false;
  Rgba colour{1.0f, 0.5f, 0.1f, 1.0f};
  float size = 1.0f;
};

}  // namespace cueless
