#pragma once
// The advert service of headless runs: readiness is set by the script, and a show is only counted.
#include "core/Services.h"

namespace cueless {

class ScriptedAdService : public AdService {
 public:
  void setReady(bool ready) { ready_ = ready; }
  bool isReady() override { return ready_; }
  void show() override { ++shown_; }
  int shownCount() const { return shown_; }

 private:
  bool ready_ = false;  // no advert until a script asks for one
  int shown_ = 0;
};

}  // namespace cueless
