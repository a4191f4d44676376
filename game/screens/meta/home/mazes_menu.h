#pragma once
// The mazes browser, the root screen: the catalogue one difficulty at a time,
// with three difficulty tabs (the current one big, with the crowns won in
// it) and a scrolling grid of pooled maze tiles, filled one per frame
// outward from the last played maze behind the loading overlay. The browser
// never starts a round or downloads anything itself: a tile hands its maze to
// the catalogue, and the catalogue's download callback redraws tiles whose
// mazes have just been loaded.
//
// Only available mazes (starting 0) are listed: the pool, the rows and the
// crowns count only those, so every listed position has a tile.
#include <functional>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/progression/mazes_rms.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/core/routine.h"
#include "kiln/data/asset.h"
#include "kiln/data/dump.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/image.h"
#include "kiln/ui/layout_group.h"
#include "kiln/ui/scrollbar.h"
#include "kiln/ui/text.h"

namespace nomzo {

class MazeButton;

class MazesTabButton : public kiln::Component {
    KILN_COMPONENT(MazesTabButton);

public:
    using Action = std::function<void()>;

    kiln::Handle<kiln::Image> m_aBaseColorImage;
    kiln::Handle<kiln::Image> m_aHighlightColorImage;
    kiln::Handle<kiln::Text> m_pTabNameTxt;
    kiln::Handle<kiln::Text> m_pCrownsCountTxt;
    kiln::Handle<ButtonRelease> m_pLeftArrow;
    kiln::Handle<ButtonRelease> m_pRightArrow;
    kiln::Handle<ButtonRelease> m_pButton;
    kiln::Handle<PrefabInstance> m_pCrownPref;
    kiln::Handle<kiln::Animator> m_pCrownAnimator;
    Action m_pRelaxedAction;
    Action m_pChallengingAction;
    Action m_pEliteAction;

    void OnCreated() override;
    void Init(Action pRelaxedAction, Action pChallengingAction, Action pEliteAction);
    void SetType(EDifficultyUIType tabType, int nCrownsCount, int nCrownsMax);
    EDifficultyUIType shownType() const { return shownType_; }

private:
    const Action& ActionOf(EDifficultyUIType type) const;
    EDifficultyUIType shownType_ = EDifficultyUIType::DIFFICULTY_NONE;
};

class MazesMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(MazesMenu);

public:
    static constexpr int NB_BUTTONS_TO_PROCESS_PER_BATCH = 1;

    MazesMenu() { m_eType = EMenuScreenType::MENU_SCREEN_MAZES; }

    // Editor data.
    kiln::AssetRef<kiln::Template> m_ButtonTemplate;
    kiln::Handle<kiln::GameObject> m_Content;
    kiln::Handle<kiln::Scrollbar> m_pScrollBar;
    kiln::Handle<PrefabInstance> m_pBigTabButtonPref;
    kiln::Handle<PrefabInstance> m_pSmallTabButtonLeftPref;
    kiln::Handle<PrefabInstance> m_pSmallTabButtonRightPref;
    kiln::Handle<kiln::GridLayoutGroup> m_pMazeListGroup;
    kiln::Handle<PrefabInstance> m_pInputCodeButtonPref;
    kiln::Color m_pInputCodeBtnColor = kiln::Color::White();

    // State.
    kiln::Handle<MazesTabButton> m_pBigTabButton;
    kiln::Handle<MazesTabButton> m_pSmallTabButtonLeft;
    kiln::Handle<MazesTabButton> m_pSmallTabButtonRight;
    kiln::Handle<kiln::RectTransform> m_pMazeListGroupRT;
    kiln::Handle<ButtonSelectionInPopup> m_pInputCodeButton;
    EDifficultyUIType m_eCurrentTab = EDifficultyUIType::DIFFICULTY_RELAXED;
    int m_nCrownsCount = 0;
    int m_nCrownsMax = 0;
    bool m_bButtonsPrepared = false;
    std::vector<kiln::Handle<MazeButton>> m_arrButtons;
    kiln::RoutineHandle m_pPrepareBtnsRoutine;
    int m_nCurrentMazesGridColumns = -1;
    int m_nCurrentMazesGridRows = -1;
    std::vector<kiln::RoutineHandle> m_arrRefreshRoutines;
    bool m_bForceRefresh = false;
    bool bRefresh = false;

    void OnCreated() override;
    void OnActivated() override;
    void PreInitAllPrefabInstances() override;
    void Tick() override;
    void OnDeactivated() override;
    kiln::Task<> Wait() override;
    void OnDismiss() override;

    void RefreshElem(const std::vector<int>& arrMazes);
    void CenterButton(int nMazeId);
    void OnScroll();
    void OnRelaxedTabButton();
    void OnChallengingTabButton();
    void OnEliteTabButton();
    void OnBackButton();
    void OnSettingsButton();
    void OnPromotionInputCodeButton();
    EDifficultyUIType GetCurrentType() const { return m_eCurrentTab; }
    bool areButtonsPrepared() const { return m_bButtonsPrepared; }

    // The tab's list: the available mazes of a difficulty, in catalogue order.
    static std::vector<MazeElemReceivedData*> ListedMazes(EDifficultyUIType difficulty);
    // Whether a download's redraw goes to this tile for that record.
    static bool ShouldRefreshMazeButton(const MazeButton& pBtn, const MazeElemReceivedData& pMaze);
    void DumpState(nlohmann::json& state) const override;

private:
    void PoolMazeButtons(int noOfVisibleMazes);
    kiln::Routine OnTabButton(EDifficultyUIType difficulty);
    kiln::Routine PrepareObjects();
    kiln::Routine StartRefresh(std::vector<int> arrMazes);
    void ComputeCurrentMazesGridProperties();
    void CalculateHeight();
    void RefreshMazeTabButtons();
    void HideObjectsOutsideScreen();
    void StartTab(EDifficultyUIType difficulty);
    float GridHeight() const;
    kiln::RoutineHandle tabRoutine_;
    std::vector<int> listedIds_;
    // The last played maze and whether it was just won, as they stood when
    // the browser opened: the catalogue clears both once it has nothing left
    // to download, which can come before the tiles are filled.
    int entryMaze_ = -1;
    bool entryJustWon_ = false;
};

}  // namespace nomzo
