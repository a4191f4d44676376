#pragma once
// Everything the program does once to bring the game's subsystems up: their
// component types, the bridges between layers and the content providers.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/services/expected.h"

namespace kiln {
class HttpClient;
}

namespace nomzo {

// Refused when the game cannot start. The release settings are read here, so
// a missing or damaged settings file stops the start-up with a clear message
// instead of failing at the first save.
kiln::Expected<void> SetUpGame(const std::filesystem::path& contentFolder);

// Registers every component and record type of the game (part of SetUpGame),
// so that content can be read or checked.
void RegisterAllGameTypes();

// The names of the ports, slots and hooks that the set-up should have filled
// and that are empty; SetUpGame logs them as one warning.
std::vector<std::string_view> EmptyStartupHooks();

// Lets `client` reach the backend of the settings when that is a plain-http
// loopback address (a test server on this machine); https needs nothing.
void AllowLoopbackBackend(kiln::HttpClient& client);

}  // namespace nomzo
