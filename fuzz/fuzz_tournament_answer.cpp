// The backend's tournament list (TournamentManager's answer, read as the
// manager reads it), with the item bundles that price its reward tiers.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_records.h"
#include "game/progression/tournament_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto answer = kiln::fuzz::ReadAndRoundTrip<nomzo::TournamentsReceivedContent>(
        kiln::fuzz::AsText(data, size));
    if (!answer) return 0;
    return kiln::fuzz::Accepted();
}
