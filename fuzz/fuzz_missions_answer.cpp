// The backend's missions answer, then taken as the real set is (the
// progress of every mission that does not accumulate starts again).
#include <cstddef>
#include <cstdint>
#include <utility>

#include "fuzz/fuzz_records.h"
#include "game/online/request_missions.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto answer = kiln::fuzz::ReadAndRoundTrip<nomzo::MissionsConfigurationsReceiveData>(
        kiln::fuzz::AsText(data, size));
    if (!answer) return 0;
    nomzo::MissionsConfigurationsReceiveData taken;
    taken.UpdateData(false, std::move(answer->missionConfigurations));
    for (const auto& configuration : taken.missionConfigurations) {
        for (const auto& mission : configuration.missions) {
            if (mission.cumulative) continue;
            for (const auto& target : mission.targets) {
                kiln::fuzz::Check(target.progress == 0, "a fresh mission kept its progress");
            }
        }
    }
    return kiln::fuzz::Accepted();
}
