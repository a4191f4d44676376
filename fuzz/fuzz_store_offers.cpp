// The store's offers answer, read as the economy takes it: offer
// configurations, item bundles and store products.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_records.h"
#include "game/progression/response_aggregator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kiln::fuzz::ReadRecordTarget<nomzo::ResponseAggregator>(data, size);
}
