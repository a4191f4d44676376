/*
 * Brings the player from the splash scene into the main scene as one routine spread over several
 * frames. Run waits for the bundle manager and any owed content check, then awaits the load that
 * LoadGame prepares and starts. LoadGame deals with what is missing before a load can begin, while
 * Run deals with a scene that fails during it, so both may turn to the shipped copy. Fail is where
 * a reason for not starting reaches the log, the screen and the static text that outlives this
 * object.
 */
#include "game/screens/meta/splash_boot.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/core/bundles/ab_game.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/core/texts/texts_data.h"
#include "game/progression/player_progress_manager.h"
#include "kiln/bundle/data_asset.h"
#include "kiln/data/asset_files.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"
#include "kiln/ui/text.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(SplashBoot, kiln::Component) {
    KILN_FIELD(textsName);
    KILN_FIELD(textsBundle);
    KILN_FIELD(sceneName);
    KILN_FIELD(sceneBundle);
    KILN_FIELD(problemText_);
}

void RegisterSplashBootTypes() {
    kiln::RegisterComponents<SplashBoot>();
}

// The start-up has to wait across frames, so it runs as a routine and this call returns at its
// first wait.
void SplashBoot::OnFirstTick() {
    StartRoutine(Run(), "SplashBoot.Run");
}

namespace {

// What keeps the main scene from loading, in the words of the log.
std::string MissingSceneProblem(const AssetBundlesManager& manager, const std::string& sceneName,
                                const std::string& sceneBundle) {
    // The causes are tested from the widest to the narrowest. A damaged or absent list would also
    // make the scene impossible to find, so blaming the scene first would hide the real reason.
    if (!manager.GetShippedListProblem().empty()) {
        return "the shipped bundle list is damaged: " + manager.GetShippedListProblem();
    }
    const AssetBundlesSettings* settings = manager.GetSettings();
    // Without settings there is no folder to look in, so the answer falls through to the plain
    // message about the scene and its bundle.
    if (settings) {
        const auto list =
            settings->platformEmbeddedLocation(AssetBundlesManager::GetCurrentTarget()) /
            std::string(AssetBundlesSettings::listFileName);
        if (!kiln::Files::FileExists(list)) {
            return fmt::format("no shipped content bundles in {} (no {})",
                               AssetBundlesSettings::embeddedPath().string(), list.string());
        }
    }
    return fmt::format("no scene '{}' in bundle '{}'", sceneName, sceneBundle);
}

}  // namespace

kiln::Routine SplashBoot::Run() {
    problem_.clear();
    // This one is static and survives the scene, so a reason left by an earlier splash has to be
    // cleared before a new attempt.
    startUpProblem_.clear();
    AssetBundlesManager::SetAwakedFrom(ABAwakedFrom::SPLASH_SCENE);
    PlayerProgressManager::LoadRMS();

    step_ = Step::WAIT_FOR_BUNDLES;
    // The instance is fetched again at each poll because the manager may not exist yet when the
    // splash starts. A null manager counts as not ready.
    co_await kiln::WaitUntil([] {
        const AssetBundlesManager* manager = AssetBundlesManager::Instance();
        return manager && manager->IsReadyToUse();
    });

    if (AssetBundlesManager::NeedToCheckMandatory()) {
        step_ = Step::CHECK_MANDATORY;
        AssetBundlesManager* manager = AssetBundlesManager::Instance();
        // Only an idle manager is told to start the check. One that is already in another state is
        // left alone, and the wait below lasts until it is idle again.
        if (manager && manager->GetGameState() == ABGameStates::ABG_IDLE) {
            manager->SetGameState(ABGameStates::CHECK_MANDATORY);
        }
        // A manager that disappears ends this wait too, otherwise the routine would hang here.
        // LoadGame looks for it again and reports the loss.
        co_await kiln::WaitUntil([] {
            const AssetBundlesManager* m = AssetBundlesManager::Instance();
            return !m || m->GetGameState() == ABGameStates::ABG_IDLE;
        });
        // A check that brought new content loads this scene again at the end
        // of the frame, which ends this object; the fresh copy starts over.
        co_await kiln::NextFrame();
    }

    // A downloaded bundle whose scene does not build sends its group back to
    // the shipped copy once, and the scene is loaded from there.
    for (bool fellBack = false;;) {
        // A null load needs no further handling here: LoadGame has logged the reason and left the
        // step at FAILED.
        const std::shared_ptr<kiln::SceneLoadOperation> load = LoadGame();
        if (!load) co_return;
        co_await load;
        if (load->error().empty()) break;
        AssetBundlesManager* manager = AssetBundlesManager::Instance();
        const std::string problem =
            fmt::format("scene '{}' of bundle '{}': {}", sceneName, sceneBundle, load->error());
        // The order of the tests matters: once fellBack is set, the shipped copy is not asked for
        // again. A first failed build restores the group and goes round the loop; a second one
        // ends in Fail, so the loop cannot run forever.
        if (fellBack || !manager || !manager->FallBackToShippedCopy(sceneBundle, problem)) {
            Fail(problem);
            co_return;
        }
        fellBack = true;
    }
    // Reached only through the break above, that is, after a load that ended with no error.
    step_ = Step::DONE;
}

std::shared_ptr<kiln::SceneLoadOperation> SplashBoot::LoadGame() {
    // Set to FAILED up front so that an early return leaves the right step behind. LOAD_GAME
    // replaces it once a load has really been started.
    step_ = Step::FAILED;
    AssetBundlesManager* manager = AssetBundlesManager::Instance();
    if (!manager || !manager->IsReadyToUse()) {
        kiln::Log::Error("splash: the content-bundle manager is gone");
        return nullptr;
    }
    // On the second round this also drops the bundles opened by the failed attempt, so what
    // follows is loaded from the copy now in place. It comes before the integrity checks, which
    // may replace whole groups.
    manager->UnloadAllBundles();
    for (const AssetBundlesGroupsTypes group :
         {AssetBundlesGroupsTypes::MANDATORY, AssetBundlesGroupsTypes::UI_LISTS}) {
        if (!manager->CheckGroupIntegrity(group)) {
            manager->RestoreGroupFromEmbedded(group, true, false);
        }
    }

    // A missing table gets one more chance: if the manager agrees to fall back, the same name is
    // looked up again in the shipped copy. If it refuses, the table stays null and the start goes
    // on without it.
    auto table = manager->LoadAsset<TextsData>(textsName, textsBundle);
    if (!table && manager->FallBackToShippedCopy(
                      textsBundle, fmt::format("no text table '{}' in it", textsName))) {
        table = manager->LoadAsset<TextsData>(textsName, textsBundle);
    }
    if (table) {
        GlobalTextsManager::SetText(std::move(table));
        textsLoadedFrom_ = textsBundle;
    } else {
        // The default table stays: the game still starts, in placeholder texts.
        kiln::Log::Error("splash: no text table '{}' in bundle '{}'", textsName, textsBundle);
    }

    // This fallback covers a scene that has no path at all. One that has a path but fails to build
    // is noticed later, in Run.
    std::string path = AssetBundlesManager::GetScenePath(sceneName, sceneBundle);
    if (path.empty() && manager->FallBackToShippedCopy(
                            sceneBundle, fmt::format("no scene '{}' in it", sceneName))) {
        path = AssetBundlesManager::GetScenePath(sceneName, sceneBundle);
    }
    std::shared_ptr<kiln::SceneLoadOperation> load =
        path.empty() ? nullptr
                     : AssetBundlesManager::LoadSceneAsync(path, kiln::SceneLoadMode::Single);
    // Two cases meet here: no path even after the fallback, or a path for which no load operation
    // was handed back.
    if (!load) {
        Fail(MissingSceneProblem(*manager, sceneName, sceneBundle));
        return nullptr;
    }
    // Done only once the scene is up: a scene that fails to build comes back
    // here with its error.
    step_ = Step::LOAD_GAME;
    load->allowSceneActivation = true;
    sceneLoaded_ = path;
    return load;
}

// Takes the reason by value and logs it before moving it into problem_. The static copy is then
// made from problem_, since the parameter no longer holds the text.
void SplashBoot::Fail(std::string problem) {
    step_ = Step::FAILED;
    kiln::Log::Error("splash: {}", problem);
    problem_ = std::move(problem);
    startUpProblem_ = problem_;
    // The player sees it in the window, which stays up until closed: a
    // window that vanished would leave them no clue.
    if (kiln::Text* text = problemText_.Get()) {
        text->SetText("The game cannot start:\n" + problem_ + "\n\nPlease reinstall it.");
    } else {
        kiln::Log::Warning("splash: no problem text to show the player");
    }
}

// The problemShown key is written only when the text object exists, so its absence means there was
// nothing to show the problem on. The other keys are written each time.
void SplashBoot::DumpState(nlohmann::json& state) const {
    state["step"] = kiln::EnumName(step_);
    state["textsLoadedFrom"] = textsLoadedFrom_;
    state["sceneLoaded"] = sceneLoaded_;
    state["problem"] = problem_;
    if (const kiln::Text* text = problemText_.Get()) state["problemShown"] = text->text;
}

// Files go through the shared folder provider, and this supplies the step that turns one into an
// asset. Reading is capped at kMaxDataAssetBytes, and a read error is passed on to the caller in
// place of an asset.
int AddDataAssetFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder) {
    return kiln::AddAssetFolderProvider<kiln::DataAsset>(
        database, std::move(folder), ".json", "data asset",
        [](const std::filesystem::path& file,
           std::string_view name) -> kiln::Expected<std::shared_ptr<kiln::DataAsset>> {
            auto document = kiln::ReadJsonFile(file, kiln::kMaxDataAssetBytes);
            if (!document) return kiln::Unexpected{document.error()};
            return std::make_shared<kiln::DataAsset>(std::string(name), std::string(name),
                                                     std::move(*document));
        });
}

}  // namespace nomzo
