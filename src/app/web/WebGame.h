#pragma once
// The game in a browser tab: the page's animation frames drive the runtime, the canvas shows
// it, and the preference file lives on the browser's IndexedDB (docs/ARCHITECTURE.md, Browser).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/host/PlayerAway.h"
#include "app/host/RunRecording.h"
#include "app/web/BrowserMotion.h"
#include "app/web/FrameRate.h"
#include "core/Services.h"

namespace cueless {

class GameHost;
class WebWindow;
class SdlInput;
class GlRenderer;

// What the page's address asks for (index.html?scene=UK8Ball&seed=7): a scene and a seed
// fixed the way `cueless --scene --seed` fixes them, for a picture to compare.
struct WebStart {
  std::string prefsPath;
  std::string scene;  // "": the menu
  std::optional<unsigned> seed;
};

class WebGame {
 public:
  // The store's folder must already hold what IndexedDB kept (WebMain syncs it first).
  explicit WebGame(const WebStart& start);
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  void frame();  // one animation frame
  // The state as `cueless sim` dumps it, and the page's own ("page"), for the browser test.
  std::string dump() const;
  void savePrefs();
  // The page hidden (another tab, the browser minimised) or shown again, told by the page's own
  // event: a hidden page draws no frames, so SDL's word of it would wait for the page's return.
  void visibilityChanged(bool hidden);

 private:
  class Replays;
  void handleEvents();
  void update(double delta);
  void firstTap();
  void see(const WindowSight& sight);
  void saveReplay();
  std::string downloadRun();  // what the player is told

  std::unique_ptr<GameHost> host_;
  std::unique_ptr<WebWindow> window_;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<GlRenderer> renderer_;
  std::optional<PlayerAway> away_;
  std::optional<RunRecording> run_;  // from the first frame, for the results screen's Save replay
  std::unique_ptr<Replays> replays_;
  std::uint32_t frameTicks_ = 1;  // the frame being run, in the recording's ticks
  bool saveAsked_ = false;        // "Save replay", downloaded once the frame is over
  RunReplays::Said tellSaved_;    // the results screen's line, while its scene lasts
  BrowserMotion motion_;
  FrameRate rate_;
  double lastFrame_ = 0;  // ms, from the page's clock
  long frames_ = 0;
  bool tapped_ = false;
};

}  // namespace cueless
