/*
 * Drives the title's state machine, whose entry work sits in SetState and whose waiting sits in
 * Tick. OnCreated picks the splash or the main scene's starting state by whether there is a menu
 * manager. A step with nothing to wait for enters the next from within SetState, so a single Tick
 * can pass several steps. The main scene's road ends in a tap, which resumes a saved round or else
 * chooses the level or screen to open.
 */
#include "game/screens/meta/startup/title_screen.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/bundles/ab_game.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/account/force_update_manager.h"
#include "game/online/account/legal_manager.h"
#include "game/online/statistics.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "kiln/core/time.h"
#include "kiln/input/input.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(TitleScreen, MenuScreen) {
    KILN_FIELD(m_txtVersion);
    KILN_FIELD(m_txtNomzoCopyright);
    KILN_FIELD(m_txtTapToContinue);
    KILN_FIELD(m_NomzoAnimator);
    KILN_FIELD(m_pNextButton);
    KILN_FIELD(m_pPanelLoading);
    KILN_FIELD(textsName);
    KILN_FIELD(textsBundle);
    KILN_FIELD(sceneName);
    KILN_FIELD(sceneBundle);
    KILN_FIELD(problemText_);
    KILN_METHOD(OnNextButtonClick);
}

// These statics outlive any one title object, so a test would otherwise inherit the countdown,
// problem and current title of the one before.
void TitleScreen::ResetForTests() {
    m_fCooldownLeft = 0.0f;
    s_nCloseCountdown = -1;
    startUpProblem_.clear();
    s_current_.Reset();
}

// The menu manager exists only in the main scene, so its absence marks the splash.
bool TitleScreen::InSplash() const {
    return Menus() == nullptr;
}

// Scales the operation's progress so that the bar fills at about 0.89, then drops the fraction and
// clamps. For example 0.5 gives 56.17 and reads 56, while 0.9 gives about 101.1 and reads 100.
int TitleScreen::ProgressOf(float operationProgress) {
    const double p = std::trunc(static_cast<double>(operationProgress) * 100.0 / 89.0 * 100.0);
    return static_cast<int>(std::clamp(p, 0.0, 100.0));
}

int TitleScreen::LoadProgressDone() const {
    if (m_pNextSceneLoad) return ProgressOf(m_pNextSceneLoad->progress());
    // Without a load operation there is no progress to ask for: the bar reads full if some
    // progress was already seen and empty if not.
    return m_fLastProgress > 0.0f ? 100 : 0;
}

void TitleScreen::OnCreated() {
    MenuScreen::OnCreated();
    // The main scene's title replaces the splash's as the one others reach.
    if (!s_current_ || Menus() != nullptr) s_current_ = kiln::Handle<TitleScreen>(this);
    m_nDisableTimer = kStartDelay;
    const TextsData& txt = GlobalTextsManager::TXT();
    if (kiln::Text* t = m_txtNomzoCopyright.Get()) {
        t->SetText(txt.GetString("NOMZO_COPYRIGHT") + "\n" + txt.GetString("QUILLO_COPYRIGHT"));
    }
    if (kiln::Text* t = m_txtVersion.Get()) {
        std::string version = txt.GetString("VERSION");
        // The 5 is the length of the "$VER$" mark. A text without the mark is shown as it is.
        if (const auto at = version.find("$VER$"); at != std::string::npos) {
            version.replace(at, 5, AppInfo::AppVersion());
        }
        t->SetText(version);
    }
    if (kiln::Text* t = m_txtTapToContinue.Get()) t->SetText(txt.GetString("TAP_TO_CONTINUE"));
    ActivateTapToContinue(false);
    // This comes last because entering the main scene's state already moves on to the next one,
    // and the hidden tap prompt must be set before any step can show it.
    SetState(InSplash() ? TitleScreenState::FROM_START_APP
                        : TitleScreenState::FROM_START_MAIN_SCENE);
}

// The tap prompt and the loading panel are opposites: one is shown exactly when the other is
// hidden, and the button takes taps only along with the prompt.
void TitleScreen::ActivateTapToContinue(bool activate) {
    if (kiln::Text* t = m_txtTapToContinue.Get()) t->gameObject().SetActive(activate);
    if (kiln::GameObject* panel = m_pPanelLoading.Get()) panel->SetActive(!activate);
    if (ButtonRelease* button = m_pNextButton.Get()) {
        button->SetInteractable(activate ? ButtonRelease::EState::ENABLED
                                         : ButtonRelease::EState::DISABLED);
    }
}

void TitleScreen::SetState(TitleScreenState newState) {
    using S = TitleScreenState;
    // Stored before the entry work, because a case may call SetState again. The inner call then
    // has the last word, and no case writes the state after it.
    titleScreenState = newState;
    switch (newState) {
        case S::FROM_START_APP:
            Loading().RemoveAllLoadingTypes(true);
            AssetBundlesManager::SetAwakedFrom(ABAwakedFrom::SPLASH_SCENE);
            s_nCloseCountdown = -1;
            break;
        case S::FROM_START_MAIN_SCENE:
            AssetBundlesManager::SetAwakedFrom(ABAwakedFrom::MAIN_SCENE);
            SetState(S::WAITING_FOR_SOUND_MANAGER_TO_INIT);
            // The splash's CheckCloseSplash waits while this shared counter is negative; a value
            // of 1 lets it count down and finish.
            s_nCloseCountdown = 1;
            break;
        case S::LOADING_MAIN_SCENE:
            // Both routines start on entry and run on their own; Tick has no case for this state
            // and only keeps the load progress moving.
            StartRoutine(CheckCloseSplash(), "TitleScreen.CheckCloseSplash");
            StartRoutine(LoadingMainSceneRoutine(), "TitleScreen.LoadingMainSceneRoutine");
            break;
        case S::CHECKING_MANDATORY_AGE_GATE:
            // No age gate is asked for in this game: the step passes on.
            SetState(S::CHECKING_MANDATORY_SETTINGS);
            break;
        case S::CHECKING_MANDATORY_SETTINGS:
            EnterLegalStep();
            break;
        case S::CHECKING_MANDATORY_ASSET_BUNDLE: {
            // The check starts only when it is owed and the manager is idle. The state then stays
            // here and Tick waits for the manager to be idle again; in the other cases the
            // cooldown follows at once.
            AssetBundlesManager* manager = AssetBundlesManager::Instance();
            if (manager && AssetBundlesManager::NeedToCheckMandatory() &&
                manager->GetGameState() == ABGameStates::ABG_IDLE) {
                manager->SetGameState(ABGameStates::CHECK_MANDATORY);
            } else {
                SetState(S::WAITING_FOR_COOLDOWN);
            }
            break;
        }
        case S::WAITING_FOR_COOLDOWN:
            // The timer is refilled on entry, so each pass through this state waits the full time.
            m_fCooldownLeft = kCooldown;
            break;
        case S::WAITING_FOR_TAP_TO_CONTINUE:
            ActivateTapToContinue(true);
            break;
        default:
            break;
    }
}

void TitleScreen::EnterLegalStep() {
    // The stored demand decides the forced update (a newer version lifts
    // it); one still owed shows from here on, over the title.
    ForceUpdateManager& update = ForceUpdateManager::Instance();
    update.CheckForceUpdate();
    update.CheckAndSetForceUpdatePopup();
    // The forced update's popup holds the app: nothing opens over it.
    if (update.WasPageSet()) return;
    LegalManager& legal = LegalManager::Instance();
    if (!legal.ForceShowEula()) {
        SetState(TitleScreenState::CHECKING_MANDATORY_ASSET_BUNDLE);
        return;
    }
    LegalData data;
    // The manager's links are the fallback: a local link replaces one only when it is not empty,
    // each on its own.
    data.eula = legal.EulaLink();
    data.policy = legal.PrivacyLink();
    if (const LegalData* local = GlobalDataManager::LegalData()) {
        if (!local->eula.empty()) data.eula = local->eula;
        if (!local->policy.empty()) data.policy = local->policy;
        for (const EulaElement_ReceivedData& page : local->legal) {
            data.legal.push_back(EulaElement_ReceivedData::Copy(page));
        }
    }
    if (data.legal.empty()) {
        // Nothing to show: the pages cannot be asked for, so play goes on.
        kiln::Log::Warning("title: no local legal page to show");
    }
    legal.RefreshLegalData(&data);
    legal.StartEulaPage();
    // With pages to show, the title stays in this step while the legal screen is up. With none, no
    // page would ever be accepted to move it on, so it goes on by itself.
    if (data.legal.empty()) SetState(TitleScreenState::CHECKING_MANDATORY_ASSET_BUNDLE);
}

void TitleScreen::Tick() {
    using S = TitleScreenState;
    MenuScreen::Tick();
    if (MenuManager* menus = Menus()) {
        // In the main scene everything below holds still while a loading is active or another
        // screen is in front, timers included, so a popup over the title does not use up the
        // cooldown. The splash has no menu manager and skips these checks.
        if (Loading().IsLoadingActive()) return;
        if (menus->GetCurrentScreenType() != EMenuScreenType::MENU_SCREEN_TITLE_SCREEN) return;
    }
    UpdateLoadProgress();
    const float dt = kiln::Time::deltaTime();
    switch (titleScreenState) {
        case S::FROM_START_APP:
            if (m_nDisableTimer > 0.0f) {
                m_nDisableTimer -= dt;
                // The delay ends in the same frame it runs out: from 0.5 with frames of 0.25 s,
                // the second Tick moves on.
                if (m_nDisableTimer <= 0.0f) SetState(S::WAITING_FOR_ASSET_BUNDLE_MANAGER_TO_INIT);
            }
            break;
        case S::WAITING_FOR_ASSET_BUNDLE_MANAGER_TO_INIT:
            if (const AssetBundlesManager* m = AssetBundlesManager::Instance();
                m && m->IsReadyToUse()) {
                SetState(S::LOADING_MAIN_SCENE);
            }
            break;
        case S::WAITING_FOR_SOUND_MANAGER_TO_INIT:
            if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
                // The audio manager is set up before the mandatory steps start. Until one exists,
                // this state simply tries again in the next frame.
                audio->OnInit();
                SetState(S::CHECKING_MANDATORY_AGE_GATE);
            }
            break;
        case S::CHECKING_MANDATORY_ASSET_BUNDLE: {
            const AssetBundlesManager* m = AssetBundlesManager::Instance();
            // A manager that has gone counts as finished, so the title cannot wait for it forever.
            if (!m || m->GetGameState() == ABGameStates::ABG_IDLE)
                SetState(S::WAITING_FOR_COOLDOWN);
            break;
        }
        case S::WAITING_FOR_TAP_TO_CONTINUE:
            // On the desktop Enter taps too.
            if (kiln::Input::Get().GetKeyDown(kiln::Key::Enter) ||
                kiln::Input::Get().GetKeyDown(kiln::Key::KeypadEnter)) {
                OnNextButtonClick();
            }
            break;
        case S::WAITING_FOR_COOLDOWN:
            // Unlike the start delay, the change comes one Tick after the time runs out: from 0.5
            // with frames of 0.25 s, the third Tick moves on.
            if (m_fCooldownLeft > 0.0f) {
                m_fCooldownLeft -= dt;
            } else {
                SetState(S::WAITING_FOR_TAP_TO_CONTINUE);
            }
            break;
        default:
            break;
    }
}

void TitleScreen::OnDismiss() {
    QuitApplication();
}

void TitleScreen::OnNextButtonClick() {
    // The button and the Enter keys both come through here, and a click in any other state is
    // ignored.
    if (titleScreenState != TitleScreenState::WAITING_FOR_TAP_TO_CONTINUE) return;
    ActivateTapToContinue(false);
    Tap();
}

// False sends Tap on to its other choices, so the record is dropped before returning false for a
// maze that cannot load. Without a launcher the record is left as it is.
bool TitleScreen::ResumeRound() {
    if (!round_access::IsInGameplay()) return false;
    LogicsManager* launcher = Launcher();
    if (!launcher) return false;
    RoundStaticRMSData& r = round_access::RoundRecord();
    if (r.eGameType == EGameType::GAME_TYPE_MAZES) {
        const MazeGameEntitySlot* slot = MazesManager::Instance().LoadMaze(r.nGameID);
        if (!slot || !slot->bHasMazeData) {
            // Starting it anyway would fail at every start: the round is
            // dropped and the player lands on the browser.
            kiln::Log::Warning("title: the saved round's maze {} cannot load; it is dropped",
                               r.nGameID);
            Logics::ResetGameplaySave(true, true);
            return false;
        }
    } else if (r.eGameType == EGameType::GAME_TYPE_CLASSIC) {
        // The reference writes the correction into the round record itself: an ID of 0 or 7
        // becomes 3, and the launcher below then starts from the corrected value.
        if (r.nGameID < 1 || r.nGameID > 3) r.nGameID = 3;
        PlayerProgressManager::SetLastSelectedClassicGameID(static_cast<EClassicGameID>(r.nGameID));
    }
    launcher->PrepareStartGame(false, true);
    // The pause is set after the round has been prepared, so the player comes back to a paused
    // game.
    r.SetPauseScreen();
    return true;
}

void TitleScreen::Tap() {
    // A saved round comes before everything else, even the first-launch level.
    if (ResumeRound()) return;
    PlayerProgressManager::ResetEntityInventoryAmountUpdateAll();
    LogicsManager* launcher = Launcher();
    // The tutorial is asked about only when there is a launcher to start the level; without one
    // the tap falls through to the menu screens below.
    if (launcher && PlayerProgressManager::IsTutorialEntityActive(
                        ETutorialType::FIRST_LAUNCH_GO_TO_SAGA_LEVEL_1, true)) {
        Statistics::SetProductType(Statistics::EProductType::LEVEL_START);
        Statistics::OnEventInventoryAll(true);
        SagaManager::Instance().SetSagaLastClickedLevelStateRMSData(0, 0);
        launcher->SetAndStartGame(EMenuScreenType::MENU_SCREEN_SAGA, EGameType::GAME_TYPE_SAGA, 0,
                                  0, ESpeedDifficultyID::SPEED_ORIGINAL, 0, 0);
        // This follows the start of the level, so the first-launch entry is reported as displayed
        // only once the launcher has been called.
        PlayerProgressManager::DoTutorialEntityDisplayed(
            ETutorialType::FIRST_LAUNCH_GO_TO_SAGA_LEVEL_1);
        return;
    }
    MenuManager* menus = Menus();
    if (!menus) return;
    // While this hint is still active the tap opens the saga map, otherwise the mazes browser.
    const bool saga = PlayerProgressManager::IsTutorialEntityActive(
        ETutorialType::SAGA_MAP_HOME_BUTTON_HINT, true);
    menus->SetNextScreen(
        saga ? EMenuScreenType::MENU_SCREEN_SAGA : EMenuScreenType::MENU_SCREEN_MAZES, false, true,
        EMenuScreenType::MENU_SCREEN_NONE);
}

void TitleScreen::DumpState(nlohmann::json& state) const {
    state["state"] = kiln::EnumName(titleScreenState);
    state["progress"] = m_fLastProgress;
    state["hasLoaded"] = m_bHasLoaded;
    state["textsLoadedFrom"] = textsLoadedFrom_;
    state["sceneLoaded"] = sceneLoaded_;
    state["problem"] = problem_;
    // The last two entries are written only when their text objects exist, so a reader must allow
    // for "problemShown" and "tapShown" being absent.
    if (const kiln::Text* text = problemText_.Get()) state["problemShown"] = text->text;
    if (const kiln::Text* text = m_txtTapToContinue.Get()) {
        state["tapShown"] = text->gameObject().activeSelf();
    }
}

}  // namespace nomzo
