#pragma once
// The lines the overlay pass drew in the last frame, kept for the state dump
// and handed on to the renderer's overlay when a window draws them.
#include <string>
#include <vector>

#include "core/Services.h"

namespace cueless {

class OverlayRecord : public Overlay {
 public:
  // Starts a frame's pass: forgets the last one; `drawn` (may be null) gets every line too.
  void begin(Overlay* drawn) {
    lines_.clear();
    drawn_ = drawn;
  }
  void label(float x, float y, float width, float height, const std::string& text, int fontSize,
             Rgba colour) override {
    lines_.push_back({x, y, width, height, text, fontSize, colour});
    if (drawn_) drawn_->label(x, y, width, height, text, fontSize, colour);
  }
  void backdrop(float x, float y, float width, float height, Rgba colour) override {
    lines_.push_back({x, y, width, height, "", 0, {0, 0, 0, 0}, colour});
    if (drawn_) drawn_->backdrop(x, y, width, height, colour);
  }
  const std::vector<OverlayLine>& lines() const { return lines_; }

 private:
  std::vector<OverlayLine> lines_;
  Overlay* drawn_ = nullptr;
};

}  // namespace cueless
