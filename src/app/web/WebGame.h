#pragma once
// The game in a browser tab: the page's animation frames drive the runtime, the canvas shows
// it, and the preference file lives on the browser's IndexedDB (docs/ARCHITECTURE.md, Browser).
#include <memory>
#include <string>

#include "app/web/BrowserMotion.h"

namespace cueless {

class GameHost;
class WebWindow;
class SdlInput;
class GlRenderer;

class WebGame {
 public:
  // The store's folder must already hold what IndexedDB kept (WebMain syncs it first).
  explicit WebGame(const std::string& prefsPath);
  ~WebGame();
  WebGame(const WebGame&) = delete;
  WebGame& operator=(const WebGame&) = delete;

  void frame();  // one animation frame
  // The state as `cueless sim` dumps it, for the browser test.
  std::string dump() const;
  void savePrefs();

 private:
  void handleEvents();
  void update(double delta);
  void firstTap();

  std::unique_ptr<GameHost> host_;
  std::unique_ptr<WebWindow> window_;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<GlRenderer> renderer_;
  BrowserMotion motion_;
  double lastFrame_ = 0;  // ms, from the page's clock
  long frames_ = 0;
  bool tapped_ = false;
};

}  // namespace cueless
