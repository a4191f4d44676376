#include "game/screens/meta/splash_boot.h"

#include <nlohmann/json.hpp>

#include "game/core/bundles/ab_game.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/core/texts/texts_data.h"
#include "game/progression/player_progress_manager.h"
#include "kiln/bundle/data_asset.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(SplashBoot, kiln::Component) {
    KILN_FIELD(textsName);
    KILN_FIELD(textsBundle);
    KILN_FIELD(sceneName);
    KILN_FIELD(sceneBundle);
}

void RegisterSplashBootTypes() {
    kiln::RegisterComponents<SplashBoot>();
}

void SplashBoot::OnFirstTick() {
    StartRoutine(Run(), "SplashBoot.Run");
}

kiln::Routine SplashBoot::Run() {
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
        kiln::Log::Error("splash: no scene '{}' in bundle '{}'", sceneName, sceneBundle);
        return;
    }
    sceneLoaded_ = path;
    step_ = Step::DONE;
}

void SplashBoot::DumpState(nlohmann::json& state) const {
    state["step"] = kiln::EnumName(step_);
    state["textsLoadedFrom"] = textsLoadedFrom_;
    state["sceneLoaded"] = sceneLoaded_;
}

int AddDataAssetFolderProvider(kiln::AssetDatabase& database, std::filesystem::path folder) {
    return database.AddProvider(
        [folder = std::move(folder)](std::string_view name,
                                     std::type_index type) -> std::shared_ptr<kiln::Asset> {
            if (type != typeid(kiln::DataAsset) || !kiln::Files::IsPlainName(name)) return nullptr;
            const auto file = folder / (std::string(name) + ".json");
            if (!kiln::Files::FileExists(file)) return nullptr;
            auto text = kiln::Files::ReadText(file);
            if (!text.Ok()) {
                kiln::Log::Error("data asset {}: {}", file.string(), text.error);
                return nullptr;
            }
            try {
                return std::make_shared<kiln::DataAsset>(std::string(name), std::string(name),
                                                         nlohmann::json::parse(text.value));
            } catch (const nlohmann::json::exception& e) {
                kiln::Log::Error("data asset {}: not JSON: {}", file.string(), e.what());
                return nullptr;
            }
        });
}

}  // namespace nomzo
