// The shipped sound descriptions: each builds, stays short and never reaches
// the clamp, which would be heard as distortion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "kiln/audio/sound_loader.h"

namespace nomzo {
namespace {

namespace fs = std::filesystem;

// Loads each sound file through the real loader and measures its peak sample, which must lie
// between 0.05 and 0.99. The messages carry the file's name, since one test covers the whole
// folder.
TEST(SoundContent, EveryDescriptionBuildsShortAndUnclipped) {
    const fs::path folder = fs::path(NOMZO_SOURCE_DIR) / "content" / "sounds";
    int built = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(kiln::kSoundExtension)) continue;
        const std::string name = file.substr(0, file.size() - kiln::kSoundExtension.size());
        const kiln::SynthResult result = kiln::LoadSoundFile(entry.path(), name);
        // An assertion, not an expectation: the lines below dereference result.clip, so a failed
        // build has to end the test.
        ASSERT_TRUE(result.Ok()) << name << ": " << result.error;
        const auto samples = result.clip->samples();
        float peak = 0.0f;
        for (float s : samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f) << name << " is silent";
        EXPECT_LT(peak, 0.99f) << name << " reaches the clamp";
        EXPECT_LE(result.clip->length(), 8.0) << name << " is long for a game sound";
        ++built;
    }
    // Without this a folder with no sound files would pass.
    EXPECT_GT(built, 0);
}

}  // namespace
}  // namespace nomzo
