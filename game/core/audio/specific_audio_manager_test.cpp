/*
 * Runs SpecificAudioManager on a real AudioManager with a silent device and checks which clip
 * plays on which channel after an operation. A test sets the plain fields of FakeRound, which the
 * fixture installs through RoundAudioAccess, calls an operation, then reads the music channel or a
 * numbered sound channel. Time stands still between calls and moves through Frames at 1/16 s a
 * frame, so a 0.25 s clip lasts four frames. The literal channel numbers rely on a new sound
 * taking the lowest free channel, starting at 0.
 */
#include "game/core/audio/specific_audio_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "game/core/audio/round_audio_access.h"
#include "game/core/audio/testing/audio_test_fixture.h"

namespace nomzo {
namespace {

// The round as the sounds read it, set by hand.
struct FakeRound final : RoundAudioAccess {
    bool IsRoundLive() override { return live; }
    bool IsInCoffeebreak() override { return coffeeBreak; }
    bool IsNomzoDyingOrEnded() override { return dying; }
    bool IsAnyGhostDead() override { return ghostDead; }
    bool IsBlueTimeOn() override { return blueTime; }
    int GetTotalNumOfPelletsToEat() override { return total; }
    int GetCrtNumOfPelletsEaten() override { return eaten; }
    // With inPortal set, the answer is true only for a caller that passes bDontCheckTeleportState.
    // This lets a test tell the chomp, which goes on in a portal, from the speed tile sounds,
    // which do not.
    bool NomzoCanEatGhosts(bool bDontCheckTeleportState) override {
        return canEat && (bDontCheckTeleportState || !inPortal);
    }
    // The grid has cells 0 to 99, so -1 counts as outside it.
    bool HasTile(int cellId) override { return cellId >= 0 && cellId < 100; }
    // One cell at a time has contents, the one in `tile`; other cells of the grid read as empty
    // tiles.
    bool TileHasContentOfType(int cellId, int type) override {
        return HasTile(cellId) && cellId == tile && contents.count(type) != 0;
    }

    bool live = true;
    bool coffeeBreak = false;
    bool dying = false;
    bool ghostDead = false;
    bool blueTime = false;
    // With the fixture's four normal clips, 240 pellets make one music step per 60 eaten.
    int total = 240;
    int eaten = 0;
    bool canEat = true;
    bool inPortal = false;
    int tile = -1;
    std::set<int> contents;
};

// Object kinds as plain numbers, the form in which the manager asks for tile contents and takes
// fruit kinds. They have to agree with EInteractiveObjectType, or the tile and fruit tests would
// set up the wrong objects.
constexpr int kPellet = 0;
constexpr int kBonusFruitPellet = 3;
constexpr int kMovingFruit = 17;
constexpr int kSpeedBump = 28;
constexpr int kSpeedHigh = 29;
constexpr int kVoltrikCan = 63;

class SpecificAudioManagerTest : public testing::AudioTest {
protected:
    // Music clips last 4 s so that they outlive the few frames a test runs, while most effects are
    // short enough to end within it. Clip fields not set here stay null.
    SpecificAudioManagerTest() {
        sounds_ = object_->AddComponent<SpecificAudioManager>();
        sounds_->audioBackgroundMenu = Clip("menu", 4.0);
        sounds_->audiosBackgroundCoffeeBreak = Clip("coffee", 4.0);
        for (int i = 0; i < 4; ++i) {
            sounds_->audiosBackgroundNormal.push_back(Clip("normal" + std::to_string(i), 4.0));
        }
        sounds_->audioBackgroundBlueTime = Clip("blue", 4.0);
        sounds_->audioBackgroundDeadGhost = Clip("eyes", 4.0);
        sounds_->soundEatPelet = Clip("chomp", 0.25);
        sounds_->audioBackgroundSpeedBump = Clip("bump", 0.25);
        sounds_->audioBackgroundSpeedArea = Clip("area", 0.25);
        sounds_->soundScoreAdd = Clip("scoreAdd", 0.25);
        sounds_->soundEatFruit = Clip("fruit", 0.375);
        sounds_->soundEatMovingFruit = Clip("movingFruit", 0.25);
        sounds_->soundVoltrikEat = Clip("voltrikEat", 0.25);
        sounds_->soundQuilloYelviOn = Clip("yelviOn", 1.0);
        sounds_->soundButtonPress = Clip("button", 0.125);
        sounds_->soundEatGhost = Clip("ghost", 0.25);
        // The earlier access is kept for the destructor, because round_ dies with the fixture and
        // must not stay installed after it.
        previousRound_ = RoundAudioAccess::Install(&round_);
        Frames();
    }
    ~SpecificAudioManagerTest() override { RoundAudioAccess::Install(previousRound_); }

    CustomAudioSource& Music() { return *manager_->GetBackgroundMusicChannel(); }
    // An empty name means silence: the channel is stopped or has no clip.
    std::string MusicName() {
        return Music().IsPlaying() && Music().GetClip() ? Music().GetClip()->name() : "";
    }
    // The id is tested first, so a cleared held id of -1 reads as silent and never reaches the
    // channel lookup.
    bool Sounding(int id) { return id >= 0 && manager_->GetSoundChannel(id)->IsPlaying(); }
    // Does not ask whether the clip still plays, so tests pair it with Sounding where that
    // matters.
    std::string ClipOn(int id) { return manager_->GetSoundChannel(id)->GetClip()->name(); }

    SpecificAudioManager* sounds_ = nullptr;
    FakeRound round_;
    RoundAudioAccess* previousRound_ = nullptr;
};

TEST(SpecificAudioManagerMusicIndex, StepsUpWithEachShareOfPelletsEaten) {
    struct Case {
        int eaten, total, clips, index;
    };
    // The expected index is eaten * clips / total rounded down and capped at the last clip: 59 * 4
    // / 240 is 0.98, giving 0, while 240 of 240 would give 4 and is held at 3. A total of 0 gives
    // the first clip. The last case would overflow 32-bit integers if multiplied directly, as
    // 2,000,000,000 * 4 is 8,000,000,000.
    const Case cases[] = {
        {0, 240, 4, 0},   {59, 240, 4, 0},   {60, 240, 4, 1},
        {119, 240, 4, 1}, {180, 240, 4, 3},  {240, 240, 4, 3},
        {300, 240, 4, 3}, {0, 0, 4, 0},      {5, 0, 4, 0},
        {7, 10, 1, 0},    {10, 10, 1, 0},    {1, 3, 7, 2},
        {0, 240, 0, -1},  {120, 240, 0, -1}, {2'000'000'000, 2'000'000'000, 4, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpecificAudioManager::GetNormalMusicIndex(c.eaten, c.total, c.clips), c.index)
            << c.eaten << " of " << c.total << " with " << c.clips;
    }
}

TEST_F(SpecificAudioManagerTest, InstanceFollowsActivation) {
    EXPECT_EQ(SpecificAudioManager::Instance(), sounds_);
    // Deactivation has to clear the static handle even though the component still exists, so
    // callers get null and not an inactive manager.
    object_->SetActive(false);
    EXPECT_EQ(SpecificAudioManager::Instance(), nullptr);
    object_->SetActive(true);
    EXPECT_EQ(SpecificAudioManager::Instance(), sounds_);
}

TEST_F(SpecificAudioManagerTest, InRoundMusicFollowsTheRound) {
    sounds_->PlayGameBackgroundMusic();
    EXPECT_EQ(MusicName(), "normal0");
    // 60 * 4 / 240 is exactly 1, the first count that moves to the second clip.
    round_.eaten = 60;
    sounds_->OnPelletEaten();
    EXPECT_EQ(MusicName(), "normal1");

    // Frightened time, then a ghost dies in it, then it is back in the nest.
    round_.blueTime = true;
    sounds_->OnBlueTimeStarted();
    EXPECT_EQ(MusicName(), "blue");
    // Blue time is still on here, so this also fixes the order of precedence: a dead ghost
    // outranks blue time.
    round_.ghostDead = true;
    sounds_->OnGhostDied();
    EXPECT_EQ(MusicName(), "eyes");
    round_.ghostDead = false;
    sounds_->OnGhostRevived();
    EXPECT_EQ(MusicName(), "blue");
    round_.blueTime = false;
    sounds_->OnBlueTimeEnded();
    EXPECT_EQ(MusicName(), "normal1");

    // Dying changes nothing; the death stops the music.
    round_.dying = true;
    // 200 pellets would select normal3, so an unchanged normal1 shows that the update was skipped
    // and not that the index stayed the same.
    round_.eaten = 200;
    sounds_->OnPelletEaten();
    EXPECT_EQ(MusicName(), "normal1");
    sounds_->OnNomzoDied();
    EXPECT_EQ(MusicName(), "");
    // The dying flag is still set, so the coffee break music must be chosen before that flag is
    // considered.
    round_.coffeeBreak = true;
    sounds_->PlayGameBackgroundMusic();
    EXPECT_EQ(MusicName(), "coffee");

    // No round, or no in-round music clip: no music.
    sounds_->StopBackgroundMusic();
    round_.coffeeBreak = round_.dying = false;
    sounds_->audiosBackgroundNormal.clear();
    sounds_->PlayGameBackgroundMusic();
    EXPECT_EQ(MusicName(), "");
    // A clip is available again, so the silence that follows can come only from the round no
    // longer being live.
    sounds_->audiosBackgroundNormal.push_back(Clip("normal0", 4.0));
    round_.live = false;
    sounds_->PlayGameBackgroundMusic();
    EXPECT_EQ(MusicName(), "");
    RoundAudioAccess::Install(nullptr);
    sounds_->PlayGameBackgroundMusic();
    EXPECT_EQ(MusicName(), "");
}

TEST_F(SpecificAudioManagerTest, TheSwitchesSilenceWhatTheyGovern) {
    // Effects off, music on: menus have music, rounds none, and no effects.
    settings_.m_bAllSoundsAreOff = true;
    sounds_->PlayMenuBackgroundMusic();
    EXPECT_EQ(MusicName(), "menu");
    sounds_->StopBackgroundMusic();
    sounds_->PlayGameBackgroundMusic();
    EXPECT_EQ(MusicName(), "");
    // The button sound would have taken channel 0, so a silent channel 0 means that nothing was
    // started.
    sounds_->OnButtonPress();
    EXPECT_FALSE(Sounding(0));

    // Music off, effects on: menus are silent, rounds have their music.
    settings_.m_bAllSoundsAreOff = false;
    settings_.m_bBackgroundMusicIsOff = true;
    sounds_->PlayMenuBackgroundMusic();
    EXPECT_EQ(MusicName(), "");
    sounds_->PlayGameBackgroundMusic();
    EXPECT_EQ(MusicName(), "normal0");

    // The toggles flip the setting and stop what they switch off.
    sounds_->OnToggleMusic(false);
    EXPECT_FALSE(settings_.m_bBackgroundMusicIsOff);
    EXPECT_EQ(MusicName(), "menu");
    sounds_->OnButtonPress();
    EXPECT_TRUE(Sounding(0));
    // No frame has passed since the button press, so its 0.125 s clip cannot have ended by itself;
    // the toggle must have stopped it.
    sounds_->OnToggleSounds(false);
    EXPECT_TRUE(settings_.m_bAllSoundsAreOff);
    EXPECT_FALSE(Sounding(0));
    sounds_->OnToggleMusic(false);
    EXPECT_EQ(MusicName(), "");

    // The master switch: off stops all; on clears both switches.
    sounds_->OnToggleAllSounds(false);
    EXPECT_FALSE(settings_.m_bSoundIsOn);
    sounds_->OnToggleAllSounds(false);
    EXPECT_FALSE(settings_.m_bAllSoundsAreOff);
    EXPECT_FALSE(settings_.m_bBackgroundMusicIsOff);
    EXPECT_EQ(MusicName(), "menu");
}

TEST_F(SpecificAudioManagerTest, MenuAndRoundHandOversWaitForTheTitleScreen) {
    sounds_->PlayMenuBackgroundMusic();
    // Before OnInit this hand-over is ignored, so the menu music keeps playing; the same call
    // after OnInit stops it.
    sounds_->OnFromMenuToGameplay();
    EXPECT_EQ(MusicName(), "menu");  // not yet initialised
    sounds_->OnInit();
    EXPECT_TRUE(sounds_->IsInitialized());
    sounds_->OnFromMenuToGameplay();
    EXPECT_EQ(MusicName(), "");

    round_.tile = 5;
    round_.contents = {kPellet};
    sounds_->OnNomzoChangedCell(5);
    const int chomp = sounds_->m_idSoundEatPellet;
    EXPECT_TRUE(Sounding(chomp));
    // Going back to the menu must also release the tile sounds, otherwise the looping chomp would
    // run on under the menu music.
    sounds_->OnFromGameplayToMenu();
    EXPECT_EQ(sounds_->m_idSoundEatPellet, -1);
    EXPECT_FALSE(Sounding(chomp));
    EXPECT_EQ(MusicName(), "menu");
}

TEST_F(SpecificAudioManagerTest, TileLoopsFollowWhatNomzoEnters) {
    round_.tile = 7;
    round_.contents = {kPellet, kSpeedBump, kSpeedHigh};
    sounds_->OnNomzoChangedCell(7);
    const int chomp = sounds_->m_idSoundEatPellet;
    const int bump = sounds_->m_idSoundNomzoOnSpeedBumpTile;
    const int area = sounds_->m_idSoundNomzoOnSpeedHighTile;
    ASSERT_TRUE(Sounding(chomp) && Sounding(bump) && Sounding(area));
    EXPECT_EQ(ClipOn(chomp), "chomp");

    // Another pellet tile keeps the same chomp running.
    round_.tile = 8;
    round_.contents = {kPellet};
    // Six frames are 0.375 s, longer than the 0.25 s clips, so a chomp that still sounds must be
    // looping. The bump is then two frames into its second pass, which is why it falls silent
    // after the Frames(2) below. Its held id is cleared at once all the same.
    Frames(6);
    sounds_->OnNomzoChangedCell(8);
    EXPECT_EQ(sounds_->m_idSoundEatPellet, chomp);
    // Leaving the speed tiles: the area sound is cut, the bump finishes its pass.
    EXPECT_EQ(sounds_->m_idSoundNomzoOnSpeedBumpTile, -1);
    EXPECT_EQ(sounds_->m_idSoundNomzoOnSpeedHighTile, -1);
    EXPECT_FALSE(Sounding(area));
    EXPECT_TRUE(Sounding(bump));
    Frames(2);
    EXPECT_FALSE(Sounding(bump));

    // An empty tile, and outside the grid, stop the chomp.
    sounds_->OnNomzoChangedCell(9);
    // The fake round still has its contents in cell 8, so cell 9 exists but is empty.
    EXPECT_EQ(sounds_->m_idSoundEatPellet, -1);
    EXPECT_FALSE(Sounding(chomp));
    sounds_->OnNomzoChangedCell(-1);
    EXPECT_EQ(sounds_->m_idSoundEatPellet, -1);

    // In a portal passage Nomzo still chomps, but rides no speed tile.
    round_.tile = 10;
    round_.contents = {kPellet, kSpeedBump};
    round_.inPortal = true;
    sounds_->OnNomzoChangedCell(10);
    EXPECT_NE(sounds_->m_idSoundEatPellet, -1);
    EXPECT_EQ(sounds_->m_idSoundNomzoOnSpeedBumpTile, -1);
    // A sick Nomzo eats nothing.
    round_.canEat = false;
    // The same cell is entered again, which shows that the tile rules are evaluated on every call
    // and not just when the cell differs.
    sounds_->OnNomzoChangedCell(10);
    EXPECT_EQ(sounds_->m_idSoundEatPellet, -1);

    // The bonus-fruit pellet sounds like a fruit.
    round_.canEat = true;
    round_.tile = 11;
    round_.contents = {kBonusFruitPellet};
    sounds_->OnNomzoChangedCell(11);
    // The manager makes this call itself from OnNomzoChangedCell, so operations it calls
    // internally are counted too.
    EXPECT_EQ(sounds_->GetEventCount("OnFruitEaten"), 1);
}

TEST_F(SpecificAudioManagerTest, AHeldIdLetsGoOnceItsSoundEndedAndNeverStopsAnother) {
    sounds_->PlayScoreAdd();
    const int id = sounds_->m_iScoreAdd;
    ASSERT_EQ(id, 0);
    Frames(5);                 // the 0.25 s sound has ended by itself
    sounds_->OnButtonPress();  // takes channel 0 again
    ASSERT_TRUE(Sounding(0));
    EXPECT_EQ(ClipOn(0), "button");
    // The stored id is 0 and channel 0 is busy, but with a different play. Stopping by id alone
    // would cut off the button sound.
    sounds_->StopScoreAdd();
    EXPECT_TRUE(Sounding(0));
    EXPECT_EQ(sounds_->m_iScoreAdd, -1);

    // And a fresh start plays again instead of being blocked by a stale id.
    sounds_->PlayScoreAdd();
    // The button still occupies channel 0, so the new sound gets channel 1.
    EXPECT_EQ(sounds_->m_iScoreAdd, 1);
    EXPECT_TRUE(Sounding(1));
    sounds_->PlayScoreAdd();  // held: nothing new
    EXPECT_FALSE(Sounding(2));
}

TEST_F(SpecificAudioManagerTest, FruitKindsPickTheirClips) {
    sounds_->OnFruitEaten(kMovingFruit);
    sounds_->OnFruitEaten(kVoltrikCan);
    // Kind 2 has no clip of its own and falls back to the common fruit sound.
    sounds_->OnFruitEaten(2);
    EXPECT_EQ(ClipOn(0), "movingFruit");
    EXPECT_EQ(ClipOn(1), "voltrikEat");
    EXPECT_EQ(ClipOn(2), "fruit");
    EXPECT_FLOAT_EQ(sounds_->GetFruitSoundLength(), 0.375f);
    sounds_->OnFruitSpawned(2);  // plays nothing
    EXPECT_FALSE(Sounding(3));
}

TEST_F(SpecificAudioManagerTest, YelviCharmSoundsAtMostOncePerHalfSecond) {
    // The calls come at 0, 0.125 and 0.25 s, then at 0.625 s. The last one sounds although just
    // 0.375 s have passed since the third, so a suppressed call does not restart the wait. The 1 s
    // clip still holds channel 0, which sends the second sound to channel 1.
    sounds_->OnYelviEffect(true);
    Frames(2);
    sounds_->OnYelviEffect(true);
    Frames(2);
    sounds_->OnYelviEffect(true);
    EXPECT_TRUE(Sounding(0));
    EXPECT_FALSE(Sounding(1));
    Frames(6);  // 0.625 s after the first
    sounds_->OnYelviEffect(true);
    EXPECT_TRUE(Sounding(1));
    EXPECT_EQ(ClipOn(1), "yelviOn");
    // Suppressed calls are counted as well: the count is of operations called, not of clips heard.
    EXPECT_EQ(sounds_->GetEventCount("OnYelviEffect"), 4);
}

TEST_F(SpecificAudioManagerTest, TheDumpListsEventsAndClips) {
    sounds_->OnButtonPress();
    sounds_->OnButtonPress();
    sounds_->PlayGameBackgroundMusic();
    nlohmann::json state;
    sounds_->DumpState(state);
    EXPECT_EQ(state["soundEvents"]["OnButtonPress"], 2);
    EXPECT_EQ(state["soundEvents"]["PlayGameBackgroundMusic"], 1);
    // Clips stay in starting order with repeats kept, and music is marked by a "music:" prefix to
    // tell it from effects.
    EXPECT_EQ(state["clipsStarted"], nlohmann::json::array({"button", "button", "music:normal0"}));
}

}  // namespace
}  // namespace nomzo
