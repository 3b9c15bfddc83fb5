#pragma once
// The scenario runner's `dump`: the whole visible state as one JSON object.
#include <cstdint>
#include <nlohmann/json.hpp>

namespace cueless {

class GameHost;

// A float as the shortest JSON number that reads back as the same float.
nlohmann::json jsonNumber(float value);

nlohmann::json dumpState(GameHost& host, long frame);

// A hash of the scene's objects and game state as a dump shows them, taking nothing from the
// host (a dump takes the sounds and log lines since the last): equal states, equal hashes.
std::uint64_t stateHash(GameHost& host);

}  // namespace cueless
