#pragma once
// The headless runner's dump with the game's own state: every scene object
// as the engine dumps it, and for each live component that keeps a
// `...RMSData` record, that record under "records", by the record's name,
// with its fields named as the record names them.
#include <nlohmann/json_fwd.hpp>

namespace nomzo {

nlohmann::json DumpGameState();

}  // namespace nomzo
