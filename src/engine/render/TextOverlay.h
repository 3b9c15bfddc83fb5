#pragma once
// The immediate-mode overlay: lines queued by the components' overlay moment,
// drawn over everything by the next frame the renderer draws.
#include <string>
#include <vector>

#include "core/Services.h"

namespace cueless {

class TextOverlay : public Overlay {
 public:
  void label(float x, float y, float width, float height, const std::string& text, int fontSize,
             Rgba colour) override {
    lines_.push_back({x, y, width, height, text, fontSize, colour});
  }
  void backdrop(float x, float y, float width, float height, Rgba colour) override {
    lines_.push_back({x, y, width, height, "", 0, {0, 0, 0, 0}, colour});
  }
  const std::vector<OverlayLine>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<OverlayLine> lines_;
};

}  // namespace cueless
