#pragma once
// The scenario runner's `dump`: the whole visible state as one JSON object.
#include <nlohmann/json.hpp>

namespace cueless {

class GameHost;

// A float as the shortest JSON number that reads back as the same float.
nlohmann::json jsonNumber(float value);

nlohmann::json dumpState(GameHost& host, long frame);

}  // namespace cueless
