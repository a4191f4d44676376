// What the player account, the analytics front and its transports read and
// change above the online services: the player progress save and its player
// record, the economy, missions, achievements, leaderboards, the round and
// the names of the round's enumerations.
#include "game/screens/meta/account_access.h"

#include <exception>

#include "game/menus/menu_screen_type.h"
#include "game/online/account/account_info.h"
#include "game/online/account/account_ports.h"
#include "game/online/analytics/analytics_manager.h"
#include "game/online/request_manager.h"
#include "game/online/statistics.h"
#include "game/progression/achievements_manager.h"
#include "game/progression/economy_manager.h"
#include "game/progression/game_type.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/missions_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/player_settings_manager.h"
#include "game/progression/response_aggregator.h"
#include "game/progression/tournament_manager.h"
#include "game/progression/tutorial_type.h"
#include "game/round/hud/classic_checkpoints.h"
#include "game/round/logics.h"
#include "game/round_model/model/round_access.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

// Turns a throwing read into a logged false, so one bad part of an answer does not stop the login.
// After a false, `out` may be partly filled and must not be used.
template <typename T>
bool ReadInto(const nlohmann::json& json, T& out, const char* what) {
    try {
        kiln::FromJson(json, out);
        return true;
    } catch (const std::exception& error) {
        kiln::Log::Error("login answer: {} not read: {}", what, error.what());
        return false;
    }
}

// The continue and classic checkpoint settings, each list when it is one;
// a list left out keeps the economy's.
void ApplyContinueAndClassic(EconomyManager& economy, const nlohmann::json* continueSettings,
                             const nlohmann::json* classicSettings) {
    // A null pointer or a value that is not an array is skipped. An empty array is still a list
    // and is passed on as one.
    if (continueSettings && continueSettings->is_array()) {
        const std::vector<nlohmann::json> list(continueSettings->begin(), continueSettings->end());
        economy.AddOrRefreshContinueSettings(&list);
    }
    if (classicSettings && classicSettings->is_array()) {
        const std::vector<nlohmann::json> list(classicSettings->begin(), classicSettings->end());
        economy.AddOrRefreshClassicSettings(&list);
    }
}

// The whole document is read before the first change, so an unreadable answer leaves the economy
// as it was.
void ApplyEconomy(const nlohmann::json& document) {
    EconomyManager* economy = EconomyManager::Instance();
    if (!economy) return;
    ResponseAggregator answer;
    if (!ReadInto(document, answer, "the server settings")) return;
    economy->AddOrRefreshOffersConfigurations(&answer.offerConfigurations);
    economy->AddOrRefreshItemBundles(&answer.itemBundles);
    economy->AddOrRefreshCurrenciesSettings(&answer.currenciesSettings, true);
    // The pointers lead into the optionals of `answer`, which outlives the call. An absent list
    // becomes null and is skipped.
    ApplyContinueAndClassic(*economy, answer.continueSettings ? &*answer.continueSettings : nullptr,
                            answer.classicSettings ? &*answer.classicSettings : nullptr);
    economy->AddOrRefreshIapProducts(&answer.iapProducts);
}

// The player record is copied before the classic part is read. If that part is unreadable, the
// record keeps the new data and the checkpoints stay as they were. LoginAnswerReads tries both
// parts beforehand, so a caller can refuse such an answer first.
void CopyPlayer(const nlohmann::json& json, bool overwrite) {
    PlayerInfoRMSData* record = PlayerProgressManager::pPlayerInfoRMSData();
    PlayerServerReceived player;
    if (!record || !ReadInto(json, player, "the player")) return;
    record->Copy(player, overwrite);
    // `overwrite` governs only the record. The classic sync gets the received data without it.
    if (player.classic) {
        ClassicReceivedData classic;
        if (ReadInto(*player.classic, classic, "the classic progress")) {
            ClassicCheckpoints::Instance().SyncClassicInfoWithServerData(&classic);
        }
    }
}

// The flag lives in the progress data and is set only after a list with entries was applied. A
// missing, unreadable or empty answer therefore leaves it unset, and a later login can still
// supply the wallet.
void InitialServerWalletOnce(const nlohmann::json& json) {
    RMSPlayerProgressData* data = PlayerProgressManager::Data();
    std::vector<CurrencySettings> currencies;
    // The flag is tested before the read, so once the wallet has been applied the rules are not
    // parsed again.
    if (!data || data->m_bLoadedInitialWalletFromServer ||
        !ReadInto(json, currencies, "the currency rules") || currencies.empty()) {
        return;
    }
    PlayerProgressManager::AddInitialWalletServer(currencies);
    data->m_bLoadedInitialWalletFromServer = true;
}

// Every part of a login answer that the hooks apply, read as they read it.
bool LoginAnswerReads(const nlohmann::json& document) {
    // A dry run: each part is read into a local that is thrown away, so nothing in the game
    // changes. A part that is missing or null gives a null pointer here and does not count against
    // the answer. A hook that starts to read a new part needs a matching check here, or a bad part
    // would show up only after others were applied.
    const auto part = [&](const char* key) -> const nlohmann::json* {
        const auto it = document.find(key);
        return it == document.end() || it->is_null() ? nullptr : &*it;
    };
    if (const nlohmann::json* wallet = part("currenciesSettings")) {
        std::vector<CurrencySettings> currencies;
        if (!ReadInto(*wallet, currencies, "the currency rules")) return false;
    }
    if (const nlohmann::json* json = part("player")) {
        PlayerServerReceived player;
        if (!ReadInto(*json, player, "the player")) return false;
        ClassicReceivedData classic;
        if (player.classic && !ReadInto(*player.classic, classic, "the classic progress")) {
            return false;
        }
    }
    if (const nlohmann::json* json = part("missionConfigurations")) {
        MissionConfigurations configurations;
        if (!ReadInto(*json, configurations, "the missions")) return false;
    }
    // The settings are read from the whole document and not from a key, the same way ApplyEconomy
    // reads them.
    ResponseAggregator settings;
    return ReadInto(document, settings, "the server settings");
}

// Clears what is kept on the device for the player: the saved round, its file, and the saves of
// leaderboards, achievements and progress.
void EraseLocalSaves() {
    Logics::ResetGameplaySave(true, false);
    // RMSPath is reached through a base instantiation that serves only to build the path. No save
    // object is created or loaded.
    kiln::Files::DeleteFile(RMSBase<RMSBaseData>::RMSPath(kRMSGameplayFile.fileName));
    LeaderboardManager::EraseRMS();
    AchievementsManager::ResetRMS();
    PlayerProgressManager::EraseRMS();
}

void InstallAccountProgressPort() {
    AccountProgressPort& port = AccountProgressPort::Get();
    port.answerReads = &LoginAnswerReads;
    port.checkAchievements = [] { AchievementsManager::CheckIfLoadAchievementsNeeded(); };
    port.initialServerWalletOnce = &InitialServerWalletOnce;
    port.copyPlayer = &CopyPlayer;
    port.applyEconomy = &ApplyEconomy;
    // Applies just these two lists, for a caller that has them without a full settings document.
    // Either pointer may be null.
    port.applyGameSettings = [](const nlohmann::json* continueSettings,
                                const nlohmann::json* classicSettings) {
        if (EconomyManager* economy = EconomyManager::Instance()) {
            ApplyContinueAndClassic(*economy, continueSettings, classicSettings);
        }
    };
    port.updateMissions = [](const nlohmann::json& json) {
        MissionConfigurations configurations;
        MissionsManager* missions = MissionsManager::Instance();
        // The manager is checked first, so without one the JSON is not parsed and no read error is
        // logged.
        if (missions && ReadInto(json, configurations, "the missions")) {
            missions->UpdateConfigurations(std::move(configurations));
        }
    };
    port.isInGameplay = [] { return round_access::IsInGameplay(); };
    // Stops both modes together. forceStartTournamentsAndMazes is its counterpart and takes them
    // in the same order.
    port.forceStopTournamentsAndMazes = [] {
        TournamentManager::Instance().ForceStop(false);
        MazesManager::Instance().ForceStop(false);
    };
    port.forceStartTournamentsAndMazes = [] {
        TournamentManager::Instance().ForceStart();
        MazesManager::Instance().ForceStart(nullptr);
    };
    // The locally saved scores and achievements are sent off before the player's scores are
    // requested from the server.
    port.afterSocialOverwrite = [] {
        LeaderboardManager::Instance().TrySendSavedScores_Social();
        AchievementsManager::Instance().Flush();
        if (RequestManager* requests = RequestManager::Instance()) requests->Request_MyScores_Get();
    };
    port.postGameStats = [] {
        if (RequestManager* requests = RequestManager::Instance()) {
            requests->Request_GameStats_Post(false);
        }
    };
    port.eraseLocalSaves = &EraseLocalSaves;
    port.playerId = [] {
        const PlayerInfoRMSData* player = PlayerProgressManager::pPlayerInfoRMSData();
        // "0" stands for no loaded record. hasValidPid is the way to ask whether the id can be
        // used.
        return player ? player->id : std::string("0");
    };
    port.hasValidPid = [] {
        const PlayerInfoRMSData* player = PlayerProgressManager::pPlayerInfoRMSData();
        return player && player->HasValidPid();
    };
    port.addSocialAccount = [](const AccountInfo& account) {
        if (PlayerInfoRMSData* player = PlayerProgressManager::pPlayerInfoRMSData()) {
            player->AddUniqueSocialAccount(account);
        }
    };
    // Takes over who the player is and nothing else: the id, token, name and account types are
    // copied, while currencies and other progress in the record stay. Reading into a separate
    // record first means a failed read changes nothing.
    port.takePlayerIdentity = [](const nlohmann::json& json) {
        PlayerInfoRMSData received;
        PlayerInfoRMSData* player = PlayerProgressManager::pPlayerInfoRMSData();
        if (!player || !ReadInto(json, received, "the player")) return;
        player->id = received.id;
        player->jwt = received.jwt;
        player->name = received.name;
        player->accountTypes = received.accountTypes;
        // The fields were written straight into the record, so the save has to be requested here.
        PlayerProgressManager::SetSaveOnNextFrame();
    };
    // Returns whether the wallet could be read. On false the inventory has not been touched, so
    // the caller can tell a refused answer from an applied one.
    port.refreshInventory = [](const nlohmann::json& json) {
        std::vector<CurrencyInventoryBase> currencies;
        if (!ReadInto(json, currencies, "the wallet")) return false;
        PlayerProgressManager::RefreshInventory(currencies);
        return true;
    };
    port.age = [] { return PlayerSettingsManager::Data().age; };
    port.setAge = [](int age) { PlayerSettingsManager::Data().age = age; };
    port.noAdsAmount = [] {
        return PlayerProgressManager::GetCurrencyInventoryAmount(ECurrencyID::NO_ADS);
    };
}

// Enumerations cross this port as plain ints, which keeps the statistics code free of the game's
// types. The casts here turn them back to look up the names.
void InstallStatisticsPort() {
    StatisticsPort& port = StatisticsPort::Get();
    port.gameTypeName = [](int type) {
        return std::string(kiln::EnumName(static_cast<EGameType>(type)));
    };
    port.tutorialName = [](int type) {
        return std::string(kiln::EnumName(static_cast<ETutorialType>(type)));
    };
    port.playLocation = [] {
        return std::string(
            kiln::EnumName(round_access::RoundRecord().eMenuScreenWhereUserPressedPlay));
    };
    port.lastCheckpointStage = [] {
        // Narrows the checkpoint stage to the int the port uses.
        return static_cast<int>(ClassicCheckpoints::Instance().GetLastUnlockedCheckpointStage());
    };
    // Returns -1 both when no record is loaded and when the record has no tournament stamina
    // entry. An amount of 0 is a real, empty balance.
    port.tournamentStamina = [] {
        const PlayerInfoRMSData* player = PlayerProgressManager::pPlayerInfoRMSData();
        if (!player) return -1;
        for (const CurrencyInventory& entry : player->currencies) {
            if (entry.id == ECurrencyID::STAMINA_TOURNAMENT) return entry.GetAmount();
        }
        return -1;
    };
    // Without a selected tournament, or when its data is not there, the price is -1, which cannot
    // be confused with a price of 0.
    port.tournamentPrice = [] {
        const Tournament* selected = TournamentManager::Instance().GetSelectedTournament();
        const TournamentData* data = selected ? selected->GetTournamentData() : nullptr;
        return data ? data->Price.amount : -1;
    };
}

void InstallAnalyticsPort() {
    AnalyticsPort& port = AnalyticsPort::Get();
    // No value means that no record is loaded yet, which playerId in the account port reports as
    // "0".
    port.loadedPlayerId = []() -> std::optional<std::string> {
        const PlayerInfoRMSData* player = PlayerProgressManager::pPlayerInfoRMSData();
        if (!player) return std::nullopt;
        return player->id;
    };
    port.loadedTokens = []() -> std::optional<int> {
        PlayerInfoRMSData* player = PlayerProgressManager::pPlayerInfoRMSData();
        if (!player) return std::nullopt;
        return player->GetCurrency(ECurrencyID::TOKEN).GetAmount();
    };
    // Reads the save file into a local object, so it works before the progress is loaded and does
    // not touch the loaded copy. The pair is the player id and the token count as text, and each
    // stays "0" when the file has nothing for it.
    port.playerFromSaveFile = [] {
        RMSPlayerProgress file;
        file.Load(false);
        std::pair<std::string, std::string> found{"0", "0"};
        if (!file.pRMSData) return found;
        PlayerInfoRMSData& player = file.pRMSData->m_pPlayerInfoRMSData;
        // An id that is not valid is reported as "0", the same as a missing save.
        if (player.HasValidPid()) found.first = player.id;
        // The loop does not stop at a match, so with two token entries the later one would be
        // reported.
        for (const CurrencyInventory& entry : player.currencies) {
            if (entry.id == ECurrencyID::TOKEN) found.second = std::to_string(entry.GetAmount());
        }
        return found;
    };
    port.hasValidPid = [] {
        const PlayerInfoRMSData* player = PlayerProgressManager::pPlayerInfoRMSData();
        return player && player->HasValidPid();
    };
}

}  // namespace

// Has to run before the online services use the ports. The three calls fill separate ports, so
// their order does not matter, and calling this again just assigns the same functions.
void InstallAccountAccess() {
    InstallAccountProgressPort();
    InstallStatisticsPort();
    InstallAnalyticsPort();
}

}  // namespace nomzo
