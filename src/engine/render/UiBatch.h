#pragma once
// The one 2D batcher: rectangles, rounded rectangles, circles, rings, bars,
// triangles and glyphs, each with an optional fill clip, in one vertex stream
// drawn with a single call per flush. Screen pixels, origin bottom left.
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "core/Math.h"
#include "core/Ui.h"

namespace cueless {

class GlProgram;
class GlyphAtlas;

// The colour and the fill clip of what is drawn; the clip is taken in `frame`.
struct UiPaint {
  Rgba colour{1, 1, 1, 1};
  bool filled = false;  // clip by fill amount
  FillMethod method = FillMethod::Horizontal;
  float amount = 1;
  ScreenRect frame;
};

class UiBatch {
 public:
  explicit UiBatch(GlyphAtlas& atlas);
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  void begin(Vec2 screenSize);
  // A rectangle with round corners; ring > 0 draws only a band that wide inside its edge.
  void box(const ScreenRect& rect, float cornerRadius, float ring, const UiPaint& paint);
  void circle(Vec2 centre, float radius, float ring, const UiPaint& paint);
  // A bar with round ends from a to b.
  void bar(Vec2 a, Vec2 b, float thickness, const UiPaint& paint);
  void triangle(Vec2 a, Vec2 b, Vec2 c, const UiPaint& paint);
  void glyph(const ScreenRect& rect, float u0, float v0, float u1, float v1, const UiPaint& paint);
  // Draws everything batched so far; returns the draw calls made (0 or 1).
  int flush();
  long long trianglesDrawn() const { return triangles_; }
  void resetCounters() { triangles_ = 0; }

 private:
  struct Vertex {
    float x, y, u, v;
    float lx, ly, hx, hy;
    float radius, ring, kind, method;
    float fx, fy, amount;
    float r, g, b, a;
  };
  Vertex vertex(Vec2 p, Vec2 local, Vec2 half, float radius, float ring, float kind,
                const UiPaint& paint) const;
  // A quad from a centre, its half axes and its local half size.
  void quad(Vec2 centre, Vec2 axisX, Vec2 axisY, Vec2 half, float radius, float ring, const UiPaint& paint);
  GlyphAtlas& atlas_;
  std::unique_ptr<GlProgram> program_;
  GLuint vao_ = 0, buffer_ = 0;
  std::vector<Vertex> vertices_;
  Vec2 screen_{1, 1};
  long long triangles_ = 0;
};

}  // namespace cueless
