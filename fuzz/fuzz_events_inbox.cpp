// The player-events answer as the inbox reads it: the events, and the item
// bundles they name as the economy reads them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_records.h"
#include "game/online/account/player_events.h"
#include "game/progression/item_simple.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto answer =
        kiln::fuzz::ReadAndRoundTrip<nomzo::PlayerEventsAnswer>(kiln::fuzz::AsText(data, size));
    if (!answer) return 0;
    if (answer->itemBundles) {
        kiln::fuzz::ReadPart<std::vector<nomzo::ItemBundleAggregator>>(*answer->itemBundles);
    }
    return kiln::fuzz::Accepted();
}
