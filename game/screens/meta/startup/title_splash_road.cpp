// The title's splash road: the bundle manager's readiness, the mandatory
// content, the text table and the main scene's load behind the load
// animation, and what the player sees when the game cannot start.
#include <fmt/format.h>

#include "game/core/bundles/ab_game.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/core/texts/texts_data.h"
#include "game/progression/player_progress_manager.h"
#include "game/screens/meta/startup/title_screen.h"
#include "kiln/core/time.h"
#include "kiln/services/files.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// What keeps the main scene from loading, in the words of the log.
std::string MissingSceneProblem(const AssetBundlesManager& manager, const std::string& sceneName,
                                const std::string& sceneBundle) {
    if (!manager.GetShippedListProblem().empty()) {
        return "the shipped bundle list is damaged: " + manager.GetShippedListProblem();
    }
    if (const AssetBundlesSettings* settings = manager.GetSettings()) {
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

void TitleScreen::StartLoadProgress() {
    if (kiln::Animator* animator = m_NomzoAnimator.Get()) animator->Play(kLoadAnimState, 0, 0.0f);
    m_fLastProgress = 0.0f;
}

void TitleScreen::UpdateLoadProgress() {
    if (m_bHasLoaded) return;
    kiln::Animator* animator = m_NomzoAnimator.Get();
    const kiln::AnimatorStateInfo info =
        animator ? animator->GetCurrentAnimatorStateInfo(0) : kiln::AnimatorStateInfo{};
    const float length = info.length;
    const float t = animator && length > 0.0f ? info.normalizedTime : 1.0f;
    float c = static_cast<float>(LoadProgressDone());
    // A jump of more than half the bar is shown a frame late, so the
    // animation never leaps.
    if (c > m_fLastProgress + 50.0f || c < m_fLastProgress - 50.0f) c = m_fLastProgress;
    if (c != 0.0f && t <= c / 100.0f) m_fDebugProgress += kiln::Time::deltaTime();
    if (animator && length > 0.0f) {
        animator->Play(info.shortNameHash, 0, std::min(m_fDebugProgress / length, 1.0f));
    }
    if (c >= 100.0f && t >= 1.0f) {
        m_bHasLoaded = true;
        if (m_pNextSceneLoad) m_pNextSceneLoad->allowSceneActivation = true;
    }
    m_fLastProgress = static_cast<float>(LoadProgressDone());
}

kiln::Routine TitleScreen::CheckCloseSplash() {
    while (s_nCloseCountdown < 0) co_await kiln::EndOfFrame();
    while (s_nCloseCountdown > 0) {
        --s_nCloseCountdown;
        co_await kiln::EndOfFrame();
    }
    // The main scene was loaded in single mode and has replaced the splash
    // already; nothing is left to unload.
    s_nCloseCountdown = -1;
}

kiln::Routine TitleScreen::LoadingMainSceneRoutine() {
    problem_.clear();
    startUpProblem_.clear();
    PlayerProgressManager::LoadRMS();
    StartLoadProgress();
    co_await kiln::WaitUntil([] {
        const AssetBundlesManager* manager = AssetBundlesManager::Instance();
        return manager && manager->IsReadyToUse();
    });
    // The mandatory content is brought up to date before the main scene is
    // loaded from it, so a first start already plays the newest content.
    if (AssetBundlesManager::NeedToCheckMandatory()) {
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
    // A downloaded bundle whose scene does not build sends its group back to
    // the shipped copy once, and the scene is loaded from there.
    for (bool fellBack = false;;) {
        m_pNextSceneLoad = LoadGame();
        if (!m_pNextSceneLoad) co_return;
        const std::shared_ptr<kiln::SceneLoadOperation> load = m_pNextSceneLoad;
        co_await load;
        if (load->error().empty()) break;
        m_pNextSceneLoad.reset();
        AssetBundlesManager* manager = AssetBundlesManager::Instance();
        const std::string problem =
            fmt::format("scene '{}' of bundle '{}': {}", sceneName, sceneBundle, load->error());
        if (fellBack || !manager || !manager->FallBackToShippedCopy(sceneBundle, problem)) {
            Fail(problem);
            co_return;
        }
        fellBack = true;
        m_bHasLoaded = false;
    }
}

std::shared_ptr<kiln::SceneLoadOperation> TitleScreen::LoadGame() {
    AssetBundlesManager* manager = AssetBundlesManager::Instance();
    if (!manager || !manager->IsReadyToUse()) {
        kiln::Log::Error("splash: the content-bundle manager is gone");
        return nullptr;
    }
    manager->UnloadAllBundles();
    for (const AssetBundlesGroupsTypes group :
         {AssetBundlesGroupsTypes::MANDATORY, AssetBundlesGroupsTypes::UI_LISTS}) {
        if (!manager->CheckGroupIntegrity(group))
            manager->RestoreGroupFromEmbedded(group, true, false);
    }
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
    std::string path = AssetBundlesManager::GetScenePath(sceneName, sceneBundle);
    if (path.empty() && manager->FallBackToShippedCopy(
                            sceneBundle, fmt::format("no scene '{}' in it", sceneName))) {
        path = AssetBundlesManager::GetScenePath(sceneName, sceneBundle);
    }
    std::shared_ptr<kiln::SceneLoadOperation> load =
        path.empty() ? nullptr
                     : AssetBundlesManager::LoadSceneAsync(path, kiln::SceneLoadMode::Single);
    if (!load) {
        Fail(MissingSceneProblem(*manager, sceneName, sceneBundle));
        return nullptr;
    }
    // Activation waits for the load animation (UpdateLoadProgress).
    load->allowSceneActivation = m_bHasLoaded;
    sceneLoaded_ = path;
    return load;
}

void TitleScreen::Fail(std::string problem) {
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

}  // namespace nomzo
