#pragma once
// Shared pieces of the fuzz targets. A target's one job is to feed its bytes
// to a loader through the loader's public entry point and check what the
// loader promises: a loader may refuse an input only through its documented
// error path (an error text, a null result, the exception type its header
// names). Any other exception escapes the target and counts as a crash, as it
// would in the game.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kiln/services/expected.h"
#include "kiln/services/log.h"
#include "kiln/testing/temp_folder.h"

namespace kiln::fuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> AsBytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

// A JSON document, or nothing when the bytes are not one. For the loaders
// that take parsed JSON: text that is not JSON never reaches them in the
// game either.
inline std::optional<nlohmann::json> ParseJson(std::string_view text) {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return std::nullopt;
    return json;
}

// A broken promise of the loader (not a refusal of the input): stops the run
// so the fuzzer keeps the input.
[[noreturn]] inline void Broken(std::string_view what) {
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

inline void Check(bool condition, std::string_view what) {
    if (!condition) Broken(what);
}

// Whether NOMZO_FUZZ_VERBOSE=1: each refusal is then printed with its
// reason, to see what a seed reaches.
inline bool Verbose() {
    static const bool verbose = [] {
        const char* value = std::getenv("NOMZO_FUZZ_VERBOSE");
        return value && std::string_view(value) == "1";
    }();
    return verbose;
}

// Ends a run at the loader's refusal of the input: the reason must say
// something.
inline int Refused(std::string_view error) {
    Check(!error.empty(), "an input was refused without a reason");
    if (Verbose()) {
        std::fprintf(stderr, "refused: %.*s\n", static_cast<int>(error.size()), error.data());
    }
    return 0;
}

inline int Refused(const Error& error) {
    return Refused(error.Describe());
}

// A refusal inside an accepted input (one asset of a bundle, say), printed
// in verbose runs.
inline void Note(std::string_view what) {
    if (Verbose() && !what.empty()) {
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(what.size()), what.data());
    }
}

// Ends a run at an accepted input.
inline int Accepted() {
    if (Verbose()) std::fprintf(stderr, "accepted\n");
    return 0;
}

class DiscardLogSink final : public LogSink {
public:
    void Write(LogLevel, std::string_view) override {}
};

// Loaders log what they refuse; millions of refusals would drown the
// fuzzer's own output. NOMZO_FUZZ_LOG=1 keeps the log, to see why an input
// is refused.
inline void QuietLog() {
    if (const char* keep = std::getenv("NOMZO_FUZZ_LOG"); keep && std::string_view(keep) == "1") {
        return;
    }
    Log::SetSink(std::make_shared<DiscardLogSink>());
}

// The scratch folder of a whole run, made at the first call and removed
// with everything in it when the program exits; in memory when the system
// offers a folder there, so that the disk does not set the pace of file
// writes. A target calls it once.
inline const std::filesystem::path& ScratchFolder(std::string_view prefix) {
    static const testing::TempFolder folder = [&] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        return testing::TempFolder(prefix, base);
    }();
    return folder.path();
}

}  // namespace kiln::fuzz
