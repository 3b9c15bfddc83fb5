/*
 * Draws the scene's meshes in instanced batches, with shadow casters and a bed map feeding the
 * shading. Each frame gather() turns drawable objects into items, picks their level of detail and
 * shader variant, and sorts them; upload() then writes their instance data in that same order, so
 * an item's index is also its place in the buffer. Opaque runs are drawn first and blended items
 * after them. The bed's area and the caster list are collected on the way, so the cells, the bed
 * map and the uniforms can be set only once gathering is done.
 */
#include "engine/render/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <string>

#include "core/Scene.h"
#include "engine/render/BedMap.h"
#include "engine/render/GlProgram.h"
#include "engine/render/MeshVariants.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadingConstants.h"
#include "engine/render/ShadowCells.h"
#include "engine/render/SkyPass.h"
#include "engine/render/TexturePainter.h"

namespace cueless {

namespace {

constexpr float kFeatureMetallic = 0.85f;  // a metallic-gloss surface without a value of its own
// The first three are values of a two-bit number, not separate bits: 3 means ice, not cloth with
// wood. The rest are single bits, so an unlit wooden surface is 2 + 4 = 6.
constexpr float kMappingCloth = 1, kMappingWood = 2, kMappingIce = 3, kUnlit = 4, kTablePart = 8, kHole = 16;
// The key light's colour and the ambient from below.
constexpr Vec3 kLightColour{1.05f, 1.0f, 0.94f};
constexpr Vec3 kGroundAmbient{0.12f, 0.11f, 0.1f};
constexpr float kMaxStrayPixels = 0.5f;     // a coarser mesh's facets lie closer than this to the shape
constexpr float kNearestForDetail = 0.01f;  // distances below it count as it
constexpr float kOverheadFade = 1.5f;       // world units below an overhead part over which it fades out

// The light from the sky on what faces up, by the sky's kind.
Vec3 skyAmbient(const SkyLook& sky) {
  switch (sky.kind) {
    case shading::kDaySky:
      return {0.36f, 0.42f, 0.52f};
    case shading::kDuskSky:
      return {0.38f, 0.3f, 0.32f};
    case shading::kNightSky:
      return {0.2f, 0.22f, 0.3f};
    default:
      return {0.3f, 0.3f, 0.32f};
  }
}

// The clamp also keeps a negative value from becoming NaN in pow. A channel of 0.5 comes out near
// 0.22.
float toLinear(float c) { return std::pow(std::clamp(c, 0.0f, 1.0f), 2.2f); }

// The table-part flag is missing here because it depends on the renderer's role, not the surface;
// add() puts it in.
float flagsOf(const Surface& surface) {
  float flags = 0;
  if (surface.shading == Shading::Cloth) flags += kMappingCloth;
  if (surface.shading == Shading::Wood) flags += kMappingWood;
  if (surface.shading == Shading::Ice) flags += kMappingIce;
  if (surface.shading == Shading::Liner) flags += kHole;
  if (surface.unlit) flags += kUnlit;
  return flags;
}

void fillLook(const Surface* surface, float* colour, float* params) {
  static const Surface kPlain("");
  const Surface& s = surface ? *surface : kPlain;
  const Rgba c = s.colour();
  colour[0] = toLinear(c.r);
  colour[1] = toLinear(c.g);
  colour[2] = toLinear(c.b);
  // Alpha is coverage, not light, so it skips the gamma conversion.
  colour[3] = std::clamp(c.a, 0.0f, 1.0f);
  float metallic = std::clamp(s.metallic(), 0.0f, 1.0f);
  // Raises a low value but keeps a higher one: 0.3 becomes 0.85, while 0.95 stays.
  if (s.hasFeature(kMetallicGlossFeature)) metallic = std::max(metallic, kFeatureMetallic);
  params[0] = metallic;
  params[1] = std::clamp(s.glossiness(), 0.0f, 1.0f);
  params[2] = static_cast<float>(TexturePainter::layerOf(s.texture));
  params[3] = flagsOf(s);
}

// Every layer painted, with its mipmaps, at once on workers of its own (in the browser,
// which has no threads, one after another): start-up waits for the slowest, not the sum.
std::vector<std::vector<TextureImage> > paintAll(const TexturePainter& painter) {
  const auto& names = TexturePainter::names();
  const auto paintOne = [&painter](const std::string& name) {
    return TexturePainter::withMipmaps(painter.paint(name));
  };
  std::vector<std::vector<TextureImage> > layers;
#ifdef __EMSCRIPTEN__
  for (const std::string& name : names) layers.push_back(paintOne(name));
#else
  std::vector<std::future<std::vector<TextureImage> > > painting;
  for (const std::string& name : names)
    painting.push_back(std::async(std::launch::async, paintOne, std::cref(name)));
  // Collected in the order of the names, whichever worker finishes first, so a layer's index
  // matches its name's position. An exception in a worker comes out of get().
  for (auto& layer : painting) layers.push_back(layer.get());
#endif
  return layers;
}

GLuint makeTextureArray(const Font& digits) {
  const TexturePainter painter(digits);
  const std::vector<std::vector<TextureImage> > layers = paintAll(painter);
  const auto count = static_cast<GLsizei>(layers.size());
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D_ARRAY, id);
  // RGBA rows are multiples of four bytes at any width, so this alignment fits, and it replaces
  // whatever an earlier upload left set.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Storage for each level is sized from the first layer, so all layers must agree with it in size
  // and number of levels.
  for (std::size_t level = 0; level < layers.front().size(); ++level) {
    const TextureImage& size = layers.front()[level];
    const auto mip = static_cast<GLint>(level);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, mip, GL_RGBA8, size.width, size.height, count, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    for (std::size_t layer = 0; layer < layers.size(); ++layer) {
      const TextureImage& image = layers[layer][level];
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, mip, 0, 0, static_cast<GLint>(layer), image.width, image.height, 1,
                      GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    }
  }
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return id;
}

glm::mat4 modelOf(const SceneObject& object) {
  // Applies right to left: scale, then rotation, then translation.
  return glm::translate(glm::mat4(1), object.position()) * glm::mat4_cast(object.rotation()) *
         glm::scale(glm::mat4(1), object.lossyScale());
}

// From the camera to the nearest point of the mesh's box in the world.
float nearestDistance(const GpuMesh& mesh, const glm::mat4& model, Vec3 camera) {
  // Starts inside out, so the first corner sets both ends.
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int corner = 0; corner < 8; ++corner) {
    // The corner's bits choose the side on each axis: corner 5 (binary 101) takes the largest x,
    // the smallest y and the largest z.
    const Vec3 local((corner & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                     (corner & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                     (corner & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
    const Vec3 world(model * glm::vec4(local, 1));
    lo = glm::min(lo, world);
    hi = glm::max(hi, world);
  }
  // Clamping the camera into the box gives its nearest point, and a distance of 0 when the camera
  // is inside. The world-aligned box can be larger than a turned mesh's own, so the distance errs
  // short, towards finer detail.
  return glm::distance(camera, glm::clamp(camera, lo, hi));
}

// The coarsest version of the mesh whose facets stray under kMaxStrayPixels this far away.
const std::shared_ptr<const MeshData>& detailFor(const std::shared_ptr<const MeshData>& mesh, float distance,
                                                 float scale, const FrameView& view) {
  // Pixels on screen per unit of the mesh. With view.pixelsPerUnit 1000, scale 2 and distance 10
  // it is 200, so a deviation of 0.002 strays 0.4 pixels and passes, while 0.003 strays 0.6 and
  // does not.
  const float pixelsPerUnit = view.pixelsPerUnit * scale / std::max(distance, kNearestForDetail);
  // Walks from the back and takes the first fit, which relies on the list running from finer to
  // coarser.
  for (auto coarser = mesh->coarser.rbegin(); coarser != mesh->coarser.rend(); ++coarser)
    if ((*coarser)->deviation * pixelsPerUnit < kMaxStrayPixels) return *coarser;
  return mesh;
}

unsigned needsOf(const float* params) {
  // The flags travel to the shader as a float; rounding recovers the integer. Wood on a table part
  // is 10: the low two bits give 2 for wood, and bit 8 marks the part.
  const int flags = static_cast<int>(params[3] + 0.5f);
  constexpr unsigned kByMapping[] = {kNeedsPlainMapping, kNeedsCloth, kNeedsWood, kNeedsIce};
  unsigned needs = kByMapping[flags & 3];
  if (params[0] > 0) needs |= kNeedsMetal;
  if ((flags & static_cast<int>(kTablePart)) != 0) needs |= kNeedsTablePart;
  if ((flags & static_cast<int>(kUnlit)) != 0) needs |= kNeedsUnlit;
  if ((flags & static_cast<int>(kHole)) != 0) needs |= kNeedsHole;
  return needs;
}

// add() relies on this check: it uses the renderer's mesh without testing for null.
bool drawable(const SceneObject& object) {
  const MeshRenderer* r = object.renderer();
  return r && r->enabled && r->mesh && !object.destroyed() && object.activeInHierarchy();
}

}  // namespace

// Programs are built in the order of kMeshVariants, so the index from meshVariantFor() picks from
// programs_ directly.
MeshPass::MeshPass(const Font& digits)
    : textures_(makeTextureArray(digits)), bedMap_(std::make_unique<BedMap>()) {
  glGenBuffers(1, &instances_);
  for (const MeshVariant& variant : kMeshVariants) {
    auto& program = programs_.emplace_back(
        std::make_unique<GlProgram>(shaders::kMeshVertex, shaders::meshFragment(variant.serves)));
    // glUniform calls act on the program in use, so this comes before the sampler units. They are
    // set once here and must match the units draw() binds to.
    program->use();
    glUniform1i(program->uniform("uTextures"), 1);
    glUniform1i(program->uniform("uSky"), 2);
    glUniform1i(program->uniform("uBedMap"), 3);
  }
}

MeshPass::~MeshPass() {
  glDeleteBuffers(1, &instances_);
  glDeleteTextures(1, &textures_);
}

void MeshPass::gather(const Scene& scene, const FrameView& view) {
  items_.clear();
  casters_.clear();
  // Zero in bedLevel_.y and focus_.w means that none was found this frame; without the reset, last
  // frame's bed or focus would linger.
  bedLevel_ = glm::vec2(0);
  focus_ = glm::vec4(0);
  for (const SceneObject* object : scene.objects())
    if (drawable(*object)) add(*object, *object->renderer(), view);
  // Has to run before the sort, which compares the distances it shares out.
  groupNearest();
  // Opaque ones grouped by mesh for instancing, the nearest groups first so the early depth
  // test skips the shading of what they hide; then the blended far to near.
  // Ties keep the scene's order, so the frame is the same every time; std::sort, unlike a
  // stable sort, needs no buffer of its own each frame.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.blended != b.blended) return !a.blended;
    if (a.blended && a.depth != b.depth) return a.depth > b.depth;
    if (a.blended) return a.order < b.order;
    // Parts that may fade last, far to near, so what they uncover is drawn already.
    if (a.seeThrough != b.seeThrough) return b.seeThrough;
    if (a.seeThrough && a.depth != b.depth) return a.depth > b.depth;
    // From here the keys keep items that can share a draw next to each other, since drawOpaque()
    // merges only neighbours. Two meshes at the same distance would otherwise interleave and break
    // up the batches.
    if (a.nearest != b.nearest) return a.nearest < b.nearest;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.variant != b.variant) return a.variant < b.variant;
    if (a.mirrored != b.mirrored) return b.mirrored;
    if (a.broad != b.broad) return b.broad;
    return a.order < b.order;
  });
}

void MeshPass::add(const SceneObject& object, const MeshRenderer& renderer, const FrameView& view) {
  const GpuMesh& finest = meshes_.get(renderer.mesh);
  if (finest.indexCount == 0) return;
  const glm::mat4 model = modelOf(object);
  const float shown = renderer.role == RenderRole::Overhead ? overheadShown(finest, model, view) : 1.0f;
  // A part faded out entirely is dropped before the caster list too, so it casts no shadow.
  if (shown <= 0) return;
  const float distance = nearestDistance(finest, model, view.cameraPosition);
  const Vec3 scales = glm::abs(object.lossyScale());
  // The largest axis decides, so detail is never judged by a squashed one: a scale of (1, -3, 2)
  // counts as 3.
  const float scale = std::max({scales.x, scales.y, scales.z});
  const GpuMesh& mesh = meshes_.get(detailFor(renderer.mesh, distance, scale, view));
  Item item{&mesh, 0, 0, false, false, false, false, false, 0, items_.size(), {}};
  // An odd number of negative scales turns the triangles' winding round; drawRange() swaps the
  // front face to match.
  item.mirrored = glm::determinant(glm::mat3(model)) < 0;
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  std::copy_n(glm::value_ptr(model), 16, item.data.model);
  std::copy_n(glm::value_ptr(normal), 9, item.data.normal);
  fillLook(renderer.surface, item.data.colour, item.data.params);
  // A half-shown part with alpha 1 gets 0.5 and so lands among the blended items below.
  item.data.colour[3] *= shown;
  // The first focus object in scene order wins; w = 1 marks it as set.
  if (renderer.role == RenderRole::Focus && focus_.w == 0) focus_ = glm::vec4(object.position(), 1);
  item.seeThrough = renderer.role == RenderRole::TablePart;
  // Goes after fillLook(), which overwrites the params, and before needsOf(), which reads the
  // flag.
  if (item.seeThrough) item.data.params[3] += kTablePart;
  const bool bed = renderer.role == RenderRole::Bed;
  const unsigned needs = needsOf(item.data.params) | (bed ? 0u : kNeedsOwnShadows);
  item.broad = (needs & (kNeedsTablePart | kNeedsIce)) != 0;  // flat faces, as the shader's `broad`
  item.variant = meshVariantFor(needs);
  if (bed) noteBed(mesh, model);
  item.additive = renderer.surface && renderer.surface->additive;
  // The small margin lets an alpha just short of 1 still count as opaque and keep its instancing.
  item.blended = item.additive || item.data.colour[3] < 0.999f;
  item.depth = (view.view * glm::vec4(object.position(), 1)).z;
  // The bed first: it hides most of what lies below it (the pockets' cups, the floor).
  item.nearest = bed ? -1 : distance;
  items_.push_back(item);
  // Beyond kMaxCasters, later objects are still drawn but cast nothing. The caster is a sphere,
  // with its radius taken from the finest mesh so that a change of detail does not change the
  // shadow.
  if (renderer.castsShadow && casters_.size() < static_cast<std::size_t>(kMaxCasters))
    casters_.emplace_back(object.position(), finest.boundingRadius * scale);
}

// How much of an overhead part shows: all of it from well below its lowest point, none from
// above it, so a view from over the table never looks through it.
float MeshPass::overheadShown(const GpuMesh& mesh, const glm::mat4& model, const FrameView& view) {
  // With the bottom at 3, a camera at 1.5 or lower sees the whole part, one at 2.25 sees half, and
  // one at 3 or higher sees none.
  const float bottom = (model * glm::vec4(mesh.boundsMin, 1)).y;
  return std::clamp((bottom - view.cameraPosition.y) / kOverheadFade, 0.0f, 1.0f);
}

void MeshPass::groupNearest() {
  // Gives each item the smallest distance among those sharing its mesh: instances at 2 and 9 both
  // get 2 and so sort together. Updating in place is harmless, as values only fall towards the
  // group's minimum. The cost grows with the square of the item count.
  for (Item& item : items_)
    for (const Item& other : items_)
      if (other.mesh == item.mesh) item.nearest = std::min(item.nearest, other.nearest);
}

void MeshPass::noteBed(const GpuMesh& mesh, const glm::mat4& model) {
  // A turned or mirrored bed can swap the two corners, hence the min and max on each axis below.
  const Vec3 a(model * glm::vec4(mesh.boundsMin, 1)), b(model * glm::vec4(mesh.boundsMax, 1));
  bedArea_ = {std::min(a.x, b.x), std::min(a.z, b.z), std::max(a.x, b.x), std::max(a.z, b.z)};
  // x is the height of the bed's top; y = 1 says there is a bed. If several objects have the role,
  // the last one gathered counts.
  bedLevel_ = {std::max(a.y, b.y), 1};
}

void MeshPass::fillCells() {
  cells_.fill(0);
  cellBand_ = 0;
  // Without a bed the cells stay empty and the band 0, instead of keeping last frame's values.
  if (bedLevel_.y < 0.5f) return;
  cellBand_ = shading::kCellBand;
  cellArea_ = cellArea(bedArea_);
  cells_ = casterCells(casters_, cellArea_, bedLevel_.x);
}

// Shared by the bed map's program and the mesh programs, so both work from the same light, casters
// and cells. It leaves the given program in use, which setUniforms() depends on.
void MeshPass::setCasterUniforms(GlProgram& program) {
  program.use();
  const Vec3 light = shading::lightDirection();
  glUniform3fv(program.uniform("uLightDirection"), 1, glm::value_ptr(light));
  glUniform4fv(program.uniform("uBedArea"), 1, glm::value_ptr(bedArea_));
  glUniform2fv(program.uniform("uBedLevel"), 1, glm::value_ptr(bedLevel_));
  glUniform1i(program.uniform("uCasterCount"), static_cast<GLint>(casters_.size()));
  glUniform1f(program.uniform("uCellBand"), cellBand_);
  glUniform4fv(program.uniform("uCellArea"), 1, glm::value_ptr(cellArea_));
  // Four ints go into each vector, so the count is a quarter of the array's size.
  glUniform4iv(program.uniform("uCellMasks"), static_cast<GLsizei>(cells_.size() / 4), cells_.data());
  // front() on an empty vector is undefined; a caster count of 0 already covers that case.
  if (!casters_.empty())
    glUniform4fv(program.uniform("uCasters"), static_cast<GLsizei>(casters_.size()),
                 glm::value_ptr(casters_.front()));
}

void MeshPass::setUniforms(GlProgram& program, const FrameView& view, const SkyLook& sky) {
  // Comes first because it makes the program current for the glUniform calls that follow.
  setCasterUniforms(program);
  glUniform2f(program.uniform("uSkyTurn"), std::cos(sky.rotation), std::sin(sky.rotation));
  glUniform3fv(program.uniform("uSkyTint"), 1, glm::value_ptr(sky.tint));
  glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(program.uniform("uCameraPosition"), 1, glm::value_ptr(view.cameraPosition));
  glUniform3fv(program.uniform("uLightColour"), 1, glm::value_ptr(kLightColour));
  const Vec3 ambient = skyAmbient(sky);
  glUniform3fv(program.uniform("uSkyAmbient"), 1, glm::value_ptr(ambient));
  glUniform3fv(program.uniform("uGroundAmbient"), 1, glm::value_ptr(kGroundAmbient));
  glUniform4fv(program.uniform("uFocus"), 1, glm::value_ptr(focus_));
}

// bound_ must mirror what GL has in use, or a needed switch would be skipped; draw() resets it
// after binding programs by other routes.
void MeshPass::useVariant(std::size_t variant) {
  if (variant == bound_) return;
  programs_[variant]->use();
  bound_ = variant;
}

void MeshPass::upload() {
  upload_.clear();
  for (const Item& item : items_) upload_.push_back(item.data);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // Respecifying the whole buffer lets the driver hand out new storage rather than wait for draws
  // still reading the old.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(InstanceData)),
               upload_.data(), GL_STREAM_DRAW);
}

// Draws count items starting at first. They must share mesh, variant, mirroring and broadness,
// since all state is taken from the first of them.
void MeshPass::drawRange(std::size_t first, std::size_t count, FrameStats& stats) {
  const GpuMesh& mesh = *items_[first].mesh;
  useVariant(items_[first].variant);
  // Outward faces wind clockwise on screen in the left-handed frame.
  glFrontFace(items_[first].mirrored ? GL_CCW : GL_CW);
  glBindTexture(GL_TEXTURE_CUBE_MAP, items_[first].broad ? broadSky_ : sharpSky_);  // unit 2
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  // OpenGL 3.3 has no base instance for draws, so the attribute pointers themselves move to the
  // first item's bytes: for first = 5, five whole InstanceData into the buffer.
  const std::size_t base = first * sizeof(InstanceData);
  const auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
    // Advances once per instance, not once per vertex.
    glVertexAttribDivisor(location, 1);
  };
  // A matrix takes one location per column: the model uses 3 to 6, the normal matrix 7 to 9, then
  // colour is 10 and params 11. The vertex shader must agree.
  GLuint location = MeshCache::kInstanceAttribute;
  for (int column = 0; column < 4; ++column)
    attribute(location++, 4, offsetof(InstanceData, model) + column * 4 * sizeof(float));
  for (int column = 0; column < 3; ++column)
    attribute(location++, 3, offsetof(InstanceData, normal) + column * 3 * sizeof(float));
  attribute(location++, 4, offsetof(InstanceData, colour));
  attribute(location, 4, offsetof(InstanceData, params));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  ++stats.drawCalls;
  // A mesh of 36 indices drawn 10 times adds 12 * 10 = 120 triangles.
  stats.triangles += static_cast<long long>(mesh.indexCount / 3) * static_cast<long long>(count);
}

void MeshPass::drawOpaque(std::size_t end, FrameStats& stats) {
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (std::size_t first = 0; first < end;) {
    // Extends the run while the draw state stays equal: three neighbours of one mesh and then one
    // of another make two draws.
    std::size_t last = first + 1;
    while (last < end && items_[last].mesh == items_[first].mesh &&
           items_[last].mirrored == items_[first].mirrored &&
           items_[last].seeThrough == items_[first].seeThrough && items_[last].broad == items_[first].broad &&
           items_[last].variant == items_[first].variant)
      ++last;
    // Table parts come last, far to near, and blend where they fade; their
    // depth still goes in, as nothing opaque lies behind them unseen.
    if (items_[first].seeThrough) {
      // May stay on until the loop ends, as the sort leaves no solid item after a table part.
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    drawRange(first, last - first, stats);
    first = last;
  }
  glDisable(GL_BLEND);
}

void MeshPass::drawBlended(std::size_t begin, FrameStats& stats) {
  glEnable(GL_BLEND);
  // Blended items are still tested against the opaque depth but write none, so they do not hide
  // one another.
  glDepthMask(GL_FALSE);
  for (std::size_t i = begin; i < items_.size(); ++i) {
    // Additive surfaces add their light to what is there; the others mix with it by alpha.
    glBlendFunc(GL_SRC_ALPHA, items_[i].additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    // One item per draw keeps the far-to-near order exact.
    drawRange(i, 1, stats);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void MeshPass::draw(const Scene& scene, const FrameView& view, const SkyLook& sky, const SkyPass& skies,
                    FrameStats& stats) {
  // Done before gathering, because items hold pointers to cached meshes until the frame is drawn.
  meshes_.collect();
  gather(scene, view);
  if (items_.empty()) return;
  fillCells();
  // The bed map is drawn ahead of the meshes, whose shaders read it from unit 3.
  if (bedLevel_.y > 0.5f) {
    setCasterUniforms(bedMap_->program());
    bedMap_->draw();
  }
  // Only variants in use this frame get their uniforms; the others keep old values, which no draw
  // reads.
  std::array<bool, kMeshVariants.size()> used{};
  for (const Item& item : items_) used[item.variant] = true;
  for (std::size_t variant = 0; variant < used.size(); ++variant)
    if (used[variant]) setUniforms(*programs_[variant], view, sky);
  bound_ = kMeshVariants.size();  // the last set up is in use; bind each draw's own
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, bedMap_->texture());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D_ARRAY, textures_);
  // Unit 2 is selected last and stays active, because drawRange() binds the sharp or broad sky to
  // whichever unit is active.
  glActiveTexture(GL_TEXTURE2);
  sharpSky_ = skies.sharpSky();
  broadSky_ = skies.broadSky();
  upload();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // With nothing blended this equals the item count, and drawBlended() has nothing to loop over.
  const auto firstBlended =
      std::find_if(items_.begin(), items_.end(), [](const Item& item) { return item.blended; }) -
      items_.begin();
  drawOpaque(static_cast<std::size_t>(firstBlended), stats);
  drawBlended(static_cast<std::size_t>(firstBlended), stats);
  // Puts back unit 0, no culling, the default winding and no vertex array, so later drawing does
  // not inherit this pass's state.
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

}  // namespace cueless
