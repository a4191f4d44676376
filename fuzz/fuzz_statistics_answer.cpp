// The answer to the statistics upload: missions, scores and the rewards to
// report, with the maze record a score may carry (read apart, as the
// statistics manager reads it, a bad one dropped alone).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_records.h"
#include "game/online/request_statistics.h"
#include "game/progression/mazes_rms.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto answer =
        kiln::fuzz::ReadAndRoundTrip<nomzo::ScoreReceiveData>(kiln::fuzz::AsText(data, size));
    if (!answer) return 0;
    const auto rewards = answer->RewardsToReport();
    kiln::fuzz::Check(!rewards || answer->scores, "rewards reported from an answer without scores");
    if (answer->scores) {
        for (const nomzo::ScoreReceiveData_Score& score : *answer->scores) {
            if (!score.maze || !score.maze->is_object()) continue;
            try {
                nomzo::MazeElemReceivedData maze;
                kiln::FromJson(*score.maze, maze);
            } catch (const kiln::JsonError& error) {
                kiln::fuzz::Note(error.what());
            }
        }
    }
    return kiln::fuzz::Accepted();
}
