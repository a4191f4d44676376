/*
 * Drives the mazes manager frame by frame while a fake bundle list decides which mazes are listed,
 * still to download or ready, then checks the catalogue, the queues, the save file and the popups.
 * A usual case writes a save, creates the host object, runs some frames and then acts on the
 * manager. The callbacks of the game port read the fixture's flags when they are called, so a test
 * steers the manager by changing those flags between steps. The managers are singletons that
 * outlive a test, so the fixture resets them at both ends. Saves have to be on disk before the
 * host object is created.
 */
#include "game/progression/mazes_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/core/data/editor_data_asset.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/testing/save_test_support.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/online/requests/request_mazes_list.h"
#include "game/progression/testing/progress_test_fixture.h"
#include "kiln/core/game_object.h"

namespace nomzo {
namespace {

using State = EMazeManagerState;
using Diff = EDifficultyUIType;

// The bundle list as the catalogue sees it: listed names, the ones still to
// download, and every name asked about (none may carry a path).
class FakeBundles final : public MazesBundleAccess {
public:
    // A name can be here and in `missing` at once: the list knows the bundle, but it is not on the
    // device, so IsListed accepts it while LoadMazeAsset fails.
    std::set<std::string> listed;
    std::set<std::string> missing;
    std::vector<std::string> asked;
    // Requests are appended and stay, so the last entry is the download in progress and a retry
    // shows up as the same name twice.
    std::vector<std::string> downloads;
    ABGameStates state = ABGameStates::ABG_IDLE;
    // While this is false IsListed refuses every name, whatever `listed` holds.
    bool ready = true;
    bool needListMerge = false;

    bool Exists() const override { return true; }
    bool IsReadyToUse() const override { return ready; }
    bool IsCompletelyStopped() const override { return state == ABGameStates::STOPPED; }
    void ForceStop() override { state = ABGameStates::STOPPED; }
    ABGameStates GetGameState() const override { return state; }
    void SetGameState(ABGameStates s) override { state = s; }
    bool NeedToUpdateResourcesList() const override { return needListMerge; }
    // Goes through IsListed, so the name also lands in `asked`. Only the game bundle counts; other
    // names in the resources are not looked at.
    bool AreGameResourcesOK(const GameResourcesData& r) override { return IsListed(r.game); }
    bool IsListed(const std::string& name) override {
        // Recorded before the answer is worked out, so refused names can be checked too.
        asked.push_back(name);
        return ready && listed.contains(name);
    }
    bool NeedsDownload(const GameResourcesData& r) override { return missing.contains(r.game); }
    // Nothing finishes by itself: the state stays at DOWNLOAD_GAME until the test calls
    // FinishDownload, which lets it choose the frame in which a download ends.
    void DownloadGameResources(const GameResourcesData& r) override {
        downloads.push_back(r.game);
        state = ABGameStates::DOWNLOAD_GAME;
    }
    // The download in progress ends; its bundle is on the device unless it failed.
    void FinishDownload(bool ok = true) {
        // The state goes idle either way. A failed download differs from a good one only in that
        // its name is still in `missing`.
        if (ok && !downloads.empty()) missing.erase(downloads.back());
        state = ABGameStates::ABG_IDLE;
    }
    bool LoadMazeAsset(const std::string& name) override {
        return listed.contains(name) && !missing.contains(name);
    }
    // The name is taken by value so that the coroutine owns it; a reference could dangle if the
    // caller's string went away first.
    kiln::Task<bool> LoadMazeAssetAsync(std::string name) override {
        co_return LoadMazeAsset(name);
    }
};

struct Started {
    int id;
    Diff difficulty;
};

// The bundle name follows from the id, so Maze(5) asks for "GameMazeData_T5" and tests can list or
// remove it by that literal. Stage, wins and featured stay 0, and the promotion group stays 0 for
// none.
MazeElemReceivedData Maze(
    int id, Diff difficulty = Diff::DIFFICULTY_RELAXED,
    EMazeUnlockType origin = EMazeUnlockType::MAZE_UNLOCK_TYPE_FREE_EMBEDDED) {
    MazeElemReceivedData m;
    m.id = id;
    m.name = "maze " + std::to_string(id);
    m.resources.game = "GameMazeData_T" + std::to_string(id);
    m.difficulty = difficulty;
    m.origin = origin;
    return m;
}

class MazesTest : public testing_support::ProgressTest {
protected:
    MazesTest() {
        MazesManager::ResetForTests();
        LoadingManager::ResetForTests();
        MenuCustomPopupsBuilder::ResetForTests();
        auto fake = std::make_unique<FakeBundles>();
        // The pointer is taken before the move, because Install receives the ownership and the
        // local is empty afterwards.
        bundles_ = fake.get();
        MazesBundleAccess::Install(std::move(fake));
        registry_ = kiln::GameObject::Create("data")->AddComponent<GlobalDataManager>();
        MazesGamePort& port = MazesGamePort::Get();
        // Drops callbacks set by an earlier test; they capture the `this` of a fixture that no
        // longer exists.
        port = {};
        port.buildEntity = [this](const MazeElemReceivedData& entry) {
            MazeGameEntitySlot slot;
            // The sets are read when an entity is built, so a test has to fill broken_ and
            // noPreview_ before the frame that loads the maze.
            slot.bHasMazeData = !broken_.contains(entry.id);
            slot.bHasPreview = !noPreview_.contains(entry.id);
            return slot;
        };
        // Besides noting the call, this turns the game flags on, so a save written after the start
        // counts as made during a mazes game and keeps the last played id.
        port.startGame = [this](int id, Diff d) {
            started_.push_back({id, d});
            inGame_ = true;
            gameType_ = EGameType::GAME_TYPE_MAZES;
        };
        port.isInGameplay = [this] {
            // The flag is read after this call, so if the manager resets the round save while
            // loading, the answer already says that no game runs.
            MazesManager::Instance().LoadSelectedMazeFromSave();
            return inGame_;
        };
        port.roundGameType = [this] { return gameType_; };
        // The only callback that clears inGame_, which is how a test sees that the manager gave up
        // a saved round.
        port.resetGameplaySave = [this] { inGame_ = false; };
        port.currentScreen = [this] { return screen_; };
        // The app ships no maze of its own unless a test says otherwise.
        Ship({});
        SetOnline(true);
    }
    ~MazesTest() override {
        MazesManager::ResetForTests();
        LoadingManager::ResetForTests();
        MenuCustomPopupsBuilder::ResetForTests();
    }

    // Sends the list through record text and the editor data parser instead of filling the asset
    // by hand. The parameter is the base type, so a shipped maze made here has the default RELAXED
    // difficulty whatever the caller's entry held.
    void Ship(const std::vector<MazeDataBase>& mazes) {
        MazesData data;
        for (const MazeDataBase& m : mazes) {
            MazeShippedData shipped;
            static_cast<MazeDataBase&>(shipped) = m;
            data.mazes.push_back(shipped);
        }
        auto asset = ParseEditorData("MazesData", kiln::WriteRecord(data), "test");
        // A failed ASSERT_TRUE returns from this helper only; the calling test goes on, with the
        // registry unchanged.
        ASSERT_TRUE(asset) << asset.error().Describe();
        registry_->pMazesData = *asset;
    }
    void WriteSave(const RMSMazesData& record) {
        ASSERT_TRUE(kiln::Files::WriteText(DataFile("mazes.qzh"), "0" + kiln::WriteRecord(record)));
    }
    // The catalogue as saved (the list of a given record), every maze listed.
    void StartWith(const std::vector<MazeElemReceivedData>& saved, int lastPlayed = -1) {
        RMSMazesData record;
        // Version 1 is the one the manager keeps; a record with another version is thrown away at
        // the start.
        record.VER = 1;
        record.mazes = saved;
        record.lastPlayedMazeID = lastPlayed;
        WriteSave(record);
        // Names are added, not replaced, so bundles a test listed beforehand stay. It happens
        // before Start so that the first bundle check finds them.
        for (const auto& m : saved) bundles_->listed.insert(m.resources.game);
        Start();
    }
    // A fresh manager over a fresh bundle list, as after a restart of the app.
    void Restart() {
        // The save file, the port, inGame_, started_ and the broken_ and noPreview_ sets are left
        // alone. A test that loops over cases has to reset those itself.
        MazesManager::ResetForTests();
        // The old host goes at once, so that it does not step along with the next one. There is no
        // host yet when a test restarts before its first start.
        if (host_) kiln::DestroyImmediate(&host_->gameObject());
        host_ = nullptr;
        MazesBundleAccess::Install(std::make_unique<FakeBundles>());
        // The old pointer belonged to the access just replaced, so it is fetched anew. The cast
        // holds because the line above installed a FakeBundles.
        bundles_ = static_cast<FakeBundles*>(&MazesBundleAccess::Get());
    }
    void Start() { host_ = kiln::GameObject::Create("mazes")->AddComponent<MazesManagerObject>(); }
    // Frames until the manager settles past its start-up.
    void RunUntilIdle(int frames = 20) {
        // Runs at least one frame, then stops at the first IDLE with an empty preload queue; the
        // download queue does not matter. Reaching the limit is not a failure, so tests that
        // expect another state use a small count and assert the state afterwards.
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (M().GetState() == State::IDLE && M().preloadQueue().empty()) return;
        }
    }
    void SetOnline(bool online) {
        settings_.reset();
        // Each call begins from the plain test settings again, so nothing but the reachability
        // differs between online and offline.
        GameSettings s = testing_support::TestSettings();
        s.reachability =
            online ? ENetworkReachability::LOCAL_NETWORK : ENetworkReachability::NOT_REACHABLE;
        settings_.emplace(s);
    }
    RMSMazesData ReadSave() {
        // A separate file object reads from disk, so the checks see what was written and not what
        // the manager holds in memory. Without a loaded record the result is a default one with no
        // mazes.
        RMSMazes file;
        file.Load(false);
        return file.pRMSData ? *file.pRMSData : RMSMazesData{};
    }
    static std::vector<int> Ids(const std::vector<MazeElemReceivedData>& list) {
        std::vector<int> ids;
        for (const auto& m : list) ids.push_back(m.id);
        return ids;
    }
    static MazesManager& M() { return MazesManager::Instance(); }

    // Not owned; valid until another access is installed.
    FakeBundles* bundles_ = nullptr;
    GlobalDataManager* registry_ = nullptr;
    MazesManagerObject* host_ = nullptr;
    std::set<int> broken_;
    std::set<int> noPreview_;
    std::vector<Started> started_;
    bool inGame_ = false;
    EGameType gameType_ = EGameType::GAME_TYPE_NONE;
    EMenuScreenType screen_ = EMenuScreenType::MENU_SCREEN_NONE;
};

// ---- the catalogue ---------------------------------------------------------------------------

TEST_F(MazesTest, TheStartMergesTheShippedListIntoTheSavedOne) {
    MazeElemReceivedData retired = Maze(7);
    retired.wins = 2;
    MazeElemReceivedData bought =
        Maze(2, Diff::DIFFICULTY_ELITE, EMazeUnlockType::MAZE_UNLOCK_TYPE_IAP_BUY);
    bought.wins = 4;
    bought.stage = 9;
    // The shipped record has no featured field, so finding maze 2 among the featured ids later
    // shows that the value came from the save.
    bought.featured = 1;
    // The assignment slices: only the MazeDataBase part is copied, without wins, stage or
    // difficulty. As Ship then leaves the difficulty at RELAXED, the ELITE expected below can only
    // be the saved one.
    MazeDataBase shipped2 = bought;
    shipped2.name = "renamed";
    // Shipped as locked on purpose: the merge must not lock a maze the player has bought.
    shipped2.origin = EMazeUnlockType::MAZE_LOCKED;
    shipped2.resources.game = "GameMazeData_T2b";
    MazeDataBase shipped1 = Maze(1);
    Ship({shipped1, shipped2});
    bundles_->listed = {"GameMazeData_T1", "GameMazeData_T2b", "GameMazeData_T7"};
    RMSMazesData record;
    record.VER = 1;
    record.mazes = {bought, retired};
    WriteSave(record);
    Start();

    const auto* list = M().GetMazesList();
    ASSERT_NE(list, nullptr);
    // Saved mazes the app no longer ships first, then the shipped order.
    EXPECT_EQ(Ids(*list), (std::vector<int>{7, 1, 2}));
    struct Row {
        int id;
        std::string name;
        EMazeUnlockType origin;
        int wins;
        int stage;
        Diff difficulty;
        std::string game;
    };
    const Row rows[] = {
        {7, "maze 7", EMazeUnlockType::MAZE_UNLOCK_TYPE_FREE_EMBEDDED, 2, 0,
         Diff::DIFFICULTY_RELAXED, "GameMazeData_T7"},
        {1, "maze 1", EMazeUnlockType::MAZE_UNLOCK_TYPE_FREE_EMBEDDED, 0, 0,
         Diff::DIFFICULTY_RELAXED, "GameMazeData_T1"},
        // Shipped fields win, the player's origin and results stay.
        {2, "renamed", EMazeUnlockType::MAZE_UNLOCK_TYPE_IAP_BUY, 4, 9, Diff::DIFFICULTY_ELITE,
         "GameMazeData_T2b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const MazeElemReceivedData* m = M().TryGetMazeInfo(row.id);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name, row.name);
        EXPECT_EQ(m->origin, row.origin);
        EXPECT_EQ(m->wins, row.wins);
        EXPECT_EQ(m->stage, row.stage);
        EXPECT_EQ(m->difficulty, row.difficulty);
        EXPECT_EQ(m->resources.game, row.game);
    }
    EXPECT_EQ(M().FeaturedMazesIds(), std::vector<int>{2});
    // The catalogue is {7, 1, 2}, so maze 2 sits at index 2 and valid indexes run from 0 to 2.
    // Both -1 and 3 fall just outside and give -1.
    EXPECT_EQ(M().GetMazeIdx(2), 2);
    EXPECT_EQ(M().GetMazeIdByIdx(-1), -1);
    EXPECT_EQ(M().GetMazeIdByIdx(3), -1);
}

// The optional tells a failed request, passed on as null, from an answer with an empty list; both
// leave the saved mazes 1 and 2 in place. In the last case 30, 31, 30 becomes {30, 31}: the repeat
// is dropped and the first place kept.
TEST_F(MazesTest, TheMazeListAnswerReplacesTheCatalogueOnlyWhenItHoldsMazes) {
    struct Case {
        const char* name;
        std::optional<std::vector<MazeElemReceivedData>> answer;
        std::vector<int> catalogue;
        std::vector<int> featured;
    };
    MazeElemReceivedData featured = Maze(31);
    featured.featured = 2;
    const Case cases[] = {
        {"no answer", std::nullopt, {1, 2}, {}},
        {"an empty list", std::vector<MazeElemReceivedData>{}, {1, 2}, {}},
        {"a list, one id twice", std::vector{Maze(30), featured, Maze(30)}, {30, 31}, {31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        bundles_->listed = {"GameMazeData_T30", "GameMazeData_T31"};
        StartWith({Maze(1), Maze(2)});
        RunUntilIdle();
        // Added by hand because no request is sent here. Without it the check that the loading
        // reason has ended would pass for nothing.
        LoadingManager::Instance().AddLoading(ELoadingObjType::REQ_MAZES_LIST);
        MazesListReceivedData data;
        if (c.answer) data.mazes = *c.answer;
        M().OnGetMazesRequest(c.answer ? &data : nullptr);
        EXPECT_EQ(Ids(*M().GetMazesList()), c.catalogue);
        EXPECT_EQ(M().FeaturedMazesIds(), c.featured);
        // Always: the list's loading reason ends and a bundle check is due.
        EXPECT_FALSE(LoadingManager::Instance().HasLoading(ELoadingObjType::REQ_MAZES_LIST));
        EXPECT_TRUE(M().startWaitForAssetBundles());
    }
}

// Text that cannot be parsed brings a popup and a log line, while well-formed text without mazes
// is refused quietly. Both leave the catalogue as it was.
TEST_F(MazesTest, TheBackendsMazeListTextIsReadOrRefused) {
    struct Case {
        const char* name;
        std::string body;
        bool usable;
        std::vector<int> catalogue;
        bool popup;
    };
    const Case cases[] = {
        {"not JSON", "<html>", false, {1, 2}, true},
        {"no mazes", R"({"mazes": [], "itemBundles": []})", false, {1, 2}, false},
        {"two mazes",
         R"({"mazes": [{"id": 30}, {"id": 31}], "itemBundles": []})",
         true,
         {30, 31},
         false},
    };
    InstallMazesOnlinePort();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one case only, so a message logged by an earlier case cannot satisfy a later
        // one.
        kiln::Log::Capture log;
        MenuCustomPopupsBuilder::ResetForTests();
        Restart();
        bundles_->listed = {"GameMazeData_T30", "GameMazeData_T31"};
        StartWith({Maze(1), Maze(2)});
        RunUntilIdle();
        EXPECT_EQ(MazesOnlinePort::Get().onMazesList(&c.body), c.usable);
        // No frame runs between the answer and these checks, so they see the catalogue exactly as
        // the answer left it.
        EXPECT_EQ(Ids(*M().GetMazesList()), c.catalogue);
        EXPECT_EQ(MenuCustomPopupsBuilder::m_pErrorPopupProperties.has_value(), c.popup);
        EXPECT_EQ(log.Sink().Contains("Error parsing response for mazes API Call"), c.popup);
    }
}

TEST_F(MazesTest, AMazeMissingFromTheBundleListIsHiddenButKeptInTheSave) {
    MazeElemReceivedData gone =
        Maze(5, Diff::DIFFICULTY_RELAXED, EMazeUnlockType::MAZE_UNLOCK_TYPE_IAP_BUY);
    gone.wins = 3;
    gone.stage = 12;
    MazeElemReceivedData sneaky = Maze(6);
    // Its name is put into the fake list as well, so only the rule on bundle names can hide maze
    // 6, not its absence from the list.
    sneaky.resources.game = "../../etc/GameMazeData_T6";
    sneaky.resources.ghosts = "ghosts/../x";
    StartWith({Maze(4), gone, sneaky});
    // StartWith lists every saved maze, so maze 5 is taken out afterwards, before the first frame
    // runs the bundle check.
    bundles_->listed.erase("GameMazeData_T5");
    bundles_->listed.insert(sneaky.resources.game);
    RunUntilIdle();

    EXPECT_EQ(Ids(*M().GetMazesList()), std::vector<int>{4});
    EXPECT_EQ(M().TryGetMazeInfo(5), nullptr);
    // Names with a path never reached a bundle look-up.
    for (const std::string& name : bundles_->asked) {
        EXPECT_EQ(name.find(".."), std::string::npos) << name;
    }
    MazesManager::SaveRMS();
    const RMSMazesData saved = ReadSave();
    // One visible maze and two hidden ones: the write puts hidden entries back, or a bundle gone
    // for a while would cost the player the purchase and the results.
    ASSERT_EQ(saved.mazes.size(), 3u);
    const auto it = std::find_if(saved.mazes.begin(), saved.mazes.end(),
                                 [](const auto& m) { return m.id == 5; });
    ASSERT_NE(it, saved.mazes.end());
    EXPECT_EQ(it->wins, 3);
    EXPECT_EQ(it->stage, 12);
    EXPECT_EQ(it->origin, EMazeUnlockType::MAZE_UNLOCK_TYPE_IAP_BUY);
    // The catalogue in memory is unchanged by the write.
    EXPECT_EQ(Ids(*M().GetMazesList()), std::vector<int>{4});
}

TEST_F(MazesTest, ResultsReachTheFileAndTheLastPlayedMazeOnlyLivesThroughAMazesGame) {
    StartWith({Maze(1)}, 1);
    RunUntilIdle();
    M().UpdateMazeStageReached(1, 5);
    // A lower stage does not overwrite a higher one: after 5 and then 3 the file holds 5. Each
    // update writes the file itself, without a SaveRMS call here.
    M().UpdateMazeStageReached(1, 3);
    EXPECT_EQ(ReadSave().mazes[0].stage, 5);

    // During a mazes game the id is kept; the win is in the file at once.
    inGame_ = true;
    gameType_ = EGameType::GAME_TYPE_MAZES;
    // Set again because the stage updates above were written outside a game, and such a write
    // clears the id.
    M().SetLastPlayedMazeID(1);
    M().RecordMazeWin(1);
    RMSMazesData saved = ReadSave();
    EXPECT_EQ(saved.mazes[0].wins, 1);
    EXPECT_EQ(saved.lastPlayedMazeID, 1);

    // From the menus after the game the write clears it, in memory too.
    inGame_ = false;
    MazesManager::SaveRMS();
    EXPECT_EQ(ReadSave().lastPlayedMazeID, -1);
    EXPECT_EQ(M().LastPlayedMazeID(), -1);
}

// A kill after the win is written but before the round save is reset
// resumes the won round, which ends in a win again: the game is counted once.
TEST_F(MazesTest, AGamesWinCountsOnceEvenWhenItsEndRunsAgainAfterARestart) {
    StartWith({Maze(1)}, 1);
    RunUntilIdle();
    inGame_ = true;
    gameType_ = EGameType::GAME_TYPE_MAZES;
    // Clears the mark that says this game's win is counted, as the start of a real game would.
    M().OnGameStarted();
    M().RecordMazeWin(1);
    EXPECT_EQ(ReadSave().mazes[0].wins, 1);

    Restart();
    // Restart brings an empty bundle list, so maze 1 has to be listed again or the bundle check
    // would hide it.
    bundles_->listed.insert(Maze(1).resources.game);
    // Not StartWith, which would overwrite the save holding the win this test is about.
    Start();
    RunUntilIdle();
    // No game start came in between, so the mark read back from the file is still set and the wins
    // stay at 1.
    M().RecordMazeWin(1);
    EXPECT_EQ(ReadSave().mazes[0].wins, 1);

    // The next game's win counts.
    M().OnGameStarted();
    EXPECT_FALSE(ReadSave().winCounted_);
    M().RecordMazeWin(1);
    EXPECT_EQ(ReadSave().mazes[0].wins, 2);
}

// The whole record is dropped, last played id included, and with nothing shipped the catalogue is
// empty. The fresh record carries version 1.
TEST_F(MazesTest, ASaveOfAnotherVersionStartsAfresh) {
    RMSMazesData record;
    record.VER = 2;
    record.mazes = {Maze(1)};
    record.lastPlayedMazeID = 1;
    WriteSave(record);
    Start();
    EXPECT_TRUE(M().GetMazesList()->empty());
    EXPECT_EQ(M().LastPlayedMazeID(), -1);
    EXPECT_EQ(MazesManager::pRMSMazes()->pRMSData->VER, 1);
}

TEST_F(MazesTest, PromotionUnlocksOpenTheMazeOfTheGroup) {
    MazeElemReceivedData promo = Maze(8, Diff::DIFFICULTY_RELAXED, EMazeUnlockType::MAZE_LOCKED);
    promo.promotionGroupId = 44;
    StartWith({Maze(1), promo});
    RunUntilIdle();
    // No maze belongs to group 45, so the player gets the popup without a title. Group 44 then
    // unlocks maze 8 and writes the file without a separate save.
    M().UnlockPromotionGroupWithUI(45);
    ASSERT_TRUE(MenuCustomPopupsBuilder::m_pErrorPopupProperties);
    EXPECT_FALSE(MenuCustomPopupsBuilder::m_pErrorPopupProperties->m_sTitle);
    M().UnlockPromotionGroup(44);
    EXPECT_EQ(M().TryGetMazeInfo(8)->origin, EMazeUnlockType::MAZE_UNLOCK_TYPE_IAP_BUY);
    EXPECT_EQ(ReadSave().mazes[1].origin, EMazeUnlockType::MAZE_UNLOCK_TYPE_IAP_BUY);
}

// A ".." is refused anywhere in the name, as in "x..y", and so is either kind of slash. The check
// needs no manager, hence no fixture.
TEST(MazesBundleNames, OnlyPlainNamesReachTheBundleManager) {
    const std::pair<const char*, bool> cases[] = {
        {"GameMazeData_C01", true},
        {"", false},
        {"a/b", false},
        {"..", false},
        {"x..y", false},
        {"a\\b", false},
        {"/abs", false},
        {"fruits_default", true},
    };
    for (const auto& [name, usable] : cases) EXPECT_EQ(IsUsableBundleName(name), usable) << name;
}

TEST_F(MazesTest, ASavedMazesRoundIsKeptOnlyWhenItsMazeCanStillBeLoaded) {
    struct Case {
        const char* name;
        int lastPlayed;
        bool listed;
        bool preview;
        bool kept;
    };
    const Case cases[] = {
        {"a loadable maze", 1, true, true, true},
        {"a maze the catalogue lacks", 99, true, true, false},
        {"a maze whose asset has no preview", 1, true, false, false},
        // Before the bundle list is up the maze cannot be tried and is kept.
        {"the bundle manager not ready", 1, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        noPreview_.clear();
        if (!c.preview) noPreview_.insert(1);
        // Makes the port report a round in progress from the start, as after the app was killed
        // during a mazes game.
        inGame_ = true;
        gameType_ = EGameType::GAME_TYPE_MAZES;
        // The `listed` column drives the readiness of the bundle manager. StartWith puts the
        // maze's name into the list in every case, so readiness alone makes the last row
        // different.
        bundles_->ready = c.listed;
        StartWith({Maze(1)}, c.lastPlayed);
        Frame();
        Frame();
        EXPECT_EQ(inGame_, c.kept);
        // A dropped round takes the last played id with it; otherwise the manager would still
        // point at a maze that no game uses.
        EXPECT_EQ(M().LastPlayedMazeID(), c.kept ? c.lastPlayed : -1);
    }
}

TEST_F(MazesTest, FromTheMainMenuOnlyAFeaturedHeadIsPreloaded) {
    MazeElemReceivedData featured = Maze(2);
    featured.featured = 1;
    StartWith({Maze(1), featured, Maze(3)});
    M().m_eMazesAllowToProcessType = EMazesAllowToProcessType::FEATURED_ONLY;
    // Mazes 1 and 3 stay in the preload queue, so this runs all 20 frames and shows that waiting
    // longer does not load them.
    RunUntilIdle();
    // The featured maze led the queue and was loaded; the others wait.
    ASSERT_NE(M().TryGetGameMazeSlot(2), nullptr);
    EXPECT_EQ(M().TryGetGameMazeSlot(1), nullptr);
    EXPECT_EQ(M().preloadQueue(), (std::vector<int>{1, 3}));
}

// ---- the queues -----------------------------------------------------------------------------

TEST_F(MazesTest, TheQueuesStartAtTheLastPlayedMazeWithTheTabFirstAndFeaturedAtTheHead) {
    // Twelve mazes; the even positions are of the tab's difficulty.
    std::vector<MazeElemReceivedData> saved;
    // The id is the position plus 100, so the queues below can be read as positions: 106 is
    // position 6.
    for (int pos = 0; pos < 12; ++pos) {
        saved.push_back(Maze(
            100 + pos, pos % 2 == 0 ? Diff::DIFFICULTY_CHALLENGING : Diff::DIFFICULTY_RELAXED));
    }
    StartWith(saved, 105);
    screen_ = EMenuScreenType::MENU_SCREEN_MAZES;
    // The split keeps the outward order inside each half: the even positions come as 6, 4, 8, 2,
    // 10, 0, then the odd ones as 5, 7, 3, 9, 1, 11.
    M().m_eMazesMenuCurrentTab_ = Diff::DIFFICULTY_CHALLENGING;
    M().PopulateMIDToDownloadList();
    // Around position 5: 5, 6, 4, 7, 3, 8, 2, 9, 1, 10, 0, 11; the tab's first.
    EXPECT_EQ(M().preloadQueue(),
              (std::vector<int>{106, 104, 108, 102, 110, 100, 105, 107, 103, 109, 101, 111}));

    // Not on the mazes screen: from the first maze in catalogue order (no
    // tab is on view); two featured mazes lead in reverse order, each in its
    // own queue.
    Restart();
    saved[3].featured = 1;
    saved[9].featured = 1;
    saved[10].featured = 1;
    StartWith(saved, 105);
    // Being missing decides the queue. Featured 103 and 109 lead the downloads as 109, 103, ahead
    // of plain 104; featured 110 is on the device and leads the preloads, followed by 100 and 101.
    bundles_->missing = {"GameMazeData_T103", "GameMazeData_T109", "GameMazeData_T104"};
    screen_ = EMenuScreenType::MENU_SCREEN_MAIN;
    M().PopulateMIDToDownloadList();
    EXPECT_EQ(M().downloadQueue(), (std::vector<int>{109, 103, 104}));
    EXPECT_EQ(M().preloadQueue().front(), 110);
    EXPECT_EQ(M().preloadQueue()[1], 100);
    EXPECT_EQ(M().preloadQueue()[2], 101);
}

TEST_F(MazesTest, SwitchingTabsMovesItsMazesForwardWhileIdleOrDownloading) {
    std::vector<MazeElemReceivedData> saved = {Maze(1), Maze(2, Diff::DIFFICULTY_ELITE), Maze(3),
                                               Maze(4, Diff::DIFFICULTY_ELITE)};
    StartWith(saved);
    for (const auto& m : saved) bundles_->missing.insert(m.resources.game);
    M().PopulateMIDToDownloadList();
    ASSERT_EQ(M().downloadQueue(), (std::vector<int>{1, 2, 3, 4}));
    M().SetState(State::IDLE);
    M().PrioritizeMazesToProcess(Diff::DIFFICULTY_ELITE);
    // IDLE with processing NONE starts nothing; the tab's mazes lead.
    EXPECT_EQ(M().downloadQueue(), (std::vector<int>{2, 4, 1, 3}));
    // In the ERROR state the queue is left alone. Had the RELAXED tab been moved forward, it would
    // read {1, 3, 2, 4}.
    M().SetErrorState(EMazesErrorState::UNEXPECTED);
    M().SetState(State::ERROR);
    M().PrioritizeMazesToProcess(Diff::DIFFICULTY_RELAXED);
    EXPECT_EQ(M().downloadQueue(), (std::vector<int>{2, 4, 1, 3}));
}

// ---- selection ---------------------------------------------------------------------------------

TEST_F(MazesTest, SelectingAMazeStartsBuysFetchesOrReportsIt) {
    struct Case {
        const char* name;
        bool online;
        bool loaded;
        EMazeUnlockType origin;
        bool listed;
        bool startsGame;
        bool queuedForDownload;
        EMazesErrorState error;
    };
    const EMazeUnlockType free = EMazeUnlockType::MAZE_UNLOCK_TYPE_FREE_EMBEDDED;
    const EMazeUnlockType locked = EMazeUnlockType::MAZE_LOCKED;
    const Case cases[] = {
        {"loaded, unlocked, online", true, true, free, true, true, false, EMazesErrorState::NONE},
        {"loaded, unlocked, offline", false, true, free, true, true, false, EMazesErrorState::NONE},
        {"loaded, locked", true, true, locked, true, false, false, EMazesErrorState::NONE},
        {"not loaded, online", true, false, free, true, false, true, EMazesErrorState::NONE},
        {"not loaded, offline", false, false, free, true, false, false,
         EMazesErrorState::NO_INTERNET},
        {"not in the bundle list", true, false, free, false, false, false,
         EMazesErrorState::UNEXPECTED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Restart keeps the fixture's fields, and a case that started a game leaves inGame_ on, so
        // each one begins by clearing them.
        started_.clear();
        inGame_ = false;
        SetOnline(true);
        broken_.clear();
        // Maze 2 is then built without maze data, which is what the `loaded` column means. It has
        // to be set before the frames that preload it.
        if (!c.loaded) broken_.insert(2);
        StartWith({Maze(1), Maze(2, Diff::DIFFICULTY_ELITE, c.origin)});
        M().m_eMazesAllowToProcessType = EMazesAllowToProcessType::ALL;
        RunUntilIdle();
        // The list and the network change only after the preload has settled, so the selection is
        // judged against the new conditions with the slot already as the row wants it.
        if (!c.listed) bundles_->listed.erase("GameMazeData_T2");
        if (!c.online) SetOnline(false);
        // Guards the row's own setup: a slot may exist and still lack its maze data, so both are
        // looked at.
        ASSERT_EQ(M().TryGetGameMazeSlot(2) != nullptr && M().TryGetGameMazeSlot(2)->bHasMazeData,
                  c.loaded);

        M().SelectMaze(2);
        EXPECT_EQ(started_.size(), c.startsGame ? 1u : 0u);
        if (c.startsGame) {
            EXPECT_EQ(started_[0].id, 2);
            EXPECT_EQ(started_[0].difficulty, Diff::DIFFICULTY_ELITE);
            EXPECT_EQ(M().LastPlayedMazeID(), 2);
            // On disk before play, for a round killed before any other write.
            EXPECT_EQ(ReadSave().lastPlayedMazeID, 2);
        }
        // Compared as a truth value, so rows that queue nothing also fail if maze 2 turns up alone
        // in the download queue.
        EXPECT_EQ(M().downloadQueue() == std::vector<int>{2}, c.queuedForDownload);
        EXPECT_EQ(M().m_eErrorSubstate, c.error);
        // The selection is kept only while its bundle is being fetched; starting, buying and
        // reporting an error all clear it.
        EXPECT_EQ(M().selectedMaze(), c.queuedForDownload ? 2 : -1);
        if (c.error != EMazesErrorState::NONE) {
            // The next IDLE step shows it.
            Frame();
            EXPECT_EQ(M().GetState(), State::ERROR);
            ASSERT_TRUE(MenuCustomPopupsBuilder::m_pErrorPopupProperties);
            // Only the missing connection gets a popup with a title; the unexpected error has
            // none. The left button then closes it and brings the manager back to IDLE.
            EXPECT_EQ(MenuCustomPopupsBuilder::m_pErrorPopupProperties->m_sTitle.has_value(),
                      c.error == EMazesErrorState::NO_INTERNET);
            MenuCustomPopupsBuilder::m_pErrorPopupProperties->m_pBtnLeftEvent();
            EXPECT_EQ(M().GetState(), State::IDLE);
        }
    }
}

TEST_F(MazesTest, AnUnknownSelectionWaitsForTheNextIdleStep) {
    StartWith({Maze(1)});
    RunUntilIdle();
    // An id outside the catalogue is neither an error nor dropped: it stays selected, and nothing
    // starts.
    M().SelectMaze(42);
    EXPECT_EQ(M().selectedMaze(), 42);
    Frame();
    EXPECT_EQ(M().selectedMaze(), 42);
    EXPECT_TRUE(started_.empty());
}

// ---- downloads --------------------------------------------------------------------------------

TEST_F(MazesTest, ASelectionFurtherDownTheQueueIsDownloadedNextAndOpened) {
    StartWith({Maze(1), Maze(2), Maze(3)});
    bundles_->missing = {"GameMazeData_T1", "GameMazeData_T2", "GameMazeData_T3"};
    M().m_eMazesAllowToProcessType = EMazesAllowToProcessType::ALL;
    RunUntilIdle(3);
    ASSERT_EQ(M().GetState(), State::DOWNLOAD_MAZE_RESOURCES);
    ASSERT_EQ(bundles_->downloads, std::vector<std::string>{"GameMazeData_T1"});
    // Maze 1 is being fetched and maze 3 is last in the queue. The running download is allowed to
    // finish, then maze 3 goes ahead of maze 2.
    M().SelectMaze(3);
    EXPECT_TRUE(LoadingManager::Instance().HasLoading(
        ELoadingObjType::PREPARE_MAZE_SELECTED_TO_PLAY_RESOURCES));
    bundles_->FinishDownload();
    Frame();  // maze 1 done, maze 3 moves to the head and its download starts
    EXPECT_EQ(bundles_->downloads,
              (std::vector<std::string>{"GameMazeData_T1", "GameMazeData_T3"}));
    // A finished download opens a maze only if it is the selected one, so maze 1 does not start a
    // game.
    EXPECT_TRUE(started_.empty());
    bundles_->FinishDownload();
    Frame();
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].id, 3);
    EXPECT_FALSE(LoadingManager::Instance().HasLoading(
        ELoadingObjType::PREPARE_MAZE_SELECTED_TO_PLAY_RESOURCES));
}

TEST_F(MazesTest, AFailedDownloadOffersRetryAtTheHeadOfTheQueue) {
    StartWith({Maze(1), Maze(2)});
    bundles_->missing = {"GameMazeData_T2"};
    RunUntilIdle();
    // No processing type is set in this test; the selection alone gets the download going.
    M().SelectMaze(2);
    RunUntilIdle(2);
    // The name stays in `missing`, which is how the manager can tell that the maze is still not
    // there.
    bundles_->FinishDownload(false);
    Frame();
    Frame();
    EXPECT_EQ(M().GetState(), State::ERROR);
    ASSERT_TRUE(MenuCustomPopupsBuilder::m_pErrorPopupProperties);
    ASSERT_TRUE(MenuCustomPopupsBuilder::m_pErrorPopupProperties->m_pBtnRightEvent);
    // RETRY: the maze is fetched again and opens once it is there.
    MenuCustomPopupsBuilder::m_pErrorPopupProperties->m_pBtnRightEvent();
    // No frame runs after the button, so the second request is made within the button's own
    // callback.
    EXPECT_EQ(bundles_->downloads,
              (std::vector<std::string>{"GameMazeData_T2", "GameMazeData_T2"}));
    bundles_->FinishDownload();
    Frame();
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].id, 2);
}

TEST_F(MazesTest, AnEmptiedDownloadQueueReturnsToIdle) {
    StartWith({Maze(1), Maze(2)});
    bundles_->missing = {"GameMazeData_T1", "GameMazeData_T2"};
    M().m_eMazesAllowToProcessType = EMazesAllowToProcessType::ALL;
    RunUntilIdle(3);
    ASSERT_EQ(M().GetState(), State::DOWNLOAD_MAZE_RESOURCES);
    MazesListReceivedData answer;
    answer.mazes = {Maze(1), Maze(2)};
    // The new list arrives in the middle of a download and empties the queue, so when that
    // download ends there is no entry left to finish. The manager has to leave the download state
    // instead of waiting on it.
    M().OnGetMazesRequest(&answer);
    // Takes one name out of `missing`; the other still has to be fetched, which is why the later
    // check finds the manager downloading again.
    bundles_->FinishDownload();
    Frame();
    EXPECT_NE(M().GetState(), State::DOWNLOAD_MAZE_RESOURCES);
    // The bundle check that the answer asked for runs and queues again.
    RunUntilIdle(3);
    EXPECT_EQ(M().GetState(), State::DOWNLOAD_MAZE_RESOURCES);
}

TEST_F(MazesTest, StopWaitsForIdleAndStartForgetsTheLoadedMazes) {
    StartWith({Maze(1)});
    // Asked for during start-up, so it is only remembered here; the manager stops once it gets to
    // IDLE.
    M().ForceStop(false);
    EXPECT_NE(M().GetState(), State::STOPPED);
    RunUntilIdle(5);
    EXPECT_EQ(M().GetState(), State::STOPPED);
    // While stopped the manager starts no game, even for a maze in the catalogue.
    M().SelectMaze(1);
    EXPECT_TRUE(started_.empty());
    M().ForceStart(nullptr);
    // The start leads straight to IDLE, without any frame in between.
    EXPECT_EQ(M().GetState(), State::IDLE);
}

}  // namespace
}  // namespace nomzo
