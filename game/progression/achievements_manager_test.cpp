/*
 * Checks achievements at three levels: the shipped definitions, a single Achievement, and the
 * manager with a real save file and a recording platform. The fixture installs small test
 * definitions in a data registry and clears the static manager and file object around each test.
 * Manager tests drive events or write a file first, call Instance to load it, and then read
 * progress through Find. Calling ResetForTests in the middle of a test stands for a restart,
 * because what follows can come from the file alone.
 */
#include "game/progression/achievements_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/progression/testing/progress_test_fixture.h"
#include "kiln/core/game_object.h"

namespace nomzo {
namespace {

using E = EAchievement;

// The platform identifier is derived from the enum name, for example gp.achievement_fruit_fiend,
// so the tests can write the identifiers in a platform list by hand.
AchievementData Definition(E id, std::vector<std::int32_t> targets, bool cumulative = false) {
    AchievementData d;
    d.name = std::string(kiln::EnumName(id));
    d.m_eAchievement = id;
    d.m_bCumulative = cumulative;
    d.m_szGPID = "gp." + d.name;
    d.m_arrTargets = std::move(targets);
    return d;
}

// Targets small enough to reach in a test; the score ones as shipped.
std::vector<std::int32_t> TestTargets(int id) {
    // The eight targets of tutti_frutti give one slot per standard fruit, which makes it the one
    // multi-target achievement here. The rest have a single slot.
    switch (static_cast<E>(id)) {
        case E::achievement_50k_streak:
            return {50000};
        case E::achievement_100k_run:
            return {100000};
        case E::achievement_150k_marathon:
            return {150000};
        case E::achievement_tutti_frutti:
            return std::vector<std::int32_t>(8, 1);
        case E::achievement_ghost_with_the_most:
            return {1600};
        default:
            return {10};
    }
}

AchievementsData TestDefinitions() {
    AchievementsData data;
    for (int id = 1; id <= 25; ++id) {
        // Pushed in id order, because the manager finds the definition of achievement id at entry
        // id - 1.
        data.m_arrAchievemntsData.push_back(Definition(static_cast<E>(id), TestTargets(id)));
    }
    return data;
}

// Records requests and submissions but sends no answer. A test calls LoadAchievementsCallback
// itself, so it can check the state between the request and the answer.
class FakePlatform : public AchievementsPlatform {
public:
    bool signedIn = true;
    int loads = 0;
    std::vector<std::pair<std::string, double>> submitted;
    bool IsUserAuthenticated() const override { return signedIn; }
    void LoadAchievements() override { ++loads; }
    void SubmitAchievementProgress(const std::string& id, double progress) override {
        submitted.emplace_back(id, progress);
    }
};

class AchievementsTest : public testing_support::ProgressTest {
protected:
    AchievementsTest() {
        // The manager and the file object are static and would otherwise carry over from an
        // earlier test in the same process.
        AchievementsManager::ResetForTests();
        registry_ = kiln::GameObject::Create("data")->AddComponent<GlobalDataManager>();
        SetDefinitions(TestDefinitions());
    }
    ~AchievementsTest() override {
        AchievementsManager::ResetForTests();
        // A test installs a FakePlatform that lives on its own stack, so the static pointer must
        // be cleared before another test can use it.
        AchievementsPlatform::Install(nullptr);
    }

    void SetDefinitions(const AchievementsData& data) {
        // The definitions go through their JSON form and the editor data parser, so the manager
        // receives them in the same kind of asset as LoadEditorData returns.
        auto asset = ParseEditorData("AchievementsData", kiln::WriteRecord(data), "test");
        ASSERT_TRUE(asset) << asset.error().Describe();
        registry_->m_pAchievementsData = *asset;
    }

    static std::vector<std::int32_t> ProgressOf(E id) {
        const Achievement* a = AchievementsManager::Find(id);
        // An empty list stands for an achievement that is not loaded, which keeps it apart from
        // one with progress 0.
        return a ? a->m_arrProgress : std::vector<std::int32_t>{};
    }
    static std::int32_t First(E id) {
        const auto p = ProgressOf(id);
        // -1 means not loaded, since real progress in these tests is 0 or more.
        return p.empty() ? -1 : p[0];
    }
    // Must be called before Instance, which reads the file once and then works in memory.
    void WritePlainFile(const std::string& json) {
        ASSERT_TRUE(kiln::Files::WriteText(files_.DataFolder() / "achievements.qzh", "0" + json));
    }

    GlobalDataManager* registry_ = nullptr;
};

// Needs no fixture, as it reads the content file from the source tree and does not touch the
// manager.
TEST(AchievementsContentTest, TheShippedDefinitionsCoverEveryAchievementInOrder) {
    auto asset = LoadEditorData(std::filesystem::path(NOMZO_SOURCE_DIR) / "content" / "data" /
                                "AchievementsData.json");
    ASSERT_TRUE(asset) << asset.error().Describe();
    const AchievementsData* data = (*asset)->As<AchievementsData>();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->m_arrAchievemntsData.size(), 25u);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < data->m_arrAchievemntsData.size(); ++i) {
        const AchievementData& d = data->m_arrAchievemntsData[i];
        SCOPED_TRACE(d.name);
        // Definitions are looked up by place, so an entry out of order would give an achievement
        // another one's targets.
        EXPECT_EQ(static_cast<std::size_t>(d.m_eAchievement), i + 1);
        EXPECT_NE(d.name, AchievementData{}.name);
        EXPECT_FALSE(d.m_arrTargets.empty());
        // A target of 0 or less could not be earned: Set and Increase ignore amounts that are not
        // positive.
        for (std::int32_t t : d.m_arrTargets) EXPECT_GT(t, 0);
        // Platform entries are matched by this identifier. If two achievements shared one, a
        // single platform entry would be merged into both.
        EXPECT_TRUE(ids.insert(d.m_szGPID).second) << d.m_szGPID;
    }
    // One slot per fruit of the standard set, and score targets a game can
    // reach under the score achievements' cap.
    EXPECT_EQ(data->m_arrAchievemntsData[19].m_arrTargets.size(),
              static_cast<std::size_t>(AchievementsManager::kFruitAchievementsCount));
    // Entries 6 to 8 are achievements 7 to 9, the score ones. Scores are cut to the cap before
    // they are stored, so a higher target could not be reached.
    for (std::size_t i : {6u, 7u, 8u}) {
        EXPECT_LE(data->m_arrAchievemntsData[i].m_arrTargets[0],
                  AchievementsManager::kMaxScoreAchievementValue);
    }
}

TEST(AchievementTest, SetAndIncreaseOnlyMoveUpWithinTheTarget) {
    // Each case gives the slots before and after one change, and the synced flag expected
    // afterwards. The flag starts as true from Init.
    struct Case {
        const char* what;
        std::vector<std::int32_t> targets;
        std::vector<std::int32_t> before;
        std::function<void(Achievement&)> change;
        std::vector<std::int32_t> after;
        bool synced;
    };
    const std::vector<Case> cases = {
        {"set below the progress", {10}, {7}, [](Achievement& a) { a.Set(0, 5); }, {7}, true},
        {"set above the target", {10}, {7}, [](Achievement& a) { a.Set(0, 12); }, {10}, false},
        {"set to the same value", {10}, {10}, [](Achievement& a) { a.Set(0, 10); }, {10}, true},
        {"set zero", {10}, {0}, [](Achievement& a) { a.Set(0, 0); }, {0}, true},
        {"set a missing slot", {10}, {0}, [](Achievement& a) { a.Set(1, 4); }, {0}, true},
        {"set a negative slot", {10}, {0}, [](Achievement& a) { a.Set(-1, 4); }, {0}, true},
        {"increase capped", {10}, {9}, [](Achievement& a) { a.Increase(0, 3); }, {10}, false},
        {"increase by a negative", {10}, {9}, [](Achievement& a) { a.Increase(0, -3); }, {9}, true},
        {"increase a second slot",
         {5, 5},
         {0, 0},
         [](Achievement& a) { a.Increase(1, 2); },
         {0, 2},
         false},
        // A stored list shorter than the targets: the slot past it is left.
        {"increase past a short list",
         {5, 5},
         {1},
         [](Achievement& a) { a.Increase(1, 2); },
         {1},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Achievement a;
        a.Init(Definition(E::achievement_ready, c.targets));
        // Assigned directly, not through Set, so the flag stays true and a false one at the end
        // can come from the tested change alone.
        a.m_arrProgress = c.before;
        c.change(a);
        EXPECT_EQ(a.m_arrProgress, c.after);
        EXPECT_EQ(a.m_bSynced, c.synced);
    }
}

TEST(AchievementTest, ProgressIsAllOrNothingAndResetClearsOnlyIncompleteOnes) {
    Achievement a;
    // Init makes every achievement all-or-nothing, whatever the definition said.
    a.Init(Definition(E::achievement_tutti_frutti, {5, 5}, true));
    EXPECT_FALSE(a.m_pData->m_bCumulative);
    EXPECT_EQ(a.m_arrProgress, (std::vector<std::int32_t>{0, 0}));
    // One short in the second slot: the sum is 9 of 10, and an all-or-nothing achievement reports
    // that as 0.
    a.m_arrProgress = {5, 4};
    // Marked unsynced by hand, so that the check after Reset shows the flag being set back.
    a.m_bSynced = false;
    EXPECT_EQ(a.Progress(), 0.0);
    a.Reset();
    EXPECT_EQ(a.m_arrProgress, (std::vector<std::int32_t>{0, 0}));
    EXPECT_TRUE(a.m_bSynced);

    a.m_arrProgress = {5, 5};
    EXPECT_EQ(a.Progress(), 100.0);
    a.Reset();
    EXPECT_EQ(a.m_arrProgress, (std::vector<std::int32_t>{5, 5}));

    // A stored cumulative one counts its share and is never reset.
    Achievement c;
    // Bound without Init, which would clear the cumulative flag. Such an achievement can come from
    // a stored file.
    c.m_pData = Definition(E::achievement_fruit_fiend, {30, 10}, true);
    c.m_arrProgress = {10, 0};
    // 10 of 30 + 10 is a quarter, so the share is taken over the summed targets and not slot by
    // slot.
    EXPECT_DOUBLE_EQ(c.Progress(), 25.0);
    c.Reset();
    EXPECT_EQ(c.m_arrProgress, (std::vector<std::int32_t>{10, 0}));
}

TEST_F(AchievementsTest, RoundEventsMoveTheirAchievements) {
    // Only the achievements named in expected are compared. Where a neighbour must stay unmoved,
    // the case lists it with its unchanged value.
    struct Case {
        const char* what;
        std::function<void(AchievementsManager&)> events;
        std::map<E, std::vector<std::int32_t>> expected;
    };
    const std::string fruits(AchievementsManager::szFruitsDefaultSkin);
    const std::vector<Case> cases = {
        {"a stage starts",
         [](AchievementsManager& m) { m.OnStartStage(3); },
         {{E::achievement_super_nomzo, {3}},
          {E::achievement_dravo_gets_busted, {3}},
          {E::achievement_dravo_gets_ripped, {3}},
          {E::achievement_no_more_blues, {3}},
          {E::achievement_be_like_vollo, {3}},
          {E::achievement_ready, {0}}}},
        {"a stage is won, then a lost one does not lower it",
         [](AchievementsManager& m) {
             m.OnEndStage(4, true);
             // A lost stage does not call Set, so the 6 has no effect and the 4 from the won stage
             // remains.
             m.OnEndStage(6, false);
         },
         {{E::achievement_ready, {4}}}},
        {"a standard fruit",
         [&](AchievementsManager& m) { m.OnEatFruit(2, fruits); },
         {{E::achievement_orange_juicer, {1}},
          {E::achievement_cherry_chomper, {0}},
          {E::achievement_tutti_frutti, {0, 0, 1, 0, 0, 0, 0, 0}},
          {E::achievement_fruit_parfait, {1}},
          {E::achievement_fruit_fiend, {1}}}},
        {"a fruit of another set",
         [](AchievementsManager& m) { m.OnEatFruit(2, "fruits_winter"); },
         {{E::achievement_orange_juicer, {0}},
          {E::achievement_tutti_frutti, {0, 0, 0, 0, 0, 0, 0, 0}},
          {E::achievement_fruit_parfait, {1}},
          {E::achievement_fruit_fiend, {1}}}},
        {"a standard fruit without a slot of its own",
         [&](AchievementsManager& m) { m.OnEatFruit(20, fruits); },
         {{E::achievement_tutti_frutti, {0, 0, 0, 0, 0, 0, 0, 0}},
          {E::achievement_fruit_parfait, {1}},
          {E::achievement_fruit_fiend, {1}}}},
        {"ghosts eaten, then the stage ends",
         [](AchievementsManager& m) {
             // The three ghosts raise the lasting counters to 3, while the best single score stays
             // at 800 although 400 comes last.
             m.OnEatGhost(200);
             m.OnEatGhost(800);
             m.OnEatGhost(400);
             m.OnEatFruit(0, "fruits_default");
             // Even a lost stage clears the two per-stage counters: ghost_greedy falls from 3 to 0
             // and fruit_parfait from 1 to 0. The cherry counter keeps its 1.
             m.OnEndStage(1, false);
         },
         {{E::achievement_ghost_with_the_most, {800}},
          {E::achievement_ghost_greedy, {0}},
          {E::achievement_fruit_parfait, {0}},
          {E::achievement_cherry_chomper, {1}},
          {E::achievement_ghost_gourmand, {3}},
          {E::achievement_ghost_glutton, {3}},
          {E::achievement_ghost_gorger, {3}}}},
        {"a high score ends the game",
         [&](AchievementsManager& m) {
             m.OnEatFruit(1, fruits);
             // The score is first cut to 150000 and then capped by each target, which gives 50000,
             // 100000 and 150000. The fruit eaten before is cleared from tutti_frutti, which is
             // incomplete, but stays in strawberry_jammer.
             m.OnGameEnd(200000);
         },
         {{E::achievement_50k_streak, {50000}},
          {E::achievement_100k_run, {100000}},
          {E::achievement_150k_marathon, {150000}},
          {E::achievement_tutti_frutti, {0, 0, 0, 0, 0, 0, 0, 0}},
          {E::achievement_strawberry_jammer, {1}}}},
        {"a low score",
         [](AchievementsManager& m) { m.OnGameEnd(42000); },
         {{E::achievement_50k_streak, {42000}}, {E::achievement_150k_marathon, {42000}}}},
        {"no score",
         [](AchievementsManager& m) { m.OnGameEnd(0); },
         {{E::achievement_50k_streak, {0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case zeroed progress, as the file and the manager are shared by the whole
        // loop.
        AchievementsManager::ResetRMS();
        c.events(AchievementsManager::Instance());
        for (const auto& [id, progress] : c.expected) {
            EXPECT_EQ(ProgressOf(id), progress) << kiln::EnumName(id);
        }
    }
}

TEST_F(AchievementsTest, TheGameEndSavesAFreshStartReadsItAndAResetClearsIt) {
    AchievementsManager& m = AchievementsManager::Instance();
    m.OnStartStage(2);
    m.OnGameEnd(1234);
    // Drops everything in memory, so the values checked after the next Instance must have been
    // read from the file that OnGameEnd saved.
    AchievementsManager::ResetForTests();
    // Find does not load anything by itself, so nothing is there until Instance is called.
    EXPECT_EQ(First(E::achievement_super_nomzo), -1);
    AchievementsManager::Instance();
    EXPECT_EQ(First(E::achievement_super_nomzo), 2);
    EXPECT_EQ(First(E::achievement_50k_streak), 1234);
    EXPECT_EQ(AchievementsManager::pRMSAchievements()->pRMSData->VER, 2);
    // This is the stored list, not the lookup list: the save wrote the untouched achievements too.
    EXPECT_EQ(AchievementsManager::pRMSAchievements()->pRMSData->m_arrAchievements.size(), 25u);

    // The settings' reset starts every achievement afresh, on disk too.
    AchievementsManager::ResetRMS();
    EXPECT_EQ(First(E::achievement_super_nomzo), 0);
    // Shows that the reset was written to disk; without its save, the old values would come back
    // here.
    AchievementsManager::ResetForTests();
    AchievementsManager::Instance();
    EXPECT_EQ(First(E::achievement_super_nomzo), 0);
    EXPECT_EQ(First(E::achievement_50k_streak), 0);
}

TEST_F(AchievementsTest, AVersionOneFileTakesTheDefinitionsAndKeepsItsProgressByIdentity) {
    // Stored out of order, with old targets, one without a definition and
    // one of an unknown identity; most achievements are missing.
    WritePlainFile(R"({"VER": 1, "m_arrAchievements": [
        {"m_pData": {"name": "old", "m_eAchievement": 19, "m_arrTargets": [500]},
         "m_arrProgress": [7], "m_bSynced": false},
        {"m_pData": {"name": "old", "m_eAchievement": 20, "m_arrTargets": [1, 1]},
         "m_arrProgress": [1, 1]},
        {"m_arrProgress": [3]},
        {"m_pData": {"m_eAchievement": 99, "m_arrTargets": [1]}, "m_arrProgress": [1]},
        {"m_pData": {"name": "old", "m_eAchievement": 2, "m_arrTargets": [99]},
         "m_arrProgress": [50]}]})");
    // Loading migrates the record and then adds what it lacks, so the checks below see the result
    // of both steps.
    AchievementsManager::Instance();
    const RMSAchievementsData& data = *AchievementsManager::pRMSAchievements()->pRMSData;
    EXPECT_EQ(data.VER, 2);
    // The current definitions, the old progress fitted to their targets.
    const Achievement* fiend = AchievementsManager::Find(E::achievement_fruit_fiend);
    ASSERT_NE(fiend, nullptr);
    EXPECT_EQ(fiend->m_pData->name, "achievement_fruit_fiend");
    // 7 lies within the current target of 10 and is kept as it is; the old target of 500 no longer
    // counts.
    EXPECT_EQ(fiend->m_arrProgress, (std::vector<std::int32_t>{7}));
    // The pending report survives the migration, so this progress can still reach the platform.
    EXPECT_FALSE(fiend->m_bSynced);
    // The old record had two slots and the definition has eight. The first two are carried over
    // and the others start at 0.
    EXPECT_EQ(ProgressOf(E::achievement_tutti_frutti),
              (std::vector<std::int32_t>{1, 1, 0, 0, 0, 0, 0, 0}));
    // The stored 50 is cut to the current target of 10.
    EXPECT_EQ(First(E::achievement_super_nomzo), 10);
    // Those the file lacked start from zero; every identity is there once.
    EXPECT_EQ(First(E::achievement_ready), 0);
    EXPECT_EQ(First(E::achievement_ghost_gorger), 0);
    ASSERT_EQ(data.m_dictAchievements.size(), 25u);

    // The stored list is refreshed from the lookup list during a save, so its order can be checked
    // only after one.
    AchievementsManager::SaveRMS();
    // The saved list: the migrated ones in id order, then the added ones.
    const auto& saved = data.m_arrAchievements;
    ASSERT_EQ(saved.size(), 25u);
    // The file held 19, 20 and 2 in that order. The migration walks the ids upwards, giving 2, 19,
    // 20, and the load then appends the missing ones starting with 1.
    EXPECT_EQ(saved[0].m_pData->m_eAchievement, E::achievement_super_nomzo);
    EXPECT_EQ(saved[1].m_pData->m_eAchievement, E::achievement_fruit_fiend);
    EXPECT_EQ(saved[2].m_pData->m_eAchievement, E::achievement_tutti_frutti);
    EXPECT_EQ(saved[3].m_pData->m_eAchievement, E::achievement_ready);
}

TEST_F(AchievementsTest, AVersionOneFileWithShorterDefinitionsIsNotReadPastThem) {
    AchievementsData few;
    // Three definitions leave ids 4 to 25 without an entry, so every lookup by place has to check
    // the size.
    for (int id = 1; id <= 3; ++id) {
        few.m_arrAchievemntsData.push_back(Definition(static_cast<E>(id), {5}));
    }
    SetDefinitions(few);
    WritePlainFile(R"({"VER": 1, "m_arrAchievements": [
        {"m_pData": {"m_eAchievement": 3, "m_arrTargets": [5]}, "m_arrProgress": [4]},
        {"m_pData": {"m_eAchievement": 25, "m_arrTargets": [5]}, "m_arrProgress": [4]}]})");
    AchievementsManager::Instance();
    const RMSAchievementsData& data = *AchievementsManager::pRMSAchievements()->pRMSData;
    EXPECT_EQ(data.VER, 2);
    // The stored achievement 25 has no definition to migrate to and is dropped, and no further
    // ones can be added beyond the three.
    EXPECT_EQ(data.m_dictAchievements.size(), 3u);
    EXPECT_EQ(First(E::achievement_dravo_gets_ripped), 4);
    EXPECT_EQ(AchievementsManager::Find(E::achievement_ghost_gorger), nullptr);
    // Events for the achievements without a definition are ignored.
    AchievementsManager::Instance().OnEatGhost(400);
}

TEST_F(AchievementsTest, OtherVersionsStartAfreshAndWithoutDefinitionsNothingIsLost) {
    WritePlainFile(R"({"VER": 7, "m_arrAchievements": [
        {"m_pData": {"m_eAchievement": 1, "m_arrTargets": [10]}, "m_arrProgress": [9]}]})");
    AchievementsManager::Instance();
    EXPECT_EQ(AchievementsManager::pRMSAchievements()->pRMSData->VER, 2);
    // The stored 9 is gone: the whole record is replaced, even though its identity and target fit
    // the current definitions.
    EXPECT_EQ(First(E::achievement_ready), 0);

    // A version-1 file met without definitions keeps its achievements.
    AchievementsManager::ResetForTests();
    // The registry itself stays in place with an empty asset pointer, which Definitions reports as
    // null.
    registry_->m_pAchievementsData = std::shared_ptr<EditorData>();
    WritePlainFile(R"({"VER": 1, "m_arrAchievements": [
        {"m_pData": {"m_eAchievement": 1, "m_arrTargets": [10]}, "m_arrProgress": [9]}]})");
    AchievementsManager::Instance();
    EXPECT_EQ(AchievementsManager::pRMSAchievements()->pRMSData->VER, 2);
    // The entry keeps working because its definition was stored with it. It is taken over
    // unchanged under the new version number.
    EXPECT_EQ(First(E::achievement_ready), 9);
}

TEST_F(AchievementsTest, ThePlatformListSetsEachTargetInPlaceAndReleasesAPendingReport) {
    GameSettings online = testing_support::TestSettings();
    // The manager asks for the platform list only when the network is reachable. These settings
    // and the platform must be in place before Instance, whose load makes the request.
    online.reachability = ENetworkReachability::LOCAL_NETWORK;
    settings_.reset();
    settings_.emplace(std::move(online));
    FakePlatform platform;
    AchievementsPlatform::Install(&platform);
    AchievementsManager& m = AchievementsManager::Instance();
    EXPECT_EQ(platform.loads, 1);
    EXPECT_TRUE(m.WaitingToLoadAchievements());

    // Moves five achievements, 2 to 6, to 4 of 10 and leaves them unsynced.
    m.OnStartStage(4);
    Achievement* tutti = AchievementsManager::Find(E::achievement_tutti_frutti);
    // Slots 0 and 2 are filled directly, so the merge below has earlier progress that it must not
    // disturb.
    tutti->m_arrProgress = {1, 0, 1, 0, 0, 0, 0, 0};
    // Before the list arrives a flush only waits.
    m.Flush();
    EXPECT_TRUE(m.NeedsToReport());
    EXPECT_TRUE(platform.submitted.empty());
    // The flush does not send a second request while the first one is still waiting for its
    // answer.
    EXPECT_EQ(platform.loads, 1);

    // The entries cover a partial single target (50 percent of 10 is 5), a partial percent for
    // several slots, a full one, a percent behind the local value (10 percent is 1, below the
    // local 4), one that is not a number, an unknown identifier and an empty one.
    m.LoadAchievementsCallback(
        {{"gp.achievement_fruit_fiend", 50.0},
         {"gp.achievement_tutti_frutti", 40.0},
         {"gp.achievement_ghost_gorger", 100.0},
         {"gp.achievement_super_nomzo", 10.0},
         {"gp.achievement_ghost_glutton", std::numeric_limits<double>::quiet_NaN()},
         {"no.such.achievement", 100.0},
         {"", 100.0}});
    EXPECT_FALSE(m.WaitingToLoadAchievements());
    EXPECT_TRUE(m.AchievementsLoaded());
    EXPECT_FALSE(m.NeedsToReport());
    // One value per target, never a longer list.
    EXPECT_EQ(ProgressOf(E::achievement_fruit_fiend), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(ProgressOf(E::achievement_ghost_gorger), (std::vector<std::int32_t>{10}));
    // A percent that is not a number is refused before any arithmetic, so the slot stays at 0.
    EXPECT_EQ(ProgressOf(E::achievement_ghost_glutton), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(ProgressOf(E::achievement_tutti_frutti),
              (std::vector<std::int32_t>{1, 0, 1, 0, 0, 0, 0, 0}));
    // Ahead of the platform (4 of 10 is 0 % all-or-nothing, so it merges,
    // but a slot never goes down).
    EXPECT_EQ(ProgressOf(E::achievement_super_nomzo), (std::vector<std::int32_t>{4}));
    EXPECT_TRUE(AchievementsManager::Find(E::achievement_fruit_fiend)->m_bSynced);

    // The pending report ran: achievements 1 and 3 to 6 moved with the stage,
    // 2 is synced by the merge, so the first unsynced one is 3, at 0 %: it is
    // passed over, and the chain submits nothing until one has progress.
    EXPECT_TRUE(platform.submitted.empty());
    // Achievements 3 to 6 are each passed over at 0 percent. The last Flush then finds nothing
    // unsynced and puts the cursor back to the first achievement.
    EXPECT_EQ(m.LastSynced(), E::achievement_ready);

    Achievement* dravo = AchievementsManager::Find(E::achievement_dravo_gets_ripped);
    // Fills the target directly. The achievement is still unsynced from the stage start, which is
    // why the next flush picks it up.
    dravo->m_arrProgress = {10};
    m.Flush();
    ASSERT_EQ(platform.submitted.size(), 1u);
    EXPECT_EQ(platform.submitted[0].first, "gp.achievement_dravo_gets_ripped");
    EXPECT_EQ(platform.submitted[0].second, 100.0);
    // A submission makes no callback, so the cursor stays on the submitted achievement instead of
    // moving on.
    EXPECT_EQ(m.LastSynced(), E::achievement_dravo_gets_ripped);
}

TEST_F(AchievementsTest, WithoutAPlatformNothingIsLoadedOrReported) {
    AchievementsManager& m = AchievementsManager::Instance();
    m.OnStartStage(5);
    m.Flush();
    // The report is remembered even though no list can be requested, and the progress stays marked
    // as unsynced.
    EXPECT_TRUE(m.NeedsToReport());
    EXPECT_FALSE(m.WaitingToLoadAchievements());
    EXPECT_FALSE(AchievementsManager::Find(E::achievement_super_nomzo)->m_bSynced);

    // An empty list merges nothing and leaves the report pending.
    m.LoadAchievementsCallback({});
    // An empty answer does not count as a loaded list, so a later flush still waits instead of
    // reporting progress that was not merged.
    EXPECT_FALSE(m.AchievementsLoaded());
    EXPECT_TRUE(m.NeedsToReport());
}

}  // namespace
}  // namespace nomzo
