// The dump's sky and overlay, from the game's own scenes run headless.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/host/GameHost.h"
#include "app/host/SimRunner.h"

namespace cueless {
namespace {

using nlohmann::json;

// Plays the script on a fresh headless host and returns its dumps in order. Scene names and build
// indices both come from the host's own loader, so a script can load whatever the game can.
std::vector<json> dumps(const std::string& text) {
  HostOptions options;
  options.headless = true;
  GameHost host(options);
  std::istringstream in(text);
  const SimScript script = parseSimScript(in, host.loader().names(), host.loader().buildIndices());
  EXPECT_TRUE(script.errors.empty());
  std::ostringstream out, err;
  SimRunner runner(host, 60, out, err);
  EXPECT_EQ(runner.run(script), 0) << err.str();
  std::vector<json> found;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) found.push_back(json::parse(line));
  return found;
}

TEST(StateDump, ShowsTheSkyAndTheLastFramesOverlayLines) {
  // The words off and on after dump are only labels for the two dumps and switch nothing. The
  // single frame after the toggles lets them take effect, since the overlay shown is that of the
  // last frame.
  const std::vector<json> d = dumps(
      "load US8Ball\ndump off\n"
      "toggle fpsDisplayToggle on\ndropdown skyboxDropdown 2\ntoggle skyboxRotationToggle on\nframes 1\ndump "
      "on\n");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0]["sky"]["index"], 1) << "US 8 Ball plays at dusk";
  EXPECT_EQ(d[0]["overlay"], json::array()) << "the frame-rate line is off by default";

  EXPECT_EQ(d[1]["sky"]["index"], 2);
  // The angle is compared with the dump's whole game time, although rotation was switched on just
  // one frame earlier.
  EXPECT_FLOAT_EQ(d[1]["sky"]["rotation"].get<float>(), d[1]["time"].get<float>()) << "1 degree a second";
  ASSERT_EQ(d[1]["overlay"].size(), 1u);
  const json& line = d[1]["overlay"][0];
  EXPECT_EQ(line["fontSize"], 21);
  EXPECT_EQ(line["rect"], json::array({0, 0, 1920, 21}));
  EXPECT_EQ(line["colour"], json::array({0, 0, 0.5, 1}));
  // The figures around this piece of the text are left unchecked.
  EXPECT_NE(line["text"].get<std::string>().find(" ms ("), std::string::npos);
}

}  // namespace
}  // namespace cueless
