/*
 * Puts the menu widgets to work on one screen: navigation buttons, settings toggles, a switch bar,
 * a drop-down and the top bar's transactions. OnCreated describes the buttons, and their clicks
 * lead to handlers that change tokens or counters. A paid start spends tokens and waits under a
 * loading hold until OnTransactionAnimFinished reports back, while a free start calls that method
 * directly. RefreshStatus shows the results as text and DumpState writes them out as JSON. A small
 * launcher component asks the menu manager for the main screen on its first tick.
 */
#include "game/screens/meta/widgets_fixture_screen.h"

#include <string>

#include "game/core/ports/player_settings_access.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/top_bar_inventory.h"
#include "game/progression/player_progress_manager.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(WidgetsFixtureScreen, MenuScreen) {
    KILN_FIELD(m_pTogglesPanel_);
    KILN_FIELD(m_pSwitchBar_);
    KILN_FIELD(m_pDropDown_);
    KILN_FIELD(m_pDropPanel_);
    KILN_FIELD(m_pTxtStatus_);
    KILN_FIELD(m_pNavBg_);
    KILN_FIELD(m_arrNavIcons_);
    KILN_FIELD(m_pPriceSprite_);
    KILN_FIELD(m_nPrice_);
    KILN_METHOD(GrantTokens);
    KILN_METHOD(PaidStart);
    KILN_METHOD(FreeStart);
    KILN_METHOD(NavSide);
}

KILN_REGISTER_COMPONENT(WidgetsFixtureLauncher, kiln::Component) {}

void RegisterWidgetsFixtureTypes() {
    kiln::RegisterComponents<WidgetsFixtureScreen, WidgetsFixtureLauncher>();
}

namespace {

// Indexed by the swipe sensitivity value, so the order must stay 0, 1, 2.
const char* kSensitivityTexts[] = {"Low", "Medium", "High"};

}  // namespace

void WidgetsFixtureScreen::OnCreated() {
    // The callbacks hold a handle and not "this", so a click that comes after the screen is gone
    // does nothing.
    kiln::Handle<WidgetsFixtureScreen> self(this);
    auto click = [self](auto action) {
        kiln::Binding b;
        b.AddListener([self, action] {
            if (WidgetsFixtureScreen* s = self.Get()) action(*s);
        });
        return b;
    };
    // Fewer than four icons in the editor data give null for the missing ones instead of a read
    // past the end.
    auto icon = [this](std::size_t i) {
        return i < m_arrNavIcons_.size() ? m_arrNavIcons_[i] : nullptr;
    };
    // The list is built from nothing here, so entries already in it do not add to the four
    // buttons.
    m_arrNavigationBtnsProperties.clear();
    NavigationButtonProperties left;
    left.m_eBtnType = ENavigationButton::NAV_BTN_ZONE_LEFT__LEFT;
    left.m_pEvent = click([](WidgetsFixtureScreen& s) { s.NavSide(1); });
    left.m_pSpriteImg = icon(0);
    NavigationButtonProperties paid;
    paid.m_eBtnType = ENavigationButton::NAV_BTN_ZONE_CENTER_LEFT__CENTER;
    paid.m_pEvent = click([](WidgetsFixtureScreen& s) { s.PaidStart(); });
    paid.m_pSpriteImg = icon(1);
    paid.m_bLarger = true;
    paid.m_bHasLabel = true;
    paid.m_iPrice = m_nPrice_;
    paid.m_sLabelTxt = "PLAY_BTN_LABEL_PRICE";
    paid.m_pSpriteLabelItem = m_pPriceSprite_;
    // Copied after the paid button is complete, so the larger size and the label flag carry over;
    // what differs is set below, including the null that drops the price sprite.
    NavigationButtonProperties free = paid;
    free.m_eBtnType = ENavigationButton::NAV_BTN_ZONE_CENTER_RIGHT__CENTER;
    free.m_pEvent = click([](WidgetsFixtureScreen& s) { s.FreeStart(); });
    free.m_pSpriteImg = icon(2);
    free.m_iPrice = 1;
    free.m_sLabelTxt = "FREE";
    free.m_pSpriteLabelItem = nullptr;
    free.m_pSpriteLabelColor = kiln::Color{0.35f, 0.8f, 0.45f, 1.0f};
    NavigationButtonProperties right;
    right.m_eBtnType = ENavigationButton::NAV_BTN_ZONE_RIGHT__RIGHT;
    right.m_pEvent = click([](WidgetsFixtureScreen& s) { s.NavSide(4); });
    right.m_pSpriteImg = icon(3);
    // Works through pointers so that the shared background and shadow reach the originals before
    // they are copied into the list. The order is left to right, which matches the 1 and 4 that
    // the outer buttons pass to NavSide.
    for (NavigationButtonProperties* p : {&left, &paid, &free, &right}) {
        p->m_pSpriteBg = m_pNavBg_;
        p->m_bHasShadow = true;
        m_arrNavigationBtnsProperties.push_back(*p);
    }
    // Called after the list is filled, so the base class finds the buttons in place.
    MenuScreen::OnCreated();

    if (TogglesPanel* panel = m_pTogglesPanel_.Get()) panel->Init(m_eType);
    if (ButtonDropDown* header = m_pDropDown_.Get()) {
        ButtonDropDownProperties prop;
        prop.m_pPanelDrop = m_pDropPanel_;
        prop.m_sLabel = "SETTINGS_HELP";
        header->Init(prop);
    }
}

void WidgetsFixtureScreen::Tick() {
    MenuScreen::Tick();
    // The toggles change the settings through their own handlers.
    RefreshStatus();
    if (switchReady_) return;
    // The switch measures its spacers at its own creation, which comes after
    // this screen's.
    switchReady_ = true;
    kiln::Handle<WidgetsFixtureScreen> self(this);
    if (SwitchBar* bar = m_pSwitchBar_.Get()) {
        std::vector<Properties_Switch_Option_Properties> options;
        // Counts down so that the options run High, Medium, Low; each one carries its own value,
        // so the setting does not depend on its position.
        for (int v = 2; v >= 0; --v) options.emplace_back(v, kSensitivityTexts[v]);
        bar->Init(std::move(options), PlayerSettingsAccess::Get().GetSwipeSensitivity(),
                  [self](int value) {
                      // The setting is stored even if the screen has gone; the status text is the
                      // part that needs it.
                      PlayerSettingsAccess::Get().SetSwipeSensitivity(value);
                      if (WidgetsFixtureScreen* s = self.Get()) s->RefreshStatus();
                  });
    }
}

void WidgetsFixtureScreen::OnActivated() {
    MenuScreen::OnActivated();
    RefreshStatus();
}

void WidgetsFixtureScreen::GrantTokens() {
    // Grants exactly one price, enough for one paid start.
    PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::TOKEN, m_nPrice_, false);
    RefreshStatus();
}

void WidgetsFixtureScreen::PaidStart() {
    if (waitingForReport_) return;
    // A result of 0 is taken as a refusal: it is counted, and the screen neither waits nor holds
    // the loading overlay.
    if (PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::TOKEN, -m_nPrice_, false) ==
        0) {
        ++refused_;
        RefreshStatus();
        return;
    }
    Loading().AddLoading(ELoadingObjType::INVENTORY_TRANSACTION);
    // Blocks both start buttons until the report arrives, so a second click cannot spend tokens
    // twice for one start.
    waitingForReport_ = true;
    RefreshStatus();
}

void WidgetsFixtureScreen::FreeStart() {
    if (waitingForReport_) return;
    // Set so that the direct call below counts as an awaited report: it raises the start count,
    // clears the flag again and adds a TOKEN entry to the reports.
    waitingForReport_ = true;
    OnTransactionAnimFinished(static_cast<int>(ECurrencyID::TOKEN));
}

void WidgetsFixtureScreen::NavSide(int side) {
    lastNav_ = side;
    RefreshStatus();
}

// Every report is recorded, but one that comes while nothing is waiting leaves the start count
// alone. After one paid start and one such extra report, the status reads "Starts 1  Reports 2".
void WidgetsFixtureScreen::OnTransactionAnimFinished(int eEntity) {
    reports_.push_back(eEntity);
    if (waitingForReport_) {
        waitingForReport_ = false;
        Loading().RemoveLoading(ELoadingObjType::INVENTORY_TRANSACTION);
        ++starts_;
    }
    RefreshStatus();
}

void WidgetsFixtureScreen::RefreshStatus() {
    kiln::Text* text = m_pTxtStatus_.Get();
    if (text == nullptr) return;
    PlayerSettingsAccess& s = PlayerSettingsAccess::Get();
    const int sensitivity = s.GetSwipeSensitivity();
    std::string line =
        std::string("Music ") + (s.GetBackgroundMusicIsOff() ? "off" : "on") + "  Sounds " +
        (s.GetAllSoundsAreOff() ? "off" : "on") + "  Swipe " +
        (sensitivity >= 0 && sensitivity <= 2 ? kSensitivityTexts[sensitivity] : "?");
    line += "\nStarts " + std::to_string(starts_) + "  Reports " + std::to_string(reports_.size()) +
            (waitingForReport_ ? "  waiting" : "");
    text->SetText(line);
}

void WidgetsFixtureScreen::DumpState(nlohmann::json& state) const {
    PlayerSettingsAccess& s = PlayerSettingsAccess::Get();
    state["reports"] = reports_;
    state["starts"] = starts_;
    state["refused"] = refused_;
    state["waiting"] = waitingForReport_;
    state["lastNav"] = lastNav_;
    state["musicOff"] = s.GetBackgroundMusicIsOff();
    state["soundsOff"] = s.GetAllSoundsAreOff();
    state["swipeSensitivity"] = s.GetSwipeSensitivity();
    state["tokens"] = PlayerProgressManager::GetCurrencyInventoryAmount(ECurrencyID::TOKEN);
    // The keys from here on depend on the widgets: a handle that is empty leaves its key out, so a
    // reader must not expect them in each dump.
    if (const ButtonDropDown* header = m_pDropDown_.Get()) {
        state["dropDownState"] = static_cast<int>(header->m_eState);
    }
    if (const kiln::RectTransform* panel = m_pDropPanel_.Get()) {
        state["dropPanelShown"] = panel->gameObject().activeSelf();
    }
    if (const kiln::GameObject* bar = m_pTopBarInventory.Get()) {
        if (const auto* top = bar->GetComponent<TopBarInventory>()) {
            state["queued"] = top->GetNumberOfTransactionToAnimate();
            state["transactionInProgress"] = top->IsTransactionInProgress;
        }
    }
}

void WidgetsFixtureLauncher::OnFirstTick() {
    // Without a menu manager in the context there is nothing to open, and the launcher does
    // nothing.
    if (MenuManager* menus = ContextOf(*this).menus) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_MAIN, false, true);
    }
}

}  // namespace nomzo
