// Input scripts of the headless runner (kiln::InputScript::Parse).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kiln/platform/input_script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto script = kiln::InputScript::Parse(kiln::fuzz::AsText(data, size));
    if (!script) {
        return kiln::fuzz::Refused(script.error().Describe());
    }
    // Every event is found again at its frame, and frames count from 1.
    for (const kiln::ScriptedEvent& event : script->events()) {
        kiln::fuzz::Check(event.frame >= 1, "an event before the first frame");
        bool found = false;
        for (const kiln::ScriptedEvent* at : script->EventsAt(event.frame)) {
            found = found || at == &event;
        }
        kiln::fuzz::Check(found, "an event is missing from its frame");
    }
    return kiln::fuzz::Accepted();
}
