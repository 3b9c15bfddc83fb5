#pragma once
// While one lives, whatever is written to the standard error goes nowhere. For the start of a
// library that reports its own failed probes there (ALSA's missing cards, OpenAL's backends,
// Wayland's missing runtime folder): the game says what it makes of the failure in one line.
namespace cueless {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;  // the real standard error; -1 when it could not be set aside (nothing hidden)
};

}  // namespace cueless
