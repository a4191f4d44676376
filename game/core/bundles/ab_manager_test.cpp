/*
 * Checks how the manager arrives at its state list when it starts, and how it later restores
 * groups and stops downloads. Each start test first writes the files the manager will find, such
 * as a shipped list, a stored list or downloads, and only then creates the manager, because the
 * start is what reads them. The outcome is checked both in memory and on disk. Tests that start
 * several managers in a loop remove the old one completely between rounds, since a second living
 * manager destroys itself.
 */
#include "game/core/bundles/ab_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/testing/ab_test_support.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

using namespace testing_support;

class AssetBundlesManagerStartTest : public AssetBundlesTest {
protected:
    // The shipped list: MANDATORY with the text bundle, UI_LISTS with one.
    void ShipDefaultList() {
        texts_ = TextsBundle("mandatory_texts", "OK");
        lists_ = DataBundle("ui_lists");
        Ship(texts_, Group::MANDATORY);
        Ship(lists_, Group::UI_LISTS);
        // Kept as a member so that tests can alter it and write it again, or compare the manager's
        // list with it.
        shipped_ = MakeList({MakeGroup(Group::MANDATORY, {texts_.Entry()}),
                             MakeGroup(Group::UI_LISTS, {lists_.Entry()})});
        WriteShippedList(shipped_);
    }

    PackedBundle texts_;
    PackedBundle lists_;
    AssetBundlesList shipped_;
};

TEST_F(AssetBundlesManagerStartTest, FirstStartBuildsTheStateListFromTheShippedOne) {
    ShipDefaultList();
    // The shipped entries are copied as EMBEDDED whatever they say.
    shipped_.resources->at(1).assets->at(0).loc = Loc::TO_DOWNLOAD;
    // The altered list has to be on disk before the manager is made, as the start reads the file.
    WriteShippedList(shipped_);

    auto* manager = MakeManager();
    EXPECT_EQ(manager->GetState(), ABState::READY_TO_USE);
    EXPECT_EQ(AssetBundlesManager::Instance(), manager);
    const AssetBundlesRMS* list = manager->GetRMS();
    ASSERT_TRUE(list && list->resources);
    ASSERT_EQ(list->resources->size(), 2u);
    EXPECT_EQ(list->version, 1);
    EXPECT_EQ(list->lastAppVersion, AppInfo::AppVersion());
    for (const AssetBundlesListElement& group : *list->resources) {
        const AssetBundlesListElement* from = shipped_.FindListElement(group.type);
        ASSERT_TRUE(from);
        // The group hash is taken over from the shipped list, even where the loc of an entry was
        // changed on the way.
        EXPECT_EQ(group.assets_hash, from->assets_hash);
        for (const auto& entry : *group.assets) EXPECT_EQ(entry.loc, Loc::EMBEDDED);
    }

    // Stored scrambled, and read back the same at the next start.
    auto text = kiln::Files::ReadText(StateFile());
    ASSERT_TRUE(text.Ok());
    // A leading '0' marks a plain envelope, so any other first character means the text was stored
    // scrambled.
    EXPECT_NE(text.value.front(), '0');
    auto stored = ReadStoredList();
    ASSERT_TRUE(stored);
    // Comparing the JSON texts covers the written fields in one go, so a value lost in saving or
    // reading shows up here.
    EXPECT_EQ(stored->ToJsonText(), list->ToJsonText());
}

TEST_F(AssetBundlesManagerStartTest, WithoutAShippedListTheNewListIsEmpty) {
    auto* manager = MakeManager();
    ASSERT_TRUE(manager->GetRMS() && manager->GetRMS()->resources);
    EXPECT_TRUE(manager->GetRMS()->resources->empty());
    // Even an empty list is saved, so the next start finds a stored one.
    EXPECT_TRUE(kiln::Files::FileExists(StateFile()));
}

TEST_F(AssetBundlesManagerStartTest, WithoutTheDataAssetTheManagerNeverBecomesReady) {
    // The false withholds the data asset. The frames that follow give the manager time to recover,
    // which it must not do.
    auto* manager = MakeManager(std::nullopt, false);
    Frames(5);
    EXPECT_EQ(manager->GetState(), ABState::AWAKE_ERROR);
    EXPECT_FALSE(manager->IsReadyToUse());
    EXPECT_EQ(manager->GetRMS(), nullptr);
}

TEST_F(AssetBundlesManagerStartTest, AKeptListIsUsedAsStored) {
    ShipDefaultList();
    AssetBundlesRMS stored(1);
    // The stored list lacks UI_LISTS and marks the text bundle TO_DOWNLOAD, unlike the shipped
    // list, so any merge at the start would show in the comparison below.
    stored.resources = {MakeGroup(Group::MANDATORY, {texts_.Entry(Loc::TO_DOWNLOAD)})};
    WriteStoredList(stored, false);

    auto* manager = MakeManager();
    EXPECT_EQ(manager->GetRMS()->ToJsonText(), stored.ToJsonText());
    // The entry still waits for its download according to the stored list, and that alone makes
    // the group incomplete, although the app ships the file.
    EXPECT_FALSE(manager->CheckGroupIntegrity(Group::MANDATORY));
}

TEST_F(AssetBundlesManagerStartTest, AListOfAnotherVersionIsReplacedAndItsDownloadsDeleted) {
    // One version below the manager's own 1 and one above it: both differ, so a newer list is
    // replaced just like an older one.
    for (const int version : {0, 2}) {
        SCOPED_TRACE(version);
        ShipDefaultList();
        AssetBundlesRMS stored(version);
        stored.resources = {MakeGroup(Group::GAME, {DataBundle("maze_1").Entry(Loc::DOWNLOADED)})};
        WriteStoredList(stored);
        WriteFile(DownloadFolder(Group::GAME, version) / "maze_1", {1, 2, 3});
        // This file lies in the folder of version 1 and has to survive, which shows that only the
        // folder of the replaced list's version is deleted.
        WriteFile(DownloadFolder(Group::GAME, 1) / "keep", {1});

        auto* manager = MakeManager();
        EXPECT_FALSE(kiln::Files::FolderExists(StateFolder() / ("v" + std::to_string(version))));
        EXPECT_TRUE(kiln::Files::FileExists(DownloadFolder(Group::GAME, 1) / "keep"));
        EXPECT_EQ(manager->GetRMS()->version, 1);
        // The two groups are the shipped MANDATORY and UI_LISTS. The stored GAME group is not
        // carried over.
        EXPECT_EQ(manager->GetRMS()->resources->size(), 2u);
        EXPECT_EQ(manager->GetRMS()->FindListElement(Group::GAME), nullptr);

        // The next round needs a fresh start: the old manager is destroyed at once, the fixture
        // forgets its pointer to it, and the static state is reset so that the new manager becomes
        // the instance.
        kiln::DestroyImmediate(&manager->gameObject());
        manager_ = nullptr;
        AssetBundlesManager::ResetForTests();
    }
}

TEST_F(AssetBundlesManagerStartTest, AnAppUpdateMergesTheShippedList) {
    ShipDefaultList();
    // Same name as the shipped text bundle but different content, so the hash checked later tells
    // which of the two copies won.
    const PackedBundle newTexts = TextsBundle("mandatory_texts", "OK (downloaded)");
    const PackedBundle gone = DataBundle("no_longer_shipped");
    const PackedBundle download = DataBundle("maze_download");

    AssetBundlesRMS stored(1);
    // A lastAppVersion other than the running app's is what makes this start count as an app
    // update.
    stored.lastAppVersion = "0.0.1-old";
    stored.resources = {
        // Downloaded before, shipped now: the shipped copy wins.
        MakeGroup(Group::MANDATORY, {newTexts.Entry(Loc::DOWNLOADED), gone.Entry(Loc::EMBEDDED)}),
        // A download of a group the app does not ship stays.
        MakeGroup(Group::GAME, {download.Entry(Loc::DOWNLOADED)}),
    };
    WriteStoredList(stored);
    WriteFile(DownloadFolder(Group::MANDATORY) / "mandatory_texts", newTexts.bytes);
    WriteFile(DownloadFolder(Group::GAME) / "maze_download", download.bytes);

    auto* manager = MakeManager();
    const AssetBundlesRMS* list = manager->GetRMS();
    EXPECT_EQ(list->lastAppVersion, AppInfo::AppVersion());

    const AssetBundlesListElement* mandatory = list->FindListElement(Group::MANDATORY);
    ASSERT_TRUE(mandatory);
    // Two stored entries become one: no_longer_shipped was EMBEDDED, and the app no longer brings
    // its file.
    ASSERT_EQ(mandatory->assets->size(), 1u);
    EXPECT_EQ(mandatory->assets->at(0).hash, texts_.md5);
    EXPECT_EQ(mandatory->assets->at(0).loc, Loc::EMBEDDED);
    EXPECT_EQ(mandatory->assets_hash, shipped_.FindListElement(Group::MANDATORY)->assets_hash);
    // With the shipped copy in use, the downloaded file of the same name has no entry left and is
    // removed.
    EXPECT_FALSE(kiln::Files::FileExists(DownloadFolder(Group::MANDATORY) / "mandatory_texts"));

    EXPECT_TRUE(list->FindListElement(Group::UI_LISTS));
    ASSERT_TRUE(list->FindListElement(Group::GAME));
    EXPECT_EQ(list->FindListElement(Group::GAME)->assets->at(0).loc, Loc::DOWNLOADED);
    EXPECT_TRUE(kiln::Files::FileExists(DownloadFolder(Group::GAME) / "maze_download"));

    // The merged list is saved during the start, so the next start with the same app version finds
    // it in place.
    auto saved = ReadStoredList();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ToJsonText(), list->ToJsonText());
}

TEST_F(AssetBundlesManagerStartTest, ADamagedStateListIsSetAsideAndRebuilt) {
    // The cases fail at different depths: in the envelope, in the JSON syntax, in the shape of the
    // document and in the type of a field.
    const std::vector<std::string> damaged = {
        "x!!not base64!!",                     // scrambled, but not Base64
        "0{\"version\": 1, \"resources\": [",  // plain, cut short
        "0[1, 2, 3]",                          // plain JSON, but not a list
        "0{\"version\": \"one\"}",             // a field of the wrong type
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        ShipDefaultList();
        WriteText(StateFile(), text);
        // The damaged list can no longer say which downloads exist, so this file stands for one
        // that has lost its entry.
        WriteFile(DownloadFolder(Group::GAME) / "maze_1", {1, 2, 3});

        auto* manager = MakeManager();
        ASSERT_TRUE(manager->IsReadyToUse());
        EXPECT_EQ(manager->GetRMS()->resources->size(), 2u);
        // Nothing lists the old downloads any more.
        EXPECT_FALSE(kiln::Files::FolderExists(StateFolder() / "v1"));
        auto aside = kiln::Files::ReadText(StateFolder() / "assetBundlesList.rms.unreadable");
        // The unreadable text is kept unchanged under another name, while a new readable list
        // takes its place in the state file.
        ASSERT_TRUE(aside.Ok());
        EXPECT_EQ(aside.value, text);
        EXPECT_TRUE(ReadStoredList());

        kiln::DestroyImmediate(&manager->gameObject());
        manager_ = nullptr;
        AssetBundlesManager::ResetForTests();
    }
}

TEST_F(AssetBundlesManagerStartTest, ADamagedShippedListIsAnError) {
    // Its envelope, or the text inside it: both say so as an error, and the
    // manager is ready with what it has.
    for (const std::string text : {"x!!not base64!!", "0{\"version\": 1, \"resources\": ["}) {
        SCOPED_TRACE(text);
        WriteText(ShippedFolder() / "assetBundlesList.json", text);
        // The capture has to exist before the manager, because the error is logged during the
        // start.
        kiln::Log::Capture log;
        auto* manager = MakeManager();
        ASSERT_TRUE(manager->IsReadyToUse());
        EXPECT_TRUE(manager->GetRMS()->resources->empty());
        EXPECT_TRUE(log.Sink().Contains("shipped bundle list unreadable", kiln::LogLevel::Error));
        // The problem text names the file concerned, and the whole text is printed if the
        // expectation fails.
        EXPECT_NE(manager->GetShippedListProblem().find("assetBundlesList.json"), std::string::npos)
            << manager->GetShippedListProblem();

        kiln::DestroyImmediate(&manager->gameObject());
        manager_ = nullptr;
        AssetBundlesManager::ResetForTests();
        // Without this the second round would find the list stored by the first one and would not
        // build a new one from the shipped list.
        kiln::Files::DeleteFolder(StateFolder());
    }
}

TEST_F(AssetBundlesManagerStartTest, ASecondManagerDestroysItself) {
    ShipDefaultList();
    auto* first = MakeManager();
    kiln::GameObject* second = kiln::GameObject::Create("AssetBundlesManager (2)");
    second->AddComponent<RecordingAssetBundlesManager>();
    // The handle turns false once the object is destroyed. The plain pointer would dangle and
    // could not be asked.
    kiln::Handle<kiln::GameObject> handle(second);
    // The second manager is removed in the course of a frame, so the check has to wait for one.
    Frame();
    EXPECT_FALSE(handle);
    EXPECT_EQ(AssetBundlesManager::Instance(), first);
    EXPECT_EQ(first->GetState(), ABState::READY_TO_USE);
}

TEST_F(AssetBundlesManagerStartTest, GroupIntegrity) {
    ShipDefaultList();
    auto* manager = MakeManager();
    AssetBundlesList received =
        MakeList({MakeGroup(Group::UI_LISTS, {lists_.Entry(), DataBundle("new_list").Entry()})});
    // The null list picks the default groups, and the last expectation relies on UI_LISTS being
    // one of them.
    manager->PrepareList(nullptr);
    manager->UpdateAssetBundlesRMS(&received);

    // A group that is not in the list has no missing files and so counts as complete.
    EXPECT_TRUE(manager->CheckGroupIntegrity(Group::GAME));       // absent
    EXPECT_TRUE(manager->CheckGroupIntegrity(Group::MANDATORY));  // all shipped
    EXPECT_FALSE(manager->CheckGroupIntegrity(Group::UI_LISTS));  // one TO_DOWNLOAD
}

TEST_F(AssetBundlesManagerStartTest, RestoreFromTheShippedCopy) {
    ShipDefaultList();
    const PackedBundle a = DataBundle("extra_a");
    const PackedBundle b = DataBundle("extra_b");
    AssetBundlesRMS stored(1);
    // Each group stands for one case: MANDATORY has a shipped copy, COFFEEBREAKS has entries but
    // no shipped copy, and FRUITS has neither.
    stored.resources = {
        MakeGroup(Group::MANDATORY, {a.Entry(Loc::DOWNLOADED), b.Entry(Loc::TO_DOWNLOAD)}),
        MakeGroup(Group::COFFEEBREAKS, {a.Entry(Loc::DOWNLOADED), b.Entry(Loc::DOWNLOADED_OLD)}),
        MakeGroup(Group::FRUITS, {}),
    };
    WriteStoredList(stored);
    // Both groups get files of the same names in folders of their own, so a deletion in one group
    // must not be mistaken for one in the other.
    for (Group g : {Group::MANDATORY, Group::COFFEEBREAKS}) {
        WriteFile(DownloadFolder(g) / "extra_a", a.bytes);
        WriteFile(DownloadFolder(g) / "extra_b", b.bytes);
    }
    auto* manager = MakeManager();

    // A shipped group replaces the local one; the downloads go.
    manager->RestoreGroupFromEmbedded(Group::MANDATORY, true, false);
    EXPECT_TRUE(manager->CheckGroupIntegrity(Group::MANDATORY));
    const AssetBundlesListElement* mandatory = manager->GetRMS()->FindListElement(Group::MANDATORY);
    ASSERT_EQ(mandatory->assets->size(), 1u);
    EXPECT_EQ(mandatory->assets->at(0).name, "mandatory_texts");
    EXPECT_EQ(mandatory->assets_hash, shipped_.FindListElement(Group::MANDATORY)->assets_hash);
    EXPECT_FALSE(kiln::Files::FileExists(DownloadFolder(Group::MANDATORY) / "extra_a"));
    // Only the file of the DOWNLOADED entry is deleted. The entry of extra_b was TO_DOWNLOAD, so
    // its file does not count as a download and stays.
    EXPECT_TRUE(kiln::Files::FileExists(DownloadFolder(Group::MANDATORY) / "extra_b"));

    // No shipped group: emptied, with the empty list's hash, and saved.
    manager->RestoreGroupFromEmbedded(Group::COFFEEBREAKS, true, false);
    const AssetBundlesListElement* breaks = manager->GetRMS()->FindListElement(Group::COFFEEBREAKS);
    ASSERT_TRUE(breaks && breaks->assets);
    EXPECT_TRUE(breaks->assets->empty());
    // The expected hash is computed from an empty group of the same type, so the test does not
    // depend on a fixed value.
    AssetBundlesListElement empty(Group::COFFEEBREAKS);
    empty.UpdateAssetsHash(AssetBundlesUtils());
    EXPECT_EQ(breaks->assets_hash, empty.assets_hash);
    EXPECT_FALSE(kiln::Files::FileExists(DownloadFolder(Group::COFFEEBREAKS) / "extra_a"));
    // An entry marked DOWNLOADED_OLD also has a downloaded file, so this one is deleted, unlike
    // the TO_DOWNLOAD one above.
    EXPECT_FALSE(kiln::Files::FileExists(DownloadFolder(Group::COFFEEBREAKS) / "extra_b"));
    auto saved = ReadStoredList();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->ToJsonText(), manager->GetRMS()->ToJsonText());

    // An empty group and no shipped copy: nothing changes, nothing is saved.
    std::filesystem::remove(StateFile());
    // The state file was removed just before, so its return would give away a save.
    manager->RestoreGroupFromEmbedded(Group::FRUITS, true, false);
    EXPECT_FALSE(kiln::Files::FileExists(StateFile()));
}

TEST_F(AssetBundlesManagerStartTest, StopRequestsWaitForTheTransferToEnd) {
    auto* manager = MakeManager();
    // The state is set by hand to stand for a running transfer; no download takes place.
    manager->SetState(ABState::LIST_DOWNLOAD_IN_PROGRESS);
    manager->DisableDownloads();
    Frames(2);
    EXPECT_EQ(manager->GetStopDownloadsState(),
              AssetBundlesManagerAbstract::StopDownloadsState::TRY_TO_STOP);
    // Once the state leaves LIST_DOWNLOAD_IN_PROGRESS, even through an error, the waiting stop
    // request is completed within a frame.
    manager->SetState(ABState::LIST_DOWNLOAD_ERROR);
    Frame();
    EXPECT_EQ(manager->GetStopDownloadsState(),
              AssetBundlesManagerAbstract::StopDownloadsState::STOPPED);
    // A second request after the stop changes nothing; it does not fall back to TRY_TO_STOP.
    manager->DisableDownloads();
    EXPECT_EQ(manager->GetStopDownloadsState(),
              AssetBundlesManagerAbstract::StopDownloadsState::STOPPED);
    manager->EnableDownloads();
    EXPECT_EQ(manager->GetStopDownloadsState(),
              AssetBundlesManagerAbstract::StopDownloadsState::NONE);
}

}  // namespace
}  // namespace nomzo
