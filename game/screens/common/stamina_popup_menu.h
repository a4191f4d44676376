#pragma once
// The host screen of one currency's panels: how much the player holds and how
// to refill it. It holds one panel per ECurrencyInfoPopupType and shows the
// one that fits the amount held, switching with "Out" then "In". A screen
// that cannot take a game's price hands the price to the host
// (SetAmountToSpendAndPlayAfter) and opens it over itself; a refill then
// marks that screen to play when it is visible again and closes the host.
// The top bar opens the same hosts with -1, for information only.
//
// The currency comes from the host's properties, not from its class.
#include <optional>
#include <string>
#include <vector>

#include "game/core/base/logic_event_manager.h"
#include "game/core/objects/prefab_instance.h"
#include "game/menus/menu_screen.h"
#include "game/progression/item_simple.h"
#include "game/progression/tutorial_type.h"
#include "kiln/core/handle.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class CurrencyInfoPopup;

KILN_ENUM(ECurrencyInfoPopupType, int, NONE = 0, AVAILABLE = 1, OUT = 2, OUT_FREE = 3, FULL = 4);

// Editor data of one host: its currency, the events its panels listen to and
// the text keys of their labels.
struct StaminaPopupMenuProperties {
    ECurrencyID m_eCurrencyId = ECurrencyID::NONE;
    ELogicEventType m_eLogicEventType_Amount = ELogicEventType::NONE;
    ELogicEventType m_eLogicEventType_RewardedAd = ELogicEventType::NONE;
    ETutorialType m_eFreeTutorialType = ETutorialType::NONE;
    std::string m_sFull_LabelFloatingText;
    std::string m_sAvailable_LabelTitle;
    std::string m_sOut_LabelTitle;
    std::string m_sOut_LabelHint;
    std::string m_sLabelButtonFreeRefill;
    std::string m_sLabelNextFreeIn;
};
KILN_RECORD(StaminaPopupMenuProperties, m_eCurrencyId, m_eLogicEventType_Amount,
            m_eLogicEventType_RewardedAd, m_eFreeTutorialType, m_sFull_LabelFloatingText,
            m_sAvailable_LabelTitle, m_sOut_LabelTitle, m_sOut_LabelHint, m_sLabelButtonFreeRefill,
            m_sLabelNextFreeIn)

// One panel of a host: its kind, its placeholder and, once made, the panel.
struct CurrencyInfoPopupAndType {
    ECurrencyInfoPopupType m_eType = ECurrencyInfoPopupType::NONE;
    kiln::Handle<PrefabInstance> m_pPrefInstanceParent;
    kiln::Handle<CurrencyInfoPopup> m_pPopup;
};

class StaminaPopupMenu : public MenuScreen {
    KILN_COMPONENT(StaminaPopupMenu);

public:
    StaminaPopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_DIAMONDS;
        m_bIsPopup = true;
    }

    // Editor data ------------------------------------------------------------
    StaminaPopupMenuProperties m_pProperties;
    // The editor's form of m_Popups, in parallel lists (kind, placeholder);
    // creation builds the records from them.
    std::vector<int> m_arrPopupTypes_;
    std::vector<kiln::Handle<PrefabInstance>> m_arrPopupHolders_;
    kiln::Handle<kiln::GameObject> m_pPanelGray;
    // The panel the close button animates (an editor choice).
    kiln::Handle<CurrencyInfoPopup> m_pCurrentPopup;

    // State ------------------------------------------------------------------
    std::vector<CurrencyInfoPopupAndType> m_Popups;
    // Other than NONE while a switch is under way.
    ECurrencyInfoPopupType m_ePrevPopup = ECurrencyInfoPopupType::NONE;
    ECurrencyInfoPopupType m_eCurrentPopup = ECurrencyInfoPopupType::NONE;
    // The price of the game to play after a refill; -1 for none.
    int m_nSpendCurrencyAndPlayAfter = -1;

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void PreInitAllPrefabInstances() override;
    void FadeIn() override;
    void OnDismiss() override;

    // Reselects the panel from the amount held; only while this host is the
    // current screen.
    virtual void RefreshUI();
    virtual bool IsTutorialFreeChargeActive() { return false; }
    // Nothing of the game calls it; kept for the tournament host's rule.
    virtual void OnPopupCanceled() {}

    void SetAmountToSpendAndPlayAfter(int amount);
    CurrencyInfoPopup* GetPopup(ECurrencyInfoPopupType type) const;
    ECurrencyInfoPopupType GetCurrentPopupType() const { return m_eCurrentPopup; }
    // Hides every panel and reselects.
    void ForceRefresh();
    // Closes the host at once.
    void ForceClose();
    // A closed panel has gone out: completes a pending switch, or closes.
    void OnPopupOut();
    void OnCloseButtonClicked();

    // The amount of the host's currency in the wallet.
    int Held() const;

protected:
    void RefreshUIEvent(EventData) { RefreshUI(); }
    void SetBackdropVisible(bool visible);

private:
    void HideAllPopups();
    void SelectCurrentPopup();
    void SendFreeChargeTutorialEvent(bool shown) const;
};

// MENU_POPUP_STAMINA: the saga's stamina.
class StaminaSagaPopupMenu : public StaminaPopupMenu {
    KILN_COMPONENT(StaminaSagaPopupMenu);

public:
    StaminaSagaPopupMenu() { m_eType = EMenuScreenType::MENU_POPUP_STAMINA; }
    bool IsTutorialFreeChargeActive() override;
};

// MENU_POPUP_STAMINA_TOURNAMENTS: closing it also drops a pending
// tournament play.
class StaminaTournamentPopupMenu : public StaminaPopupMenu {
    KILN_COMPONENT(StaminaTournamentPopupMenu);

public:
    StaminaTournamentPopupMenu() { m_eType = EMenuScreenType::MENU_POPUP_STAMINA_TOURNAMENTS; }
    bool IsTutorialFreeChargeActive() override;
    void OnDismiss() override;
    void OnPopupCanceled() override;
};

// MENU_POPUP_QUARTERS: the classic and mazes games' quarters. Its refresh
// shows the backdrop for every panel but FULL, also while it is not the top
// screen.
class QuartersPopupMenu : public StaminaPopupMenu {
    KILN_COMPONENT(QuartersPopupMenu);

public:
    QuartersPopupMenu() { m_eType = EMenuScreenType::MENU_POPUP_QUARTERS; }
    bool IsTutorialFreeChargeActive() override;
    void RefreshUI() override;
};

// Hands a price to a host and opens it over the current screen, keeping the
// stack: the failure branch of every paid start. The host is looked up by
// identity, so the caller needs no host class.
void OpenCurrencyPopupToPlay(MenuManager* menus, EMenuScreenType host, int price);

// The top bar's hook: a host opened from the bar plays nothing afterwards.
void InstallCurrencyPopupTopBarHook();

}  // namespace nomzo
