#pragma once
// The two popups of the player-events inbox: the daily gift
// (MENU_SCREEN_DAILY_GIFT_POPUP), a grid of day cells with today's gift and a
// claim button, and the offline rewards (MENU_SCREEN_OFFLINE_REWARDS), the
// tokens earned away from the game summed per mode in up to three panels.
// Both claim their events by the button or the back key and close at once;
// the rewards come with the claim's answer.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/layout_helpers.h"
#include "game/menus/menu_screen.h"
#include "game/online/account/player_events.h"
#include "kiln/anim/animator.h"
#include "kiln/core/math.h"
#include "kiln/core/routine.h"
#include "kiln/data/template.h"
#include "kiln/ui/image.h"
#include "kiln/ui/layout_group.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/text.h"

namespace nomzo {

// One day of the daily gift. Its animator shows the day's kind by the
// triggers "Claimed", "Current", "Unclaimed_normal" and "Unclaimed_glitter".
class DailyGiftUIItem : public kiln::Component {
    KILN_COMPONENT(DailyGiftUIItem);

public:
    kiln::Handle<kiln::Text> m_pValueTxt;
    kiln::Handle<kiln::Text> m_pDayTxt;
    kiln::Handle<kiln::Animator> m_pAnimator;
    DailyGiftStep m_pElement;
    bool m_bHasElement_ = false;
    bool m_bRefresh = false;
    bool m_bInitialized = false;

    void Init(const DailyGiftStep& pElement);

    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;

private:
    void Redraw();
    void ChooseAnimation();
};

class DailyGiftPopup : public MenuScreen {
    KILN_COMPONENT(DailyGiftPopup);

public:
    static constexpr int DAILY_GIFT_GRID_THRESHOLD = 8;
    // The name is kept as the game's data spells it, double underscore and all.
    // NOLINTNEXTLINE(bugprone-reserved-identifier)
    static constexpr int DAILY_GIFT_GRID_COLUMNS__THRESHOLD_EXCEEDED = 5;
    static constexpr int DAILY_GIFT_GRID_COLUMNS = 4;

    DailyGiftPopup() {
        m_eType = EMenuScreenType::MENU_SCREEN_DAILY_GIFT_POPUP;
        m_bIsPopup = true;
    }

    kiln::AssetRef<kiln::Template> m_pDailyGiftUIItemPref;
    std::vector<kiln::Handle<DailyGiftUIItem>> m_arrDailyGiftUIItems;
    kiln::Handle<kiln::GridLayoutGroup> m_pGridLayout;
    kiln::Handle<kiln::RectTransform> m_pGridLayoutRT;
    kiln::Handle<PrefabInstance> m_pClaimButtonPref;
    kiln::Color m_pClaimButtonColor = kiln::Color::White();
    kiln::Handle<ButtonSelectionInPopup> m_pClaimButton;
    std::int64_t m_nPlayerEventId = 0;
    std::vector<DailyGiftStep> m_arrDailyGiftElems;
    bool m_bRefresh = false;
    bool m_bInitialized = false;
    kiln::Handle<kiln::RectTransform> m_pPanelPopout;
    kiln::Handle<FitChild> m_pPanelContentFitChild;
    // The widths of the body and of the grid as designed, read once: a wide
    // gift grows them and the next gift starts from them again.
    float m_fDesignedBodyWidth_ = -1.0f;
    float m_fDesignedGridWidth_ = -1.0f;

    void Init(std::int64_t playerEventId, const std::vector<DailyGiftStep>& arrDailyGiftElems);
    void Claim();
    void RefreshMenu() override;

    void OnCreated() override;
    void PreInitAllPrefabInstances() override;
    void OnActivated() override;
    void Tick() override;
    void OnDismiss() override;

    // Where the cells of an incomplete last row go: the left edge of each, from
    // the grid's left edge, so the row is centred. Empty for full rows.
    static std::vector<float> LastRowLefts(int childCount, int columns, float usableWidth,
                                           float cellWidth, float spacingX, int paddingLeft);

private:
    void AdjustCells();
    kiln::Routine CheckDailyGiftItemsSize();
};

class OfflineRewardsMenu : public MenuScreen {
    KILN_COMPONENT(OfflineRewardsMenu);

public:
    // One panel per mode, in the order classic, mazes, tournaments.
    struct OfflineRewardPanel {
        kiln::Handle<kiln::Image> m_pImgBackground;
        kiln::Handle<kiln::GameObject> m_pPanel;
        kiln::Handle<kiln::Text> m_pTxtAmount;
        kiln::Handle<kiln::Image> m_pImgAmount;
    };

    OfflineRewardsMenu() {
        m_eType = EMenuScreenType::MENU_SCREEN_OFFLINE_REWARDS;
        m_bIsPopup = true;
    }

    int m_nMazesTokens = 0;
    int m_nTournamentsTokens = 0;
    int m_nClassicTokens = 0;
    std::vector<PlayerEventPtr> m_arrEvents;
    std::vector<OfflineRewardPanel> m_arrRewardPanels;
    // The editor's panels, as three parallel lists that make m_arrRewardPanels.
    std::vector<kiln::Handle<kiln::GameObject>> m_arrPanelObjects_;
    std::vector<kiln::Handle<kiln::Image>> m_arrPanelBackgrounds_;
    std::vector<kiln::Handle<kiln::Text>> m_arrPanelAmounts_;
    kiln::Handle<PrefabInstance> m_pClaimButtonPref;
    kiln::Handle<ButtonSelectionInPopup> m_pClaimButton;
    // The claim button's colour when the template gives one; else the
    // button keeps the colour of its background.
    std::optional<kiln::Color> m_pClaimButtonColor_;

    void Init(const std::vector<PlayerEventPtr>& arrEvents);
    void OnButtonClaim();
    static int GetTokensAmount(std::int64_t rewardID);

    void OnCreated() override;
    void PreInitAllPrefabInstances() override;
    void OnActivated() override;
    void OnDismiss() override;

private:
    void Redraw();
};

// Registers the two popups and their cell, and gives the inbox its screens
// and the economy's answers.
void RegisterInboxScreensTypes();
void InstallInboxPort();

}  // namespace nomzo
