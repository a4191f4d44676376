#include "game/screens/round/round_screens.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/segmentation_manager.h"
#include "game/round/hud/text_ready.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round/maze/stage_maze.h"
#include "game/round/round_end_screens.h"
#include "kiln/input/input.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(GameScreenMenu, MenuScreen) {
    KILN_FIELD(m_pScoreText);
    KILN_METHOD(OnPauseButton);
}
KILN_REGISTER_COMPONENT(ClassicPauseMenu, MenuScreen) {
    KILN_FIELD(m_pTitleText);
    KILN_METHOD(OnResumeButton);
}
KILN_REGISTER_COMPONENT(ClassicResultsMenu, MenuScreen) {
    KILN_FIELD(m_pTitleText);
    KILN_METHOD(OnNextButton);
}
KILN_REGISTER_COMPONENT(ClassicQuickStart, kiln::Component) {
    KILN_FIELD(m_eClassicGameID);
    KILN_FIELD(m_eSpeedDifficulty);
}

void RegisterRoundScreensTypes() {
    kiln::RegisterComponents<GameScreenMenu, ClassicPauseMenu, ClassicResultsMenu,
                             ClassicQuickStart>();
}

namespace {

// Where the last round's maze stood, so the screens after it stand there too.
kiln::Rect& LastMazeRect() {
    static kiln::Rect rect{0.0f, 0.0f, 28.0f, 31.0f};
    return rect;
}

void RememberMaze() {
    Logics* logics = CurrentLogics();
    StageMaze* maze = logics ? logics->GetStageMaze() : nullptr;
    if (maze != nullptr && maze->isReady()) LastMazeRect() = maze->getStageMazeRect();
}

// Puts a text at a place of the maze: (0, 0) its lower left, (1, 1) its upper right.
void PlaceOverMaze(kiln::TextMesh* text, float fx, float fy) {
    if (text == nullptr) return;
    const kiln::Rect& r = LastMazeRect();
    kiln::Transform& t = text->transform();
    t.SetPosition({r.x + r.width * fx, r.y + r.height * fy, t.position().z});
}

std::string Txt(std::string_view key) {
    return GlobalTextsManager::TXT().GetString(key);
}

}  // namespace

// --- In-game screen ------------------------------------------------------------

void GameScreenMenu::OnCreated() {
    MenuScreen::OnCreated();
    OnPageVisible.Add(this, [this] { OnShown(); });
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
}

void GameScreenMenu::OnDestroyed() {
    Unsubscribe();
    RoundEndScreens::onRoundStart = nullptr;
    RoundEndScreens::showClassicCheckpointSafe = nullptr;
}

void GameScreenMenu::OnShown() {
    if (LevelManager* level = CurrentLevelManager()) level->CanProcessResumeGame();
    Unsubscribe();
    m_nScoreListener = LevelManager::OnScoreAction.Add([this] { ++m_nScoreRefreshes; });
    m_nStageListener = LevelManager::OnRefreshStage.Add([this] { ++m_nScoreRefreshes; });
}

void GameScreenMenu::OnDeactivated() {
    MenuScreen::OnDeactivated();
    Unsubscribe();
}

void GameScreenMenu::Tick() {
    MenuScreen::Tick();
    RememberMaze();
    if (kiln::TextMesh* text = m_pScoreText.Get()) {
        text->text = Txt("SCORE_TITLE") + " " + Logics::s_pRoundStaticRMSData().GetScoreText();
        const kiln::Rect& r = LastMazeRect();
        PlaceOverMaze(text, 0.5f, r.height > 0.0f ? 1.0f + 1.0f / r.height : 1.0f);
    }
}

void GameScreenMenu::Unsubscribe() {
    if (m_nScoreListener != 0) LevelManager::OnScoreAction.Remove(m_nScoreListener);
    if (m_nStageListener != 0) LevelManager::OnRefreshStage.Remove(m_nStageListener);
    m_nScoreListener = 0;
    m_nStageListener = 0;
}

void GameScreenMenu::OnDismiss() {
    Logics* logics = CurrentLogics();
    StageMaze* maze = logics ? logics->GetStageMaze() : nullptr;
    if (maze != nullptr && maze->m_bIsInCoffeebreak) {
        maze->CloseCoffeeBreak();
        return;
    }
    OnPauseButton();
}

void GameScreenMenu::OnPauseButton() {
    LevelManager* level = CurrentLevelManager();
    if (level == nullptr) return;
    level->StartGamePause();
    if (TextReady* ready = level->textReady.Get()) ready->Hide();
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnFromGameplayToMenu();
    }
    if (!Logics::s_pRoundStaticRMSData().SetPauseScreen()) {
        // No pause screen to come back from: the round goes on.
        level->TryResumeGame();
        level->CanProcessResumeGame();
    }
}

// --- Pause ---------------------------------------------------------------------

void ClassicPauseMenu::OnCreated() {
    MenuScreen::OnCreated();
    OnPageVisible.Add(this, [this] { OnShown(); });
}

void ClassicPauseMenu::OnShown() {
    RememberMaze();
    if (kiln::TextMesh* text = m_pTitleText.Get()) {
        text->text = Txt("CLASSIC_PAUSED_TITLE") + "\n" + Txt("TAP_TO_CONTINUE");
        PlaceOverMaze(text, 0.5f, 0.5f);
    }
}

void ClassicPauseMenu::Tick() {
    MenuScreen::Tick();
    if (kiln::Input::Get().GetKeyDown(kiln::Key::Enter)) OnResumeButton();
}

void ClassicPauseMenu::OnResumeButton() {
    if (LevelManager* level = CurrentLevelManager()) level->TryResumeGame();
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_INGAME, false, true);
    }
}

// --- Results -------------------------------------------------------------------

void ClassicResultsMenu::OnCreated() {
    MenuScreen::OnCreated();
    OnPageVisible.Add(this, [this] { OnShown(); });
}

void ClassicResultsMenu::OnShown() {
    m_nShownScore = Logics::s_pRoundStaticRMSData().nTotalScore;
    if (kiln::TextMesh* text = m_pTitleText.Get()) {
        const bool lost = m_eEndGameType != EEndGameType::WIN;
        text->text = (lost ? Txt("GAME_OVER") + "\n" : std::string()) + Txt("SCORE_TITLE") + " " +
                     std::to_string(m_nShownScore) + "\n\n" + Txt("RETRY_GAME") + ": " +
                     Txt("TAP_TO_CONTINUE");
        PlaceOverMaze(text, 0.5f, 0.5f);
    }
}

void ClassicResultsMenu::Tick() {
    MenuScreen::Tick();
    if (kiln::Input::Get().GetKeyDown(kiln::Key::Enter)) OnNextButton();
}

void ClassicResultsMenu::OnNextButton() {
    LogicsManager* launcher = LogicsManager::Instance();
    if (launcher == nullptr) return;
    const RoundStaticRMSData& r = Logics::s_pRoundStaticRMSData();
    launcher->SetAndStartGame(EMenuScreenType::MENU_SCREEN_CLASSIC_INTRO,
                              EGameType::GAME_TYPE_CLASSIC, -1,
                              static_cast<int>(PlayerProgressManager::eLastSelectedClassicGameID()),
                              r.eSpeedDifficultyToStart, 0, 0);
}

void ClassicResultsMenu::DumpState(nlohmann::json& state) const {
    state["endGameType"] = std::string(kiln::EnumName(m_eEndGameType));
    state["score"] = m_nShownScore;
}

// --- Start of play ---------------------------------------------------------------

void ClassicQuickStart::OnFirstTick() {
    RoundEndScreens::setClassicEndGameType = [](EEndGameType type) {
        ClassicResultsMenu::m_eEndGameType = type;
    };
    // Standing in for the title screen, which applies the player's sound
    // settings once the audio object exists (and so starts the menu music).
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) audio->OnInit();
    LogicsManager* launcher = LogicsManager::Instance();
    if (launcher == nullptr) return;
    if (Logics::IsInGameplay()) {
        // A round was in progress when the app stopped: rebuild it, paused.
        RoundStaticRMSData& r = Logics::s_pRoundStaticRMSData();
        if (r.eGameType == EGameType::GAME_TYPE_CLASSIC) {
            if (r.nGameID < 1 || r.nGameID > 3) r.nGameID = 3;
            PlayerProgressManager::SetLastSelectedClassicGameID(
                static_cast<EClassicGameID>(r.nGameID));
        }
        launcher->PrepareStartGame(false, true);
        r.SetPauseScreen();
        return;
    }
    PlayerProgressManager::SetLastSelectedClassicGameID(m_eClassicGameID);
    // The classic intro's payment: free outside the hats segment, one quarter
    // in it. Without the quarters popup a player without a quarter waits.
    if (SegmentationManager::IsHats()) {
        Statistics::SetProductType(Statistics::EProductType::LEVEL_START);
        const int paid =
            PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::QUARTERS, -1, false);
        Statistics::OnEventInventoryAll(true);
        if (paid == 0) {
            kiln::Log::Warning("classic: no quarter to pay for the game");
            return;
        }
    }
    launcher->SetAndStartGame(EMenuScreenType::MENU_SCREEN_CLASSIC_INTRO,
                              EGameType::GAME_TYPE_CLASSIC, -1, static_cast<int>(m_eClassicGameID),
                              m_eSpeedDifficulty, 0, 0);
}

void ClassicQuickStart::Tick() {
    if (kiln::Input::Get().inputString().find('c') == std::string::npos) return;
    if (!PlayerProgressManager::IsFreeChestAvailable() ||
        !PlayerProgressManager::IsFreeChestUnlocked()) {
        return;
    }
    const FreeChestResult gifts = PlayerProgressManager::GetFreeChestGifts();
    std::string list;
    for (const ItemSimple& gift : gifts.m_arrTotalByTypeGiftsList) {
        list += " " + std::to_string(gift.id) + ":" + std::to_string(gift.amount);
    }
    kiln::Log::Info("free chest opened, gifts (currency:amount):{}", list);
}

}  // namespace nomzo
