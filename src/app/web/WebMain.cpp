// The browser's entry: mount IndexedDB under the preference folder, wait until it has been read
// back, then let the page's animation frames run the game.
#include <emscripten.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "app/web/WebGame.h"

namespace {

constexpr const char* kPrefsPath = "/cueless/prefs.json";

// The page's one game: the main loop and the test's dump reach it through here.
std::unique_ptr<cueless::WebGame>& game() {
  static std::unique_ptr<cueless::WebGame> running;
  return running;
}

// A value of the page's address ("" when it has none).
std::string pageParameter(const std::string& name) {
  const std::string script = "new URLSearchParams(location.search).get('" + name + "') || ''";
  return emscripten_run_script_string(script.c_str());
}

cueless::WebStart pageStart() {
  cueless::WebStart start{kPrefsPath, pageParameter("scene"), std::nullopt};
  const std::string seed = pageParameter("seed");
  unsigned value = 0;
  const auto [end, error] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
  if (!seed.empty() && error == std::errc() && end == seed.data() + seed.size()) start.seed = value;
  return start;
}

bool prefsReady() {
  return EM_ASM_INT({ return Module.cuelessPrefsReady ? 1 : 0; });
}

void frame() {
  if (!game()) {
    if (!prefsReady()) return;
    try {
      game() = std::make_unique<cueless::WebGame>(pageStart());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cueless: %s\n", e.what());
      emscripten_cancel_main_loop();
      return;
    }
  }
  game()->frame();
}

}  // namespace

// The state as JSON (a copy the caller frees), or null before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE char* cueless_dump() {
  if (!game()) return nullptr;
  const std::string text = game()->dump();
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

int main() {
  // The text is JavaScript.
  // clang-format off
  EM_ASM({
    FS.mkdir('/cueless');
    FS.mount(IDBFS, {}, '/cueless');
    FS.syncfs(true, function(error) {
      if (error) console.error('cueless: the kept preferences could not be read: ' + error);
      Module.cuelessPrefsReady = true;
    });
  });
  // clang-format on
  emscripten_set_main_loop(frame, 0, 1);
}
