#pragma once
// The immediate-mode overlay: lines queued by the components' overlay moment,
// drawn over everything by the next frame the renderer draws.
#include <string>
#include <vector>

#include "core/Services.h"

namespace cueless {

struct OverlayLine {
  float x = 0, y = 0, width = 0, height = 0;  // from the screen's top left, pixels
  std::string text;
  int fontSize = 14;
  Rgba colour{1, 1, 1, 1};
};

class TextOverlay : public Overlay {
 public:
  void label(float x, float y, float width, float height, const std::string& text, int fontSize,
             Rgba colour) override {
    lines_.push_back({x, y, width, height, text, fontSize, colour});
  }
  const std::vector<OverlayLine>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<OverlayLine> lines_;
};

}  // namespace cueless
