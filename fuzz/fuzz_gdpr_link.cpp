// The answer giving the address of the player's personal-data page.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_records.h"
#include "game/online/requests/request_gdpr_link.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kiln::fuzz::ReadRecordTarget<nomzo::GdprLinkReceivedData>(data, size);
}
