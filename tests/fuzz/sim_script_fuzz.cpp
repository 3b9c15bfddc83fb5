// The scenario script's checker on any bytes: no crash, no undefined behaviour, and every command
// it lets through holds only numbers the runner can turn into its floats and counts.
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "app/host/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const cueless::SimScript script =
      cueless::parseSimScript(in, {"MainMenu", "UK8Ball", "US8Ball", "9Ball", "Demo"}, {0, 1, 2, 3});
  for (const cueless::SimCommand& c : script.commands) {
    for (double v : c.numbers) {
      if (!std::isfinite(static_cast<float>(v))) __builtin_trap();
    }
    if ((c.name == "frames" || c.name == "seconds") && !(c.numbers.at(0) * 1000 < 2e12)) __builtin_trap();
  }
  return 0;
}
