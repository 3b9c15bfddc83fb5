#pragma once
// GPU copies of the scene's procedural meshes, uploaded once per MeshData and
// dropped when the mesh itself is gone.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "core/Render.h"

namespace cueless {

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
  float boundingRadius = 0;         // from the mesh's origin
  Vec3 boundsMin{0}, boundsMax{0};  // the mesh's own box
};

class MeshCache {
 public:
  // The mesh's per-instance attributes start at this location.
  static constexpr GLuint kInstanceAttribute = 3;

  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  const GpuMesh& get(const std::shared_ptr<const MeshData>& mesh);
  // Frees the copies of meshes that no longer exist.
  void collect();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const MeshData> source;
    GpuMesh gpu;
  };
  static GpuMesh upload(const MeshData& mesh);
  static void release(GpuMesh& gpu);
  std::unordered_map<const MeshData*, Entry> entries_;
};

}  // namespace cueless
