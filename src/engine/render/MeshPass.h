#pragma once
// The lit surfaces: every shown mesh renderer of the scene, each at the coarsest version of its
// mesh that looks the same at its distance, instanced by mesh (balls share one sphere at each
// level of detail), opaque first, then see-through ones back to front.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/render/FrameView.h"
#include "engine/render/MeshCache.h"
#include "engine/render/ShadowCells.h"

namespace cueless {

class BedMap;
class Font;
class GlProgram;
class Scene;
class SceneObject;
class SkyPass;
struct MeshRenderer;

class MeshPass {
 public:
  static constexpr int kMaxCasters = shading::kMaxCasters;

  explicit MeshPass(const Font& digits);  // draws the surface textures
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  // Reflects the sky pass's baked maps (prepared for this sky).
  void draw(const Scene& scene, const FrameView& view, const SkyLook& sky, const SkyPass& skies,
            FrameStats& stats);
  std::size_t cachedMeshes() const { return meshes_.size(); }

 private:
  struct InstanceData {
    float model[16];
    float normal[9];
    float colour[4];
    float params[4];  // metallic, glossiness, texture layer, flags
  };
  struct Item {
    const GpuMesh* mesh;
    float depth;    // along the view, for back-to-front order
    float nearest;  // the camera's distance to the nearest of its mesh's instances; the bed -1
    bool blended;
    bool additive;
    bool mirrored;        // a negative scale turns the winding round
    bool seeThrough;      // a table part: may fade in front of the player's ball
    bool broad;           // a table part or ice: reflects the broad sky
    std::size_t variant;  // of the mesh shader (MeshVariants.h)
    std::size_t order;    // in the scene's walk, for ties
    InstanceData data;
  };
  void gather(const Scene& scene, const FrameView& view);
  void add(const SceneObject& object, const MeshRenderer& renderer, const FrameView& view);
  static float overheadShown(const GpuMesh& mesh, const glm::mat4& model, const FrameView& view);
  void groupNearest();  // each item's nearest becomes its mesh's, so instances stay together
  // The bed's box and top, for the cloth's shading and the depth of the pockets.
  void noteBed(const GpuMesh& mesh, const glm::mat4& model);
  // For each cell of the bed, the casters whose shadow or contact can reach a pixel above or
  // below it (within the band, seen along the light).
  void fillCells();
  void setCasterUniforms(GlProgram& program);  // what the shadows and the cloth's shade read
  void setUniforms(GlProgram& program, const FrameView& view, const SkyLook& sky);
  void useVariant(std::size_t variant);
  void upload();
  void drawRange(std::size_t first, std::size_t count, FrameStats& stats);
  void drawOpaque(std::size_t end, FrameStats& stats);
  void drawBlended(std::size_t begin, FrameStats& stats);

  std::vector<std::unique_ptr<GlProgram> > programs_;  // one a variant
  std::size_t bound_ = 0;                              // the variant in use
  MeshCache meshes_;
  GLuint textures_ = 0, instances_ = 0;
  std::unique_ptr<BedMap> bedMap_;  // the felt's shadows, drawn each frame there is a bed
  std::vector<Item> items_;
  std::vector<InstanceData> upload_;
  std::vector<glm::vec4> casters_;
  CellMasks cells_{};
  float cellBand_ = 0;
  glm::vec4 cellArea_{0};  // the grid's, round the bed's
  glm::vec4 focus_{0};     // the player's ball, w 1 when there is one
  glm::vec4 bedArea_{0};   // min x, min z, max x, max z
  glm::vec2 bedLevel_{0};  // the top, 1 when there is a bed
  GLuint sharpSky_ = 0, broadSky_ = 0;
};

}  // namespace cueless
