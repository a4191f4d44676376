/*
 * Drives the bundle manager through its game flows from outside: a fake online side hands in the
 * list answer, a fake popup records what it is shown, and a loopback server delivers the bundle
 * files. The fixture ships one MANDATORY and one UI_LISTS bundle, creates the manager over them
 * and records the splash scene as the start. A typical test then arranges the backend's answer,
 * starts the check and runs frames until the game state is back at ABG_IDLE. The outcome is read
 * from the popup's states, the static bookkeeping, the request counts and the locations in the
 * local list.
 */
#include "game/core/bundles/ab_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/testing/ab_test_support.h"
#include "game/core/texts/texts_data.h"
#include "kiln/services/clock.h"
#include "kiln/services/crypto.h"

namespace nomzo {
namespace {

using namespace testing_support;
using Popup = MandatoryAssetBundlesPopupState;

// The online side as the request manager gives it, with the backend's list
// answer handed in by the test.
class TestOnline final : public AssetBundlesOnlineBridge {
public:
    // "0" does not count as a usable id, so with this default the check gives up before it asks
    // for a list. Tests that need the list step set another value, directly or through
    // BackendAnswers.
    std::string playerId = "0";
    bool playerRequestRunning = false;
    int resourceRequests = 0;
    std::function<void()> onResourceRequest;

    bool IsPlayerRequestInProgress() override { return playerRequestRunning; }
    std::string PlayerBackendId() override { return playerId; }
    // The hook runs inside the request call, so an answer can change the manager's state before
    // this returns. Without a hook the request stays unanswered.
    void Request_Resource_Get() override {
        ++resourceRequests;
        if (onResourceRequest) onResourceRequest();
    }
};

// Records and does nothing on its own. Steps the real popup takes after a button, showing
// DOWNLOADING and calling Retry, must be made by the test itself.
class TestPopup final : public AssetBundlesPopupBridge {
public:
    int opened = 0;
    int progressUpdates = 0;
    std::uint64_t freeDiskSpaceNeeded = 0;
    // The whole history is kept, so a test can also find a state that was shown only in passing,
    // such as DOWNLOADING before CLOSE.
    std::vector<Popup> states;

    void OpenMandatoryAssetBundlesPopup() override { ++opened; }
    void SetState(Popup newState) override { states.push_back(newState); }
    void UpdateProgress() override { ++progressUpdates; }
    void SetFreeDiskSpaceNeeded(std::uint64_t bytes) override { freeDiskSpaceNeeded = bytes; }
    Popup Last() const { return states.empty() ? Popup::NONE : states.back(); }
};

class AssetBundlesGameTest : public AssetBundlesTest {
protected:
    void SetUp() override {
        AssetBundlesTest::SetUp();
        // Install hands back the bridge that was there before. TearDown must put it back, because
        // online_ and popup_ are members of this fixture and die with it.
        previousOnline_ = AssetBundlesOnlineBridge::Install(&online_);
        previousPopup_ = AssetBundlesPopupBridge::Install(&popup_);
        engine_.scenes().AddProvider(
            [this](std::string_view name) -> kiln::SceneManager::SceneBuilder {
                // An empty builder means this provider does not know the scene; it answers for the
                // splash scene alone.
                if (name != AssetBundlesManager::kSplashSceneName) return {};
                return [this](kiln::Scene&) {
                    // Nothing is built: the count is all a test needs to tell whether the check
                    // reloaded the splash scene.
                    ++splashLoads_;
                    return kiln::Expected<void>{};
                };
            });

        texts_ = TextsBundle("mandatory_texts", "OK");
        lists_ = DataBundle("ui_lists");
        Ship(texts_, Group::MANDATORY);
        Ship(lists_, Group::UI_LISTS);
        // The list has to be written before MakeManager, so that the new manager starts with both
        // groups in its local list.
        WriteShippedList(MakeList({MakeGroup(Group::MANDATORY, {texts_.Entry()}),
                                   MakeGroup(Group::UI_LISTS, {lists_.Entry()})}));
        manager_ = MakeManager();
        // NeedToCheckMandatory demands a start in the splash scene; without this call the
        // assertion in StartCheck would fail.
        AssetBundlesManager::SetAwakedFrom(ABAwakedFrom::SPLASH_SCENE);
    }

    void TearDown() override {
        AssetBundlesOnlineBridge::Install(previousOnline_);
        AssetBundlesPopupBridge::Install(previousPopup_);
        AssetBundlesTest::TearDown();
    }

    // The base address a list gives for a group. Serve registers its files under the same path
    // plus the bundle name, for example /cdn/MANDATORY/mandatory_texts, so the two must be changed
    // together.
    std::string Address(Group group) const {
        return server_.Url("/cdn/" + std::string(kiln::EnumName(group)));
    }
    void Serve(Group group, const PackedBundle& bundle) {
        kiln::LoopbackAnswer answer;
        answer.body = bundle.Text();
        // Small pieces with pauses stretch a transfer out, which leaves room for progress reports
        // while it runs. A body of 5000 bytes goes out as 2048, 2048 and 904.
        answer.chunkBytes = 2048;
        answer.chunkPause = std::chrono::milliseconds(2);
        server_.SetAnswer("GET", "/cdn/" + std::string(kiln::EnumName(group)) + "/" + bundle.name,
                          answer);
    }
    // The backend answers the resource request with this list.
    void BackendAnswers(AssetBundlesList list) {
        online_.playerId = "4711";
        // The lambda owns its list and stays installed, so it can answer several checks with the
        // same content. It sets the downloading state first and then hands the list over, as one
        // step within the request.
        online_.onResourceRequest = [this, list = std::move(list)] {
            manager_->SetState(ABState::LIST_DOWNLOAD_IN_PROGRESS);
            manager_->UpdateAssetBundlesRMS(&list);
        };
    }
    // The backend has new MANDATORY texts and a new UI_LISTS bundle.
    void BackendHasNewBundles() {
        // Same name as the shipped bundle but other content, so the hash alone tells the manager
        // that this one is new.
        newTexts_ = TextsBundle("mandatory_texts", "OK, new");
        newLists_ = DataBundle("ui_lists_2", 5000);
        Serve(Group::MANDATORY, newTexts_);
        Serve(Group::UI_LISTS, newLists_);
        // The shipped ui_lists entry is repeated unchanged beside the new one. Only
        // mandatory_texts and ui_lists_2 are therefore left to download.
        BackendAnswers(MakeList({
            MakeGroup(Group::MANDATORY, {newTexts_.Entry()}, Address(Group::MANDATORY)),
            MakeGroup(Group::UI_LISTS, {lists_.Entry(), newLists_.Entry()},
                      Address(Group::UI_LISTS)),
        }));
    }
    void StartCheck() {
        // A failed ASSERT leaves only this helper, not the calling test. The game state would then
        // still be ABG_IDLE and CheckEnded would be true at once.
        ASSERT_TRUE(AssetBundlesManager::NeedToCheckMandatory());
        manager_->SetGameState(ABGameStates::CHECK_MANDATORY);
    }
    // ABG_IDLE is also the state before a check, so this means something only after StartCheck.
    bool CheckEnded() const { return manager_->GetGameState() == ABGameStates::ABG_IDLE; }
    // Runs the check until the popup shows `state` or the check ends.
    bool RunUntilPopup(Popup state) {
        // Also stops when the check ends, so a wrong outcome shows up without a long wait. A true
        // result does not prove that the state was reached; callers compare Last() afterwards.
        return RunUntil([&] { return popup_.Last() == state || CheckEnded(); });
    }

    TestOnline online_;
    TestPopup popup_;
    AssetBundlesOnlineBridge* previousOnline_ = nullptr;
    AssetBundlesPopupBridge* previousPopup_ = nullptr;
    int splashLoads_ = 0;
    PackedBundle texts_;
    PackedBundle lists_;
    PackedBundle newTexts_;
    PackedBundle newLists_;
};

TEST_F(AssetBundlesGameTest, TheFirstStartSceneWins) {
    AssetBundlesManager::SetAwakedFrom(ABAwakedFrom::MAIN_SCENE);
    EXPECT_EQ(AssetBundlesManager::GetAwakedFrom(), ABAwakedFrom::SPLASH_SCENE);
}

TEST_F(AssetBundlesGameTest, WithoutAPlayerIdTheCheckEndsAtOnceUncounted) {
    StartCheck();
    EXPECT_EQ(popup_.opened, 1);
    EXPECT_EQ(popup_.Last(), Popup::WAITING);
    // Opening the popup, showing WAITING and moving on to the id step all happen within
    // SetGameState, before any frame has run.
    EXPECT_EQ(manager_->GetGameSubState(), ABGameSubStates::MANDATORY__CHECK_FOR_PID);
    Frame();
    EXPECT_TRUE(CheckEnded());
    EXPECT_EQ(popup_.Last(), Popup::CLOSE);
    EXPECT_FALSE(AssetBundlesManager::IsMandatoryChecked());
    EXPECT_EQ(AssetBundlesManager::GetRemainingAttempts(), 3);
    EXPECT_EQ(online_.resourceRequests, 0);
}

TEST_F(AssetBundlesGameTest, TheCheckWaitsForALoginThatRuns) {
    online_.playerId = "4711";
    // The id is already usable here; the running player request alone holds the check back.
    online_.playerRequestRunning = true;
    StartCheck();
    Frames(3);
    EXPECT_EQ(manager_->GetGameSubState(), ABGameSubStates::MANDATORY__CHECK_FOR_PID);
    online_.playerRequestRunning = false;
    Frame();
    EXPECT_EQ(manager_->GetGameSubState(), ABGameSubStates::MANDATORY__DOWNLOAD_LIST);
}

TEST_F(AssetBundlesGameTest, UnchangedGroupsEndTheCheckWithoutDownloadsForAnHour) {
    // The fake clock takes milliseconds while the manager keeps seconds: 1'700'000'000'000 here is
    // read back as 1'700'000'000 below.
    kiln::FakeUtcClock clock(std::int64_t{1'700'000'000'000});
    // The same entries as in the shipped list, so the list is requested once and the server sees
    // no file request.
    BackendAnswers(MakeList({MakeGroup(Group::MANDATORY, {texts_.Entry()}),
                             MakeGroup(Group::UI_LISTS, {lists_.Entry()})}));
    StartCheck();
    ASSERT_TRUE(RunUntil([&] { return CheckEnded(); }));
    EXPECT_EQ(online_.resourceRequests, 1);
    EXPECT_TRUE(AssetBundlesManager::IsMandatoryChecked());
    EXPECT_EQ(AssetBundlesManager::GetLastTimeChecked(), 1'700'000'000);
    EXPECT_EQ(splashLoads_, 0);
    EXPECT_EQ(server_.RequestCount(), 0u);
    EXPECT_FALSE(AssetBundlesManager::NeedToCheckMandatory());

    // Exactly 3600 s after the check it still holds; at 3601 s it is owed again. A frame follows
    // each step so that Tick can act on the new time.
    clock.Advance(std::chrono::seconds(3600));
    Frame();
    EXPECT_FALSE(AssetBundlesManager::NeedToCheckMandatory());
    clock.Advance(std::chrono::seconds(1));
    Frame();
    EXPECT_TRUE(AssetBundlesManager::NeedToCheckMandatory());
}

TEST_F(AssetBundlesGameTest, ACheckThatDownloadsReloadsTheSplash) {
    BackendHasNewBundles();
    StartCheck();
    ASSERT_TRUE(RunUntil([&] { return CheckEnded(); }));
    EXPECT_TRUE(AssetBundlesManager::IsMandatoryChecked());
    EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_DONE);
    EXPECT_GT(popup_.progressUpdates, 0);
    EXPECT_NE(std::find(popup_.states.begin(), popup_.states.end(), Popup::DOWNLOADING),
              popup_.states.end());
    EXPECT_EQ(popup_.Last(), Popup::CLOSE);
    // The reload is looked for one frame after the check has ended.
    Frame();
    EXPECT_EQ(splashLoads_, 1);

    EXPECT_EQ(Entry(Group::MANDATORY, "mandatory_texts")->loc, Loc::DOWNLOADED);
    EXPECT_EQ(Entry(Group::UI_LISTS, "ui_lists")->loc, Loc::EMBEDDED);
    EXPECT_EQ(Entry(Group::UI_LISTS, "ui_lists_2")->loc, Loc::DOWNLOADED);
    // The shipped table says "OK", so this text can only come from the downloaded bundle, though
    // both have the same name.
    auto table = manager_->LoadAsset<TextsData>("TextsData_EN", "mandatory_texts");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->OK.str(), "OK, new");
}

TEST_F(AssetBundlesGameTest, ListFailuresEndTheCheckUncounted) {
    // The request failed (321), or the device was offline (322).
    for (const ABState failure :
         {ABState::LIST_DOWNLOAD_ERROR, ABState::LIST_DOWNLOAD_NO_INTERNET_ERROR}) {
        SCOPED_TRACE(kiln::EnumName(failure));
        online_.playerId = "4711";
        online_.onResourceRequest = [this, failure] { manager_->SetState(failure); };
        // The second round can start in the same fixture because the first one ended uncounted:
        // not checked, and still three attempts left.
        StartCheck();
        ASSERT_TRUE(RunUntil([&] { return CheckEnded(); }));
        EXPECT_FALSE(AssetBundlesManager::IsMandatoryChecked());
        EXPECT_EQ(AssetBundlesManager::GetRemainingAttempts(), 3);
        EXPECT_EQ(popup_.Last(), Popup::CLOSE);
    }
}

TEST_F(AssetBundlesGameTest, ThreeTryAgainsThenTheFourthFailureEndsTheCheck) {
    BackendHasNewBundles();
    kiln::LoopbackAnswer failing;
    failing.status = 500;
    // Must come after BackendHasNewBundles, which registers a good answer for the same path.
    server_.SetAnswer("GET", "/cdn/MANDATORY/mandatory_texts", failing);
    StartCheck();
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(RunUntilPopup(Popup::DOWNLOAD_ERROR));
        ASSERT_EQ(popup_.Last(), Popup::DOWNLOAD_ERROR);
        manager_->OnDownloadErrorTryAgain_FromPopup();
        EXPECT_EQ(popup_.Last(), Popup::WAITING_FOR_RETRY);
        // What the popup does a quarter second later.
        popup_.SetState(Popup::DOWNLOADING);
        manager_->Retry();
    }
    ASSERT_TRUE(RunUntil([&] { return CheckEnded(); }));
    EXPECT_EQ(popup_.Last(), Popup::CLOSE);
    EXPECT_FALSE(AssetBundlesManager::IsMandatoryChecked());
    EXPECT_EQ(AssetBundlesManager::GetRemainingAttempts(), 0);
    // One first try and three retries, all for mandatory_texts. The total covers the whole server,
    // so ui_lists_2 was not requested at all.
    EXPECT_EQ(server_.RequestCount(), 4u);
    // No check has completed in this run: the attempts come back at once.
    Frame();
    EXPECT_EQ(AssetBundlesManager::GetRemainingAttempts(), 3);
    EXPECT_EQ(splashLoads_, 0);
}

TEST_F(AssetBundlesGameTest, AFileThatIsNotABundleIsTriedAgainNotCountedAsDone) {
    BackendHasNewBundles();
    const std::string junk = "PK\x03\x04 not a bundle";
    AssetBundlesListElementAsset entry = newTexts_.Entry();
    // Hash and size are those of the junk itself, so the file passes the MD5 comparison and is
    // rejected only when it is opened as a bundle.
    entry.hash = kiln::crypto::Md5Hex(junk);
    entry.size = junk.size();
    kiln::LoopbackAnswer answer;
    answer.body = junk;
    server_.SetAnswer("GET", "/cdn/MANDATORY/mandatory_texts", answer);
    // Replaces the answer set by BackendHasNewBundles; with MANDATORY alone in the list, the junk
    // file is the only download.
    BackendAnswers(MakeList({MakeGroup(Group::MANDATORY, {entry}, Address(Group::MANDATORY))}));

    StartCheck();
    ASSERT_TRUE(RunUntilPopup(Popup::DOWNLOAD_ERROR));
    EXPECT_EQ(popup_.Last(), Popup::DOWNLOAD_ERROR);
    EXPECT_EQ(manager_->wrongBundle, std::vector<std::string>{"mandatory_texts"});
    EXPECT_FALSE(AssetBundlesManager::IsMandatoryChecked());
    // The rejection does not end the check while attempts remain: it waits for the player's
    // button.
    EXPECT_EQ(manager_->GetGameState(), ABGameStates::CHECK_MANDATORY);
}

TEST_F(AssetBundlesGameTest, WaitingStatesOfTheBundleStepAndTheirRetries) {
    kiln::FakeUtcClock clock(std::int64_t{1'700'000'000'000});
    BackendHasNewBundles();
    // One obstacle each: how it comes about, which popup state it must lead to, and what clears it
    // before the download is retried.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Popup shown;
        std::function<void()> answer;  // the player's button
    };
    const std::vector<Case> cases = {
        {"offline", [this] { SetReachability(ENetworkReachability::NOT_REACHABLE); },
         Popup::NO_INTERNET,
         [this] {
             SetReachability(ENetworkReachability::LOCAL_NETWORK);
             manager_->OnNoInternetTryAgain_FromPopup();
         }},
        {"disk full", [this] { freeBytes_ = 1000; }, Popup::DISK_SPACE_ERROR,
         [this] {
             // The bytes to free are both downloads plus the buffer, less what is free. With files
             // of 3000 and 5000 bytes that would be 8000 + buffer - 1000, or 7000 + buffer.
             EXPECT_EQ(popup_.freeDiskSpaceNeeded,
                       newTexts_.bytes.size() + newLists_.bytes.size() +
                           AssetBundlesSettingsAbstract::kMinDiskSpaceBuffer - 1000);
             // The cast comes before the shift because shifting a plain int by 40 would be
             // undefined. The space stays free for the cases after this one.
             freeBytes_ = std::uint64_t{1} << 40;
             manager_->OnDiskSpaceErrorTryAgain_FromPopup();
         }},
        {"mobile data", [this] { SetReachability(ENetworkReachability::MOBILE_DATA); },
         Popup::MOBILE_DATA_WARNING, [this] { manager_->OnMobileDataWarningOk_FromPopup(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The conditions change once the list has arrived.
        auto answerList = online_.onResourceRequest;
        // c is captured by reference and answerList by copy. The plain answer is put back at the
        // end of each round; otherwise the next wrapper would enclose this one and arrange its
        // obstacle as well.
        online_.onResourceRequest = [&, answerList] {
            answerList();
            c.arrange();
        };
        // The last check is over an hour old: it is owed again.
        clock.Advance(std::chrono::seconds(3601));
        Frame();
        manager_->RestoreGroupFromEmbedded(Group::MANDATORY, false, false);
        manager_->RestoreGroupFromEmbedded(Group::UI_LISTS, false, false);
        // The restore left the hashes as shipped, so the backend's list is new again.
        StartCheck();
        ASSERT_TRUE(RunUntilPopup(c.shown));
        ASSERT_EQ(popup_.Last(), c.shown);
        c.answer();
        EXPECT_EQ(popup_.Last(), Popup::WAITING_FOR_RETRY);
        popup_.SetState(Popup::DOWNLOADING);
        manager_->Retry();
        ASSERT_TRUE(RunUntil([&] { return CheckEnded(); }));
        EXPECT_TRUE(AssetBundlesManager::IsMandatoryChecked());
        EXPECT_EQ(Entry(Group::UI_LISTS, "ui_lists_2")->loc, Loc::DOWNLOADED);
        online_.onResourceRequest = answerList;
        SetReachability(ENetworkReachability::LOCAL_NETWORK);
    }
}

TEST_F(AssetBundlesGameTest, GameResources) {
    const PackedBundle maze = DataBundle("maze_7");
    const PackedBundle fruits = DataBundle("fruits_7");
    Serve(Group::GAME, maze);
    Serve(Group::FRUITS, fruits);
    manager_->UpdateResourcesList(
        MakeList({MakeGroup(Group::GAME, {maze.Entry()}, Address(Group::GAME)),
                  MakeGroup(Group::FRUITS, {fruits.Entry()}, Address(Group::FRUITS))})
            .ToJsonText());
    EXPECT_FALSE(manager_->NeedToUpdateResourcesList());

    GameResourcesData resources;
    resources.game = "maze_7";
    resources.fruits = "fruits_7";
    // A name the local list does not know. It neither spoils AreGameResourcesOK nor appears among
    // the downloads.
    resources.pellets = "not_listed";
    EXPECT_FALSE(manager_->AreGameResourcesOK(nullptr, false));
    const GameResourcesData none;
    EXPECT_FALSE(manager_->AreGameResourcesOK(&none, false));
    // With false it is enough that the maze bundle is listed; with true it must also be available,
    // which it is not before the download.
    EXPECT_TRUE(manager_->AreGameResourcesOK(&resources, false));
    EXPECT_FALSE(manager_->AreGameResourcesOK(&resources, true));
    auto list = manager_->GetGameResourcesToDownload(&resources);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->at(0).elementName, "maze_7");
    EXPECT_EQ(list->at(1).elementName, "fruits_7");

    // Silent on mobile data; a list arriving meanwhile waits for the end.
    SetReachability(ENetworkReachability::MOBILE_DATA);
    manager_->DownloadGameResources(list);
    EXPECT_EQ(manager_->GetGameState(), ABGameStates::DOWNLOAD_GAME);
    const PackedBundle ghosts = DataBundle("ghosts_7");
    manager_->UpdateResourcesList(
        MakeList({MakeGroup(Group::GHOSTS, {ghosts.Entry()}, Address(Group::GHOSTS))})
            .ToJsonText());
    EXPECT_TRUE(manager_->NeedToUpdateResourcesList());
    ASSERT_TRUE(RunUntil([&] { return manager_->GetGameState() == ABGameStates::ABG_IDLE; }));
    // No question about mobile data was raised, and the flag that suppresses it is off again
    // afterwards, so later downloads are not affected.
    EXPECT_TRUE(manager_->mobileData.empty());
    EXPECT_TRUE(popup_.states.empty());
    EXPECT_FALSE(manager_->ignoreWaitingForUserConfirmationToUseMobileData);
    EXPECT_TRUE(manager_->AreGameResourcesOK(&resources, true));
    EXPECT_EQ(manager_->GetGameResourcesToDownload(&resources), nullptr);
    EXPECT_FALSE(manager_->NeedToUpdateResourcesList());
    // The waiting list was merged on the return to ABG_IDLE; its bundle is now known but not yet
    // fetched.
    EXPECT_EQ(Entry(Group::GHOSTS, "ghosts_7")->loc, Loc::TO_DOWNLOAD);

    // A game download ends at its first error.
    resources.ghosts = "ghosts_7";
    SetReachability(ENetworkReachability::NOT_REACHABLE);
    // The maze and fruits bundles are present by now, so ghosts_7 is the only one left to fetch.
    manager_->DownloadGameResources(manager_->GetGameResourcesToDownload(&resources));
    Frame();
    EXPECT_EQ(manager_->GetGameState(), ABGameStates::ABG_IDLE);
    EXPECT_EQ(manager_->GetState(), ABState::BUNDLES_DOWNLOAD_NO_INTERNET_ERROR);
}

TEST_F(AssetBundlesGameTest, AnUnreadableListTextIsDropped) {
    manager_->UpdateResourcesList("{not json");
    // The text is dropped even though it could not be merged; if it were kept, it would be tried
    // again at each entry into ABG_IDLE.
    EXPECT_FALSE(manager_->NeedToUpdateResourcesList());
    EXPECT_EQ(manager_->GetState(), ABState::READY_TO_USE);
    EXPECT_TRUE(manager_->finished.empty());
}

TEST_F(AssetBundlesGameTest, AListOfGroupsAbove511IsMergedLikeAnyOther) {
    // The backend's other keys are ignored; the received groups are the
    // groups to update, whatever their numbers.
    manager_->UpdateResourcesList(
        R"({"mazes": [], "resources": [{"type": 512, "assets_hash": "x", "assets": []}]})");
    EXPECT_EQ(manager_->GetState(), ABState::LIST_DOWNLOAD_DONE);
    EXPECT_EQ(manager_->finished, std::vector<DownloadType>{DownloadType::LIST});
    ASSERT_TRUE(manager_->GetAssetBundlesGroupsTypeListToUpdate());
    EXPECT_EQ(*manager_->GetAssetBundlesGroupsTypeListToUpdate(),
              AssetBundlesManager::GroupTypeList{Group::IGNORED_GENERIC});
    // The merge also reaches the stored list, even for a group without a single asset.
    const auto stored = ReadStoredList();
    ASSERT_TRUE(stored);
    ASSERT_TRUE(stored->FindListElement(Group::IGNORED_GENERIC));
    EXPECT_EQ(stored->FindListElement(Group::IGNORED_GENERIC)->assets_hash, "x");
}

TEST_F(AssetBundlesGameTest, StopAndStart) {
    manager_->ForceStop();
    // ForceStop only asks for the stop; it is complete after the next frame.
    EXPECT_FALSE(manager_->IsCompletelyStopped());
    Frame();
    EXPECT_TRUE(manager_->IsCompletelyStopped());
    manager_->ForceStart();
    EXPECT_EQ(manager_->GetGameState(), ABGameStates::ABG_IDLE);
    EXPECT_EQ(manager_->GetStopDownloadsState(),
              AssetBundlesManagerAbstract::StopDownloadsState::NONE);
}

TEST_F(AssetBundlesGameTest, TheResourcesQueryNamesTheLocalHashes) {
    const std::string h1 = manager_->GetRMS()->FindListElement(Group::MANDATORY)->assets_hash;
    const std::string h2 = manager_->GetRMS()->FindListElement(Group::UI_LISTS)->assets_hash;
    const AssetBundlesManager::GroupTypeList groups = {Group::MANDATORY, Group::UI_LISTS,
                                                       Group::NOMZO};
    // Pairs follow the order of the groups passed in, not their numbers, so 33 stands before 32.
    // NOMZO is missing from the local list and gets 0 for its hash.
    EXPECT_EQ(AssetBundlesManager::ComputeResourcesURI(&groups),
              "/1/Android?1=" + h1 + "&33=" + h2 + "&32=0");
    EXPECT_EQ(AssetBundlesManager::ComputeResourcesURI(nullptr), "");
}

}  // namespace
}  // namespace nomzo
