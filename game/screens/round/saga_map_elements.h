#pragma once
// The pieces the saga map is built from: the animated level buttons, roads,
// gates and epic chests, each playing one named animator state per element
// state and telling the map when its transition has played to the end, and
// the world panel that builds them from its editor layout, places them in
// the map's content coordinates and handles their taps.
#include <memory>
#include <string_view>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/progression/chests.h"
#include "kiln/anim/animator.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/services/enum.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/text.h"

namespace nomzo {

class SagaMenu;

KILN_ENUM(ESagaWorldLevelState, int, CURRENT_STATE = -2, ERROR = -1, locked_IDLE = 0,
          locked_TO_current_goal_todo = 1, current_goal_todo_IDLE = 2,
          current_goal_todo_TO_current_goal_done = 3, current_goal_done_IDLE = 4,
          current_goal_todo_TO_completed_goal_todo = 5,
          current_goal_done_TO_completed_goal_done = 6, completed_goal_todo_IDLE = 7,
          completed_goal_todo_TO_completed_goal_done = 8, completed_goal_done_IDLE = 9);
KILN_ENUM(ESagaWorldRoadState, int, ERROR = -1, locked_IDLE = 0, locked_TO_unlocked = 1,
          unlocked_IDLE = 2);
KILN_ENUM(ESagaWorldGateState, int, ERROR = -1, locked_IDLE = 0, locked_TO_unlocked = 1,
          unlocked_IDLE = 2);

// The animator state each element state plays.
std::string_view LevelAnimatorState(ESagaWorldLevelState state);
std::string_view RoadAnimatorState(ESagaWorldRoadState state);
std::string_view GateAnimatorState(ESagaWorldGateState state);
std::string_view EpicChestAnimatorState(EEpicChestState state);

// Restarts an animation: the animator is disabled and enabled again, then
// plays the state when it is active and enabled.
void RestartAnimatorState(kiln::Animator* animator, std::string_view state);
// Still playing: the current state on layer 0 is at most at its end.
bool IsAnimatorStatePlaying(const kiln::Animator* animator);
// Colours the images' or texts' red, green and blue, keeping their alpha.
void TintKeepingAlpha(kiln::Graphic* graphic, kiln::Color colour);

class SagaMapLevel : public kiln::Component {
    KILN_COMPONENT(SagaMapLevel);

public:
    kiln::Handle<ButtonRelease> m_pButton;
    std::vector<kiln::Handle<kiln::Text>> m_arrLockedTextsToColor;
    std::vector<kiln::Handle<kiln::Text>> m_arrUnLockedTextsToColor;
    std::vector<kiln::Handle<kiln::Image>> m_arrVariationImages;
    kiln::Handle<kiln::Image> m_pCurrentVariationImages;
    std::shared_ptr<kiln::Sprite> m_pCurrentVariationDefaultSprite;
    std::vector<kiln::Handle<kiln::Text>> m_arrLevelNoTexts;
    kiln::Handle<kiln::Image> m_pCurrentGoalTodo;
    kiln::Handle<kiln::Image> m_pCurrentGoalDone;
    kiln::Handle<kiln::Image> m_pCompletedGoalTodo;
    kiln::Handle<kiln::Image> m_pCompletedGoalDone;
    kiln::Handle<kiln::Animator> m_pAnimator;
    kiln::Handle<kiln::Animator> m_pButtonAnimator;
    ESagaWorldLevelState eSagaWorldLevelCurrentState = ESagaWorldLevelState::ERROR;
    bool m_bInScreen = true;
    float fHeight = -1.0f;

    void OnCreated() override;
    void SetState(ESagaWorldLevelState state, kiln::Color locked, kiln::Color unlocked, int world,
                  int level, int displayNumber);
    void UpdateComponents(kiln::Color locked, kiln::Color unlocked, int world, int level,
                          int displayNumber);
    bool IsAnimatorPlaying() const { return IsAnimatorStatePlaying(m_pAnimator.Get()); }
    void UpdateUI(SagaMenu& map);
    bool CheckInScreen();
    void SetElementsVisible(bool visible);
    bool IsInScreen() const { return m_bInScreen; }

private:
    void UpdateVariationIcon(int world, int level);
    // The last arguments, for a replay of the current state.
    kiln::Color locked_{}, unlocked_{};
    int world_ = -1, level_ = -1, display_ = -1;
};

class SagaMapRoad : public kiln::Component {
    KILN_COMPONENT(SagaMapRoad);

public:
    std::vector<kiln::Handle<kiln::Image>> m_arrImagesToColor;
    kiln::Handle<kiln::Animator> m_pAnimator;
    ESagaWorldRoadState eSagaWorldRoadCurrentState = ESagaWorldRoadState::ERROR;

    void SetState(ESagaWorldRoadState state, kiln::Color colour);
    bool IsAnimatorPlaying() const { return IsAnimatorStatePlaying(m_pAnimator.Get()); }
    void UpdateUI(SagaMenu& map);
};

// What the gate and the chest share: a button, a collected-of-needed text,
// the item picture and a progress bar.
struct SagaMapCounterParts {
    kiln::Handle<ButtonRelease> pButton;
    kiln::Handle<kiln::Text> pTxtCondition;
    kiln::Handle<kiln::Image> pGoalImage;
    kiln::Handle<kiln::RectTransform> m_pParentFillRectTransform;
    kiln::Handle<kiln::RectTransform> m_pFillRectTransform;
    kiln::Handle<kiln::Animator> m_pAnimator;
};

class SagaMapGate : public kiln::Component {
    KILN_COMPONENT(SagaMapGate);

public:
    kiln::Handle<ButtonRelease> pButton;
    kiln::Handle<kiln::Text> pTxtCondition;
    kiln::Handle<kiln::Image> pGoalImage;
    kiln::Handle<kiln::RectTransform> m_pParentFillRectTransform;
    kiln::Handle<kiln::RectTransform> m_pFillRectTransform;
    kiln::Handle<kiln::Animator> m_pAnimator;
    ESagaWorldGateState eSagaWorldGateCurrentState = ESagaWorldGateState::ERROR;

    void SetState(ESagaWorldGateState state, int nWorldID, bool bShowCollectedOld);
    bool IsAnimatorPlaying() const { return IsAnimatorStatePlaying(m_pAnimator.Get()); }
    void UpdateUI(SagaMenu& map);
};

class SagaMapEpicChest : public kiln::Component {
    KILN_COMPONENT(SagaMapEpicChest);

public:
    kiln::Handle<ButtonRelease> pButton;
    kiln::Handle<kiln::Text> pTxtCondition;
    kiln::Handle<kiln::Image> pGoalImage;
    kiln::Handle<kiln::RectTransform> m_pParentFillRectTransform;
    kiln::Handle<kiln::RectTransform> m_pFillRectTransform;
    kiln::Handle<kiln::Animator> m_pAnimator;
    kiln::Handle<kiln::Canvas> m_pCanvas;
    EEpicChestState eEpicChestCurrentState = EEpicChestState::ERROR;

    void SetState(EEpicChestState state, int nWorldID, bool bShowCollectedOld);
    bool IsAnimatorPlaying() const { return IsAnimatorStatePlaying(m_pAnimator.Get()); }
    void UpdateUI(SagaMenu& map);
    void DrawOnTop(bool b);
};

// A map object's y in its parent, counted up from the parent's bottom.
float SagaContentY(const kiln::GameObject& object);
void SetSagaContentY(kiln::GameObject& object, float y);

// Shows `shown` of `needed` as text and as a bar filled in proportion (the
// gate caps the fill, the chest does not); nothing is filled for a target of
// 0 or less, which would otherwise divide by it.
void ShowCounter(kiln::Text* text, kiln::RectTransform* frame, kiln::RectTransform* fill, int shown,
                 int needed, bool capFill);

// One level entry of a world panel.
struct SagaLevel {
    int m_nIdx = -1;
    int m_nIdxToDisplay = -1;
    kiln::Handle<kiln::Canvas> m_pCanvas;
    kiln::Handle<kiln::Image> m_pImgTutorialHighLight;
    kiln::Color m_pColor{};
    std::vector<kiln::Handle<SagaMapRoad>> m_arrRoads;
    kiln::Handle<SagaMapLevel> m_pSagaMapLevel;
    float m_fY = 0.0f;

    // Drawn over the grey panel, with its tutorial highlight shown.
    void DrawOnTop(bool b);
};

class World_UI : public ZkBehaviour {
    KILN_COMPONENT(World_UI);

public:
    int m_nIdx = -1;
    kiln::Handle<kiln::RectTransform> m_Image;
    float m_fY = 0.0f;
    kiln::Handle<PrefabInstance> m_pEpicChestPrefab;
    kiln::Handle<SagaMapEpicChest> m_pSagaMapEpicChest;
    float m_fEpicChestY = 0.0f;
    kiln::Handle<PrefabInstance> m_pGatePrefab;
    kiln::Handle<SagaMapGate> m_pSagaMapGate;
    float m_fGateY = 0.0f;
    kiln::Color m_pUnLockedTextsToColor = kiln::Color::White();
    kiln::Color m_pColorForFirstLevel = kiln::Color::White();
    kiln::Color m_pColorForLastLevel = kiln::Color::White();
    std::vector<kiln::Handle<kiln::GameObject>> m_arrLevels;
    std::vector<SagaLevel> m_arrSagaLevels;

    void InitEpicChest();
    void InitGate();
    void InitSagaLevel(int nLevelId, int nLevelIdToDisplay);
    float SetWorldYAndGetWorldHeight(float fY, float fScaleFactor);
    void RefreshUI(SagaMenu& map);
    void UpdateUI(SagaMenu& map);
    kiln::Color GetLevelColor(int nLevelId) const;
    kiln::Color GetLevelColor(const kiln::GameObject* level) const;

    void OnLevelButtonClicked(int sagaMazeIndex);
    void OnGateClicked();
    void OnEpicChestClicked();

    // The map this panel was built for (set by the map).
    kiln::Handle<SagaMenu> map_;
    // The world whose epic chest was tapped last, for the epic chest popup.
    static inline int s_epicChestWorld_ = -1;

private:
    void RefreshGate(SagaMenu& map);
    void RefreshEpicChest(SagaMenu& map);
    void RefreshLevel(SagaMenu& map, SagaLevel& entry);
};

// The gate tutorial popup.
class TutorialSagaGatePopupMenu : public MenuScreen {
    KILN_COMPONENT(TutorialSagaGatePopupMenu);

public:
    TutorialSagaGatePopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_TUTORIAL_SAGA_GATE;
        m_bIsPopup = true;
    }
    static inline int m_nWorldID = -1;
    static inline int m_eTutorialType = 0;

    using MenuScreen::Show;
    static void Show(MenuManager* menus, int eTutorialType, int nWorldID);
    void Set(int eTutorialType);
    void OnCreated() override;
    void OnActivated() override;
    void OnDismiss() override { OnOkButtonClicked(); }
    void OnOkButtonClicked();
};

}  // namespace nomzo
