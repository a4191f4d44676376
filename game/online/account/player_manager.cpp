/*
 * Applies a login answer to the local player and keeps the account's age answer, switch tokens and
 * unsent metrics. An answer waits in one owned slot until RefreshPlayerWithInfoFromServer takes it
 * out, checks it and runs the steps in order; switching accounts erases the local saves first.
 * Progress, economy and age are reached through AccountProgressPort, whose functions may be unset,
 * in which case that step is skipped. The age kept there also decides how long the first-login
 * routine, restarted on resume, goes on waiting.
 */
#include "game/online/account/player_manager.h"

#include <algorithm>
#include <exception>

#include "game/core/base/zk_debug.h"
#include "game/core/bundles/ab_game.h"
#include "game/core/device/app_info.h"
#include "game/core/settings/game_settings.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/online/account/legal_manager.h"
#include "game/online/account/online_mandatory.h"
#include "game/online/account/rate_me_manager.h"
#include "game/online/request_manager.h"
#include "game/online/services/social_manager.h"
#include "kiln/core/engine.h"
#include "kiln/core/service_slot.h"
#include "kiln/platform/web_address.h"
#include "kiln/services/crypto.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(PlayerManager, kiln::Component) {}

PlayerManager* PlayerManager::Instance() {
    if (!ms_instance) {
        ZkDebug::Log(EZkDebugFilter::MANAGER_INSTANCE_IS_NULL,
                     "--- PlayerManager instance is null - and someone is trying to access it ---");
    }
    return ms_instance.Get();
}

void PlayerManager::OnCreated() {
    // A second component fails the claim and leaves early, before it would be carried across scene
    // loads. The flag tells OnDestroyed that this object never held the instance.
    if (!kiln::ClaimInstance(ms_instance, this, kiln::Duplicate::DestroyObject)) {
        duplicate_ = true;
        return;
    }
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void PlayerManager::OnDestroyed() {
    if (!duplicate_) kiln::ReleaseInstance(ms_instance, this);
}

void PlayerManager::OnSocialLoginCallback(bool success) {
    // Whether the reason was there tells whether the player pressed a button.
    const bool askedByPlayer =
        LoadingManager::Instance().RemoveLoading(ELoadingObjType::SOCIAL_LOGIN_FROM_BUTTON);
    if (success) {
        m_eSocialLoginType =
            askedByPlayer ? ESocialLoginType::ASKED_BY_PLAYER : ESocialLoginType::AUTO;
        return;
    }
    m_eSocialLoginType = ESocialLoginType::NONE;
    if (askedByPlayer) {
        MenuCustomPopupsBuilder::ShowErrorPopup(
            "", GlobalTextsManager::TXT().PLAYER_LOGIN_ERROR.str(), "50004", nullptr);
    }
}

// The login answer and the local player ------------------------------------------------

namespace {

// A missing key, an explicit null and a document that is not an object all give null, so callers
// test one pointer. The pointer refers into the document and must not outlive it.
const nlohmann::json* Key(const nlohmann::json& document, const char* key) {
    if (!document.is_object()) return nullptr;
    const auto it = document.find(key);
    return it == document.end() || it->is_null() ? nullptr : &*it;
}

// Unlisted screens all become "none", so two different ones with the same action count as one
// metric in SendAnonymousMetric.
const char* AnonymousScreenName(int screen) {
    switch (screen) {
        case 1:
            return "ageGate";
        case 2:
            return "eulaScreen";
        default:
            return "none";
    }
}

}  // namespace

// The kept answer is used up whatever the result, so another attempt needs a new KeepAnswer. With
// nothing kept, or an answer that does not read, false comes back before any step has run; with an
// invalid player it comes back after the achievements check and the legal data.
bool PlayerManager::RefreshPlayerWithInfoFromServer(bool bOverwriteSocialAccountsToo) {
    const AccountProgressPort& port = AccountProgressPort::Get();
    if (!m_pNewPlayerReceivedAggregator) return false;
    // Keeps the answer alive while the steps below may drop the kept one.
    const std::unique_ptr<LoginAnswer> answer = std::move(m_pNewPlayerReceivedAggregator);
    // Read whole before anything is applied: half an answer would mark the
    // player valid with its wallet or settings left behind.
    if (port.answerReads && !port.answerReads(answer->document)) return false;
    std::optional<RateMeSettings> rateMeRules;
    // Absent or null rules are no error and just leave the optional empty; rules that are present
    // but unreadable refuse the whole answer.
    if (const nlohmann::json* rateMe = Key(answer->document, "rateMeSettings")) {
        rateMeRules = ReadRateMeSettings(*rateMe);
        if (!rateMeRules) {
            kiln::Log::Error("login answer: the rate-me settings do not read");
            return false;
        }
    }
    if (port.checkAchievements) port.checkAchievements();
    // The legal data goes on even when the player turns out to be invalid.
    LegalManager::Instance().RefreshLegalData(answer->legalData ? &*answer->legalData : nullptr);
    if (!answer->player || !answer->player->HasValidPid()) return false;
    const nlohmann::json& doc = answer->document;
    if (const nlohmann::json* wallet = Key(doc, "currenciesSettings");
        wallet && port.initialServerWalletOnce) {
        port.initialServerWalletOnce(*wallet);
    }
    if (const nlohmann::json* player = Key(doc, "player"); player && port.copyPlayer) {
        port.copyPlayer(*player, bOverwriteSocialAccountsToo);
    }
    // Reached only with a valid player id, so a refused answer does not mark this setting.
    OnlineMandatory::AddValidSetting(EOnlineMandatorySettings::PLAYER_PID);
    if (PlayerEventsManager* inbox = PlayerEventsManager::Instance()) {
        inbox->SetPlayerEvents(answer->events ? &*answer->events : nullptr);
    }
    if (port.applyEconomy) port.applyEconomy(doc);
    if (rateMeRules) RateMeManager::Instance().AddOrRefreshRateMeSettings(&*rateMeRules);
    // During a round the missions stay as they are. An answer without missions still calls the
    // update, with an empty array, and an unset isInGameplay counts as not playing.
    if (port.updateMissions && !(port.isInGameplay && port.isInGameplay())) {
        const nlohmann::json* missions = Key(doc, "missionConfigurations");
        port.updateMissions(missions ? *missions : nlohmann::json::array());
    }
    if (MenuManager* menus = MenuManager::Instance()) {
        // The refresh comes after the player and economy steps so the open screen can show their
        // results. The save runs even when no screen object is found.
        const EMenuScreenType currentType = menus->GetCurrentScreenType();
        if (MenuScreen* current = menus->GetScreen(currentType, false)) current->RefreshMenu();
        menus->PauseAndSave();
    }
    if (bOverwriteSocialAccountsToo && port.afterSocialOverwrite) port.afterSocialOverwrite();
    return true;
}

// The order matters: the stats are posted while the old player's data is still there, and the
// erase comes before the refresh, which would otherwise have its newly written player wiped.
void PlayerManager::Switch_LocalUser_With_NewUserReceivedFromServer() {
    if (const auto& post = AccountProgressPort::Get().postGameStats) post();
    EraseLocalPlayerSave();
    RefreshPlayerWithInfoFromServer(true);
    m_eSocialLoginType = ESocialLoginType::NONE;
    m_pNewPlayerReceivedAggregator.reset();
}

void PlayerManager::EraseLocalPlayerSave() {
    LegacyOrvLocal::Delete();
    if (const auto& erase = AccountProgressPort::Get().eraseLocalSaves) erase();
    OnlineMandatory::ForceClearRMS();
}

void PlayerManager::ForceStopManagers() {
    if (OnlineMandatory* mandatory = OnlineMandatory::Instance()) mandatory->ForceStop();
    if (const auto& stop = AccountProgressPort::Get().forceStopTournamentsAndMazes) stop();
    if (AssetBundlesManager* bundles = AssetBundlesManager::Instance()) bundles->ForceStop();
    if (RequestManager* requests = RequestManager::Instance()) requests->ForceStop();
}

// The reverse of the stop order for these two: bundles run again before the tournaments and mazes
// start. The mandatory checks and the request manager are not started from here.
void PlayerManager::ForceStartManagers() {
    if (AssetBundlesManager* bundles = AssetBundlesManager::Instance()) bundles->ForceStart();
    if (const auto& start = AccountProgressPort::Get().forceStartTournamentsAndMazes) start();
}

// Reads the middle part of a dotted token as JSON. An empty string or "0" stands for no token and
// gives nullopt without a log line, as do a missing dot, an empty part and text that is not
// Base64.
std::optional<SwitchAccountsInfo> PlayerManager::DecodeSwitchJwt(const std::string& switchJwt) {
    if (switchJwt.empty() || switchJwt == "0") return std::nullopt;
    const std::size_t first = switchJwt.find('.');
    if (first == std::string::npos) return std::nullopt;
    const std::size_t second = switchJwt.find('.', first + 1);
    // For "ab.cdef.g" the dots are at 2 and 7, so 7 - 2 - 1 = 4 characters from index 3 give
    // "cdef". Without a second dot the rest of the string is taken.
    std::string part = switchJwt.substr(
        first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (part.empty()) return std::nullopt;
    while (part.size() % 4 != 0) part += '=';
    // Token parts come without their Base64 padding, which the loop above puts back: 18 characters
    // grow to 20 with two '=' signs.
    const std::optional<kiln::crypto::Bytes> bytes = kiln::crypto::Base64Decode(part);
    if (!bytes || bytes->empty()) return std::nullopt;
    try {
        // Text that does not read as the record throws; the catch turns that into nullopt, so
        // callers have one kind of failure to handle.
        return kiln::ReadRecord<SwitchAccountsInfo>(kiln::crypto::ToText(*bytes));
    } catch (const std::exception& error) {
        kiln::Log::Error("Error parsing switchJwt for playerWithSocial API Call - exception: {}",
                         error.what());
        return std::nullopt;
    }
}

bool PlayerManager::PlayerHasNoAdsBought() const {
    const AccountProgressPort& port = AccountProgressPort::Get();
    return port.hasValidPid && port.hasValidPid() && port.noAdsAmount && port.noAdsAmount() > 0;
}

void PlayerManager::ConfirmAge(bool ok) {
    const AccountProgressPort& port = AccountProgressPort::Get();
    if (port.setAge) port.setAge(ok ? MINIMUM_LEGALLY_AGE : 1);
    if (const auto& save = AccountSavePort::Get().save) save();
}

// Not the opposite of PlayerConfirmedLegalAge: while the age is -1, or no age function is set,
// both return false.
bool PlayerManager::PlayerConfirmedIsUnderAge() const {
    const auto& age = AccountProgressPort::Get().age;
    const int value = age ? age() : AGE_NOT_PROCESSED;
    return value != AGE_NOT_PROCESSED && value < MINIMUM_LEGALLY_AGE;
}

bool PlayerManager::PlayerConfirmedLegalAge() const {
    const auto& age = AccountProgressPort::Get().age;
    return age && age() > MINIMUM_LEGALLY_AGE - 1;
}

// The same screen and action is buffered once, but each call tries to send the whole buffer, so
// even a duplicate gives older entries another chance.
void PlayerManager::SendAnonymousMetric(int screen, int action) {
    std::pair<std::string, int> metric{AnonymousScreenName(screen), action};
    if (std::find(m_anonymousMetrics.begin(), m_anonymousMetrics.end(), metric) ==
        m_anonymousMetrics.end()) {
        m_anonymousMetrics.push_back(std::move(metric));
    }
    SendAllAnonymousMetrics();
}

void PlayerManager::SendAllAnonymousMetrics() {
    if (m_anonymousMetrics.empty()) return;
    RequestManager* requests = RequestManager::Instance();
    // Entries leave the buffer only when the post reports true; with no request manager or a false
    // result they wait for the next call.
    if (requests && requests->Request_AnonymousMetrics_Post(m_anonymousMetrics)) {
        m_anonymousMetrics.clear();
    }
}

void PlayerManager::OpenStoreForBrutoApp() const {
    const std::string& page = GameSettings::Get().companionAppStorePage;
    if (page.empty()) return;
    if (!kiln::OpenWebAddress(page))
        kiln::Log::Warning("the companion app's store page did not open");
}

void PlayerManager::AttemptFirstLogin(bool /*bAddLoading*/) {
    // Stopping the earlier routine first keeps repeated resumes from piling up several waiting
    // ones.
    StopRoutine(firstLogin_);
    firstLogin_ = StartRoutine(FirstLoginRoutine(), "PlayerManager.FirstLogin");
}

// Looks again each frame. An under-age answer does not end the wait, since only a confirmed legal
// age does.
kiln::Routine PlayerManager::FirstLoginRoutine() {
    while (!PlayerConfirmedLegalAge()) co_await kiln::NextFrame();
}

void PlayerManager::OnAppPaused(bool pause) {
    if (pause || !AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) return;
    const auto& inGameplay = AccountProgressPort::Get().isInGameplay;
    if (inGameplay && inGameplay()) return;
    AttemptFirstLogin(true);
    // Game Center signs its player in silently; its result comes back through
    // OnSocialLoginCallback with no button's loading reason, so a failure
    // shows nothing. The desktop has no platform and starts no sign-in.
    zkSocialManager* social = zkSocialManager::Instance();
    if (social && social->GetCurrentPlatformSpecificSocialType() == ESocialPlatform::GAMECENTER &&
        !social->IsUserAuthenticated(ESocialPlatform::GAMECENTER)) {
        social->Authenticate(ESocialPlatform::GAMECENTER, false);
    }
}

}  // namespace nomzo
