#pragma once
// The first scene's start-up, in the order the title screen takes it: it
// says the app started in the splash scene, loads the player's progress,
// waits for the content-bundle manager, lets it bring the mandatory content
// up to date with the backend when that check is owed, and then starts the
// game from the bundles: every bundle unloaded, a damaged mandatory group
// put back to its shipped copy, the text table and the main scene loaded.
//
// It is an object of the splash scene, so every load of that scene (the
// bundle check loads it again after new content arrived) starts afresh.
//
// A downloaded bundle whose text table or main scene cannot be used sends its
// group back to the shipped copy (saying so in the log), and the start goes
// on from there.
//
// When the game cannot start (no shipped bundles, a damaged shipped list, or
// no bundle whose main scene builds) it says so: a logged error naming the folder it looked in, the
// same words in the splash's problem text, and StartUpProblem() for the
// program, which ends a headless run on it with status 2.
#include <filesystem>
#include <memory>
#include <string>

#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/routine.h"
#include "kiln/core/scene.h"
#include "kiln/data/asset.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace kiln {
class Text;
}

namespace nomzo {

class SplashBoot : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(SplashBoot);

public:
    KILN_NESTED_ENUM(Step, int, WAIT_FOR_BUNDLES = 0, CHECK_MANDATORY = 1, LOAD_GAME = 2, DONE = 3,
                     FAILED = 4);

    std::string textsName = "TextsData_EN";
    std::string textsBundle = "mandatory_texts";
    std::string sceneName = "Demo";
    std::string sceneBundle = "main_scene";
    // The text that tells the player why the game cannot start; it stays
    // empty while the game can.
    kiln::Handle<kiln::Text> problemText_;

    void OnFirstTick() override;
    void DumpState(nlohmann::json& state) const override;

    Step step() const { return step_; }
    // Where the text table came from ("" until loaded) and the scene path
    // that was loaded ("" until then).
    const std::string& textsLoadedFrom() const { return textsLoadedFrom_; }
    const std::string& sceneLoaded() const { return sceneLoaded_; }
    // Why the game cannot start, as the last splash found it; empty while it
    // can.
    static const std::string& StartUpProblem() { return startUpProblem_; }

private:
    kiln::Routine Run();
    // Starts the main scene's load; null, after Fail, when it cannot start.
    std::shared_ptr<kiln::SceneLoadOperation> LoadGame();
    void Fail(std::string problem);

    Step step_ = Step::WAIT_FOR_BUNDLES;
    std::string textsLoadedFrom_;
    std::string sceneLoaded_;
    std::string problem_;
    static inline std::string startUpProblem_;
};

// Registers SplashBoot.
void RegisterSplashBootTypes();

// Lets `database` find kiln::DataAsset documents (the bundle manager's data
// asset, before any bundle is loaded) as "<folder>/<name>.json".
int AddDataAssetFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder);

}  // namespace nomzo
