// cueless: the game in a window, `cueless sim SCRIPT` to run it headless, or
// `cueless demo` to watch the autopilot play every mode headless.
#include <cstdio>
#include <string_view>

#include "app/host/DemoCommand.h"
#include "app/host/SimCommand.h"
#ifdef CUELESS_DESKTOP
#include "app/desktop/DesktopGame.h"
#include "app/desktop/DesktopOptions.h"
#endif

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "sim") return cueless::runSim(argc - 1, argv + 1);
  if (argc > 1 && std::string_view(argv[1]) == "demo") return cueless::runDemo(argc - 1, argv + 1);
#ifdef CUELESS_DESKTOP
  cueless::ParsedCommandLine parsed = cueless::parseDesktopOptions(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  return cueless::runDesktopGame(*parsed.options);
#else
  std::fprintf(stderr, "cueless: built without a window; run `cueless sim SCRIPT`\n");
  return 2;
#endif
}
