/*
 * Checks the registry and the content lookup behind it. The fixture writes small JSON files into a
 * temporary folder and an asset database serves them by name. The tests then assign the results to
 * registry fields or let a template bind them. Text that is not JSON already fails at the lookup,
 * while a file that merely does not fit a record loads as EditorData and fails later, in As.
 */
#include "game/core/data/global_data_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/core/data/editor_data.h"
#include "game/core/testing/core_test_fixture.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "kiln/data/template.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

// The Tuning file sets nLives alone, so fSpeed staying at 1.0 shows that a key absent from the
// file keeps the default given here.
struct TuningRecord {
    int nLives = 3;
    float fSpeed = 1.0f;
};
KILN_RECORD(TuningRecord, nLives, fSpeed)

struct WorldEntry {
    std::string name;
};
KILN_RECORD(WorldEntry, name)

class GlobalDataManagerTest : public testing::CoreTest {
protected:
    GlobalDataManagerTest() {
        // The test name is part of the folder name, so two tests never share files; the destructor
        // removes the whole folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("nomzo_editor_data_" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        kiln::Files::CreateFolder(folder_ / "data");
        Write("Tuning", R"({"nLives": 5})");
        Write("WorldsA", R"([{"name": "forest"}])");
        Write("WorldsB", R"([{"name": "desert"}])");
        // The value of nLives is valid here; the extra key, which matches no field of
        // TuningRecord, is what makes As refuse the file.
        Write("Broken", R"({"nLives": 5, "nLivez": 6})");
        // Files are looked for when a name is asked for, not at this call: some tests write more
        // files afterwards and still find them.
        AddGameContentProviders(assets_, folder_);
    }
    ~GlobalDataManagerTest() override { std::filesystem::remove_all(folder_); }

    void Write(const std::string& name, const std::string& text) {
        // ASSERT macros need a function returning void, which a constructor is not, hence this
        // helper. A fatal failure during construction keeps GoogleTest from running the test body.
        ASSERT_TRUE(kiln::Files::WriteText(folder_ / "data" / (name + ".json"), text).Ok());
    }
    std::shared_ptr<EditorData> Data(const std::string& name) {
        return assets_.Find<EditorData>(name);
    }

    std::filesystem::path folder_;
    kiln::AssetDatabase assets_;
};

TEST_F(GlobalDataManagerTest, CreationRegistersAndBuildsTheEventNames) {
    EXPECT_EQ(GlobalDataManager::Instance(), nullptr);
    EXPECT_EQ(GlobalDataManager::gameplayGlobalsData(), nullptr);
    // The names are empty until the OnCreated of a registry builds them, so this check has to come
    // before AddComponent.
    EXPECT_EQ(LogicEventManager::GetEventName(ELogicEventType::INPUT_DONE), "");

    auto* registry = kiln::GameObject::Create("data")->AddComponent<GlobalDataManager>();
    EXPECT_EQ(GlobalDataManager::Instance(), registry);
    EXPECT_EQ(LogicEventManager::GetEventName(ELogicEventType::INPUT_DONE), "INPUT_DONE");
    EXPECT_EQ(GlobalDataManager::gameplayGlobalsData(), nullptr) << "unset field";

    registry->m_pGameplayGlobalsData = Data("Tuning");
    ASSERT_NE(GlobalDataManager::gameplayGlobalsData(), nullptr);
    const TuningRecord* tuning = GlobalDataManager::gameplayGlobalsData()->As<TuningRecord>();
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(tuning->nLives, 5);
    EXPECT_EQ(tuning->fSpeed, 1.0f);
    // The same address twice means that the asset keeps the record it parsed and does not build a
    // new one per call.
    EXPECT_EQ(GlobalDataManager::gameplayGlobalsData()->As<TuningRecord>(), tuning) << "read once";

    // Immediate destruction runs OnDestroyed before the next line, which expects the registration
    // to be gone already.
    kiln::DestroyImmediate(&registry->gameObject());
    EXPECT_EQ(GlobalDataManager::Instance(), nullptr);
}

TEST_F(GlobalDataManagerTest, WorldListDataIsTheFirstEntry) {
    auto* registry = kiln::GameObject::Create("data")->AddComponent<GlobalDataManager>();
    EXPECT_EQ(registry->worldListData(), nullptr);
    // The two lists differ in their entry, so "forest" can only have come from the first one.
    registry->WorldListDataList = {Data("WorldsA"), Data("WorldsB")};
    const auto* worlds = registry->worldListData()->As<std::vector<WorldEntry>>();
    ASSERT_NE(worlds, nullptr);
    ASSERT_EQ(worlds->size(), 1u);
    EXPECT_EQ(worlds->front().name, "forest");
}

TEST_F(GlobalDataManagerTest, DataThatDoesNotFitItsRecordIsRefused) {
    // A refusal shows in two ways, a null result and an error line that names the cause, so the
    // log is captured as well.
    kiln::Log::Capture capture;
    EXPECT_EQ(Data("Missing"), nullptr);
    auto broken = Data("Broken");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->As<TuningRecord>(), nullptr);
    EXPECT_TRUE(capture.Sink().Contains("nLivez", kiln::LogLevel::Error));
    // The file holds a JSON object and a vector record needs an array, so an asset that reads well
    // as TuningRecord gives null here.
    EXPECT_EQ(Data("Tuning")->As<std::vector<WorldEntry>>(), nullptr);

    Write("NotJson", "{");
    EXPECT_EQ(Data("NotJson"), nullptr);
    EXPECT_TRUE(capture.Sink().Contains("not JSON", kiln::LogLevel::Error));
    // The path would lead to the existing Tuning.json, so null shows that the name itself is
    // refused and not that a file is missing.
    EXPECT_EQ(Data("../data/Tuning"), nullptr) << "names are plain names";
}

// Editor data comes from content bundles too: a maze document nested a
// hundred thousand levels deep is refused by name, not copied until the
// stack runs out.
TEST_F(GlobalDataManagerTest, EditorDataNestedTooDeepIsRefusedByName) {
    // The inner braces have no keys, so this is not valid JSON either. The message expected below
    // therefore also shows that the depth limit is reported ahead of the syntax error.
    const std::string deep =
        "{\"unknown\": " + std::string(100000, '{') + std::string(100000, '}') + "}";
    auto parsed = ParseEditorData("StageMaze_Deep", deep, "StageMaze_Deep.json");
    ASSERT_FALSE(parsed.has_value());
    EXPECT_NE(parsed.error().Describe().find("StageMaze_Deep.json"), std::string::npos);
    EXPECT_NE(parsed.error().Describe().find("nests deeper than"), std::string::npos);
}

TEST_F(GlobalDataManagerTest, TemplatesAreFoundByNameInAnySubfolder) {
    const auto templates = folder_ / "templates";
    const std::string one = R"({"objects": [{"name": "Root"}]})";
    ASSERT_TRUE(kiln::Files::CreateFolder(templates / "menus" / "cards").Ok());
    ASSERT_TRUE(kiln::Files::CreateFolder(templates / "hud").Ok());
    ASSERT_TRUE(kiln::Files::WriteText(templates / "menus" / "cards" / "Card.json", one).Ok());
    ASSERT_TRUE(kiln::Files::WriteText(templates / "hud" / "Bar.json", one).Ok());
    ASSERT_TRUE(kiln::Files::WriteText(templates / "hud" / "Bar.txt", one).Ok());
    auto card = assets_.Find<kiln::Template>("Card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(std::filesystem::path(card->source()).filename(), "Card.json");
    EXPECT_NE(assets_.Find<kiln::Template>("Bar"), nullptr);
    // Each name fails for its own reason: the first exists nowhere, "hud" is a folder, "Bar.txt"
    // carries an extension, and "cards/Card" is a partial path although Card.json lies in that
    // folder.
    for (const char* missing : {"Nope", "hud", "Bar.txt", "cards/Card"}) {
        EXPECT_EQ(assets_.Find<kiln::Template>(missing), nullptr) << missing;
    }
}

TEST_F(GlobalDataManagerTest, FieldsAreReadFromTheSceneByAssetName) {
    // The template's asset names are resolved in the main database, not in the fixture's own, so
    // the asset is added there. It is removed at the end so that later tests do not find it.
    kiln::AssetDatabase::Main().Add(Data("Tuning"));
    auto t = MakeTemplate("Registry", R"({"objects": [{"name": "Registry", "components": [
        {"type": "GlobalDataManager", "m_pGameplayGlobalsData": "Tuning",
         "allowedTutorialTypes": [40, 100]}]}]})");
    ASSERT_TRUE(t);
    kiln::GameObject* copy = kiln::Instantiate(*t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(GlobalDataManager::Instance(), copy->GetComponent<GlobalDataManager>());
    // The default is 3, so 5 proves that the field was bound to the file's data.
    EXPECT_EQ(GlobalDataManager::gameplayGlobalsData()->As<TuningRecord>()->nLives, 5);
    EXPECT_EQ(GlobalDataManager::Instance()->allowedTutorialTypes, (std::vector<int>{40, 100}));
    kiln::AssetDatabase::Main().Remove("Tuning", typeid(EditorData));
}

TEST_F(GlobalDataManagerTest, MainCameraIsLookedUpAgainOnceGone) {
    auto* registry = kiln::GameObject::Create("data")->AddComponent<GlobalDataManager>();
    EXPECT_EQ(registry->MainCamera(), nullptr);
    kiln::GameObject* cam = kiln::GameObject::Create("camera");
    auto* camera = cam->AddComponent<kiln::Camera>();
    EXPECT_EQ(registry->MainCamera(), camera);
    // The registry still holds a handle to this camera. It reads as empty once the object is gone,
    // so the next call searches again and finds none.
    kiln::DestroyImmediate(cam);
    EXPECT_EQ(registry->MainCamera(), nullptr);
}

}  // namespace
}  // namespace nomzo
