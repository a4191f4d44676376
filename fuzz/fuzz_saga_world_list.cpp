// The saga's world list, then a fresh progress record made for it and a
// stored one brought to its shape: one entry per world, each numbered by
// its place.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_records.h"
#include "game/progression/saga_rms_data.h"
#include "game/progression/saga_world_list.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto worlds =
        kiln::fuzz::ReadAndRoundTrip<nomzo::WorldListData>(kiln::fuzz::AsText(data, size));
    if (!worlds) return 0;
    nomzo::SagaManagerRMSData progress;
    progress.Init(&*worlds);
    const auto count = static_cast<std::size_t>(worlds->GetNumberOfWorlds());
    kiln::fuzz::Check(progress.m_WorldRMSDataList.size() == count,
                      "a fresh record does not have one entry per world");
    for (std::size_t w = 0; w < count; ++w) {
        kiln::fuzz::Check(progress.m_WorldRMSDataList[w].m_nIdx == static_cast<int>(w),
                          "a world's entry does not carry its place");
    }
    kiln::fuzz::Check(!progress.ExtendTo(&*worlds), "a record made for a list changes again");
    return kiln::fuzz::Accepted();
}
