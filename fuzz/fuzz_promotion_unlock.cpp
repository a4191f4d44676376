// The answer to a promotion code: the code and the promotion group it opens.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_records.h"
#include "game/online/requests/request_promotion.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kiln::fuzz::ReadRecordTarget<nomzo::PromotionUnlockReceivedData>(data, size);
}
