/*
 * Drives content bundles end to end: two small bundles are written to a temporary folder, then
 * loaded, queried and unloaded against a running engine. The fixture owns the engine and a manual
 * clock, and RunUntil moves frames on by hand, so work done on workers arrives at a known point.
 * The registry of loaded bundles is shared by the whole process, so the fixture empties it after
 * each test; a bundle left behind would make the next load of that name fail. The tests cover
 * object identity, scene lookup, routines, refusals by name and what outlives an unload.
 */
#include "kiln/bundle/asset_bundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kiln/audio/audio_clip.h"
#include "kiln/bundle/testing/bundle_test_support.h"
#include "kiln/core/engine.h"
#include "kiln/core/routine.h"
#include "kiln/core/worker_pool.h"
#include "kiln/data/record.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"
#include "kiln/render/sprite.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/render/texture.h"
#include "kiln/services/log.h"

namespace asset_bundle_test {

// The shape of the "Greetings" record in the data bundle. The asset reports this name as its
// typeName, so renaming the struct or a field means changing the fixture bundle too.
struct GreetingsData {
    std::string hello;
    int count = 0;
    std::vector<std::string> tags;
};
KILN_RECORD(GreetingsData, hello, count, tags)

struct WrongGreetings {
    // The bundle holds text under hello, so reading the record into this int has to fail, with an
    // error that names the field.
    int hello = 0;
};
KILN_RECORD(WrongGreetings, hello)

}  // namespace asset_bundle_test

namespace kiln {
namespace {

using asset_bundle_test::GreetingsData;
using asset_bundle_test::WrongGreetings;
using bundle_test::DataBundle;
using bundle_test::LevelBundle;
using bundle_test::TempFolder;

constexpr Color32 kRed{255, 0, 0, 255};

// An empty component whose one use is to have a routine started on it.
class LoaderHost : public Component {};

class AssetBundleTest : public ::testing::Test {
protected:
    // MakeClock runs while engine_ is being constructed and stores into clock_, so clock_ has to
    // be declared before engine_. Declared after it, its nullptr initialiser would run later and
    // wipe the pointer. temp_ likewise has to exist before the body writes the two bundles into
    // it.
    AssetBundleTest() : engine_(MakeClock()) {
        RegisterEngineTypes();
        dataFile_ = DataBundle().WriteTo(temp_ / "fixture_data");
        levelFile_ = LevelBundle().WriteTo(temp_ / "fixture_level");
    }
    // Runs before the members are destroyed, so bundles are unloaded while the engine and the
    // folder with their files still exist.
    ~AssetBundleTest() override { AssetBundle::UnloadAllAssetBundles(true); }

    std::unique_ptr<FrameClock> MakeClock() {
        auto clock = std::make_unique<ManualFrameClock>();
        // The engine takes ownership of the clock; this raw pointer stays behind so that RunUntil
        // can advance it.
        clock_ = clock.get();
        return clock;
    }

    // Gives null after recording a failure, because ASSERT macros cannot be used in a function
    // that returns a value. Callers check the pointer themselves.
    std::shared_ptr<AssetBundle> Load(const std::filesystem::path& file) {
        auto bundle = AssetBundle::LoadFromFile(file);
        EXPECT_TRUE(bundle) << bundle.error().Describe();
        return bundle.value_or(nullptr);
    }

    // Frames until `done`, within a bound; the workers finish between frames
    // so that each frame's queue drain delivers what they did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 60) {
        // The condition is tested before each frame, so nothing runs if it holds already. The
        // default bound of 60 frames at 1/60 s is one second of clock time, after which a stuck
        // request fails the test instead of hanging it.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            WorkerPool::Shared().WaitIdle();
            clock_->Advance(1.0 / 60.0);
            engine_.RunFrame();
        }
        return done();
    }

    TempFolder temp_;
    ManualFrameClock* clock_ = nullptr;
    Engine engine_;
    std::filesystem::path dataFile_;
    std::filesystem::path levelFile_;
};

TEST_F(AssetBundleTest, LoadsEachKindByNameAndTypeAndTheSameObjectTwice) {
    auto data = Load(dataFile_);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->name(), "fixture_data");
    EXPECT_EQ(data->GetAllAssetNames(), (std::vector<std::string>{"Greetings", "tiles", "blip"}));

    auto greetings = data->LoadAsset<DataAsset>("Greetings").value_or(nullptr);
    ASSERT_TRUE(greetings);
    EXPECT_EQ(greetings->typeName(), "GreetingsData");
    const auto record = greetings->Read<GreetingsData>();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->hello, "Hello from a bundle");
    EXPECT_EQ(record->count, 3);
    EXPECT_EQ(record->tags, (std::vector<std::string>{"first", "second"}));
    // The same asset can be read into different record types; a failed read is reported by Read
    // and does not spoil the asset.
    const auto wrong = greetings->Read<WrongGreetings>();
    ASSERT_FALSE(wrong);
    EXPECT_NE(wrong.error().Describe().find("hello"), std::string::npos);

    auto tiles = data->LoadAsset<Texture>("tiles").value_or(nullptr);
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->name(), "tiles");
    EXPECT_EQ(tiles->width(), 4);
    EXPECT_EQ(tiles->height(), 2);
    // Rows count up from the bottom, so in a texture 2 high y = 1 is the top one.
    EXPECT_EQ(tiles->GetPixel32(0, 1), kRed);  // the PNG's top row
    // Comparing the shared pointers checks for the same object, not for equal pixels.
    EXPECT_EQ(data->LoadAsset<Texture>("tiles").value_or(nullptr), tiles);
    EXPECT_EQ(data->LoadAsset<Asset>("Greetings").value_or(nullptr), greetings);
    EXPECT_TRUE(data->LoadAsset<AudioClip>("blip").value_or(nullptr));

    auto wrongType = data->LoadAsset<Texture>("Greetings");
    ASSERT_FALSE(wrongType);
    // The message names the type asked for, since the bundle does hold a "Greetings" of another
    // type.
    EXPECT_NE(wrongType.error().Describe().find("has no Texture named 'Greetings'"),
              std::string::npos);

    auto level = Load(levelFile_);
    ASSERT_TRUE(level);
    auto gem = level->LoadAsset<Sprite>("gem").value_or(nullptr);
    ASSERT_TRUE(gem);
    // Asking for the atlas by its own name must give the very texture the sprite uses, not a
    // second copy of it.
    EXPECT_EQ(gem->texture(), level->LoadAsset<Texture>("icons").value_or(nullptr));
    auto crate = level->LoadAsset<Template>("Crate").value_or(nullptr);
    ASSERT_TRUE(crate);
    GameObject* copy = Instantiate(*crate);
    ASSERT_TRUE(copy);
    const auto* renderer = copy->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->sprite.get(), gem.get())
        << "the template found its sprite in its own bundle";
}

TEST_F(AssetBundleTest, SceneManagerLoadsScenesOfLoadedBundlesByName) {
    // Installed while no bundle is loaded, so the checks below also show that the provider notices
    // bundles loaded later.
    AssetBundle::AddSceneProvider(engine_.scenes());
    EXPECT_FALSE(engine_.scenes().SceneExists("BundleLevel"));

    auto level = Load(levelFile_);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->AllScenePaths(), std::vector<std::string>{"scenes/BundleLevel.kiln"});
    EXPECT_TRUE(level->HasScene("BundleLevel"));
    ASSERT_TRUE(engine_.scenes().LoadScene("BundleLevel")) << engine_.scenes().lastError();
    Scene& scene = engine_.scenes().activeScene();
    EXPECT_EQ(scene.name(), "BundleLevel");
    ASSERT_EQ(scene.rootCount(), 2);
    const auto* gem = scene.GetRoot(0)->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->sprite.get(), level->LoadAsset<Sprite>("gem")->get());
    EXPECT_EQ(scene.GetRoot(0)->transform().position(), (Vec3{1, 2, 0}));

    // The level is still the active scene here; unloading takes away the name, so it can no longer
    // be found or loaded again.
    level->Unload(false);
    EXPECT_FALSE(engine_.scenes().SceneExists("BundleLevel"));
    EXPECT_FALSE(engine_.scenes().LoadScene("BundleLevel"));
}

// What the routine saw, for the test to check. The starting values of openDoneAtStart and
// sceneError are the opposite of what is expected, so a step that was skipped shows up as a
// failure.
struct RoutineResults {
    bool openDoneAtStart = true;
    std::shared_ptr<AssetBundle> bundle;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<AssetBundleRequest> failed;
    std::string sceneError = "not reached";
    bool finished = false;
};

// The path is taken by value because a coroutine keeps its parameters across suspensions, while a
// reference could outlive its target. `out` is a plain pointer, so the results must live until the
// routine ends.
Routine LoadFromRoutine(std::filesystem::path file, RoutineResults* out) {
    auto open = AssetBundle::LoadFromFileAsync(file);
    // Read before the first co_await, while the worker's result cannot have been delivered yet.
    out->openDoneAtStart = open->isDone();
    co_await open;
    out->bundle = open->assetBundle();
    // Leaves finished false, so the test runs out of frames and fails at its RunUntil.
    if (!out->bundle) co_return;
    auto request = out->bundle->LoadAssetAsync<Sprite>("gem");
    co_await request;
    if (auto gem = request->Get<Sprite>()) out->texture = gem->texture();
    // An unknown name gives a request that is done already; awaiting it must carry straight on
    // rather than suspend for good.
    out->failed = out->bundle->LoadAssetAsync<Sprite>("no_such_sprite");
    co_await out->failed;
    auto scene = Engine::Get().scenes().LoadSceneAsync("BundleLevel");
    co_await scene;
    out->sceneError = scene->error();
    out->finished = true;
}

TEST_F(AssetBundleTest, RoutinesWaitForBundlesAssetsAndScenes) {
    AssetBundle::AddSceneProvider(engine_.scenes());
    RoutineResults results;
    GameObject* loader = GameObject::Create("loader");
    engine_.DontDestroyOnLoad(loader);  // the scene load replaces the scene
    auto* host = loader->AddComponent<LoaderHost>();
    host->StartRoutine(LoadFromRoutine(levelFile_, &results), "load");
    // The flag started as true, so finding it false here also shows that StartRoutine ran the
    // routine up to its first wait before returning.
    EXPECT_FALSE(results.openDoneAtStart) << "the file is opened on a worker";

    ASSERT_TRUE(RunUntil([&] { return results.finished; }));
    ASSERT_TRUE(results.bundle);
    EXPECT_EQ(results.texture, results.bundle->LoadAsset<Texture>("icons").value_or(nullptr));
    ASSERT_TRUE(results.failed->isDone());
    EXPECT_FALSE(results.failed->asset());
    EXPECT_NE(results.failed->error().find("no Sprite named 'no_such_sprite'"), std::string::npos);
    EXPECT_EQ(results.sceneError, "");
    EXPECT_TRUE(engine_.scenes().GetSceneByName("BundleLevel"));
}

TEST_F(AssetBundleTest, AnAsyncLoadOutlivedByItsBundleEndsWithAnError) {
    auto data = Load(dataFile_);
    ASSERT_TRUE(data);
    auto request = data->LoadAssetAsync<Texture>("tiles");
    EXPECT_FALSE(request->isDone());
    // Unloads while the read is still pending. The request must still complete, with an error, or
    // a routine awaiting it would never go on.
    data->Unload(false);
    ASSERT_TRUE(RunUntil([&] { return request->isDone(); }));
    EXPECT_FALSE(request->asset());
    EXPECT_NE(request->error().find("unloaded"), std::string::npos) << request->error();

    // Once loaded, an asset is there at once.
    data = Load(dataFile_);
    ASSERT_TRUE(data);
    auto tiles = data->LoadAsset<Texture>("tiles").value_or(nullptr);
    auto again = data->LoadAssetAsync<Texture>("tiles");
    ASSERT_TRUE(again->isDone());
    EXPECT_EQ(again->asset(), tiles);
}

TEST_F(AssetBundleTest, ABundleOfANameAlreadyLoadedIsRefused) {
    auto first = Load(dataFile_);
    ASSERT_TRUE(first);
    // The same bundle under another file name. Its name comes from the manifest, so the copy is
    // still 'fixture_data' and clashes with the first.
    std::filesystem::copy_file(dataFile_, temp_ / "copy");
    for (const auto& file : {dataFile_, temp_ / "copy"}) {
        auto refused = AssetBundle::LoadFromFile(file);
        ASSERT_FALSE(refused);
        const std::string error = refused.error().Describe();
        EXPECT_NE(error.find("'fixture_data' cannot be loaded because a bundle of that name is "
                             "loaded already"),
                  std::string::npos)
            << error;
    }
    // The clash is reported through the request once it completes, not by the call itself.
    auto async = AssetBundle::LoadFromFileAsync(temp_ / "copy");
    ASSERT_TRUE(RunUntil([&] { return async->isDone(); }));
    EXPECT_FALSE(async->assetBundle());
    EXPECT_NE(async->error().find("loaded already"), std::string::npos) << async->error();

    // Checking a file loads nothing, so a download can be tried meanwhile.
    const auto manifest = AssetBundle::VerifyFile(temp_ / "copy");
    ASSERT_TRUE(manifest) << manifest.error().Describe();
    EXPECT_EQ(manifest->name, "fixture_data");
    ASSERT_TRUE(Files::WriteText(temp_ / "damaged", "not a bundle").Ok());
    const auto damaged = AssetBundle::VerifyFile(temp_ / "damaged");
    ASSERT_FALSE(damaged);
    EXPECT_NE(damaged.error().Describe().find("not a zip archive"), std::string::npos);

    EXPECT_TRUE(first->isLoaded()) << "the refusals leave the first bundle alone";
    EXPECT_EQ(AssetBundle::FindLoaded("fixture_data"), first);
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
    // The refused copy was fine apart from its name, so it loads as soon as the name is free.
    first->Unload(false);
    EXPECT_FALSE(AssetBundle::FindLoaded("fixture_data"));
    EXPECT_TRUE(Load(temp_ / "copy"));
}

TEST_F(AssetBundleTest, DroppingTheLastReferenceUnloads) {
    // The returned pointer is a temporary that dies at the end of this statement, and the bundle
    // goes with it.
    Load(dataFile_);
    EXPECT_FALSE(AssetBundle::FindLoaded("fixture_data"));
    EXPECT_TRUE(Load(dataFile_));
}

TEST_F(AssetBundleTest, UnloadKeepsAssetsInUseAndDropsThemFromDatabasesOnlyWhenAsked) {
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "Unload(true)" : "Unload(false)");
        AssetDatabase database;
        const int provider = AssetBundle::AddAssetProvider(database);
        auto bundle = Load(dataFile_);
        ASSERT_TRUE(bundle);
        // This lookup makes the database remember "tiles". "Greetings" is deliberately not looked
        // up, so the two can be told apart after the unload.
        AssetRef<Texture> inUse(database.Find<Texture>("tiles"));
        ASSERT_TRUE(inUse);
        EXPECT_EQ(inUse.get(), bundle->LoadAsset<Texture>("tiles")->get());

        bundle->Unload(all);
        auto unloaded = bundle->LoadAsset<Texture>("tiles");
        ASSERT_FALSE(unloaded);
        EXPECT_NE(unloaded.error().Describe().find("unloaded"), std::string::npos);
        EXPECT_FALSE(database.Find<DataAsset>("Greetings")) << "never looked up, so gone with it";
        // Whoever holds the asset keeps a working one either way.
        EXPECT_EQ(inUse->GetPixel32(0, 1), kRed);
        // With all false the database still gives the remembered object, so the comparison is
        // true. With all true it has dropped it and finds nothing, so the comparison is false;
        // both match !all.
        EXPECT_EQ(database.Find<Texture>("tiles") == inUse.shared(), !all);

        // A newer load serves its own copy once the database let go.
        auto reloaded = Load(dataFile_);
        ASSERT_TRUE(reloaded);
        // After Unload(false) the remembered copy still wins over the reloaded bundle's own. After
        // Unload(true) the lookup reaches the new bundle and gives a different object.
        EXPECT_EQ(database.Find<Texture>("tiles") == inUse.shared(), !all);
        // Frees the name for the next round of the loop, which loads the same file again.
        reloaded->Unload(true);
        AssetBundle::RemoveAssetProvider(database, provider);
    }
}

}  // namespace
}  // namespace kiln
