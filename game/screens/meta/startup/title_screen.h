#pragma once
// The title screen, the first screen of every run. It exists once per scene
// and both copies share one state machine:
//
// - in the splash scene (no menu manager) it waits 0.5 s and for the
//   content-bundle manager, brings the mandatory content up to date when that
//   check is owed, puts a damaged mandatory group back to its shipped copy,
//   loads the text table and then the main scene, whose activation waits
//   until the load reads 100 and the load animation has played to its end;
// - in the main scene (made by the menu manager) it waits for the audio
//   manager, runs the mandatory steps in order (age gate, legal pages,
//   mandatory bundles), waits 0.5 s and takes the player's tap: a round left
//   in progress resumes paused, the first launch in the hats segment starts
//   saga level 1, else the saga map or the mazes browser opens.
//
// When the game cannot start from its bundles (none shipped, a damaged
// shipped list, no bundle whose main scene builds) the splash says so: a
// logged error naming the folder or scene, the same words on screen, and
// StartUpProblem() for the program, which ends a headless run with status 2.
#include <memory>
#include <string>

#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/core/scene.h"
#include "kiln/data/dump.h"
#include "kiln/services/enum.h"
#include "kiln/ui/text.h"

namespace nomzo {

class TitleScreen : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(TitleScreen);

public:
    KILN_NESTED_ENUM(TitleScreenState, int, FROM_START_APP = 0, FROM_START_MAIN_SCENE = 1,
                     WAITING_FOR_ASSET_BUNDLE_MANAGER_TO_INIT = 2, LOADING_MAIN_SCENE = 3,
                     WAITING_FOR_SOUND_MANAGER_TO_INIT = 4, CHECKING_MANDATORY_AGE_GATE = 5,
                     CHECKING_MANDATORY_SETTINGS = 6, CHECKING_MANDATORY_ASSET_BUNDLE = 7,
                     WAITING_FOR_COOLDOWN = 8, WAITING_FOR_TAP_TO_CONTINUE = 9, STATIC_STATE = 10);

    static constexpr float kStartDelay = 0.5f;
    static constexpr float kCooldown = 0.5f;
    static constexpr const char* kLoadAnimState = "Nomzo_Load_Anim";

    // Editor data ------------------------------------------------------------
    kiln::Handle<kiln::Text> m_txtVersion;
    kiln::Handle<kiln::Text> m_txtNomzoCopyright;
    kiln::Handle<kiln::Text> m_txtTapToContinue;
    kiln::Handle<kiln::Animator> m_NomzoAnimator;
    kiln::Handle<ButtonRelease> m_pNextButton;
    kiln::Handle<kiln::GameObject> m_pPanelLoading;
    // Where the splash finds its text table and the main scene.
    std::string textsName = "TextsData_EN";
    std::string textsBundle = "mandatory_texts";
    std::string sceneName = "sc_Main";
    std::string sceneBundle = "main_scene";
    // The text that tells the player why the game cannot start; it stays
    // empty while the game can.
    kiln::Handle<kiln::Text> problemText_;

    // State ------------------------------------------------------------------
    TitleScreenState titleScreenState = TitleScreenState::STATIC_STATE;
    std::shared_ptr<kiln::SceneLoadOperation> m_pNextSceneLoad;
    float m_fLastProgress = 0.0f;
    float m_nDisableTimer = kStartDelay;
    float m_fDebugProgress = 0.0f;
    bool m_bHasLoaded = false;
    static inline float m_fCooldownLeft = 0.0f;
    static inline int s_nCloseCountdown = -1;

    void SetState(TitleScreenState newTitleScreenState);
    TitleScreenState GetState() const { return titleScreenState; }
    void OnNextButtonClick();
    void OnDismiss() override;
    void ActivateTapToContinue(bool activate);
    // The load's progress, 0 to 100 (0.89 of the operation reads 100).
    int LoadProgressDone() const;
    static int ProgressOf(float operationProgress);

    void OnCreated() override;
    void Tick() override;
    void DumpState(nlohmann::json& state) const override;

    // Why the game cannot start, as the last splash found it; empty while it
    // can.
    static const std::string& StartUpProblem() { return startUpProblem_; }
    // The live title of the main scene, else of the splash; null without one.
    static TitleScreen* Current() { return s_current_.Get(); }
    static void ResetForTests();

private:
    bool InSplash() const;
    void UpdateLoadProgress();
    void StartLoadProgress();
    kiln::Routine CheckCloseSplash();
    kiln::Routine LoadingMainSceneRoutine();
    // Starts the main scene's load with activation held; null, after Fail,
    // when it cannot start.
    std::shared_ptr<kiln::SceneLoadOperation> LoadGame();
    void Fail(std::string problem);
    void EnterLegalStep();
    void Tap();
    // A round left in progress, rebuilt and shown paused; false when there
    // is none to resume.
    bool ResumeRound();

    std::string textsLoadedFrom_;
    std::string sceneLoaded_;
    std::string problem_;
    static inline std::string startUpProblem_;
    static inline kiln::Handle<TitleScreen> s_current_;
};

// Registers the start-up screens and installs their side of the account
// services' port.
void RegisterStartupScreensTypes();

}  // namespace nomzo
