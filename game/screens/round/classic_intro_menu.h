#pragma once
// The front screen of the classic mode (MENU_SCREEN_CLASSIC_INTRO): the
// speed and the start stage among the unlocked checkpoints, the next safe to
// earn, the list of checkpoint safes (MENU_POPUP_CLASSIC_CHESTS_INFO) and
// play.
#include <cstdint>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/menus/menu_screen.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/scroll_rect.h"
#include "kiln/ui/text.h"

namespace nomzo {

class ClassicIntroSafeInfo : public ZkBehaviour {
    KILN_COMPONENT(ClassicIntroSafeInfo);

public:
    kiln::Handle<PrefabInstance> m_pSafePref;
    kiln::Handle<kiln::GameObject> m_pSafe;
    kiln::Handle<ButtonRelease> m_pButton;

    void PreInitAllPrefabInstances() override;
    void Init(std::function<void()> callback);
    void SetSafeOpened(bool open);
};

class ClassicIntroMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(ClassicIntroMenu);

public:
    ClassicIntroMenu() { m_eType = EMenuScreenType::MENU_SCREEN_CLASSIC_INTRO; }

    // Raised when the checkpoints or the speed changed.
    static inline bool m_bRefreshUI = true;

    kiln::Handle<kiln::Text> m_pTxtStageNo;
    kiln::Handle<kiln::Text> m_pTxtCheckPoint;
    kiln::Handle<kiln::Text> m_pTxtDiffilculty;
    kiln::Handle<kiln::GameObject> m_pPanelNextChest;
    kiln::Handle<kiln::GameObject> m_pPanelNoMmoreChests;
    kiln::Handle<PrefabInstance> m_pNextChestBtnPrefabInstance;
    kiln::Handle<ClassicIntroSafeInfo> m_pClassicSafeInfo;
    kiln::Handle<kiln::GameObject> m_pBtnPlay;
    // The start stage's arrows, dimmed while there is one stage to start from.
    kiln::Handle<ButtonRelease> m_pBtnStageLeft_;
    kiln::Handle<ButtonRelease> m_pBtnStageRight_;

    std::vector<std::int32_t> m_arrStagesToStartFromUnlockedCheckpoints;
    int m_nCurrentIdxStagesToStartFromUnlockedCheckpoints = -1;
    int m_eCurrentTutorialType = 0;

    void OnCreated() override;
    void OnActivated() override;
    void PreInitAllPrefabInstances() override;
    void Tick() override;

    void OnPlayBtnClicked();
    void OnBackBtnClicked();
    void OnClassicChestInfoBtnClicked();
    void OnStageLeftArrowBtnClicked();
    void OnStageRightArrowBtnClicked();
    void OnDifficultyLeftArrowBtnClicked();
    void OnDifficultyRightArrowBtnClicked();
    void RefreshUI();
    void RefreshDifficultyText();
    void RefreshCheckPointText();
    void TryShowHints();

    // Pays and starts a classic game that returns to `returnScreen`: the
    // intro's play, also for the main scene's start before the title exists.
    void PlayFrom(EMenuScreenType returnScreen);
    // The round to start: the chosen start stage - 1, 0 without a choice.
    int ChosenRound() const;
    // The speed after a left (-1) or right (+1) arrow.
    static int NextSpeed(int eClassicGameID, int direction);
    void DumpState(nlohmann::json& state) const override;

private:
    bool NeedsRefresh() const;
    int seenRefreshes_ = -1;
    EMenuScreenType returnScreen_ = EMenuScreenType::MENU_SCREEN_NONE;
};

class ClassicChestsInfoPopup : public MenuScreen {
    KILN_COMPONENT(ClassicChestsInfoPopup);

public:
    struct ClassicSafeInfo {
        int m_nCheckpoint = 0;
        kiln::Handle<kiln::RectTransform> m_pRectTransform;
        kiln::Handle<kiln::GameObject> m_pPanelCompleted;
        kiln::Handle<kiln::Text> m_pTextCompleted;
        kiln::Handle<kiln::GameObject> m_pPanelComplete;
        kiln::Handle<kiln::Text> m_pTextComplete;
    };

    ClassicChestsInfoPopup() {
        m_eType = EMenuScreenType::MENU_POPUP_CLASSIC_CHESTS_INFO;
        m_bIsPopup = true;
    }

    static inline bool m_bInitialized = false;

    kiln::Handle<kiln::Text> m_pTxtDifficulty;
    kiln::Handle<kiln::GameObject> m_pEditChestInfo;
    kiln::Handle<kiln::GameObject> m_pChestInfoRef;
    kiln::Handle<kiln::ScrollRect> m_pScrollRect;
    kiln::Handle<kiln::RectTransform> m_pContent;
    std::vector<ClassicSafeInfo> m_arrClassicSafes;

    void OnActivated() override;
    void Tick() override;
    void RefreshUI();
    void InitInfos();
    void OnCloseButton();

private:
    int seenRefreshes_ = -1;
};

// The name text of a classic speed (EClassicGameID value); "" for another.
std::string ClassicSpeedText(int eClassicGameID);

}  // namespace nomzo
