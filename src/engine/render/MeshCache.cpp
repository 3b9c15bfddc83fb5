/*
 * Turns procedural meshes into vertex arrays and buffers and keeps them for as long as the source
 * mesh lives. A lookup goes by the mesh's address, backed by a weak pointer that tells whether the
 * same mesh still sits there; a miss interleaves the vertices, filters the indices and uploads
 * both. The cache doesn't keep meshes alive, so collect has to be called now and then to free the
 * copies of dead ones. Uploading and freeing, the destructor included, need the GL context to be
 * current.
 */
#include "engine/render/MeshCache.h"

#include <algorithm>
#include <vector>

namespace cueless {

namespace {

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

std::vector<Vertex> interleave(const MeshData& mesh) {
  std::vector<Vertex> out(mesh.positions.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Vec3 p = mesh.positions[i];
    // Normals and uvs may be shorter than the positions; the vertices left over get an upward
    // normal and a zero uv.
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    const Vec2 t = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
    out[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}};
  }
  return out;
}

// Indices that point past the vertices would read outside the buffer.
std::vector<unsigned> checkedIndices(const MeshData& mesh) {
  const auto count = static_cast<unsigned>(mesh.positions.size());
  std::vector<unsigned> out;
  // Without indices each three vertices in a row form a triangle, and leftovers are ignored: five
  // vertices give one triangle.
  if (mesh.indices.empty()) {
    for (unsigned i = 0; i + 2 < count; i += 3) out.insert(out.end(), {i, i + 1, i + 2});
    return out;
  }
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const unsigned a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // One bad index drops the whole triangle, so those after it keep their grouping in threes.
    if (a < count && b < count && c < count) out.insert(out.end(), {a, b, c});
  }
  return out;
}

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries_) release(entry.gpu);
}

// The mesh must not be null. A mesh edited in place after its first upload keeps its old copy,
// since only its identity is compared; new geometry needs a new MeshData. The reference holds
// until the entry is released.
const GpuMesh& MeshCache::get(const std::shared_ptr<const MeshData>& mesh) {
  auto it = entries_.find(mesh.get());
  if (it != entries_.end() && it->second.source.lock() == mesh) return it->second.gpu;
  if (it != entries_.end()) {  // a new mesh at the address of a freed one
    release(it->second.gpu);
    entries_.erase(it);
  }
  return entries_.emplace(mesh.get(), Entry{mesh, upload(*mesh)}).first->second.gpu;
}

void MeshCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.source.expired()) {
      ++it;
      continue;
    }
    release(it->second.gpu);
    it = entries_.erase(it);
  }
}

GpuMesh MeshCache::upload(const MeshData& mesh) {
  GpuMesh gpu;
  const std::vector<Vertex> vertices = interleave(mesh);
  const std::vector<unsigned> indices = checkedIndices(mesh);
  // The box starts at the first vertex, because starting at zero would pull the origin in: x from
  // 2 to 4 would come out as 0 to 4.
  if (!mesh.positions.empty()) gpu.boundsMin = gpu.boundsMax = mesh.positions.front();
  for (const Vec3& p : mesh.positions) {
    gpu.boundingRadius = std::max(gpu.boundingRadius, magnitude(p));
    gpu.boundsMin = glm::min(gpu.boundsMin, p);
    gpu.boundsMax = glm::max(gpu.boundsMax, p);
  }
  gpu.indexCount = static_cast<GLsizei>(indices.size());
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &gpu.indices);
  // The vertex array remembers its index buffer, so this binding must happen while the array is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
               indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  return gpu;
}

void MeshCache::release(GpuMesh& gpu) {
  glDeleteBuffers(1, &gpu.vertices);
  glDeleteBuffers(1, &gpu.indices);
  glDeleteVertexArrays(1, &gpu.vao);
  // Zeroed handles make a second release harmless, as GL ignores deletes of 0.
  gpu = {};
}

}  // namespace cueless
