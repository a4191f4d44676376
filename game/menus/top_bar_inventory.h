#pragma once
// The top bar of a screen: one button per currency with its menu sprite,
// the amount to display and, where the screen allows it, a plus sign; on the
// main screen also a settings and a profile button. Every change of an
// amount seen while its button is visible is queued and played, one at a
// time, as a "+N" or "-N" tag over the button (touch blocked meanwhile); the
// owning screen hears of each currency when its tag has finished.
//
// A paid start waits for that report, so a change that cannot be shown (no
// animator, a button hidden or never set up since, a currency without a
// button) is reported on the bar's next frame instead of staying queued for
// ever. The report never comes from inside the grant or spend itself: the
// screen registers its wait after the spend returns.
//
// Currencies are the progress layer's ECurrencyID values, held as ints here
// because that layer sits above the menus; it installs what the bar reads of
// it (TopBarInventoryPort).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "game/core/base/logic_event_manager.h"
#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen_type.h"
#include "kiln/anim/animator.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/port.h"
#include "kiln/core/routine.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/image.h"
#include "kiln/ui/layout_element.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/text.h"

namespace nomzo {

class MenuManager;

// The ECurrencyID values the bar treats apart.
namespace TopBarCurrency {
inline constexpr int NONE = -1;
inline constexpr int STAMINA_SAGA = 1;
inline constexpr int STAMINA_TOURNAMENT = 2;
inline constexpr int QUARTERS = 7;
inline constexpr int TOKEN = 8;
}  // namespace TopBarCurrency

// What the bar reads of the progress, economy and screens above the menus;
// installed at start-up. Unset entries read as 0, no sprite, false.
struct TopBarInventoryPort : kiln::Port<TopBarInventoryPort> {
    // PlayerProgressManager.GetCurrencyInventoryAmountToDisplay.
    std::function<int(int currency)> amountToDisplay;
    // The currency's menu sprite (the local item settings' spriteAssocMenu).
    std::function<std::shared_ptr<kiln::Sprite>(int currency)> menuSprite;
    // SegmentationManager.IsHats.
    std::function<bool()> isHats;
    // StoreMenu.CanAccessStore.
    std::function<bool(EMenuScreenType)> canAccessStore;
    // EconomyManager.CanAccessStaminaTournamentPopup.
    std::function<bool(EMenuScreenType)> canAccessStaminaTournamentPopup;
    // Sets the popup's amount to spend and play after to -1 before it opens
    // (StaminaPopupMenu.SetAmountToSpendAndPlayAfter).
    std::function<void(MenuManager& menus, EMenuScreenType popup)> prepareCurrencyPopup;
    // RequestManager.Request_PlayerStatistics_Get.
    std::function<void()> requestPlayerStatistics;
};

struct TopBarInventoryButtonPropr {
    int m_eButtonType = TopBarCurrency::NONE;
    kiln::Handle<PrefabInstance> m_pObjParentBtn;
};

class ButtonTopBarInventory : public kiln::Component {
    KILN_COMPONENT(ButtonTopBarInventory);

public:
    std::function<void(int currency, int change)> onInventoryChangedDelegate;
    kiln::Handle<kiln::LayoutElement> m_pLayoutImgInvItem;
    kiln::Handle<kiln::LayoutElement> m_pLayoutTxtInvQuantity;
    kiln::Handle<kiln::LayoutElement> m_pLayoutTextSpace;
    kiln::Handle<kiln::LayoutElement> m_pLayoutImgPlus;
    kiln::Handle<kiln::Image> m_pImgInvItem;
    kiln::Handle<kiln::Text> m_pTxtInvQuantity;
    int m_eInventoryItemType = TopBarCurrency::NONE;
    bool m_aQuantityUpdateListener = false;
    EMenuScreenType m_eScreenType = EMenuScreenType::MENU_SCREEN_NONE;
    int m_sOldQuantityValue = 0;

    // The amount event of a currency ("" for one without).
    static const char* AmountEventName(int currency);

    void Init(int currency, std::function<void(int, int)> callback);
    void RefreshQuantity(EventData data);
    void RefreshPlusSign();
    int GetEntityInventoryType() const { return m_eInventoryItemType; }
    void OnClick();

    void OnCreated() override;
    void OnActivated() override;
};

class TopBarInventory : public kiln::Component {
    KILN_COMPONENT(TopBarInventory);

public:
    struct EntityInventoryToAnimate {
        int m_eEntityInventoryType = TopBarCurrency::NONE;
        int m_nAmount = 0;
    };

    // The sorting order of the currency brought to the front.
    static constexpr int kFrontSortingOrder = 10;

    EMenuScreenType m_eMenuScreenType = EMenuScreenType::MENU_SCREEN_NONE;
    std::function<void(int currency)> onTopBarInventoryChangedDelegate;
    std::vector<TopBarInventoryButtonPropr> m_arrTopBarButtons;
    // The editor's form of the two lists of records, in parallel lists:
    // currency and holder per button; holder, sprites and click per extra
    // button. Creation builds the records from them.
    std::vector<int> m_arrTopBarButtonTypes_;
    std::vector<kiln::Handle<PrefabInstance>> m_arrTopBarButtonHolders_;
    std::vector<kiln::Handle<PrefabInstance>> m_arrPropHolders_;
    std::vector<std::shared_ptr<kiln::Sprite>> m_arrPropSpritesBg_;
    std::vector<std::shared_ptr<kiln::Sprite>> m_arrPropSpritesImg_;
    std::vector<kiln::Binding> m_arrPropEvents_;
    std::map<int, kiln::Handle<ButtonTopBarInventory>> m_arrBtns;
    // The object that carries the change tag, moved over the button.
    kiln::Handle<kiln::GameObject> m_pTransactionAnimObj;
    kiln::Handle<kiln::Animator> m_pAnimator;
    bool IsTransactionInProgress = false;
    std::deque<EntityInventoryToAnimate> m_aEntityInventoryToAnimate;
    int m_eSingleEntityDisplayed = TopBarCurrency::NONE;
    bool m_aScreenSizeChangedListener = false;
    kiln::Handle<kiln::RectTransform> m_ParentInventoryRectTransform;
    // The settings and profile buttons.
    std::vector<Properties_Button_Bg_Image_Centered_Properties> m_arrProp;

    void Init(EMenuScreenType type) { m_eMenuScreenType = type; }
    void SetOnChangedCallback(std::function<void(int currency)> callback) {
        onTopBarInventoryChangedDelegate = std::move(callback);
    }
    void ShowOnlyOneInventoryItem(int currency) { m_eSingleEntityDisplayed = currency; }
    int GetNumberOfTransactionToAnimate() const {
        return static_cast<int>(m_aEntityInventoryToAnimate.size());
    }
    // A change of this currency waits in the queue (or is playing).
    bool HasQueuedChangeOf(int currency) const {
        for (const EntityInventoryToAnimate& entry : m_aEntityInventoryToAnimate) {
            if (entry.m_eEntityInventoryType == currency) return true;
        }
        return false;
    }
    void InventoryChangedCallback(int currency, int change);
    void StartAnim(int currency, int change);
    // Called by the "Appear" animation at its end.
    void OnTransactionAnimEnded();
    void ForceRefreshLayout(EventData data = EventData{});
    kiln::Routine PositionElements();
    void ComputeElementsPosition();
    void OnSettingsButtonClicked();
    void OnProfileButtonClick();

    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;

private:
    // Whether the front entry can be played now.
    bool CanAnimate(const EntityInventoryToAnimate& entry) const;
};

// A plain currency display (sprite and amount) for popups and chest screens.
class TopBarInventoryItem : public kiln::Component {
    KILN_COMPONENT(TopBarInventoryItem);

public:
    kiln::Handle<kiln::Image> m_pImgItem;
    kiln::Handle<kiln::Text> m_pTxtAmount;
    int m_eType = TopBarCurrency::NONE;

    void Init(int currency);
    void RefreshAmount();
};

}  // namespace nomzo
