#pragma once
// The panels of a currency host (StaminaPopupMenu): what is held (AVAILABLE),
// nothing held with refills on offer (OUT), nothing held with a free charge
// on offer (OUT_FREE), a full wallet (FULL); and the refill part they share
// (RefillPanel: a rewarded video and a paid refill).
//
// A panel listens to its currency's amount event once, for as long as it
// lives. On an amount event the host reselects first, then the panel redraws
// and, when a refill made for a pending play armed it, goes out as closed:
// that is how the host closes itself after a refill.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/core/base/logic_event_manager.h"
#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/menus/button_release.h"
#include "game/menus/floating_text_menu.h"
#include "game/menus/menu_screen.h"
#include "game/menus/top_bar_inventory.h"
#include "game/online/services/tav_manager.h"
#include "game/progression/item_simple.h"
#include "game/progression/offer_records.h"
#include "game/screens/common/stamina_popup_menu.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

// A named event subscription that ends when replaced or when its owner ends
// it, so a widget that refreshes often still listens once.
class LogicEventSubscription {
public:
    template <typename T>
    void Listen(const std::string& eventName, T* owner, void (T::*method)(EventData)) {
        if (active_ && eventName == name_) return;
        Stop();
        if (eventName.empty()) return;
        listener_.emplace(owner, method);
        name_ = eventName;
        LogicEventManager::StartListening(name_, *listener_);
        active_ = true;
    }
    void Stop();
    bool active() const { return active_; }
    const std::string& name() const { return name_; }

private:
    std::optional<LogicEventListener> listener_;
    std::string name_;
    bool active_ = false;
};

class RefillPanel : public ZkBehaviour {
    KILN_COMPONENT(RefillPanel);

public:
    using MenuCallback = std::function<void(bool)>;

    // Editor data.
    kiln::Handle<kiln::GameObject> m_pPanelRewarded;
    kiln::Handle<ButtonRelease> m_pButtonRefillRewardedAd;
    kiln::Handle<kiln::Text> m_pTxt_RewardedAd_Receive_Amount;
    kiln::Handle<kiln::Image> m_pImg_RewardedAd_Receive;
    kiln::Handle<ButtonRelease> m_pButtonRefill;
    kiln::Handle<kiln::Image> m_pImg_Refill_Receive;
    kiln::Handle<kiln::Image> m_pImg_Refill_Price;
    kiln::Handle<kiln::Text> m_pTxt_Refill_Price_Amount;

    // State.
    bool m_bHasRewardedAds = false;
    // Copies: a bundle merge replaces the economy's records, so pointers
    // into them would not outlive it. The offers are looked up again at a tap.
    std::optional<ItemAggregator> m_pRewardedAd_Receive;
    std::optional<ItemAggregator> m_pRewardedAd_Price;
    std::optional<ItemAggregator> m_pRefill_Receive;
    std::optional<ItemAggregator> m_pRefill_Price;
    bool m_pOfferRewardedAd = false;
    bool m_pOfferRefill = false;
    std::optional<StaminaPopupMenuProperties> m_pProperties;
    LogicEventSubscription m_aAmountRewardedAdUpdateListener;
    MenuCallback m_aRewardedAdMenuCallback;
    MenuCallback m_aRefillMenuCallback;

    void OnCreated() override;
    void OnDestroyed() override;

    void Init(const StaminaPopupMenuProperties& prop, MenuCallback rewardedAdMenuCallback,
              MenuCallback refillMenuCallback);
    void RefreshUI();
    void RefreshUIEvent(EventData);
    void OnBtnClickedRewardedAd();
    void OnBtnClickedRefill();
    // The answer of the rewarded video.
    void OnRewardedVideoEnded(TAVManager::EAdSuccessStatus status);

    static EOfferIds GetRewardedAdOfferId(ECurrencyID eCurencyId);
    static EOfferIds GetRefillAdOfferId(ECurrencyID eCurencyId);
    static EOfferIds GetFreeRefillOfferId(ECurrencyID eCurencyId);
    static ETutorialType GetFreeChargeTutorial(ECurrencyID eCurencyId);

private:
    bool RewardedCounterAboveZero() const;
};

class CurrencyInfoPopup : public ZkBehaviour {
    KILN_COMPONENT(CurrencyInfoPopup);

public:
    // Editor data.
    ECurrencyInfoPopupType m_ePopupType = ECurrencyInfoPopupType::NONE;
    kiln::Handle<PrefabInstance> m_pBtnXPref;

    // State.
    std::optional<StaminaPopupMenuProperties> m_pProperties;
    kiln::Handle<StaminaPopupMenu> m_pParent;
    int m_nSpendCurrencyAndPlayAfter = -1;
    kiln::Handle<Button_Simple> m_pBtnX;
    kiln::Handle<kiln::Animator> m_pAnimator;
    bool m_bBtnClosePressed = false;
    LogicEventSubscription m_aAmountUpdateListener;
    bool m_bCloseOnRefresh = false;

    void OnCreated() override;
    void OnActivated() override;
    void OnDestroyed() override;
    void PreInitAllPrefabInstances() override;

    virtual void InitCurrencyInfoPopup(const StaminaPopupMenuProperties& prop,
                                       StaminaPopupMenu* parent, ECurrencyInfoPopupType popupType,
                                       int amountToSpendAndPlayAfter);
    virtual void RefreshUI() {}
    virtual void SetAmountListener();

    void SetAmountToSpendAndPlayAfter(int amount) { m_nSpendCurrencyAndPlayAfter = amount; }
    void SetAnimatorTrigger(const std::string& trigger);
    void OnCloseBtnClicked();
    // Animation events: the end of "Out", and a clip that closes the host.
    void OnOut();
    void OnAutoOut();
    void OnRefillFreeButtonClicked();
    void OnBuyRewardedAdCallbackMenu(bool success);
    void OnBuyRefillCallbackMenu(bool success);
    void OnFreeRefillCallback(bool success);
    ECurrencyInfoPopupType GetPopupType() const { return m_ePopupType; }
    void RefreshUIEvent(EventData);

protected:
    ECurrencyID Currency() const;
    // TIME_TO_NEXT_STAMINA_UNIT with the currency's name.
    std::string NextFreeText() const;
    // The seconds to the next regeneration unit as a timer, "" for none.
    std::string TimerText() const;
    void SetText(kiln::Text* text, const std::string& value) const;
    // Fills and refreshes a refill part with this panel's callbacks.
    void InitRefill(RefillPanel* refill);

private:
    // The shared ending of the three refills.
    void OnRefillResult(bool success);
    void CloseIfArmed_();
    // The frame of the last amount event.
    std::int64_t amountEventFrame_ = -1;
};

// Fields and steps the three timed panels share.
class CurrencyInfoPopupTimed : public CurrencyInfoPopup {
    KILN_COMPONENT(CurrencyInfoPopupTimed);

public:
    kiln::Handle<kiln::Text> m_pTxtTimeUntilNextFree;
    kiln::Handle<kiln::Text> m_pTxtTimer;

    void Tick() override;
};

class CurrencyInfoPopupAvailable : public CurrencyInfoPopupTimed {
    KILN_COMPONENT(CurrencyInfoPopupAvailable);

public:
    CurrencyInfoPopupAvailable() { m_ePopupType = ECurrencyInfoPopupType::AVAILABLE; }
    kiln::Handle<kiln::Text> m_pTxtTitleAvailable;
    kiln::Handle<kiln::Image> m_pImgCurrency;
    kiln::Handle<kiln::Text> m_pTxtAmountPerCap;
    kiln::Handle<PrefabInstance> m_pPrefabInstanceRefill;
    kiln::Handle<RefillPanel> m_pRefillPanel;

    void PreInitAllPrefabInstances() override;
    void RefreshUI() override;
};

class CurrencyInfoPopupOut : public CurrencyInfoPopupTimed {
    KILN_COMPONENT(CurrencyInfoPopupOut);

public:
    CurrencyInfoPopupOut() { m_ePopupType = ECurrencyInfoPopupType::OUT; }
    kiln::Handle<kiln::Text> m_pTxtTitleOut;
    kiln::Handle<PrefabInstance> m_pPrefInstanceTopBarItem;
    kiln::Handle<TopBarInventoryItem> m_pTopBarItem;
    kiln::Handle<PrefabInstance> m_pPrefabInstanceRefill;
    kiln::Handle<RefillPanel> m_pRefillPanel;

    void PreInitAllPrefabInstances() override;
    void RefreshUI() override;
};

class CurrencyInfoPopupOutFree : public CurrencyInfoPopupTimed {
    KILN_COMPONENT(CurrencyInfoPopupOutFree);

public:
    CurrencyInfoPopupOutFree() { m_ePopupType = ECurrencyInfoPopupType::OUT_FREE; }
    kiln::Handle<kiln::Text> m_pTxtTitleOut;
    kiln::Handle<PrefabInstance> m_pPrefInstanceTopBarItem;
    kiln::Handle<TopBarInventoryItem> m_pTopBarItem;
    kiln::Handle<kiln::Text> m_pTxtHint;
    kiln::Handle<Button_Simple> m_pButtonFreeRefill;

    void OnCreated() override;
    void PreInitAllPrefabInstances() override;
    void RefreshUI() override;
};

class CurrencyInfoPopupFull : public CurrencyInfoPopup {
    KILN_COMPONENT(CurrencyInfoPopupFull);

public:
    CurrencyInfoPopupFull() { m_ePopupType = ECurrencyInfoPopupType::FULL; }
    kiln::Handle<PrefabInstance> m_pPrefParentFloatingText;
    kiln::Handle<FloatingText> m_pFloatingText;

    void PreInitAllPrefabInstances() override;
    void RefreshUI() override;
};

// MENU_POPUP_OUT_OF_DIAMONDS: no flow of the game opens it.
KILN_ENUM(EOutOfDiamondsReason, int, NONE = 0, REFILL = 1, STAMINA_SAGA = 2, STAMINA_TOURNAMENT = 3,
          QUARTERS = 4, MAGIC_DUST = 5, CONTINUE = 6);

class OutOfDiamondsPopupMenu : public MenuScreen {
    KILN_COMPONENT(OutOfDiamondsPopupMenu);

public:
    OutOfDiamondsPopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_OUT_OF_DIAMONDS;
        m_bIsPopup = true;
    }
    kiln::Handle<kiln::GameObject> m_pPanelRefill;
    kiln::Handle<PrefabInstance> m_pPrefParentFloatingText;
    kiln::Handle<FloatingText> m_pFloatingText;
    kiln::Handle<kiln::GameObject> m_pObjFloatingTextReference;
    EOutOfDiamondsReason m_eReason = EOutOfDiamondsReason::NONE;

    void SetReason(EOutOfDiamondsReason reason, kiln::GameObject* obj);
    void OnActivated() override;
    void OnCloseButton();
    void OnBuyDiamondsButton();
};

void RegisterCurrencyPopupTypes();

}  // namespace nomzo
