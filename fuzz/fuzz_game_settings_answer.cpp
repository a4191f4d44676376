// The backend's game settings answer: the continue and classic settings
// lists and the rate-me rules.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_records.h"
#include "game/online/account/request_game_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nomzo::GameSettingsAnswer answer;
    // Only a JsonError counts as a refusal. Any other exception leaves the function and ends the
    // run as a crash.
    try {
        answer = nomzo::ReadGameSettingsAnswer(std::string(kiln::fuzz::AsText(data, size)));
    } catch (const kiln::JsonError& error) {
        return kiln::fuzz::Refused(error.what());
    }
    // Pointers spare a copy of each list; *list is the optional itself, and an absent one is
    // acceptable.
    for (const auto* list : {&answer.continueSettings, &answer.classicSettings}) {
        if (!*list) continue;
        // The array test is needed beside the size: a JSON number or string also reports size 1.
        kiln::fuzz::Check(
            (*list)->is_array() && (*list)->size() <= nomzo::GameSettingsAnswer::kMaxEntries,
            "a settings list that is not a bounded list was taken");
    }
    if (answer.rateMeSettings) kiln::fuzz::CheckRoundTrip(*answer.rateMeSettings);
    return kiln::fuzz::Accepted();
}
