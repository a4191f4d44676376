// The leaderboard answers: byte 0 even, the list of boards; odd, one board's
// page of entries.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_records.h"
#include "game/online/request_leaderboard.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    return (data[0] & 1) == 0
               ? kiln::fuzz::ReadRecordTarget<nomzo::LeaderboardsListReceivedData>(data + 1,
                                                                                   size - 1)
               : kiln::fuzz::ReadRecordTarget<nomzo::LeaderboardReceivedData>(data + 1, size - 1);
}
