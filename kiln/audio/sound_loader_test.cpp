/*
 * Checks the sound folder provider through AssetDatabase, first on the fixture folder and then on
 * a temporary one holding a single faulty file. Lookups go by bare name. Failures are read back
 * from the captured log or from the SynthResult itself.
 */
#include "kiln/audio/sound_loader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "kiln/data/asset.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"
#include "kiln/testing/temp_folder.h"

namespace kiln {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(NOMZO_SOURCE_DIR) / "tests/fixtures/sounds";

TEST(SoundLoader, FixturesLoadAsAssetsByName) {
    AssetDatabase db;
    AddSoundFolderProvider(db, kFixtures);
    auto blip = db.Find<AudioClip>("blip");
    ASSERT_TRUE(blip);
    EXPECT_EQ(blip->name(), "blip");
    EXPECT_EQ(blip->sampleCount(), 3840);
    EXPECT_EQ(db.Find<AudioClip>("blip"), blip);  // synthesised once, then kept

    auto jingle = db.Find<AudioClip>("jingle");
    ASSERT_TRUE(jingle);
    EXPECT_EQ(jingle->sampleRate(), 22050);
    EXPECT_EQ(jingle->sampleCount(), 2205 + 2205 + 1103 + 4410);
}

TEST(SoundLoader, LeavesUnknownAndUnsafeNamesAndReportsBadFiles) {
    const kiln::testing::TempFolder folder("kiln-sounds");
    const std::filesystem::path& dir = folder.path();
    // Valid JSON without the required duration, so the failure comes from checking the description
    // and not from parsing the text.
    ASSERT_TRUE(Files::WriteText(dir / "broken.sound.json", R"({"frequency": 440})").Ok());

    AssetDatabase db;
    AddSoundFolderProvider(db, dir);
    Log::Capture log;
    EXPECT_FALSE(db.Find<AudioClip>("missing"));
    EXPECT_FALSE(db.Find<AudioClip>("../broken"));
    // Has to come before the lookup of "broken", which does log; after it the count could no
    // longer be 0.
    EXPECT_EQ(log.Sink().Size(), 0u);
    EXPECT_FALSE(db.Find<AudioClip>("broken"));
    EXPECT_TRUE(log.Sink().Contains("sound 'broken': duration: is missing", LogLevel::Error));

    SynthResult direct = LoadSoundFile(dir / "nothing.sound.json", "nothing");
    EXPECT_FALSE(direct.Ok());
    EXPECT_NE(direct.error.find("sound 'nothing'"), std::string::npos);
}

}  // namespace
}  // namespace kiln
