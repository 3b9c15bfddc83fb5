/*
 * Turns CLI11's parse exceptions into an exit status for the caller, and offers a check on how a
 * number is written, made on the text itself.
 */
#include "app/host/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace cueless {

std::optional<int> parseCommandLine(CLI::App& app, int argc, char** argv) {
  try {
    // The help exception derives from ParseError, so it has to be caught first, or asking for help
    // would return 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // exit() prints the message; its own code is dropped so that bad command lines share status 2.
    app.exit(e);
    return 2;
  }
  return std::nullopt;
}

CLI::Validator decimalNumber() {
  return CLI::Validator(
      [](std::string& text) {
        const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
        const std::size_t point = text.find('.');
        // Without a point, find() gives npos and the whole text is taken. "12" and "12.5" pass;
        // "5.", ".5" and "-3" do not.
        const std::string whole = text.substr(0, point);
        const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
        const bool plain = !whole.empty() && std::all_of(whole.begin(), whole.end(), digit) &&
                           (point == std::string::npos ||
                            (!fraction.empty() && std::all_of(fraction.begin(), fraction.end(), digit)));
        return plain ? std::string() : "'" + text + "' is not a decimal number";
      },
      "");
}

}  // namespace cueless
