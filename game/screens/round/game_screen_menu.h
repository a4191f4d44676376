#pragma once
// The screen over the maze while a round is played (MENU_SCREEN_INGAME): a
// top panel per game type (score and best score; for a saga level its goal,
// score and the hat's charge), the stage counter, the arrow of the last
// swipe, the pause button and the back key's road to the pause screen of the
// game type. It tells the maze how high its panels are and takes back the
// strips the maze leaves, shows the classic checkpoint safe and the saga win
// banner, and runs the round object only while it is itself in sight.
#include <cstdint>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/menu_screen.h"
#include "game/progression/game_type.h"
#include "game/round_model/maze/stage_maze.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/slider.h"
#include "kiln/ui/text.h"

namespace nomzo {

struct GameMazeEntity;
struct SagaMazeEntity;

class GameScreenMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(GameScreenMenu);

public:
    GameScreenMenu() { m_eType = EMenuScreenType::MENU_SCREEN_INGAME; }

    static constexpr float m_fBottomPanelMinHeight = 300.0f;

    // Editor data -------------------------------------------------------------
    kiln::Handle<kiln::GameObject> m_pDebugPanel;
    kiln::Handle<kiln::RectTransform> m_TopPanelClassic;
    kiln::Handle<kiln::Text> m_ClassicHighScoreText;
    kiln::Handle<kiln::Text> m_ClassicScoreText;
    kiln::Handle<kiln::RectTransform> m_TopPanelMaze;
    kiln::Handle<kiln::Text> m_MazeHighScoreText;
    kiln::Handle<kiln::Text> m_MazeScoreText;
    kiln::Handle<kiln::RectTransform> m_TopPanelTournament;
    kiln::Handle<kiln::Text> m_TournamentHighScoreText;
    kiln::Handle<kiln::Text> m_TournamentScoreText;
    kiln::Handle<kiln::Image> m_TournamentImgObjective;
    kiln::Handle<kiln::RectTransform> m_TopPanelSaga;
    kiln::Handle<kiln::GameObject> m_PanelScore;
    kiln::Handle<kiln::Text> m_ScoreText;
    kiln::Handle<kiln::GameObject> m_PanelGoal;
    kiln::Handle<kiln::Image> m_ImgObjective;
    kiln::Handle<kiln::Text> m_ObjText;
    kiln::Handle<kiln::Image> m_ImgGoalTick;
    kiln::AssetRef<kiln::Sprite> m_pSpriteGoalOk;
    kiln::AssetRef<kiln::Sprite> m_pSpriteGoalFailed;
    kiln::Handle<kiln::Image> m_GoalOutline;
    kiln::Color m_GoalOutlineColorOk = kiln::Color::White();
    kiln::Color m_GoalOutlineColorFailed = kiln::Color::White();
    kiln::Handle<kiln::GameObject> m_PanelHat;
    kiln::Handle<kiln::Image> m_ImgCurrentHat;
    kiln::Handle<kiln::Slider> m_HatSliderFill;
    kiln::Handle<kiln::Text> m_HatSliderText;
    kiln::Handle<kiln::RectTransform> m_BottomPanel;
    kiln::Handle<kiln::RectTransform> m_BottomPanelGradient;
    kiln::Handle<kiln::RectTransform> m_PauseButton;
    kiln::Handle<kiln::Text> m_StageText;
    kiln::Handle<kiln::RectTransform> m_SwipeAnimation;
    kiln::Handle<kiln::RectTransform> m_LeftPanelBackground;
    kiln::Handle<kiln::RectTransform> m_RightPanelBackground;
    kiln::Handle<PrefabInstance> m_PanelClassicTierChest;
    kiln::Handle<PrefabInstance> m_pWinBannerPref;
    kiln::Handle<kiln::RectTransform> m_CB_ParentPanel;
    kiln::Handle<kiln::RectTransform> m_CB_TopPanel;
    kiln::Handle<kiln::RectTransform> m_CB_MazePanel;
    kiln::Handle<kiln::RectTransform> m_CB_LivesPanel;
    kiln::Handle<kiln::RectTransform> m_CB_BottomPanel;
    kiln::Handle<kiln::GameObject> m_CB_PositionPanel;

    // State -------------------------------------------------------------------
    bool m_bInterfaceInitialized = false;
    bool m_bShowGoal = true;
    const SagaMazeEntity* m_pCurrentSagaMazeRef = nullptr;
    const GameMazeEntity* m_pCurrentMazeRef = nullptr;
    std::int64_t m_pSavedHighscore = 0;
    kiln::Handle<kiln::GameObject> m_pWinBanner;
    float m_fOldRotate = -1.0f;

    void OnCreated() override;
    void OnDestroyed() override;
    void OnFirstTick() override;
    void OnDeactivated() override;
    void Tick() override;
    void FadeIn() override;
    kiln::Task<> Wait() override;
    void OnDismiss() override;
    void OnPauseButton();

    // The maze's layout exchange (canvas units).
    float GetTopHeight() const;
    float GetBottomHeight() const { return m_fBottomPanelMinHeight; }
    void SetStageXBorders(float fXBorders);
    void SetTopWidth(float fWidth);
    void SetBottomHeight(float fHeight);
    void SetCoffeeBreakPanels(float fScreenW, float fScreenH, float fLivesH, float y);
    void EnableCoffeeBreak(bool bEnable);
    kiln::GameObject* InstantiateCoffeeBreak(const kiln::Template& pCinematicObject);

    void ShowClassicCheckpointSafe();
    void HideClassicCheckpointSafe();
    void OnGameWin();
    void OnRoundStart();

    void RefreshUI();
    void RefreshStage();
    void RefreshSwipeAnimation();
    void RefreshClassicScore();
    void RefreshMazeScore();
    void RefreshTournamentScore();
    void RefreshSagaScore();
    void RefreshSagaGameObjectiveScore();
    void RefreshHatRecharge();
    void RefreshSagaMazeHatImage();

    // The arrow's angle for a wanted-direction type (an EDirectionVector2Type
    // value): RIGHT 0, UP 90, LEFT 180, DOWN 270, ZERO the current one (180
    // before any), 180 for anything else.
    static float SwipeAngle(int eDirectionType, float fOldRotate);
    // The scale that makes a coffee-break copy of drawn width `copyWidth` as
    // wide as the screen; 1 for a copy of no width.
    static float CoffeeBreakScale(float screenWidthPx, float canvasScale, float copyWidth);

    bool checkpointSafeShown() const;
    void DumpState(nlohmann::json& state) const override;

private:
    kiln::RectTransform* CurrentTopPanel() const;
    void Subscribe();
    void Unsubscribe();
    void SetRoundObjectActive(bool active);
    StageMaze::ViewLayout ViewLayout() const;
    void ApplyViewPanels(const StageMaze::ViewPanels& panels);
    void RefreshSagaTopPanel();
    kiln::Connection scoreListener_;
    kiln::Connection objectiveListener_;
    kiln::Connection stageListener_;
    kiln::Connection swipeListener_;
    // The game type the subscriptions were made for.
    EGameType subscribedType_ = EGameType::GAME_TYPE_NONE;
};

}  // namespace nomzo
