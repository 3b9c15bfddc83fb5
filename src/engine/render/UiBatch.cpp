/*
 * Turns shapes and glyphs into one list of triangles on the CPU and hands that list to OpenGL in a
 * single draw. Boxes, circles and bars all become quads, while triangles and glyphs append their
 * vertices directly. Each vertex carries its own shape data and paint, so different shapes can
 * follow each other without a state change. begin sets the screen size and drops what was batched;
 * flush uploads, draws and empties the list, and may run several times between two calls of begin.
 * Triangles are drawn in the order they were added.
 */
#include "engine/render/UiBatch.h"

#include <algorithm>

#include "engine/render/GlProgram.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Shaders.h"

namespace cueless {

namespace {

constexpr float kShape = 0, kText = 1, kFlat = 2;
constexpr float kAntialias = 1.0f;  // pixels of soft edge around each shape

// 0 stands for no clip, so the fill methods start at 1; an unfilled paint gives 0 whatever its
// method says.
float methodCode(const UiPaint& paint) {
  if (!paint.filled) return 0;
  switch (paint.method) {
    case FillMethod::Horizontal:
      return 1;
    case FillMethod::Vertical:
      return 2;
    case FillMethod::Radial:
      return 3;
  }
  return 0;
}

}  // namespace

UiBatch::UiBatch(GlyphAtlas& atlas)
    : atlas_(atlas), program_(std::make_unique<GlProgram>(shaders::kUiVertex, shaders::kUiFragment)) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  const auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
  const GLint sizes[] = {2, 2, 4, 4, 3, 4};
  // Together the six attributes cover all 19 floats of Vertex (2 + 2 + 4 + 4 + 3 + 4). A change to
  // its fields must be matched here, in sizes and in the list that vertex() returns.
  const std::size_t offsets[] = {offsetof(Vertex, x),      offsetof(Vertex, u),  offsetof(Vertex, lx),
                                 offsetof(Vertex, radius), offsetof(Vertex, fx), offsetof(Vertex, r)};
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, at(offsets[i]));
  }
  glBindVertexArray(0);
  // glUniform1i acts on the program in use, so use() comes first. Unit 0 is the one flush
  // activates before it binds the atlas.
  program_->use();
  glUniform1i(program_->uniform("uGlyphs"), 0);
}

UiBatch::~UiBatch() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void UiBatch::begin(Vec2 screenSize) {
  screen_ = screenSize;
  vertices_.clear();
}

UiBatch::Vertex UiBatch::vertex(Vec2 p, Vec2 local, Vec2 half, float radius, float ring, float kind,
                                const UiPaint& paint) const {
  const ScreenRect& f = paint.frame;
  // The place within the paint's frame as a fraction: a frame from x = 100, 200 wide, gives 0.25
  // at x = 150. An empty frame gives 0 instead of a division by zero.
  const float fx = f.width > 0 ? (p.x - f.x) / f.width : 0;
  const float fy = f.height > 0 ? (p.y - f.y) / f.height : 0;
  const Rgba& c = paint.colour;
  return {p.x,    p.y,     0,
          0,      local.x, local.y,
          half.x, half.y,  radius,
          ring,   kind,    methodCode(paint),
          fx,     fy,      paint.amount,
          c.r,    c.g,     c.b,
          c.a};
}

void UiBatch::quad(Vec2 centre, Vec2 axisX, Vec2 axisY, Vec2 half, float radius, float ring,
                   const UiPaint& paint) {
  // Grown by the soft edge so the outline's antialiasing is not cut off.
  const Vec2 grown = half + kAntialias;
  const Vec2 ux = normalised(axisX), uy = normalised(axisY);
  const auto corner = [&](float sx, float sy) {
    // local stays in the quad's own axes while the position is turned, and half is passed on
    // ungrown, so the true outline is still known: a half size of 10 × 5 gives corners at ±11, ±6.
    const Vec2 local{sx * grown.x, sy * grown.y};
    return vertex(centre + ux * local.x + uy * local.y, local, half, radius, ring, kShape, paint);
  };
  const Vertex a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiBatch::box(const ScreenRect& rect, float cornerRadius, float ring, const UiPaint& paint) {
  if (rect.width <= 0 || rect.height <= 0 || paint.colour.a <= 0) return;
  if (paint.filled && paint.amount <= 0) return;
  const Vec2 half{rect.width / 2, rect.height / 2};
  // A radius beyond half the shorter side would make the corners overlap: a 40 × 20 box asked for
  // 30 gets 10.
  const float radius = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
  quad(rect.centre(), {1, 0}, {0, 1}, half, radius, ring, paint);
}

void UiBatch::circle(Vec2 centre, float radius, float ring, const UiPaint& paint) {
  box({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, radius, ring, paint);
}

void UiBatch::bar(Vec2 a, Vec2 b, float thickness, const UiPaint& paint) {
  if (paint.colour.a <= 0 || thickness <= 0) return;
  const Vec2 along = b - a;
  const float length = glm::length(along);
  // Ends that coincide have no direction to normalise, so the x axis stands in and the bar becomes
  // a dot as wide as its thickness.
  const Vec2 axis = length > 1e-4f ? along / length : Vec2(1, 0);
  // The round ends reach past a and b by half the thickness: ends 10 apart with thickness 4 give a
  // half size of 7 × 2.
  const Vec2 half{length / 2 + thickness / 2, thickness / 2};
  quad((a + b) * 0.5f, axis, {-axis.y, axis.x}, half, thickness / 2, 0, paint);
}

void UiBatch::triangle(Vec2 a, Vec2 b, Vec2 c, const UiPaint& paint) {
  if (paint.colour.a <= 0) return;
  for (Vec2 p : {a, b, c}) vertices_.push_back(vertex(p, {0, 0}, {1, 1}, 0, 0, kFlat, paint));
}

void UiBatch::glyph(const ScreenRect& rect, float u0, float v0, float u1, float v1, const UiPaint& paint) {
  if (paint.colour.a <= 0) return;
  const auto corner = [&](float x, float y, float u, float v) {
    Vertex out = vertex({x, y}, {0, 0}, {1, 1}, 0, 0, kText, paint);
    out.u = u;
    out.v = v;
    return out;
  };
  const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
  // v0 goes with the top edge y1, since y grows upward on the screen.
  const Vertex a = corner(x0, y0, u0, v1), b = corner(x1, y0, u1, v1), c = corner(x1, y1, u1, v0),
               d = corner(x0, y1, u0, v0);
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

int UiBatch::flush() {
  if (vertices_.empty()) return 0;
  program_->use();
  glUniform2f(program_->uniform("uScreen"), screen_.x, screen_.y);
  glActiveTexture(GL_TEXTURE0);
  atlas_.bind();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  // Counted before the list is cleared; the sum runs on over flushes until resetCounters.
  triangles_ += static_cast<long long>(vertices_.size() / 3);
  vertices_.clear();
  return 1;
}

}  // namespace cueless
