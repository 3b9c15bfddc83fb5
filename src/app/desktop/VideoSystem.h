#pragma once
// SDL's video, started once for the run before the game is built, so that a machine with no
// display is told so at once instead of playing on in a window nobody sees. Windows made while
// it lives share it.
#include <string>

namespace cueless {

class VideoSystem {
 public:
  VideoSystem();
  ~VideoSystem();
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;

  // Why no window can be seen here, in one line that says how to play without one; "" when
  // there is a display.
  const std::string& problem() const { return problem_; }

 private:
  bool started_ = false;
  std::string problem_;
};

}  // namespace cueless
