// The records inside the save files other than the round's, as the save
// reader takes them once the envelope is open. Byte 0 chooses the record
// (modulo their number); the rest is its text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_records.h"
#include "game/core/saves/rms_files.h"
#include "game/progression/achievements_manager.h"
#include "game/progression/economy_manager.h"
#include "game/progression/leaderboard_rms.h"
#include "game/progression/mazes_rms.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/player_settings_manager.h"

namespace {

template <class T>
int Read(std::string_view text) {
    if (!kiln::fuzz::ReadAndRoundTrip<T>(text)) return 0;
    return kiln::fuzz::Accepted();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text = kiln::fuzz::AsText(data + 1, size - 1);
    switch (data[0] % 8) {
        case 0:
            return Read<nomzo::RMSPlayerProgressData>(text);
        case 1:
            return Read<nomzo::RMSSettingsData>(text);
        case 2:
            return Read<nomzo::RMSEconomyData>(text);
        case 3:
            return Read<nomzo::RMSAchievementsData>(text);
        case 4:
            return Read<nomzo::RMSMazesData>(text);
        case 5:
            return Read<nomzo::RMSLeaderborardsData>(text);
        case 6:
            return Read<nomzo::RMSLegalData>(text);
        default:
            return Read<nomzo::RMSEventsORVData>(text);
    }
}
