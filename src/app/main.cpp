// cueless: the game in a window, or `cueless sim SCRIPT` to run it headless.
#include <cstdio>
#include <string_view>

#include "app/host/SimCommand.h"
#ifdef CUELESS_DESKTOP
#include "app/desktop/DesktopGame.h"
#include "app/desktop/DesktopOptions.h"
#endif

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "sim") return cueless::runSim(argc - 1, argv + 1);
#ifdef CUELESS_DESKTOP
  cueless::ParsedCommandLine parsed = cueless::parseDesktopOptions(argc, argv);
  if (!parsed.options) return parsed.exitCode;
  return cueless::runDesktopGame(*parsed.options);
#else
  std::fprintf(stderr, "cueless: built without a window; run `cueless sim SCRIPT`\n");
  return 2;
#endif
}
