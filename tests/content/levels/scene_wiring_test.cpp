// Every scene's level data gives each component the references it needs:
// loading a scene logs no wiring line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Scenes.h"
#include "fixtures/FakeEngine.h"

namespace cueless {
namespace {

std::vector<std::string> wiringLines(const std::vector<std::string>& log) {
  std::vector<std::string> lines;
  for (const std::string& line : log)
    if (line.rfind("wiring: ", 0) == 0) lines.push_back(line);
  return lines;
}

TEST(SceneWiring, EveryRegisteredSceneLoadsWithNoMissingReference) {
  testing::FakeEngine engine;
  registerScenes(engine.loader);
  ASSERT_FALSE(engine.loader.entries().empty());
  for (const SceneEntry& entry : engine.loader.entries()) {
    engine.log.lines.clear();
    engine.load(entry.name);
    engine.frame();
    EXPECT_EQ(wiringLines(engine.log.lines), std::vector<std::string>{}) << entry.name;
  }
}

}  // namespace
}  // namespace cueless
