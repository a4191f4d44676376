// The player statistics answer: crowns, medals and the statistics lines.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_records.h"
#include "game/online/requests/request_player_statistics.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kiln::fuzz::ReadRecordTarget<nomzo::PlayerStatisticsReceiveData>(data, size);
}
