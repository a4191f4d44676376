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

void SplashBoot::OnFirstTick() {
    StartRoutine(Run(), "SplashBoot.Run");
}

namespace {

// What keeps the main scene from loading, in the words of the log.
std::string MissingSceneProblem(const AssetBundlesManager& manager, const std::string& sceneName,
                                const std::string& sceneBundle) {
    const AssetBundlesSettings* settings = manager.GetSettings();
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
    startUpProblem_.clear();
    AssetBundlesManager::SetAwakedFrom(ABAwakedFrom::SPLASH_SCENE);
    PlayerProgressManager::LoadRMS();

    step_ = Step::WAIT_FOR_BUNDLES;
    co_await kiln::WaitUntil([] {
        const AssetBundlesManager* manager = AssetBundlesManager::Instance();
        return manager && manager->IsReadyToUse();
    });

    if (AssetBundlesManager::NeedToCheckMandatory()) {
        step_ = Step::CHECK_MANDATORY;
        AssetBundlesManager* manager = AssetBundlesManager::Instance();
        if (manager && manager->GetGameState() == ABGameStates::ABG_IDLE) {
            manager->SetGameState(ABGameStates::CHECK_MANDATORY);
        }
        co_await kiln::WaitUntil([] {
            const AssetBundlesManager* m = AssetBundlesManager::Instance();
            return !m || m->GetGameState() == ABGameStates::ABG_IDLE;
        });
        // A check that brought new content loads this scene again at the end
        // of the frame, which ends this object; the fresh copy starts over.
        co_await kiln::NextFrame();
    }
    LoadGame();
}

void SplashBoot::LoadGame() {
    step_ = Step::FAILED;
    AssetBundlesManager* manager = AssetBundlesManager::Instance();
    if (!manager || !manager->IsReadyToUse()) {
        kiln::Log::Error("splash: the content-bundle manager is gone");
        return;
    }
    manager->UnloadAllBundles();
    for (const AssetBundlesGroupsTypes group :
         {AssetBundlesGroupsTypes::MANDATORY, AssetBundlesGroupsTypes::UI_LISTS}) {
        if (!manager->CheckGroupIntegrity(group)) {
            manager->RestoreGroupFromEmbedded(group, true, false);
        }
    }

    if (auto table = manager->LoadAsset<TextsData>(textsName, textsBundle)) {
        GlobalTextsManager::SetText(std::move(table));
        textsLoadedFrom_ = textsBundle;
    } else {
        // The default table stays: the game still starts, in placeholder texts.
        kiln::Log::Error("splash: no text table '{}' in bundle '{}'", textsName, textsBundle);
    }

    const std::string path = AssetBundlesManager::GetScenePath(sceneName, sceneBundle);
    if (path.empty() || !AssetBundlesManager::LoadScene(path, kiln::SceneLoadMode::Single)) {
        Fail(MissingSceneProblem(*manager, sceneName, sceneBundle));
        return;
    }
    sceneLoaded_ = path;
    step_ = Step::DONE;
}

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

void SplashBoot::DumpState(nlohmann::json& state) const {
    state["step"] = kiln::EnumName(step_);
    state["textsLoadedFrom"] = textsLoadedFrom_;
    state["sceneLoaded"] = sceneLoaded_;
    state["problem"] = problem_;
    if (const kiln::Text* text = problemText_.Get()) state["problemShown"] = text->text;
}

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
