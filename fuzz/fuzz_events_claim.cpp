// The answer to an event's claim: the wallet amounts and the maze records,
// each read by its owner as the claim hands them on.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_records.h"
#include "fuzz/fuzz_wallet.h"
#include "game/online/account/player_events.h"
#include "game/progression/currency.h"
#include "game/progression/mazes_rms.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto claim =
        kiln::fuzz::ReadAndRoundTrip<nomzo::ClaimReceivedData>(kiln::fuzz::AsText(data, size));
    if (!claim) return 0;
    if (const auto currencies =
            kiln::fuzz::ReadPart<std::vector<nomzo::CurrencyInventoryBase>>(claim->currencies)) {
        kiln::fuzz::CheckWalletTakes(*currencies, "a claim took a wallet below zero");
    }
    kiln::fuzz::ReadPart<std::vector<nomzo::MazeElemReceivedData>>(claim->mazes);
    return kiln::fuzz::Accepted();
}
