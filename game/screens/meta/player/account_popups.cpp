/*
 * Drives an account card and two popups: one that offers a choice of accounts or reports a switch,
 * and one that prompts to connect for a reward. The card and the account popup are drawn late:
 * Init and Set just store what to show, and a following Tick builds it. The choice popup feeds two
 * cards, one from local progress and one from the server answer that account_link keeps and that
 * is read afresh at each build. The reward popup instead creates its panel on activation and
 * destroys it on deactivation.
 */
#include "game/screens/meta/player/account_popups.h"

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/info_popup_properties.h"
#include "game/menus/menu_manager.h"
#include "game/online/services/social_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/screens/meta/account_link.h"
#include "kiln/core/engine.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(AccountInfoUI, ZkBehaviour) {
    KILN_FIELD(m_TxtProgressLocation);
    KILN_FIELD(m_TxtPlayerName);
    KILN_FIELD(m_TxtTokens);
    KILN_FIELD(m_TxtMazes);
    KILN_FIELD(m_TxtCrowns);
    KILN_FIELD(m_PrefInstanceBtn);
}
KILN_REGISTER_COMPONENT(PlayerLoginManagementPopupMenu, MenuScreen) {
    KILN_FIELD(PrefInstInfoPopup);
    KILN_FIELD(PopupChooseAccounts);
    KILN_FIELD(PrefInstChooseLocal);
    KILN_FIELD(PrefInstChooseServer);
    KILN_FIELD(m_TxtTitleChooseAccount);
    KILN_FIELD(m_TxtDescChooseAccount);
    KILN_METHOD(OnChooseAccountLocalButtonPressed);
    KILN_METHOD(OnChooseAccountServerButtonPressed);
    KILN_METHOD(OnSwitchedAccountsOkButtonPressed);
    KILN_METHOD(OnLoginErrorOkButtonPressed);
    KILN_METHOD(OnSwitchAccountErrorOkButtonPressed);
    KILN_METHOD(OnUndefinedError);
}
KILN_REGISTER_COMPONENT(ConnectForRewardPopupMenu, MenuScreen) {
    KILN_FIELD(m_pPrefInfoPopup);
    KILN_METHOD(OnLeftBtnClick);
    KILN_METHOD(OnRightBtnClick);
}

void RegisterAccountPopupsTypes() {
    kiln::RegisterComponents<AccountInfoUI, PlayerLoginManagementPopupMenu,
                             ConnectForRewardPopupMenu>();
}

namespace {

std::string Txt(std::string_view key) {
    return GlobalTextsManager::TXT().GetString(key);
}

// Replaces each occurrence and resumes after the inserted value, so a value that contains the
// field itself is not replaced again without end. With field $X$ and value 7, "$X$ mazes" becomes
// "7 mazes". The field must not be empty, since an empty one matches at each step and the loop
// would not finish.
std::string Replace(std::string text, std::string_view field, std::string_view value) {
    for (std::size_t at = text.find(field); at != std::string::npos;
         at = text.find(field, at + value.size())) {
        text.replace(at, field.size(), value);
    }
    return text;
}

void SetText(const kiln::Handle<kiln::Text>& text, const std::string& value) {
    if (kiln::Text* t = text.Get()) t->SetText(value);
}

void SetActive(kiln::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// A real player record: an id that is neither empty nor "0".
bool HasPlayerId(const PlayerInfoRMSData* player) {
    return player != nullptr && !player->id.empty() && player->id != "0";
}

}  // namespace

// --- the account card ----------------------------------------------------------------

void AccountInfoUI::Init(EAccountType accType, std::function<void()> ev, std::string btnLabel,
                         std::string progressLabel) {
    // Nothing is drawn here, so Init may be called before the card is active. A second call
    // replaces the first and asks for another draw.
    m_eAccountType = accType;
    m_ActionBtn = std::move(ev);
    m_sBtnLabel = std::move(btnLabel);
    m_sProgressLocationLabel = std::move(progressLabel);
    m_bRefreshUI = true;
}

void AccountInfoUI::PreInitAllPrefabInstances() {
    ZkBehaviour::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_PrefInstanceBtn.Get(), m_BtnSelectionInPopup);
}

void AccountInfoUI::OnActivated() {
    ZkBehaviour::OnActivated();
    m_bInitialized = true;
}

void AccountInfoUI::Tick() {
    // Drawing needs both a request from Init and an activation, in either order. The request is
    // dropped after one draw, even if RefreshUI returned early for lack of a server answer, so
    // another attempt takes a new Init.
    if (!m_bRefreshUI || !m_bInitialized) return;
    RefreshUI();
    m_bRefreshUI = false;
}

PlayerMazesShortStats AccountInfoUI::LocalMazes() {
    PlayerMazesShortStats counts;
    const std::vector<MazeElemReceivedData>* mazes = MazesManager::Instance().GetMazesList();
    if (mazes == nullptr) return counts;
    for (const MazeElemReceivedData& maze : *mazes) {
        // Mazes that are locked or of undefined origin do not count as owned. With ten mazes, four
        // of them locked and two of the rest won three times each, the result is 6 mazes and 2
        // finished.
        if (maze.origin == EMazeUnlockType::MAZE_UNLOCK_TYPE_UNDEFINED ||
            maze.origin == EMazeUnlockType::MAZE_LOCKED) {
            continue;
        }
        ++counts.noMazes;
        if (maze.wins > 0) ++counts.finished;
    }
    return counts;
}

std::string AccountInfoUI::Count(int n, const char* singular, const char* plural,
                                 const char* field) {
    // The singular text is used for exactly 1, so 0 takes the plural. The number is filled into
    // whichever text was chosen.
    return Replace(Txt(n == 1 ? singular : plural), field, std::to_string(n));
}

void AccountInfoUI::RefreshUI() {
    // Declared at this level because the account pointer below may point into it; it has to
    // outlive the last use of that pointer.
    std::optional<PlayerServerReceived> server;
    if (m_eAccountType == EAccountType::SERVER) {
        server = account_link::KeptPlayer();
        // Without a kept answer the card keeps what it showed.
        if (!server) return;
    }
    SetText(m_TxtProgressLocation, m_sProgressLocationLabel);
    // A card of type NONE still gets its location label and its button, but its name and counts
    // are not touched.
    if (m_eAccountType != EAccountType::NONE) {
        const PlayerInfoRMSData* account =
            server ? &*server : PlayerProgressManager::pPlayerInfoRMSData();
        if (account != nullptr) {
            SetText(m_TxtPlayerName, account->name);
            for (const CurrencyInventory& c : account->currencies) {
                // The first token entry is used and the search ends there. Without one, the token
                // text keeps its previous content.
                if (c.id != ECurrencyID::TOKEN) continue;
                SetText(m_TxtTokens, Count(c.GetAmount(), "PLAYER_NO_OF_TOKENS_SG",
                                           "PLAYER_NO_OF_TOKENS", "$NoOfTokens$"));
                break;
            }
        }
        // A server answer without maze counts shows the default counts, never the local ones,
        // which belong to the other account.
        const PlayerMazesShortStats mazes =
            server ? server->mazes.value_or(PlayerMazesShortStats{}) : LocalMazes();
        SetText(m_TxtMazes, Count(mazes.noMazes, "NO_OF_MAZES_SG", "NO_OF_MAZES", "$X$"));
        SetText(m_TxtCrowns, Count(mazes.finished, "NO_OF_CROWNS_SG", "NO_OF_CROWNS", "$X$"));
    }
    if (ButtonSelectionInPopup* button = m_BtnSelectionInPopup.Get()) {
        // Init wants a colour, so the button's present background colour is handed back to it to
        // keep its look; white is used when it has no background.
        const kiln::Color color =
            button->m_pBgColor ? button->m_pBgColor->color : kiln::Color::White();
        button->Init(color, m_sBtnLabel, m_ActionBtn);
    }
}

// --- the account popup ---------------------------------------------------------------

void PlayerLoginManagementPopupMenu::OnCreated() {
    MenuScreen::OnCreated();
    SetText(m_TxtTitleChooseAccount, Txt("PLAYER_LOGIN_CHOOSE_ACCOUNT_TITLE"));
}

void PlayerLoginManagementPopupMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(PrefInstInfoPopup.Get(), pInfoPopup);
    PreInitPrefabInstanceGetComponent(PrefInstChooseLocal.Get(), ChooseLocalAccount);
    PreInitPrefabInstanceGetComponent(PrefInstChooseServer.Get(), ChooseServerAccount);
}

void PlayerLoginManagementPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    // Both panels are hidden until a build succeeds, so content from an earlier opening does not
    // show before the next Tick.
    SetActive(PrefInstInfoPopup ? &PrefInstInfoPopup->gameObject() : nullptr, false);
    SetActive(PopupChooseAccounts.Get(), false);
    m_bUIRefreshed = false;
}

// Can be called while the popup is open as well: the type is read at the next Tick, which then
// rebuilds the contents.
void PlayerLoginManagementPopupMenu::Set(EPlayerLoginManagementType t) {
    m_ePopupType = t;
    m_bUIRefreshed = false;
}

void PlayerLoginManagementPopupMenu::Tick() {
    MenuScreen::Tick();
    if (!m_bUIRefreshed) RefreshUI();
}

void PlayerLoginManagementPopupMenu::RefreshUI() {
    // Types other than CHOOSE and SWITCHED leave this false and end in the undefined error, just
    // like a build that lacks its data.
    bool built = false;
    if (m_ePopupType == EPlayerLoginManagementType::CHOOSE) built = BuildChoose();
    if (m_ePopupType == EPlayerLoginManagementType::SWITCHED) built = BuildSwitched();
    // Set before the error handler is called, so a failed build is reported once instead of on
    // each frame. It also means a Set made by the handler is not overwritten.
    m_bUIRefreshed = true;
    if (!built) OnUndefinedError();
}

bool PlayerLoginManagementPopupMenu::BuildChoose() {
    SetActive(PrefInstInfoPopup ? &PrefInstInfoPopup->gameObject() : nullptr, false);
    const std::optional<PlayerServerReceived> kept = account_link::KeptPlayer();
    AccountInfoUI* local = ChooseLocalAccount.Get();
    AccountInfoUI* server = ChooseServerAccount.Get();
    // Everything the code below uses without a check is tested here, and before the cards are
    // changed. Both sides need a valid player id, since otherwise there would be no real choice to
    // offer.
    if (!PopupChooseAccounts || local == nullptr || server == nullptr ||
        !HasPlayerId(PlayerProgressManager::pPlayerInfoRMSData()) ||
        zkSocialManager::Instance() == nullptr || !kept || !kept->HasValidPid()) {
        return false;
    }
    kiln::Handle<PlayerLoginManagementPopupMenu> self(this);
    // Turns a member function into a button action. The popup is resolved through its handle at
    // click time, so a click that finds none is ignored.
    const auto call = [self](void (PlayerLoginManagementPopupMenu::*fn)()) {
        return [self, fn] {
            if (PlayerLoginManagementPopupMenu* popup = self.Get()) (popup->*fn)();
        };
    };
    const std::string button = Txt("PLAYER_LOGIN_CHOOSE_ACCOUNT_BTN_LABEL");
    local->Init(AccountInfoUI::EAccountType::LOCAL,
                call(&PlayerLoginManagementPopupMenu::OnChooseAccountLocalButtonPressed), button,
                Txt("PLAYER_LOGIN_CHOOSE_ACCOUNT_LOCAL_LABEL"));
    // Any platform type other than Google Play gets the Game Center name.
    const bool google = zkSocialManager::Instance()->GetCurrentPlatformSpecificSocialType() ==
                        ESocialPlatform::GOOGLEPLAY;
    server->Init(AccountInfoUI::EAccountType::SERVER,
                 call(&PlayerLoginManagementPopupMenu::OnChooseAccountServerButtonPressed), button,
                 Replace(Txt("PLAYER_LOGIN_CHOOSE_ACCOUNT_SOCIAL_LABEL"), "$SOCIAL$",
                         Txt(google ? "GOOGLE_PLAY" : "GAMECENTER")));
    PopupChooseAccounts->SetActive(true);
    return true;
}

// Reports a switch and also carries it out: the change of account happens during the build, not
// when OK is pressed. Returning false on missing data therefore also means that no switch is made.
bool PlayerLoginManagementPopupMenu::BuildSwitched() {
    SetActive(PopupChooseAccounts.Get(), false);
    const PlayerInfoRMSData* stored = PlayerProgressManager::pPlayerInfoRMSData();
    const std::optional<PlayerServerReceived> kept = account_link::KeptPlayer();
    InfoPopup* panel = pInfoPopup.Get();
    if (!PrefInstInfoPopup || panel == nullptr || stored == nullptr || !kept) return false;
    std::string description = Txt("PLAYER_LOGIN_SWITCHED_ACCOUNTS_DESC");
    // The second name is the kept server account being switched to, the first the stored one being
    // left. Both are copied into the text, so the message does not depend on the stored record
    // afterwards.
    description = Replace(description, "$SocialUser2$", kept->name);
    description = Replace(description, "$SocialUser1$", stored->name);
    kiln::Handle<PlayerLoginManagementPopupMenu> self(this);
    // The close action and the first button are null and that button's label is empty, which
    // leaves OK as the one answer with an action.
    panel->Init(InfoPopupProperties(
        Txt("PLAYER_LOGIN_SWITCHED_ACCOUNTS_TITLE"), description, nullptr, nullptr, "",
        [self] {
            if (PlayerLoginManagementPopupMenu* popup = self.Get()) {
                popup->OnSwitchedAccountsOkButtonPressed();
            }
        },
        Txt("OK"), ""));
    PrefInstInfoPopup->gameObject().SetActive(true);
    // The names above are those from before the switch.
    account_link::SwitchToKeptPlayer();
    return true;
}

void PlayerLoginManagementPopupMenu::OnChooseAccountServerButtonPressed() {
    // The switch takes nothing from the popup, so it can run after the popup has been told to
    // leave the stack.
    Close();
    account_link::SwitchToKeptPlayer();
}

void PlayerLoginManagementPopupMenu::Close() {
    if (MenuManager* menus = Menus()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_PLAYER_MANAGEMENT_LOGIN);
    }
}

// --- connect for a reward ------------------------------------------------------------

void ConnectForRewardPopupMenu::Prepare(Action pBtnLeftEvent, Action pBtnRightEvent) {
    // Open already: the actions it was opened with stay.
    if (m_pInfoPopup) return;
    // Stored here and read when a button is clicked, so they need not be set before the panel is
    // built. Either may be empty.
    m_pBtnLeftEvent = std::move(pBtnLeftEvent);
    m_pBtnRightEvent = std::move(pBtnRightEvent);
}

void ConnectForRewardPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    // The panel is made once per opening. Its handle also marks the popup as open, which is what
    // Prepare checks before it accepts new actions.
    if (!m_pInfoPopup && m_pPrefInfoPopup) {
        kiln::GameObject* made =
            kiln::Instantiate(*m_pPrefInfoPopup, &gameObject().transform(), false);
        m_pInfoPopup = made ? made->GetComponent<InfoPopup>() : nullptr;
        if (made != nullptr) made->SetActive(true);
    }
    InfoPopup* panel = m_pInfoPopup.Get();
    // Reached with null when no prefab is set or the instance has no InfoPopup; there is then
    // nothing to wire up.
    if (panel == nullptr) return;
    kiln::Handle<ConnectForRewardPopupMenu> self(this);
    const auto call = [self](void (ConnectForRewardPopupMenu::*fn)()) {
        return [self, fn] {
            if (ConnectForRewardPopupMenu* popup = self.Get()) (popup->*fn)();
        };
    };
    panel->Init(InfoPopupProperties(
        std::nullopt, Txt("CONNECT_FOR_REWARD"), call(&ConnectForRewardPopupMenu::OnDismiss),
        call(&ConnectForRewardPopupMenu::OnLeftBtnClick), Txt("CLOSE"),
        call(&ConnectForRewardPopupMenu::OnRightBtnClick), Txt("RETRY"), ""));
}

void ConnectForRewardPopupMenu::OnDeactivated() {
    MenuScreen::OnDeactivated();
    if (InfoPopup* panel = m_pInfoPopup.Get()) kiln::Destroy(&panel->gameObject());
    // Cleared explicitly, because a handle still set would make Prepare ignore new actions and the
    // next activation skip creating a panel.
    m_pInfoPopup.Reset();
}

void ConnectForRewardPopupMenu::OnLeftBtnClick() {
    // The action runs before the popup is taken off the stack. With no action set, the button
    // simply closes the popup.
    if (m_pBtnLeftEvent) m_pBtnLeftEvent();
    if (MenuManager* menus = Menus()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_CONNECT_FOR_REWARD);
    }
}

void ConnectForRewardPopupMenu::OnRightBtnClick() {
    // Retry closes the popup too, so a further failure has to open it anew.
    if (m_pBtnRightEvent) m_pBtnRightEvent();
    if (MenuManager* menus = Menus()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_CONNECT_FOR_REWARD);
    }
}

}  // namespace nomzo
