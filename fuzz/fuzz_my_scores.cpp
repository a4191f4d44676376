// The answer listing the player's own best score on each board.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_records.h"
#include "game/online/request_leaderboard.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kiln::fuzz::ReadRecordTarget<nomzo::MyLeaderboardScoresReceivedData>(data, size);
}
