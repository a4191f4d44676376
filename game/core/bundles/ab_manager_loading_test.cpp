/*
 * Exercises bundle loading through a real manager, from finding an entry by name to reading
 * assets, opening scenes and unloading. The fixture ships real bundle files with a list naming
 * them, then starts the manager on that list. Synchronous calls are checked directly, while
 * coroutines run on a host component and are driven frame by frame until they set a flag. Results
 * of routines are written into variables of the test body, which therefore has to wait for the
 * flag before it ends.
 */
#include "game/core/bundles/ab_loading.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/core/testing/ab_test_support.h"
#include "game/core/texts/texts_data.h"
#include "kiln/core/routine.h"
#include "kiln/core/scene.h"
#include "kiln/render/texture.h"

namespace nomzo {
namespace {

using namespace testing_support;

// A component to run routines on.
class RoutineHost : public kiln::Component {};

class AssetBundlesLoadingTest : public AssetBundlesTest {
protected:
    void SetUp() override {
        AssetBundlesTest::SetUp();
        texts_ = TextsBundle("mandatory_texts", "OK from the bundle");
        scene_ = SceneBundle("mandatory_scene", "sc_Main");
        Ship(texts_, Group::MANDATORY);
        Ship(scene_, Group::MANDATORY);
        // GAME loads as a whole: one bundle there still needs its download.
        maze_ = DataBundle("maze_1");
        Ship(maze_, Group::GAME);
        // The fruits_1 bundle is listed but never passed to Ship, which gives the tests an entry
        // that has no file behind it.
        WriteShippedList(MakeList({
            MakeGroup(Group::MANDATORY, {texts_.Entry(), scene_.Entry()}),
            MakeGroup(Group::GAME, {maze_.Entry()}),
            MakeGroup(Group::FRUITS, {DataBundle("fruits_1").Entry()}),
        }));
        // The manager comes last because it builds its own list from the shipped one when it
        // starts.
        manager_ = MakeManager();
    }

    // The host is created on the first call and reused, so tests without routines never make one.
    kiln::RoutineHandle Run(kiln::Routine routine) {
        if (!host_) {
            // Survives the scene loads the routines make.
            kiln::GameObject* object = kiln::GameObject::Create("host");
            engine_.DontDestroyOnLoad(object);
            host_ = object->AddComponent<RoutineHost>();
        }
        return host_->StartRoutine(std::move(routine), "test");
    }

    PackedBundle texts_;
    PackedBundle scene_;
    PackedBundle maze_;
    // A plain pointer, since the engine's object owns the component.
    RoutineHost* host_ = nullptr;
};

TEST_F(AssetBundlesLoadingTest, TheTextTableLoadsFromItsBundle) {
    auto table = manager_->LoadAsset<TextsData>("TextsData_EN", "mandatory_texts");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->OK.str(), "OK from the bundle");
    EXPECT_EQ(table->name(), "TextsData_EN");
    // The document itself is there too.
    EXPECT_TRUE(manager_->LoadAsset<kiln::DataAsset>("TextsData_EN", "mandatory_texts"));
    // Once loaded, the group form finds it; another type or name does not.
    EXPECT_TRUE(manager_->LoadAsset<TextsData>("TextsData_EN", Group::MANDATORY));
    // The name is right and the bundle is loaded, but the type is neither served under this name
    // nor known to a reader, so the answer is null.
    EXPECT_FALSE(manager_->LoadAsset<kiln::Texture>("TextsData_EN", Group::MANDATORY));
    EXPECT_FALSE(manager_->LoadAsset<TextsData>("TextsData_FR", "mandatory_texts"));
}

TEST_F(AssetBundlesLoadingTest, LookupsFindOnlyWhatIsThere) {
    // The element and group forms load no bundle.
    const AssetBundlesListElementAsset* texts =
        manager_->GetAssetBundleElement("mandatory_texts", false);
    ASSERT_TRUE(texts);
    EXPECT_FALSE(manager_->LoadAsset<TextsData>("TextsData_EN", texts));
    EXPECT_FALSE(manager_->LoadAsset<TextsData>("TextsData_EN", Group::MANDATORY));
    EXPECT_FALSE(texts->assetBundle);

    // Names are exact.
    EXPECT_EQ(manager_->GetAssetBundleElement("Mandatory_Texts", true), nullptr);
    // An entry without a file is found but gives nothing.
    const AssetBundlesListElementAsset* fruits = manager_->GetAssetBundleElement("fruits_1", true);
    ASSERT_TRUE(fruits);
    EXPECT_FALSE(fruits->assetBundle);
    EXPECT_FALSE(manager_->LoadAsset<kiln::DataAsset>("fruits_1", "fruits_1"));
}

TEST_F(AssetBundlesLoadingTest, AGroupLoadedAsAWholeNeedsAllItsFiles) {
    // The received list keeps maze_1 and adds maze_2, for which there is no file.
    AssetBundlesList received =
        MakeList({MakeGroup(Group::GAME, {maze_.Entry(), DataBundle("maze_2").Entry()})});
    // The update is limited to GAME, so the other shipped groups stay out of the merge.
    manager_->PrepareList(std::make_shared<AssetBundlesManagerAbstract::GroupTypeList>(
        AssetBundlesManagerAbstract::GroupTypeList{Group::GAME}));
    manager_->UpdateAssetBundlesRMS(&received);

    EXPECT_FALSE(manager_->LoadAllAssetBundleFromGroup(Group::GAME));
    // Asking with loading switched on leads back to the group as a whole. The file of maze_1 is
    // present, but the missing maze_2 keeps it from being loaded.
    const AssetBundlesListElementAsset* maze = manager_->GetAssetBundleElement("maze_1", true);
    ASSERT_TRUE(maze);
    EXPECT_FALSE(maze->assetBundle);
    EXPECT_TRUE(manager_->LoadAllAssetBundleFromGroup(Group::NOMZO));  // not in the list
}

TEST_F(AssetBundlesLoadingTest, TheMainSceneLoadsFromItsBundle) {
    const std::string path = AssetBundlesManager::GetScenePath("sc_Main", "mandatory_scene");
    EXPECT_EQ(path, "scenes/sc_Main.kiln");
    // The search is for "sc_Mai.kiln", which the path does not contain, so a name cut short at its
    // end finds nothing.
    EXPECT_EQ(AssetBundlesManager::GetScenePath("sc_Mai", "mandatory_scene"), "");
    // Any path that contains the name followed by the extension.
    EXPECT_EQ(AssetBundlesManager::GetScenePath("Main", "mandatory_scene"), path);
    EXPECT_EQ(AssetBundlesManager::GetScenePath("sc_Main", "mandatory_texts"), "");
    EXPECT_FALSE(AssetBundlesManager::LoadScene("", kiln::SceneLoadMode::Single));

    ASSERT_TRUE(AssetBundlesManager::LoadScene(path, kiln::SceneLoadMode::Single));
    // Checking the active scene shows that the full path was reduced to the name the engine knows
    // the scene by.
    EXPECT_EQ(engine_.scenes().activeScene().name(), "sc_Main");
    EXPECT_TRUE(kiln::GameObject::Find("sc_Main_root"));
    // The manager survived the load.
    EXPECT_EQ(AssetBundlesManager::Instance(), manager_);
}

// What the routine below found; it lives in the test, since a coroutine
// must not reach into the closure that made it.
struct LoadResults {
    std::shared_ptr<TextsData> table;
    std::optional<std::string> path;
    // Starts with a value so that nullopt at the end can only come from the lookup.
    std::optional<std::string> missing = "not asked yet";
    bool heldBack = false;
    bool finished = false;
};

// The results are written through a plain pointer, so the struct has to outlive the routine; the
// test waits for finished before it leaves.
kiln::Routine LoadTextsAndScene(AssetBundlesManager* manager, LoadResults* out) {
    out->table = co_await manager->LoadAssetAsync<TextsData>("TextsData_EN", "mandatory_texts");
    out->path = co_await AssetBundlesManager::GetScenePathAsync("sc_Main", "mandatory_scene");
    out->missing = co_await AssetBundlesManager::GetScenePathAsync("sc_Other", "mandatory_scene");
    // Leaving here keeps finished false, so a missing path shows up as a failed wait in the test.
    if (!out->path) co_return;
    auto load = AssetBundlesManager::LoadSceneAsync(*out->path, kiln::SceneLoadMode::Single);
    // The frames give the load a chance to finish. That it has not done so afterwards shows that
    // activation is being held back.
    co_await kiln::NextFrame();
    co_await kiln::NextFrame();
    out->heldBack = !load->isDone();
    // Has to come before the wait below, which could not end otherwise.
    load->allowSceneActivation = true;
    co_await load;
    out->finished = true;
}

TEST_F(AssetBundlesLoadingTest, TextsAndSceneLoadFromARoutine) {
    LoadResults results;
    Run(LoadTextsAndScene(manager_, &results));
    ASSERT_TRUE(RunUntil([&] { return results.finished; }));
    ASSERT_TRUE(results.table);
    EXPECT_EQ(results.table->OK.str(), "OK from the bundle");
    EXPECT_EQ(results.path, "scenes/sc_Main.kiln");
    EXPECT_EQ(results.missing, std::nullopt);
    EXPECT_TRUE(results.heldBack);
    EXPECT_EQ(engine_.scenes().activeScene().name(), "sc_Main");
    EXPECT_TRUE(kiln::GameObject::Find("sc_Main_root"));
}

TEST_F(AssetBundlesLoadingTest, RunAndGetHandsOverTheResult) {
    std::shared_ptr<kiln::AssetBundle> bundle;
    bool called = false;
    // The callback refers to locals of the test, so the test must not end before called is set.
    // The bundle is stored first and the flag last, so the flag promises a stored result.
    Run(AssetBundlesManager::RunAndGet<std::shared_ptr<kiln::AssetBundle>>(
        manager_->GetAssetBundleAsync("mandatory_texts"),
        [&](std::shared_ptr<kiln::AssetBundle> b) {
            bundle = std::move(b);
            called = true;
        }));
    ASSERT_TRUE(RunUntil([&] { return called; }));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->name(), "mandatory_texts");
    // The async group form searches the loaded bundle.
    std::shared_ptr<TextsData> table;
    // Lowered again, otherwise the second wait would end at once on the first callback's flag.
    called = false;
    Run(AssetBundlesManager::RunAndGet<std::shared_ptr<TextsData>>(
        manager_->LoadAssetAsync<TextsData>("TextsData_EN", Group::MANDATORY),
        [&](std::shared_ptr<TextsData> t) {
            table = std::move(t);
            called = true;
        }));
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_TRUE(table);
}

TEST_F(AssetBundlesLoadingTest, Unloading) {
    ASSERT_TRUE(manager_->GetAssetBundle("mandatory_texts"));
    ASSERT_TRUE(manager_->GetAssetBundle("mandatory_scene"));
    ASSERT_TRUE(manager_->GetAssetBundle("maze_1"));

    manager_->UnloadAllBundlesFromGroupExceptAList(Group::MANDATORY, {"mandatory_scene"});
    EXPECT_FALSE(manager_->GetAssetBundleElement("mandatory_texts", false)->assetBundle);
    EXPECT_TRUE(manager_->GetAssetBundleElement("mandatory_scene", false)->assetBundle);
    // With no exceptions the whole group goes, here its single bundle.
    manager_->UnloadAllBundlesFromGroupExceptAList(Group::GAME, {});
    EXPECT_FALSE(manager_->GetAssetBundleElement("maze_1", false)->assetBundle);

    // The explicit string_view picks the overload that unloads one bundle by name.
    manager_->UnloadAllBundlesFromGroup(std::string_view("mandatory_scene"));
    EXPECT_FALSE(manager_->GetAssetBundleElement("mandatory_scene", false)->assetBundle);
    // Asks the engine and not the entries, which proves that the bundles were really unloaded and
    // not merely dropped from the list.
    EXPECT_TRUE(kiln::AssetBundle::GetAllLoadedAssetBundles().empty());

    // Loading again after an unload has to work, and it gives UnloadAllBundles something to do.
    ASSERT_TRUE(manager_->GetAssetBundle("mandatory_texts"));
    manager_->UnloadAllBundles();
    EXPECT_TRUE(kiln::AssetBundle::GetAllLoadedAssetBundles().empty());
    // The list itself outlives the unloading of its bundles.
    ASSERT_TRUE(manager_->GetRMS());
}

}  // namespace
}  // namespace nomzo
