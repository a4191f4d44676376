/*
 * Runs the screen shown during play: score panels, stage number, saga goal and hat, swipe arrow,
 * pause, and the exchange of sizes with StageMaze. OnCreated fills static hooks that the round
 * uses to reach the screen, and OnDestroyed empties them. FadeIn connects the listeners for the
 * current game type and clears m_bInterfaceInitialized. Tick then waits for the round's data, sets
 * the maze references and calls RefreshUI once, after which events call the smaller refresh
 * methods directly. OnDeactivated disconnects the listeners and switches the round object off.
 */
#include "game/screens/round/game_screen_menu.h"

#include <algorithm>

#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/core/base/direction_vector2.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/menus/menu_manager.h"
#include "game/progression/hats_globals_data.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/progression/saga_world_list.h"
#include "game/progression/tournament_manager.h"
#include "game/round/hud/text_ready.h"
#include "game/round/hud/ui_fruits.h"
#include "game/round/hud/ui_lifes.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round/round_end_screens.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/saga_levels.h"
#include "game/screens/common/hats_screens.h"
#include "game/screens/common/rewards_screens.h"
#include "game/screens/round/round_screen_helpers.h"
#include "game/screens/round/score_chest_widgets.h"
#include "kiln/core/routine.h"
#include "kiln/render/screen.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(GameScreenMenu, MenuScreen) {
    KILN_FIELD(m_pDebugPanel);
    KILN_FIELD(m_TopPanelClassic);
    KILN_FIELD(m_ClassicHighScoreText);
    KILN_FIELD(m_ClassicScoreText);
    KILN_FIELD(m_TopPanelMaze);
    KILN_FIELD(m_MazeHighScoreText);
    KILN_FIELD(m_MazeScoreText);
    KILN_FIELD(m_TopPanelTournament);
    KILN_FIELD(m_TournamentHighScoreText);
    KILN_FIELD(m_TournamentScoreText);
    KILN_FIELD(m_TournamentImgObjective);
    KILN_FIELD(m_TopPanelSaga);
    KILN_FIELD(m_PanelScore);
    KILN_FIELD(m_ScoreText);
    KILN_FIELD(m_PanelGoal);
    KILN_FIELD(m_ImgObjective);
    KILN_FIELD(m_ObjText);
    KILN_FIELD(m_ImgGoalTick);
    KILN_FIELD(m_pSpriteGoalOk);
    KILN_FIELD(m_pSpriteGoalFailed);
    KILN_FIELD(m_GoalOutline);
    KILN_FIELD(m_GoalOutlineColorOk);
    KILN_FIELD(m_GoalOutlineColorFailed);
    KILN_FIELD(m_PanelHat);
    KILN_FIELD(m_ImgCurrentHat);
    KILN_FIELD(m_HatSliderFill);
    KILN_FIELD(m_HatSliderText);
    KILN_FIELD(m_BottomPanel);
    KILN_FIELD(m_BottomPanelGradient);
    KILN_FIELD(m_PauseButton);
    KILN_FIELD(m_StageText);
    KILN_FIELD(m_SwipeAnimation);
    KILN_FIELD(m_LeftPanelBackground);
    KILN_FIELD(m_RightPanelBackground);
    KILN_FIELD(m_PanelClassicTierChest);
    KILN_FIELD(m_pWinBannerPref);
    KILN_FIELD(m_CB_ParentPanel);
    KILN_FIELD(m_CB_TopPanel);
    KILN_FIELD(m_CB_MazePanel);
    KILN_FIELD(m_CB_LivesPanel);
    KILN_FIELD(m_CB_BottomPanel);
    KILN_FIELD(m_CB_PositionPanel);
    KILN_METHOD(OnPauseButton);
}

namespace {

// Read from the round record at each call, so it follows the current round, while subscribedType_
// keeps the type the listeners were connected for.
EGameType GameType() {
    return round_access::RoundRecord().eGameType;
}

void SetShown(kiln::GameObject* o, bool shown) {
    if (o != nullptr) o->SetActive(shown);
}
// Takes a handle to a component and switches the whole object that carries it, not just the
// component.
template <typename T>
void SetShown(const kiln::Handle<T>& h, bool shown) {
    if (T* c = h.Get()) SetShown(&c->gameObject(), shown);
}
// Overload resolution prefers this plain function to the template for a GameObject handle, which
// has no gameObject() step to go through.
void SetShown(const kiln::Handle<kiln::GameObject>& h, bool shown) {
    SetShown(h.Get(), shown);
}

void SetText(const kiln::Handle<kiln::Text>& h, const std::string& s) {
    if (kiln::Text* t = h.Get()) t->SetText(s);
}

void SetSize(const kiln::Handle<kiln::RectTransform>& h, kiln::Vec2 size) {
    if (kiln::RectTransform* rt = h.Get()) rt->SetSizeDelta(size);
}

// The meaning of gameId depends on the type: FadeIn passes the selected classic game, the last
// played maze or the tournament's Tid.
std::int64_t SavedBest(EGameType type, int gameId) {
    LeaderboardManager& boards = LeaderboardManager::Instance();
    return boards.GetLeaderboardScore(type, boards.GetLeaderboardGameDataInfo(type, gameId)).Score;
}

// Null when no tournament is selected, so callers test the result before reading its fields.
const TournamentData* SelectedTournamentData() {
    Tournament* t = TournamentManager::Instance().GetSelectedTournament();
    return t ? t->GetTournamentData() : nullptr;
}

// Goals of the "don't do it" kind. The saga panel shows them as a tick or a failed mark instead of
// a count, and outlines them in both states.
bool IsAvoidGoal(EGameGoalType g) {
    return g == EGameGoalType::GAME_OBJECTIVE_DON_T_LOSE_ANY_LIVES ||
           g == EGameGoalType::GAME_OBJECTIVE_DON_T_EAT_GHOSTS ||
           g == EGameGoalType::GAME_OBJECTIVE_DON_T_EAT_GHOST_IDS;
}

}  // namespace

// --- Lifecycle ------------------------------------------------------------------

void GameScreenMenu::OnCreated() {
    MenuScreen::OnCreated();
    // Listeners for scores and stages are connected in FadeIn, so they wait for this event and not
    // for the creation of the screen.
    OnPageVisible.Connect([this] { FadeIn(); }).Release();
    // The hooks below sit outside this object and can be called after it is gone. Each one
    // captures the handle and tests it before touching the screen.
    kiln::Handle<GameScreenMenu> me(this);
    RoundEndScreens::onRoundStart = [me] {
        if (GameScreenMenu* screen = me.Get()) screen->OnRoundStart();
    };
    RoundEndScreens::showClassicCheckpointSafe = [me](bool show) {
        GameScreenMenu* screen = me.Get();
        if (screen == nullptr) return;
        if (show) {
            screen->ShowClassicCheckpointSafe();
        } else {
            screen->HideClassicCheckpointSafe();
        }
    };
    // StageMaze reads the panel sizes through this hook and hands its results back through
    // s_viewPanelsSink. Without a screen it gets a default layout.
    StageMaze::s_viewLayoutSource = [me] {
        GameScreenMenu* screen = me.Get();
        return screen ? screen->ViewLayout() : StageMaze::ViewLayout{};
    };
    StageMaze::s_viewPanelsSink = [me](const StageMaze::ViewPanels& panels) {
        if (GameScreenMenu* screen = me.Get()) screen->ApplyViewPanels(panels);
    };
    StageMaze::s_onGameWin = [me] {
        if (GameScreenMenu* screen = me.Get()) screen->OnGameWin();
    };
    // The end of a hat unlocked during play: READY blinks the round back on.
    HatScreensPort::Get().endHatUnlockPause = [me] {
        if (LevelManager* level = round_access::Level()) {
            if (TextReady* ready = level->textReady.Get()) {
                ready->Hide();
                ready->ShowAfterPause();
            }
        }
        // Runs even when there is no level, so the hat panel and the scores are brought up to date
        // in either case.
        if (GameScreenMenu* screen = me.Get()) screen->RefreshUI();
    };
}

void GameScreenMenu::OnDestroyed() {
    // The listeners capture a bare this, so they have to be disconnected before the object goes
    // away.
    Unsubscribe();
    RoundEndScreens::onRoundStart = nullptr;
    RoundEndScreens::showClassicCheckpointSafe = nullptr;
    StageMaze::s_viewLayoutSource = nullptr;
    StageMaze::s_viewPanelsSink = nullptr;
    StageMaze::s_onGameWin = nullptr;
    HatScreensPort::Get().endHatUnlockPause = nullptr;
}

void GameScreenMenu::OnFirstTick() {
    m_bInterfaceInitialized = false;
    SetShown(m_pDebugPanel, false);
}

kiln::Task<> GameScreenMenu::Wait() {
    // The round object comes up with the screen's first refresh.
    co_await kiln::WaitUntil([] {
        // With no round object there is nothing to wait for and the wait ends at once. Otherwise
        // it ends when the object becomes active, which RefreshUI brings about in its last step.
        Logics* logics = round_access::RoundObject();
        return logics == nullptr || logics->gameObject().activeInHierarchy();
    });
}

void GameScreenMenu::Tick() {
    MenuScreen::Tick();
    // Everything below is retried each frame until the round is ready, then skipped until FadeIn
    // or OnDeactivated clears the flag.
    if (m_bInterfaceInitialized) return;
    Logics* logics = round_access::RoundObject();
    GameplayDataManager* data = Logics::GetGameplayDataManager();
    // The order of the tests matters: logics and data are each checked for null before they are
    // used.
    if (logics == nullptr || !logics->AreManagersInitialized() || data == nullptr ||
        data->GetGameMazeEntity() == nullptr) {
        return;
    }
    const RoundStaticRMSData& r = round_access::RoundRecord();
    // A saga level comes from the world list, the other modes use the maze entity. The reference
    // not in use is set to null, so a level from an earlier mode can't linger and pass the test in
    // RefreshUI.
    if (r.eGameType == EGameType::GAME_TYPE_SAGA) {
        const WorldListData* worlds = WorldListData::Current();
        m_pCurrentSagaMazeRef = worlds ? worlds->GetLevel(r.nWorldID, r.nGameID) : nullptr;
        const std::size_t goals =
            m_pCurrentSagaMazeRef ? m_pCurrentSagaMazeRef->m_arrGameObjectives.size() : 0;
        // The goal panel is wanted while some goals are still open: 2 of 3 completed gives true, 3
        // of 3 gives false.
        m_bShowGoal =
            SagaManager::Instance().GetNoSagaMazeObjectiveCompleted(r.nWorldID, r.nGameID) != goals;
        m_pCurrentMazeRef = nullptr;
    } else {
        m_pCurrentMazeRef = data->GetGameMazeEntity();
        m_pCurrentSagaMazeRef = nullptr;
    }
    // Needs the references set above, since RefreshUI returns at once when both are null.
    RefreshUI();
    m_bInterfaceInitialized = true;
}

void GameScreenMenu::FadeIn() {
    // The page-visible event that calls this has already ended the
    // transition; the base step would end the next one.
    if (LevelManager* level = round_access::Level()) level->CanProcessResumeGame();
    const EGameType type = GameType();
    // Drops the listeners of an earlier call first, so a repeated event doesn't leave handlers of
    // another game type connected.
    Unsubscribe();
    switch (type) {
        case EGameType::GAME_TYPE_CLASSIC:
            // The best score is read once here and kept. The refresh methods compare it with the
            // running score, so the leaderboard isn't asked on each score event.
            m_pSavedHighscore = SavedBest(
                type, static_cast<int>(PlayerProgressManager::eLastSelectedClassicGameID()));
            scoreListener_ = LevelManager::OnScoreAction.Connect([this] { RefreshClassicScore(); });
            break;
        case EGameType::GAME_TYPE_MAZES:
            m_pSavedHighscore = SavedBest(type, MazesManager::Instance().LastPlayedMazeID());
            scoreListener_ = LevelManager::OnScoreAction.Connect([this] { RefreshMazeScore(); });
            break;
        case EGameType::GAME_TYPE_TOURNAMENT: {
            const TournamentData* t = SelectedTournamentData();
            // Without tournament data the lookup falls back to id 0.
            m_pSavedHighscore = SavedBest(type, t ? t->Tid : 0);
            scoreListener_ =
                LevelManager::OnScoreAction.Connect([this] { RefreshTournamentScore(); });
            if (kiln::Image* img = m_TournamentImgObjective.Get()) {
                const std::string name = TournamentManager::GetTournamentObjectiveSprite(t);
                // If no sprite is found under that name, the picture already there stays.
                if (auto sprite = FindSprite(name)) img->SetSprite(sprite);
            }
            break;
        }
        case EGameType::GAME_TYPE_SAGA:
            // RefreshSagaTopPanel turns the goal panel on when it is needed but doesn't turn it
            // off, so it has to be hidden here.
            SetShown(m_PanelHat, false);
            SetShown(m_PanelGoal, false);
            SetShown(m_PanelScore, false);
            // Saga is the one mode that also listens for progress on the goal.
            objectiveListener_ = LevelManager::OnGameObjectiveAction.Connect(
                [this] { RefreshSagaGameObjectiveScore(); });
            scoreListener_ = LevelManager::OnScoreAction.Connect([this] { RefreshSagaScore(); });
            break;
        default:
            // An unknown type leaves with no listeners connected, and subscribedType_ stays at
            // GAME_TYPE_NONE from Unsubscribe.
            return;
    }
    subscribedType_ = type;
    // The stage and swipe listeners are shared by the four modes above.
    stageListener_ = LevelManager::OnRefreshStage.Connect([this] { RefreshStage(); });
    swipeListener_ =
        LevelManager::OnRefreshSwipeAnimation.Connect([this] { RefreshSwipeAnimation(); });
    // Refreshed once more on the next frame, with the handlers in place.
    m_bInterfaceInitialized = false;
}

void GameScreenMenu::OnDeactivated() {
    MenuScreen::OnDeactivated();
    // A negative value means no angle is known yet. SwipeAngle doesn't return a negative one for
    // it, so the next refresh is sure to turn the arrow.
    m_fOldRotate = -1.0f;
    // Puts the fade background back; RefreshUI takes it away again once there is a maze to show.
    if (MenuManager* menus = Menus()) SetShown(menus->m_BgForFade, true);
    Unsubscribe();
    SetRoundObjectActive(false);
    SetShown(m_ImgGoalTick, false);
    // Makes Tick do the full refresh again if the screen comes back.
    m_bInterfaceInitialized = false;
}

// FadeIn calls this as well, including the first time, when nothing has been connected yet.
void GameScreenMenu::Unsubscribe() {
    scoreListener_.Disconnect();
    objectiveListener_.Disconnect();
    stageListener_.Disconnect();
    swipeListener_.Disconnect();
    subscribedType_ = EGameType::GAME_TYPE_NONE;
}

// Without a launcher the round object keeps the state it has.
void GameScreenMenu::SetRoundObjectActive(bool active) {
    if (Launcher() == nullptr) return;
    if (Logics* logics = round_access::RoundObject()) logics->gameObject().SetActive(active);
}

// --- Refresh --------------------------------------------------------------------

void GameScreenMenu::RefreshUI() {
    // The hook for the end of a hat unlock can call this before Tick has found a maze; in that
    // case nothing is changed.
    if (m_pCurrentMazeRef == nullptr && m_pCurrentSagaMazeRef == nullptr) return;
    if (MenuManager* menus = Menus()) SetShown(menus->m_BgForFade, false);
    const EGameType type = GameType();
    // One top panel is visible at a time. CurrentTopPanel makes the same choice for measuring, so
    // a new game type has to be added in both places.
    SetShown(m_TopPanelClassic, type == EGameType::GAME_TYPE_CLASSIC);
    SetShown(m_TopPanelMaze, type == EGameType::GAME_TYPE_MAZES);
    SetShown(m_TopPanelTournament, type == EGameType::GAME_TYPE_TOURNAMENT);
    SetShown(m_TopPanelSaga, type == EGameType::GAME_TYPE_SAGA);
    switch (type) {
        case EGameType::GAME_TYPE_CLASSIC:
            RefreshClassicScore();
            break;
        case EGameType::GAME_TYPE_MAZES:
            RefreshMazeScore();
            break;
        case EGameType::GAME_TYPE_TOURNAMENT:
            RefreshTournamentScore();
            break;
        case EGameType::GAME_TYPE_SAGA:
            RefreshSagaTopPanel();
            break;
        default:
            break;
    }
    RefreshStage();
    RefreshSwipeAnimation();
    // Comes last, so the panels are filled before the round appears. It is also what lets Wait
    // finish.
    SetRoundObjectActive(true);
}

void GameScreenMenu::RefreshSagaTopPanel() {
    const RoundStaticRMSData& r = round_access::RoundRecord();
    SetShown(m_PanelScore, true);
    // Shows the panel but doesn't hide it; the hiding is done in FadeIn.
    if (m_bShowGoal) SetShown(m_PanelGoal, true);
    SetShown(m_PanelHat, r.eSelectedHatType != EHatType::HAT_NONE);
    SetShown(m_ImgObjective, true);
    const std::optional<GameObjective> goal = GetSagaLevelObjective(r.nWorldID, r.nGameID);
    // A level without a goal counts as GAME_OBJECTIVE_NONE, which hides the tick and keeps the
    // text object on.
    const EGameGoalType g = goal ? goal->m_eType : EGameGoalType::GAME_OBJECTIVE_NONE;
    // This switches the tick's own object. Its parent frame is switched separately in
    // RefreshSagaGameObjectiveScore.
    SetShown(m_ImgGoalTick, g == EGameGoalType::GAME_OBJECTIVE_GET_X_SCORE || IsAvoidGoal(g));
    // An avoid goal has no count worth reading, so its text is hidden; a score goal keeps its text
    // for the target.
    SetShown(m_ObjText, !IsAvoidGoal(g));
    if (goal) {
        if (kiln::Image* img = m_ImgObjective.Get())
            img->SetSprite(GoalSpriteAssoc::GetSprite(*goal));
    }
    RefreshSagaGameObjectiveScore();
    RefreshSagaScore();
    RefreshSagaMazeHatImage();
    RefreshHatRecharge();
}

void GameScreenMenu::RefreshSagaMazeHatImage() {
    const EHatType hat = round_access::RoundRecord().eSelectedHatType;
    kiln::Image* image = m_ImgCurrentHat.Get();
    GlobalDataManager* registry = GlobalDataManager::Instance();
    EditorData* table = registry ? registry->hatSpriteIngameAssocList.get() : nullptr;
    const auto* rows = table ? table->As<std::vector<HatSpriteAssoc>>() : nullptr;
    // Without an image, a table or a hat the picture is left as it was. RefreshSagaTopPanel hides
    // the hat panel when no hat is selected.
    if (image == nullptr || rows == nullptr || hat == EHatType::HAT_NONE) return;
    for (const HatSpriteAssoc& row : *rows) {
        // The first row for the hat decides: the search stops there even if its sprite can't be
        // found.
        if (row.m_eType != hat) continue;
        if (auto sprite = FindSprite(row.m_Sprite)) image->SetSprite(sprite);
        return;
    }
}

// The best score rises during play. With 5000 saved, a total of 4200 shows 5000 and a total of
// 5300 shows 5300.
void GameScreenMenu::RefreshClassicScore() {
    const RoundStaticRMSData& r = round_access::RoundRecord();
    SetText(m_ClassicScoreText, std::to_string(r.nTotalScore));
    SetText(m_ClassicHighScoreText,
            std::to_string(std::max<std::int64_t>(r.nTotalScore, m_pSavedHighscore)));
}

void GameScreenMenu::RefreshMazeScore() {
    const RoundStaticRMSData& r = round_access::RoundRecord();
    // The score text comes from the record's GetScoreText, while the best score below is worked
    // out from nTotalScore.
    SetText(m_MazeScoreText, r.GetScoreText());
    SetText(m_MazeHighScoreText,
            std::to_string(std::max<std::int64_t>(r.nTotalScore, m_pSavedHighscore)));
}

void GameScreenMenu::RefreshTournamentScore() {
    const RoundStaticRMSData& r = round_access::RoundRecord();
    SetText(m_TournamentScoreText, r.GetScoreText());
    const std::int64_t s = r.GetScore();
    const TournamentData* t = SelectedTournamentData();
    // A cumulative tournament adds the round to the saved score, others keep the higher one. With
    // 900 saved and 250 in this round that gives 1150 or 900. Missing tournament data counts as
    // not cumulative.
    const std::int64_t best =
        t != nullptr && t->IsCumulative ? s + m_pSavedHighscore : std::max(s, m_pSavedHighscore);
    SetText(m_TournamentHighScoreText, std::to_string(best));
}

void GameScreenMenu::RefreshSagaScore() {
    SetText(m_ScoreText, round_access::RoundRecord().GetScoreText());
}

void GameScreenMenu::RefreshSagaGameObjectiveScore() {
    // Set by Tick for saga levels, so in the other modes this returns here.
    if (m_pCurrentSagaMazeRef == nullptr) return;
    const RoundStaticRMSData& r = round_access::RoundRecord();
    std::optional<GameObjective> goal = GetSagaLevelObjective(r.nWorldID, r.nGameID);
    if (!goal) return;
    kiln::Image* tick = m_ImgGoalTick.Get();
    kiln::Transform* frame = tick ? tick->transform().parent() : nullptr;
    const bool avoid = IsAvoidGoal(goal->m_eType);
    // The frame around the tick is shown for avoid goals alone; goals with a count rely on the
    // text and the outline.
    if (frame != nullptr) frame->gameObject().SetActive(avoid);
    const int p = goal->GetProgress();
    const int t = goal->m_nTarget;
    kiln::Image* outline = m_GoalOutline.Get();
    // Below the target the failed sprite is set for each kind of goal, but the outline appears
    // just for avoid goals. A goal that is still being counted is therefore not marked as lost.
    if (p < t) {
        if (tick) tick->SetSprite(m_pSpriteGoalFailed.shared());
        if (outline) {
            outline->SetEnabled(avoid);
            outline->color = m_GoalOutlineColorFailed;
            // The colour is written straight to the field, so the image has to be told to rebuild
            // its vertices.
            outline->SetVerticesDirty();
        }
    } else {
        // The old sprite is compared before it is replaced below, so the sound plays when the goal
        // changes to reached. After the swap the sprites match and later refreshes stay silent.
        if (tick && tick->sprite.get() != m_pSpriteGoalOk.get()) {
            if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
                audio->OnGoalCompleted();
            }
        }
        if (tick) tick->SetSprite(m_pSpriteGoalOk.shared());
        if (outline) {
            outline->SetEnabled(true);
            outline->color = m_GoalOutlineColorOk;
            outline->SetVerticesDirty();
        }
    }
    // A score goal shows its target alone, such as "5000", because the score has its own panel.
    // Other goals show progress, such as "3/10".
    SetText(m_ObjText, goal->m_eType == EGameGoalType::GAME_OBJECTIVE_GET_X_SCORE
                           ? std::to_string(t)
                           : std::to_string(p) + "/" + std::to_string(t));
}

void GameScreenMenu::RefreshHatRecharge() {
    // Empty values go in first, so an early return below leaves "0/0" and not the figures of
    // another hat.
    if (kiln::Slider* slider = m_HatSliderFill.Get()) slider->SetValueWithoutNotify(0.0f);
    SetText(m_HatSliderText, "0/0");
    const RoundStaticRMSData& r = round_access::RoundRecord();
    const HatBaseLevelData* level = HatsGlobalsData::GetHatBaseLevelData(r.eSelectedHatType);
    // The test for a positive count also protects the remainder and the division below from a zero
    // divisor.
    if (level == nullptr || level->m_nNumberOfPelletsToEatToCharge <= 0) return;
    const int n = level->m_nNumberOfPelletsToEatToCharge;
    // Pellets beyond a full charge start the next one. With n = 20 and 47 pellets the charge is 7,
    // the slider stands at 0.35 and the text reads "7/20"; at 40 pellets it is back to 0.
    const int charge = r.nSelectedHatNumberOfPellets % n;
    if (kiln::Slider* slider = m_HatSliderFill.Get()) {
        slider->SetValueWithoutNotify(static_cast<float>(charge) / static_cast<float>(n));
    }
    SetText(m_HatSliderText, std::to_string(charge) + "/" + std::to_string(n));
}

void GameScreenMenu::RefreshStage() {
    GameplayDataManager* data = Logics::GetGameplayDataManager();
    // The stage count reads 0 while the gameplay data or its progress info isn't there.
    const int stages =
        data && data->m_pProgressInfoData ? data->m_pProgressInfoData->m_nNumberOfStages : 0;
    // nRoundToStart counts from 0 and the player sees stages from 1, so a value of 2 is shown as
    // 3.
    std::string text = ReplaceToken(Txt("GAMEPLAY_STAGE"), "$X$",
                                    std::to_string(round_access::RoundRecord().nRoundToStart + 1));
    SetText(m_StageText, ReplaceToken(std::move(text), "$Y$", std::to_string(stages)));
}

// Gives the arrow's angle in degrees, in quarter turns from RIGHT at 0. A type outside the listed
// ones gives 180.
float GameScreenMenu::SwipeAngle(int eDirectionType, float fOldRotate) {
    switch (static_cast<EDirectionVector2Type>(eDirectionType)) {
        case EDirectionVector2Type::RIGHT:
            return 0.0f;
        case EDirectionVector2Type::UP:
            return 90.0f;
        case EDirectionVector2Type::LEFT:
            return 180.0f;
        case EDirectionVector2Type::DOWN:
            return 270.0f;
        case EDirectionVector2Type::ZERO:
            // With no direction the arrow keeps its last angle: an old 90 stays 90. If there is
            // none yet (-1), it takes 180.
            return fOldRotate < 0.0f ? 180.0f : fOldRotate;
        default:
            return 180.0f;
    }
}

void GameScreenMenu::RefreshSwipeAnimation() {
    Logics* logics = Launcher() ? round_access::RoundObject() : nullptr;
    Nomzo* nomzo = logics ? logics->GetNomzo() : nullptr;
    // The arrow follows the direction Nomzo wants to take; -1 stands for having no Nomzo to ask.
    const int type = nomzo ? static_cast<int>(DirectionVector2::GetDirectionType_FromVector2(
                                 nomzo->wantedDirection()))
                           : -1;
    const float angle = SwipeAngle(type, m_fOldRotate);
    // An exact comparison works here, because the angle is either one of a few fixed values or the
    // old angle handed back unchanged.
    if (angle == m_fOldRotate) return;
    m_fOldRotate = angle;
    if (kiln::RectTransform* arrow = m_SwipeAnimation.Get()) arrow->SetLocalRotation(angle);
}

// --- Layout exchange with the maze ----------------------------------------------

kiln::RectTransform* GameScreenMenu::CurrentTopPanel() const {
    // Null for other game types. GetTopHeight then reports 0, and SetTopWidth and
    // SetCoffeeBreakPanels do nothing.
    switch (GameType()) {
        case EGameType::GAME_TYPE_SAGA:
            return m_TopPanelSaga.Get();
        case EGameType::GAME_TYPE_CLASSIC:
            return m_TopPanelClassic.Get();
        case EGameType::GAME_TYPE_TOURNAMENT:
            return m_TopPanelTournament.Get();
        case EGameType::GAME_TYPE_MAZES:
            return m_TopPanelMaze.Get();
        default:
            return nullptr;
    }
}

float GameScreenMenu::GetTopHeight() const {
    const kiln::RectTransform* top = CurrentTopPanel();
    return top ? top->rect().height : 0.0f;
}

StageMaze::ViewLayout GameScreenMenu::ViewLayout() const {
    StageMaze::ViewLayout layout;
    MenuManager* menus = Menus();
    const kiln::Canvas* canvas = menus ? menus->m_Canvas.Get() : nullptr;
    // Without a canvas the scale is taken as 1, which keeps it usable as a divisor.
    layout.canvasScale = canvas ? canvas->scaleFactor() : 1.0f;
    layout.topHeight = GetTopHeight();
    layout.bottomHeight = GetBottomHeight();
    Logics* logics = round_access::RoundObject();
    const UILifes* lives = logics ? logics->pUILifes.Get() : nullptr;
    const UIFruits* fruits = logics ? logics->pUIFruits.Get() : nullptr;
    // The strip has to hold both the lives and the fruits, so the taller one decides: 40 and 56
    // give 56. A missing one counts as 0.
    layout.stripHeight =
        std::max(lives ? lives->GetHeight() : 0.0f, fruits ? fruits->GetHeight() : 0.0f);
    return layout;
}

void GameScreenMenu::ApplyViewPanels(const StageMaze::ViewPanels& panels) {
    SetStageXBorders(panels.stageXBorders);
    SetTopWidth(panels.topWidth);
    SetBottomHeight(panels.bottomHeight);
    // Has to come after the two calls above, because it reads back the sizes they give the top and
    // bottom panels.
    SetCoffeeBreakPanels(panels.screenWidth, panels.screenHeight, panels.stripHeight, panels.shift);
}

void GameScreenMenu::SetStageXBorders(float b) {
    if (kiln::Text* stage = m_StageText.Get()) {
        kiln::RectTransform& rt = stage->rectTransform();
        // The text keeps at least 50 units from the right: b = 30 gives -50, b = 120 gives -120.
        rt.SetOffsetMax({std::min(-50.0f, -b), rt.offsetMax().y});
    }
    if (kiln::RectTransform* pause = m_PauseButton.Get()) {
        // Half the border plus 25 moves the button along with it: b = 100 puts it at 75.
        pause->SetAnchoredPosition({b * 0.5f + 25.0f, pause->anchoredPosition().y});
    }
    SetSize(m_LeftPanelBackground, {b, 0.0f});
    SetSize(m_RightPanelBackground, {b, 0.0f});
    if (PrefabInstance* chest = m_PanelClassicTierChest.Get()) {
        if (auto* rt = dynamic_cast<kiln::RectTransform*>(&chest->transform())) {
            // The border is taken off once for each side, so b = 100 gives a width of 952. The
            // height is kept.
            rt->SetSizeDelta({1152.0f - 2.0f * b, rt->sizeDelta().y});
        }
    }
}

void GameScreenMenu::SetTopWidth(float w) {
    if (kiln::RectTransform* top = CurrentTopPanel()) top->SetSizeDelta({w, GetTopHeight()});
}

void GameScreenMenu::SetBottomHeight(float h) {
    SetSize(m_BottomPanel, {0.0f, h});
    SetSize(m_BottomPanelGradient, {0.0f, h});
}

void GameScreenMenu::SetCoffeeBreakPanels(float W, float H, float L, float y) {
    const kiln::RectTransform* top = CurrentTopPanel();
    if (top == nullptr) return;
    SetSize(m_CB_TopPanel, top->sizeDelta());
    const kiln::RectTransform* bottom = m_BottomPanel.Get();
    // Read after SetBottomHeight has stored the new height; without a bottom panel the size falls
    // back to a default Vec2.
    const kiln::Vec2 b = bottom ? bottom->sizeDelta() : kiln::Vec2{};
    SetSize(m_CB_BottomPanel, {b.x, b.y + y});
    const float topH = top->sizeDelta().y;
    const float bottomH = b.y + y;
    // With H = 2000, a top of 200, L = 80, a bottom of 150 and y = 20, bottomH is 170 and the maze
    // panel gets 2000 - 200 - 80 - 170 + 20 = 1570. The lives panel below leaves out L and gets
    // 1650.
    SetSize(m_CB_MazePanel, {0.0f, H - topH - L - bottomH + y});
    SetSize(m_CB_LivesPanel, {W * 0.5f, H - topH - bottomH + y});
}

void GameScreenMenu::EnableCoffeeBreak(bool bEnable) {
    if (kiln::RectTransform* layer = m_CB_ParentPanel.Get()) layer->gameObject().SetActive(bEnable);
}

float GameScreenMenu::CoffeeBreakScale(float screenWidthPx, float canvasScale, float copyWidth) {
    // A copy with nothing drawn yet has no width to fit: it keeps its size.
    if (!(copyWidth > 0.0f) || !(canvasScale > 0.0f)) return 1.0f;
    // Dividing by the canvas scale turns pixels into canvas units, which are then compared with
    // the copy's width. A screen of 1440 pixels at scale 2 and a copy 360 wide give 1440 / 2 / 360
    // = 2.
    return screenWidthPx / canvasScale / copyWidth;
}

kiln::GameObject* GameScreenMenu::InstantiateCoffeeBreak(const kiln::Template& pCinematicObject) {
    kiln::GameObject* parent = m_CB_PositionPanel.Get();
    // Without a position panel the copy is placed directly under this screen.
    kiln::GameObject* copy =
        kiln::Instantiate(pCinematicObject, parent ? &parent->transform() : &transform());
    if (copy == nullptr) return nullptr;
    MenuManager* menus = Menus();
    const kiln::Canvas* canvas = menus ? menus->m_Canvas.Get() : nullptr;
    auto* rt = dynamic_cast<kiln::RectTransform*>(&copy->transform());
    // A copy whose transform isn't a RectTransform reports a width of 0, and CoffeeBreakScale
    // answers 1 for that.
    const float k =
        CoffeeBreakScale(static_cast<float>(kiln::Screen::width()),
                         canvas ? canvas->scaleFactor() : 1.0f, rt ? rt->rect().width : 0.0f);
    // The same factor is used for width and height, so the picture keeps its proportions.
    copy->transform().SetLocalScale({k, k, 1.0f});
    return copy;
}

// --- Pause and back -------------------------------------------------------------

void GameScreenMenu::OnPauseButton() {
    ButtonSound();
    // Pausing the level and changing the audio need a running round. SetPauseScreen below is
    // called in either case.
    if (Launcher() != nullptr && round_access::RoundObject() != nullptr) {
        if (LevelManager* level = round_access::Level()) {
            level->StartGamePause();
            // READY would otherwise stay visible over the paused round.
            if (TextReady* ready = level->textReady.Get()) ready->Hide();
        }
        if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
            audio->OnFromGameplayToMenu();
        }
    }
    round_access::RoundRecord().SetPauseScreen();
}

void GameScreenMenu::OnDismiss() {
    Logics* logics = round_access::RoundObject();
    StageMaze* maze = logics ? logics->GetStageMaze() : nullptr;
    // During a coffee break, going back closes the break and returns without pausing. At other
    // times it acts like the pause button.
    if (maze != nullptr && maze->IsInCoffeeBreak()) {
        maze->CloseCoffeeBreak();
        return;
    }
    OnPauseButton();
}

// --- Checkpoint safe and win banner ---------------------------------------------

void GameScreenMenu::ShowClassicCheckpointSafe() {
    PrefabInstance* holder = m_PanelClassicTierChest.Get();
    if (holder == nullptr) return;
    holder->gameObject().SetActive(true);
    kiln::GameObject* panel = holder->GetObject(false);
    // The panel's own nested pictures (the safe among them) come with it.
    if (panel != nullptr) {
        // GetObject is called for its effect, not its result: the nested objects have to be there
        // before the search for the Safe below.
        for (PrefabInstance* inner : panel->GetComponentsInChildren<PrefabInstance>(true)) {
            inner->GetObject(false);
        }
    }
    if (Safe* safe = panel ? panel->GetComponentInChildren<Safe>(true) : nullptr) {
        // The same panel can be shown again, so the safe is closed and given its type on each
        // call.
        safe->SetOpened(false);
        safe->SetSafeType(ESafeType::GIGANTIC);
    }
}

void GameScreenMenu::HideClassicCheckpointSafe() {
    // Only the holder is switched off; its object isn't destroyed here, so the next show can
    // switch the holder on again.
    if (PrefabInstance* holder = m_PanelClassicTierChest.Get())
        holder->gameObject().SetActive(false);
}

bool GameScreenMenu::checkpointSafeShown() const {
    const PrefabInstance* holder = m_PanelClassicTierChest.Get();
    // Looks at the holder's own switch, the one set by the show and hide methods, and not at
    // whether its parents are active.
    return holder != nullptr && holder->gameObject().activeSelf();
}

void GameScreenMenu::OnGameWin() {
    if (GameType() != EGameType::GAME_TYPE_SAGA) return;
    // The banner is kept in m_pWinBanner so that OnRoundStart can remove it when the next round
    // begins.
    if (PrefabInstance* holder = m_pWinBannerPref.Get()) m_pWinBanner = holder->GetObject(false);
}

void GameScreenMenu::OnRoundStart() {
    if (kiln::GameObject* banner = m_pWinBanner.Get()) kiln::Destroy(banner);
    // Cleared along with the destruction, so a second round start finds nothing to destroy.
    m_pWinBanner = nullptr;
}

void GameScreenMenu::DumpState(nlohmann::json& state) const {
    state["interfaceInitialized"] = m_bInterfaceInitialized;
    state["savedHighscore"] = m_pSavedHighscore;
    state["swipeAngle"] = m_fOldRotate;
    state["checkpointSafeShown"] = checkpointSafeShown();
    state["subscribedGameType"] = std::string(kiln::EnumName(subscribedType_));
    // The text entries appear in the dump just when their handles are set, so a reader has to
    // allow for missing keys.
    if (const kiln::Text* t = m_ClassicScoreText.Get()) state["classicScore"] = t->text;
    if (const kiln::Text* t = m_ClassicHighScoreText.Get()) state["classicHighScore"] = t->text;
    if (const kiln::Text* t = m_StageText.Get()) state["stage"] = t->text;
}

}  // namespace nomzo
