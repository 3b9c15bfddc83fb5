/*
 * Turns the exceptions CLI11 throws while parsing into an exit status the caller can return.
 */
#include "app/host/CommandLine.h"

namespace cueless {

std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    app.exit(e);
    return 2;
  }
  return std::nullopt;
}

}  // namespace cueless
