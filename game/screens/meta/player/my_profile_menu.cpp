/*
 * Shows the player's profile: name, linked or unlinked social layer, crown and medal counters, a
 * statistics table and a bar of buttons. The bar's records are built on creation and handed to the
 * bar once its prefab instance is there. Activation picks up the last received statistics and,
 * like a return from pause, only marks the screen for refresh; Tick redraws it when a frame
 * countdown has run out. The social buttons check the network first, then whether Game Center
 * allows a sign-in, before they reach the social manager.
 */
#include "game/screens/meta/player/my_profile_menu.h"

#include <nlohmann/json.hpp>

#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/online/services/social_manager.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/tournament_data.h"
#include "game/screens/round/tournament_menu.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MyProfileMenu, MenuScreen) {
    KILN_FIELD(m_pProfileName);
    KILN_FIELD(m_pCrownImage);
    KILN_FIELD(m_pCrownOutlineImage);
    KILN_FIELD(m_pCrownsRewardPref);
    KILN_FIELD(m_pBronzeRewardPref);
    KILN_FIELD(m_pSilverRewardPref);
    KILN_FIELD(m_pGoldRewardPref);
    KILN_FIELD(m_pButtonsBarPref);
    KILN_FIELD(m_pLeaderboardsIconAndroid);
    KILN_FIELD(m_pBarButtonBg_);
    KILN_FIELD(m_arrBarSprites_);
    KILN_FIELD(m_arrBarNameKeys_);
    KILN_FIELD(m_arrBarMethods_);
    KILN_FIELD(m_pStatisticsPanelPref);
    KILN_FIELD(m_pTxtNotConnected);
    KILN_FIELD(m_pConnectSocialIcon);
    KILN_FIELD(m_pGPIcon);
    KILN_FIELD(m_pConnectedLayer);
    KILN_FIELD(m_pUnconnectedLayer);
    // These methods are found by name: the bar's records bind clicks through the strings in
    // `m_arrBarMethods_`. A renamed method needs its string there changed too, and
    // OnLeaderboardBtnClicked is also compared as text when the bar is set up.
    KILN_METHOD(OnLeaderboardBtnClicked);
    KILN_METHOD(OnAchievementsBtnClicked);
    KILN_METHOD(OnTournamentsBtnClicked);
    KILN_METHOD(OnButtonSocialConnect);
    KILN_METHOD(OnBackBtnClicked);
}

namespace {

void SetActive(kiln::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

ESocialPlatform Platform() {
    const zkSocialManager* social = zkSocialManager::Instance();
    return social ? social->GetCurrentPlatformSpecificSocialType() : ESocialPlatform::NONE;
}

// False without a social manager, so callers go on past this check and must test for null
// themselves.
bool CannotSignInOnGameCenter(ESocialPlatform platform) {
    const zkSocialManager* social = zkSocialManager::Instance();
    return platform == ESocialPlatform::GAMECENTER && social != nullptr &&
           !social->CanRequestLogin(platform);
}

Properties_Reward Counter(std::string sprite, std::string outline, int amount) {
    Properties_Reward props;
    props.m_pSprite = std::move(sprite);
    props.m_pOutlineSprite = std::move(outline);
    props.m_nAmount = amount;
    props.m_pTextColor = kiln::Color::White();
    props.m_bTextContour = false;
    return props;
}

}  // namespace

// Stores the data without redrawing; the counters and table change at the next refresh.
void MyProfileMenu::Init(const PlayerStatisticsData& pStatisticsData) {
    m_pStatisticsData = pStatisticsData;
}

void MyProfileMenu::OnCreated() {
    // The records come before the base's creation step, so anything it sets off already finds them
    // filled.
    MakeBarRecords();
    MenuScreen::OnCreated();
}

// The bar's records, each click bound by name to this screen's method, as
// the editor binds a button.
void MyProfileMenu::MakeBarRecords() {
    // Starts from empty, so a repeated call does not double the buttons.
    m_arrAchievementsButtonProperties.clear();
    // The method names set the number of buttons. Sprites and name keys are matched by index, and
    // a shorter list leaves the rest without: with three methods and two sprites, the third button
    // has no sprite.
    for (std::size_t i = 0; i < m_arrBarMethods_.size(); ++i) {
        Properties_Toggle_Bg_Image_Centered_Named record;
        record.m_pSpriteImg = i < m_arrBarSprites_.size() ? m_arrBarSprites_[i] : nullptr;
        record.m_pSpriteBg = m_pBarButtonBg_;
        // Without a check function the toggle is a plain button: both
        // looks are the same.
        record.m_pSpriteImgOff = record.m_pSpriteImg;
        record.m_pSpriteBgOff = m_pBarButtonBg_;
        record.m_szNameKey = i < m_arrBarNameKeys_.size() ? m_arrBarNameKeys_[i] : "";
        kiln::BoundCall call;
        call.target = kiln::Handle<kiln::GameObject>(&gameObject());
        // Must equal the name this class is registered under, since the click looks the component
        // up by it.
        call.component = "MyProfileMenu";
        call.method = m_arrBarMethods_[i];
        record.m_pEvent.AddCall(std::move(call));
        m_arrAchievementsButtonProperties.push_back(std::move(record));
    }
}

void MyProfileMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_pCrownsRewardPref.Get(), m_pCrowns);
    PreInitPrefabInstanceGetComponent(m_pBronzeRewardPref.Get(), m_pBronzeMedals);
    PreInitPrefabInstanceGetComponent(m_pSilverRewardPref.Get(), m_pSilverMedals);
    PreInitPrefabInstanceGetComponent(m_pGoldRewardPref.Get(), m_pGoldMedals);
    if (PreInitPrefabInstanceGetComponent(m_pButtonsBarPref.Get(), m_pButtonsBar) &&
        m_pButtonsBar) {
        for (auto& record : m_arrAchievementsButtonProperties) {
            // Found by its method and not by its index, so the bar's order can change freely. Both
            // looks are replaced to keep them the same, and this has to happen before the bar's
            // Init receives the records.
            if (record.m_pEvent.FirstMethodName() == "OnLeaderboardBtnClicked") {
                record.m_pSpriteImg = m_pLeaderboardsIconAndroid;
                record.m_pSpriteImgOff = m_pLeaderboardsIconAndroid;
            }
        }
        m_pButtonsBar->Init(m_arrAchievementsButtonProperties, false, true, false);
    }
    PreInitPrefabInstanceGetComponent(m_pStatisticsPanelPref.Get(), m_pStatisticsPanel);
    // The counters' images are empty, drawn as plain squares, until they
    // are given their art: they show it from the start, and their amounts
    // once statistics are there.
    RefreshCounters();
}

void MyProfileMenu::OnActivated() {
    MenuScreen::OnActivated();
    // The statistics answer names what it brought.
    if (const auto& received = RequestPlayerStatistics::LastReceived()) Init(*received);
    // Zero still lets one tick pass: the first tick lowers the count to -1 and the second one
    // redraws.
    m_nNoFramesToWait = 0;
    m_bNeedRefresh = true;
}

void MyProfileMenu::OnAppPaused(bool pause) {
    if (pause) return;
    // Restarts the wait even if one is running. With a count of N the redraw comes on tick N + 2,
    // because the test is for below zero and precedes the decrement.
    m_nNoFramesToWait = NO_FRAMES_TO_WAIT_UNTIL_UPDATE;
    m_bNeedRefresh = true;
}

void MyProfileMenu::Tick() {
    MenuScreen::Tick();
    if (!m_bNeedRefresh) return;
    if (m_nNoFramesToWait < 0) {
        RefreshUI();
        m_bNeedRefresh = false;
    }
    // Also runs on the tick that redraws, leaving the count at -2. That has no effect, as both
    // places that ask for a refresh set the count anew.
    --m_nNoFramesToWait;
}

// Needs both sides to agree: the platform reports the user as signed in, and the player record has
// an account linked. A missing manager or record counts as not connected.
bool MyProfileMenu::HasSocialAccount() {
    const zkSocialManager* social = zkSocialManager::Instance();
    const PlayerInfoRMSData* player = PlayerProgressManager::pPlayerInfoRMSData();
    return social != nullptr && player != nullptr &&
           social->IsUserAuthenticated(social->GetCurrentPlatformSpecificSocialType()) &&
           player->HasSocialAccountLinked();
}

void MyProfileMenu::RefreshUI() {
    const PlayerInfoRMSData* player = PlayerProgressManager::pPlayerInfoRMSData();
    // "0" is the record's mark of a name not yet given.
    const bool named = player != nullptr && player->name != "0";
    if (kiln::Text* name = m_pProfileName.Get()) name->SetText(named ? player->name : "");
    const bool connected = HasSocialAccount();
    SetActive(m_pConnectedLayer.Get(), connected);
    SetActive(m_pUnconnectedLayer.Get(), !connected);
    // The prompt's icon and text are filled in only while its layer is shown.
    if (!connected) {
        if (kiln::Image* icon = m_pConnectSocialIcon.Get()) icon->SetSprite(m_pGPIcon);
        if (kiln::Text* text = m_pTxtNotConnected.Get()) {
            text->SetText(GlobalTextsManager::TXT().GetString("PROFILE_CONNECT_GOOGLEPLAY"));
        }
    }
    // Shown whether or not an account is linked: on the desktop none ever
    // is, and the screen opened to show these.
    RefreshCounters();
}

void MyProfileMenu::RefreshCounters() {
    // Stands in when no statistics have come, so `data` is a valid reference either way. It is
    // static so that the reference never points at a temporary.
    static const PlayerStatisticsData kNone;
    const bool given = m_pStatisticsData.has_value();
    const PlayerStatisticsData& data = given ? *m_pStatisticsData : kNone;
    // Hides the amount until statistics exist, so an unknown count does not read as 0. The
    // visibility is set after Init to have the last word. The counter must not be null; both uses
    // below check first.
    const auto show = [given](Reward* counter, const Properties_Reward& props) {
        counter->Init(props);
        if (kiln::Text* amount = counter->m_pRewardAmountTxt.Get()) {
            amount->gameObject().SetActive(given);
        }
    };
    if (Reward* crowns = m_pCrowns.Get()) {
        show(crowns, Counter(m_pCrownImage, m_pCrownOutlineImage, data.crowns));
    }
    const std::pair<ETournamentRewardType, Reward*> medals[] = {
        {ETournamentRewardType::TOURNAMENT_REWARD_TYPE__BRONZE, m_pBronzeMedals.Get()},
        {ETournamentRewardType::TOURNAMENT_REWARD_TYPE__SILVER, m_pSilverMedals.Get()},
        {ETournamentRewardType::TOURNAMENT_REWARD_TYPE__GOLD, m_pGoldMedals.Get()}};
    for (const auto& [type, counter] : medals) {
        if (counter == nullptr) continue;
        // A medal the answer does not list counts none.
        int n = 0;
        // If a type is listed twice, the last entry wins: bronze 2 followed by bronze 5 shows 5.
        for (const PlayerStatisticsMedalData& medal : data.medals) {
            if (medal.type == static_cast<int>(type)) n = medal.n;
        }
        // A type without a row gets empty sprite names but still shows its count.
        const TournamentMedalSpriteAssoc* row = tournament_ui::MedalRow(type);
        show(counter, Counter(row ? row->m_SpriteMedal : "", row ? row->m_SpriteOutline : "", n));
    }
    // Without statistics the table keeps what it has, rather than being refilled with a heading
    // alone.
    if (!given) return;
    if (StatisticsTable* table = m_pStatisticsPanel.Get()) table->Init(StatisticsRows(data), true);
}

std::vector<StatisticsTable::Details> MyProfileMenu::StatisticsRows(
    const PlayerStatisticsData& data) {
    const TextsData& texts = GlobalTextsManager::TXT();
    // The first row is the heading, with an empty value. The rest follow the order of the data, so
    // two stats give three rows.
    std::vector<StatisticsTable::Details> rows{{texts.GetString("PROFILE_STATISTICS"), ""}};
    for (const PlayerStatisticsStatsData& stat : data.stats) {
        const std::string& name = texts.GetString(stat.txt);
        // The row is kept without its name, so its number still appears and the warning tells
        // which text key is lacking.
        if (name.empty()) {
            kiln::Log::Warning("profile: the statistics row '{}' has no text; shown unnamed",
                               stat.txt);
        }
        rows.push_back({name, std::to_string(stat.n)});
    }
    return rows;
}

void MyProfileMenu::OnTournamentsBtnClicked() {
    LeaderboardManager::Instance().TryToOpenLeaderboardsListPage(EGameType::GAME_TYPE_TOURNAMENT);
}

void MyProfileMenu::ShowGCPopup() const {
    MenuCustomPopupsBuilder::CustomPopup(
        std::nullopt, GlobalTextsManager::TXT().GetString("GAME_CENTER_USER_CANCELED"), nullptr,
        [menus = kiln::Handle<MenuManager>(Menus())] {
            if (MenuManager* m = menus.Get()) m->OnBack(true);
        },
        GlobalTextsManager::TXT().GetString("OK"), nullptr, "", "");
}

void MyProfileMenu::ShowPlatformView(bool leaderboards) const {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::FLOATING_TEXT)) return;
    const ESocialPlatform platform = Platform();
    // The popup replaces the platform view only when no account is connected as well; a connected
    // player goes on to the view.
    if (!HasSocialAccount() && CannotSignInOnGameCenter(platform)) {
        ShowGCPopup();
        return;
    }
    zkSocialManager* social = zkSocialManager::Instance();
    // Reached without a manager too, because the Game Center check is false then; the click ends
    // here quietly.
    if (social == nullptr) return;
    if (leaderboards) {
        social->ShowLeaderboard(platform, false);
    } else {
        social->ShowAchievments(platform, false);
    }
}

void MyProfileMenu::ShowSocialLeaderboards() const {
    ShowPlatformView(true);
}

void MyProfileMenu::ShowSocialAchievements() const {
    ShowPlatformView(false);
}

void MyProfileMenu::ButtonSocialConnect() const {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::FLOATING_TEXT)) return;
    const ESocialPlatform platform = Platform();
    // Unlike the platform views, this does not look at the linked account first: a refused Game
    // Center login leads straight to the popup.
    if (CannotSignInOnGameCenter(platform)) {
        ShowGCPopup();
        return;
    }
    zkSocialManager* social = zkSocialManager::Instance();
    // Has to come before the loading entry is added: with no manager there would be no answer to
    // end that wait.
    if (social == nullptr) {
        kiln::Log::Warning("profile: no social entry; the sign-in is not started");
        return;
    }
    // The sign-in entry always answers (a failure on the next frame on the
    // desktop), and its answer ends this wait.
    Loading().AddLoading(ELoadingObjType::SOCIAL_LOGIN_FROM_BUTTON);
    // Called after the wait is added, so even an immediate answer finds an entry to end.
    social->Authenticate(platform, false);
}

// Reads back what the widgets hold, not the statistics they came from. An amount's text is
// reported even while its object is hidden.
void MyProfileMenu::DumpState(nlohmann::json& state) const {
    state["name"] = m_pProfileName ? m_pProfileName->text : "";
    state["connected"] = m_pConnectedLayer && m_pConnectedLayer->activeSelf();
    state["connectPrompt"] = m_pUnconnectedLayer && m_pUnconnectedLayer->activeSelf();
    const auto amount = [](const kiln::Handle<Reward>& r) {
        return r && r->m_pRewardAmountTxt ? r->m_pRewardAmountTxt->text : "";
    };
    state["crowns"] = amount(m_pCrowns);
    state["bronze"] = amount(m_pBronzeMedals);
    state["silver"] = amount(m_pSilverMedals);
    state["gold"] = amount(m_pGoldMedals);
    nlohmann::json rows = nlohmann::json::array();
    if (const StatisticsTable* table = m_pStatisticsPanel.Get()) {
        for (const auto& line : table->m_pLines) {
            const kiln::GameObject* o = line.Get();
            // A table line is read as two children, the name and then the value; lines with fewer
            // are left out.
            if (o == nullptr || o->childCount() < 2) continue;
            const auto* n = o->GetChild(0)->GetComponent<kiln::Text>();
            const auto* v = o->GetChild(1)->GetComponent<kiln::Text>();
            // As `rows` is a JSON array, the pair is appended as a nested array of two strings,
            // not as a key with its value.
            rows.push_back({n ? n->text : "", v ? v->text : ""});
        }
    }
    state["statistics"] = std::move(rows);
}

}  // namespace nomzo
