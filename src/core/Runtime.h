#pragma once
// The main loop of DESIGN §2, shared by the desktop game and the headless host.
// The host samples input into services.input, then calls, once a frame:
//   update(unscaledDelta);  // steps 2-6: first frames, physics, frame, timers, late frame
//   ... draws ...
//   drawOverlay(overlay);   // when it draws
//   endFrame();             // step 7: removals, then a scene load that was asked for
#include <functional>
#include <memory>
#include <vector>

#include "core/Physics.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "core/Services.h"

namespace cueless {

class Runtime {
 public:
  explicit Runtime(Services& services);
  ~Runtime();

  Services& services() { return services_; }
  Scene* scene() { return scene_.get(); }
  const Scene* scene() const { return scene_.get(); }

  // Replaces the scene at once (start-up); false for an unknown scene.
  bool loadNow(const std::string& name);
  bool loadNow(int buildIndex);

  void update(double unscaledDelta);
  void drawOverlay(Overlay& overlay);
  void endFrame();

  // Called after each scene has been built and begun.
  std::function<void(Scene&)> onSceneLoaded;

 private:
  void load(const SceneEntry& entry);
  void physicsSteps();
  Services& services_;
  std::unique_ptr<Scene> scene_;
  float accumulator_ = 0;
  std::vector<PhysicsEvent> events_;
};

}  // namespace cueless
