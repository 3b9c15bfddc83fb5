/*
 * Drives one scene through its frames and swaps it for another on request. update sets the clock
 * first, because all the later moments read it, then routes UI input and runs the scene's handlers
 * around the fixed physics steps. A load asked for through the loader waits for endFrame, when no
 * handler of the old scene is still running.
 */
#include "core/Runtime.h"

#include <cmath>

#include "core/Audio.h"
#include "core/Ui.h"

namespace cueless {

Runtime::Runtime(Services& services) : services_(services) {}

Runtime::~Runtime() = default;

bool Runtime::loadNow(const std::string& name) {
  const SceneEntry* entry = services_.loader ? services_.loader->find(name) : nullptr;
  if (!entry) return false;
  load(*entry);
  return true;
}

bool Runtime::loadNow(int buildIndex) {
  const SceneEntry* entry = services_.loader ? services_.loader->find(buildIndex) : nullptr;
  if (!entry) return false;
  load(*entry);
  return true;
}

void Runtime::load(const SceneEntry& entry) {
  // The old scene's objects, components and sequences end before the new one is built.
  scene_.reset();
  // Time left over from the old scene must not be simulated in the new one.
  accumulator_ = 0;
  // Set before building, so that build and onCreate already see the new scene as the active one.
  services_.loader->setActive(entry);
  scene_ = std::make_unique<Scene>(entry.name, entry.buildIndex, services_);
  if (entry.build) entry.build(*scene_);
  scene_->begin();
  if (onSceneLoaded) onSceneLoaded(*scene_);
}

void Runtime::update(double unscaledDelta) {
  if (!scene_) return;
  GameClock& clock = services_.clock;
  // A delta that is no finite number would stop game time for good (NaN) or the unscaled clock.
  clock.beginFrame(std::isfinite(unscaledDelta) ? unscaledDelta : 0.0);
  if (services_.audio) services_.audio->setFrame(clock.frameCount());
  if (services_.ui) services_.ui->route(*scene_, services_.input);
  scene_->runFirstFrames();
  physicsSteps();
  scene_->runFrame();
  scene_->runTimers();
  scene_->runLateFrame();
  if (services_.audio) services_.audio->update();
}

void Runtime::physicsSteps() {
  GameClock& clock = services_.clock;
  accumulator_ += clock.deltaTime();
  // The tolerance lets a sum that rounding left just under a step still run it; the tiny negative
  // remainder carries over.
  while (accumulator_ >= GameClock::kFixedStep - 1e-6f) {
    accumulator_ -= GameClock::kFixedStep;
    clock.setInPhysicsStep(true);
    scene_->runPhysicsStep();
    if (services_.physics) {
      events_.clear();
      services_.physics->step(GameClock::kFixedStep, events_);
      scene_->dispatchPhysicsEvents(events_);
    }
    clock.setInPhysicsStep(false);
  }
}

void Runtime::drawOverlay(Overlay& overlay) {
  if (scene_) scene_->runOverlay(overlay);
}

void Runtime::endFrame() {
  if (!scene_) return;
  scene_->endFrame();
  // takeRequest clears the request before load runs, so a load asked for while the new scene
  // begins is kept for the next endFrame.
  if (auto request = services_.loader ? services_.loader->takeRequest() : std::nullopt) load(**request);
}

}  // namespace cueless
