#pragma once
// The account popups and the account card. The account popup
// (MENU_POPUP_PLAYER_MANAGEMENT_LOGIN) tells of a social sign-in that belongs
// to another account: SWITCHED says the game took the server's account (and
// switches at once), CHOOSE offers the device's account and the server's as
// two cards. The connect-for-reward popup (MENU_POPUP_CONNECT_FOR_REWARD)
// asks to connect for a reward, with the caller's actions on its buttons.
// The desktop has no social platform, so no flow opens either; they work
// when a caller does.
#include <functional>
#include <string>

#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/menus/button_release.h"
#include "game/menus/info_popup.h"
#include "game/menus/menu_screen.h"
#include "game/progression/currency.h"
#include "kiln/data/dump.h"
#include "kiln/data/template.h"
#include "kiln/services/enum.h"
#include "kiln/ui/text.h"

namespace nomzo {

// One player account's summary: where its progress is, name, tokens,
// mazes and crowns, and a selection button.
class AccountInfoUI : public ZkBehaviour {
    KILN_COMPONENT(AccountInfoUI);

public:
    KILN_NESTED_ENUM(EAccountType, int, NONE = 0, LOCAL = 1, SERVER = 2);

    kiln::Handle<kiln::Text> m_TxtProgressLocation;
    kiln::Handle<kiln::Text> m_TxtPlayerName;
    kiln::Handle<kiln::Text> m_TxtTokens;
    kiln::Handle<kiln::Text> m_TxtMazes;
    kiln::Handle<kiln::Text> m_TxtCrowns;
    kiln::Handle<PrefabInstance> m_PrefInstanceBtn;

    kiln::Handle<ButtonSelectionInPopup> m_BtnSelectionInPopup;
    EAccountType m_eAccountType = EAccountType::NONE;
    std::function<void()> m_ActionBtn;
    std::string m_sBtnLabel;
    std::string m_sProgressLocationLabel;
    bool m_bRefreshUI = false;
    bool m_bInitialized = false;

    void Init(EAccountType accType, std::function<void()> ev, std::string btnLabel,
              std::string progressLabel);
    void RefreshUI();
    void PreInitAllPrefabInstances() override;
    void OnActivated() override;
    void Tick() override;

    // The device's counts: mazes the catalogue holds that are owned (of an
    // origin other than undefined and locked), and those won at least once.
    static PlayerMazesShortStats LocalMazes();
    // "$X$" of the singular key for 1, else of the plural one.
    static std::string Count(int n, const char* singular, const char* plural, const char* field);
};

class PlayerLoginManagementPopupMenu : public MenuScreen {
    KILN_COMPONENT(PlayerLoginManagementPopupMenu);

public:
    KILN_NESTED_ENUM(EPlayerLoginManagementType, int, NONE = 0, SWITCHED = 1, CHOOSE = 2);

    PlayerLoginManagementPopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_PLAYER_MANAGEMENT_LOGIN;
        m_bIsPopup = true;
    }

    kiln::Handle<PrefabInstance> PrefInstInfoPopup;
    kiln::Handle<kiln::GameObject> PopupChooseAccounts;
    kiln::Handle<PrefabInstance> PrefInstChooseLocal;
    kiln::Handle<PrefabInstance> PrefInstChooseServer;
    kiln::Handle<kiln::Text> m_TxtTitleChooseAccount;
    kiln::Handle<kiln::Text> m_TxtDescChooseAccount;

    kiln::Handle<InfoPopup> pInfoPopup;
    kiln::Handle<AccountInfoUI> ChooseLocalAccount;
    kiln::Handle<AccountInfoUI> ChooseServerAccount;
    EPlayerLoginManagementType m_ePopupType = EPlayerLoginManagementType::NONE;
    bool m_bUIRefreshed = false;

    void Set(EPlayerLoginManagementType t);
    void RefreshUI();
    void OnChooseAccountLocalButtonPressed() { Close(); }
    void OnChooseAccountServerButtonPressed();
    void OnSwitchedAccountsOkButtonPressed() { Close(); }
    void OnLoginErrorOkButtonPressed() { Close(); }
    void OnSwitchAccountErrorOkButtonPressed() { Close(); }
    void OnUndefinedError() { Close(); }
    // The back key leaves the popup open.
    void OnDismiss() override {}

    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;
    void PreInitAllPrefabInstances() override;

private:
    bool BuildChoose();
    bool BuildSwitched();
    void Close();
};

class ConnectForRewardPopupMenu : public MenuScreen {
    KILN_COMPONENT(ConnectForRewardPopupMenu);

public:
    using Action = std::function<void()>;

    ConnectForRewardPopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_CONNECT_FOR_REWARD;
        m_bIsPopup = true;
    }

    kiln::AssetRef<kiln::Template> m_pPrefInfoPopup;
    kiln::Handle<InfoPopup> m_pInfoPopup;
    Action m_pBtnLeftEvent;
    Action m_pBtnRightEvent;

    // Taken only while the popup is not built (before it opens).
    void Prepare(Action pBtnLeftEvent, Action pBtnRightEvent);
    void OnLeftBtnClick();
    void OnRightBtnClick();
    void OnDismiss() override { OnLeftBtnClick(); }
    void OnActivated() override;
    void OnDeactivated() override;
};

void RegisterAccountPopupsTypes();

}  // namespace nomzo
