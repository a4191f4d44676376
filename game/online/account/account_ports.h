#pragma once
// What the online account services ask of the layers above them: the player
// progress save (owned by progression) and the start-up screens (owned by
// the meta screens). Each side installs its half at start-up; an empty slot
// is logged and skipped, so the services run in tests without either.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kiln/core/port.h"
#include "kiln/data/record.h"

namespace nomzo {

struct EulaElement_ReceivedData;

// The stored validity of one mandatory server setting: "s" the setting, "v"
// the version received (0: invalid).
struct RMSMandatorySettingData {
    int s = 0;
    int v = 0;
};
KILN_RECORD(RMSMandatorySettingData, s, v)

// The player progress save's share of the online account.
struct AccountSavePort : kiln::Port<AccountSavePort> {
    // The stored mandatory settings list; null while no save is loaded.
    std::function<std::vector<RMSMandatorySettingData>*()> mandatorySettings;
    // The app version a forced update was demanded for ("" for none); null
    // while no save is loaded.
    std::function<std::string*()> forceUpdateVersion;
    // Writes the player progress save.
    std::function<void()> save;
};

// The contents of the blocking one-button popup (MENU_POPUP_MANDATORY).
struct MandatoryPopupContent {
    std::string title;
    std::string description;
    std::function<void()> onDismiss;
    std::string buttonText;
    std::function<void()> onButton;
    std::string errorCode;
};

// The start-up screens, as the account services reach them.
struct AccountScreensPort : kiln::Port<AccountScreensPort> {
    // Fills the blocking popup; the caller opens it.
    std::function<void(MandatoryPopupContent)> initMandatoryPopup;
    // Gives the legal page screen the page to show (null: none).
    std::function<void(const EulaElement_ReceivedData*)> initEulaPage;
    // The title screen's state (-1 without a title).
    std::function<int()> titleState;
    // Moves the title screen to a state.
    std::function<void(int)> setTitleState;
};

struct AccountInfo;

// What the player account reaches above the online services: the player
// progress save and its record, the economy, missions, achievements,
// leaderboards and the round's state. The login answer is handed on as
// JSON; each hook reads the records it owns. An empty hook is skipped.
struct AccountProgressPort : kiln::Port<AccountProgressPort> {
    // Whether every record of a login answer that the hooks below apply
    // reads; asked before any is applied, so a bad answer changes nothing.
    std::function<bool(const nlohmann::json& answer)> answerReads;
    std::function<void()> checkAchievements;
    // The initial server wallet, once per player progress save.
    std::function<void(const nlohmann::json& currenciesSettings)> initialServerWalletOnce;
    // The received player into the saved record.
    std::function<void(const nlohmann::json& player, bool overwriteSocialAccounts)> copyPlayer;
    // Offers, item bundles, currency rules, continue, classic and store
    // products of an answer, in that order. (The rate-me settings are the
    // rate-me manager's, in this layer.)
    std::function<void(const nlohmann::json& answer)> applyEconomy;
    // The continue and classic checkpoint settings of a game-settings answer
    // (lists of records); null for a list the answer lacks, which stays.
    std::function<void(const nlohmann::json* continueSettings,
                       const nlohmann::json* classicSettings)>
        applyGameSettings;
    std::function<void(const nlohmann::json& missionConfigurations)> updateMissions;
    std::function<bool()> isInGameplay;
    // The tournament and mazes managers stopped (without the bundle manager,
    // which the account stops itself) and started again (keeping no maze).
    std::function<void()> forceStopTournamentsAndMazes;
    std::function<void()> forceStartTournamentsAndMazes;
    // After linked accounts were overwritten: the saved social scores, the
    // achievements and the player's own scores go out.
    std::function<void()> afterSocialOverwrite;
    std::function<void()> postGameStats;
    // The gameplay, leaderboards and achievements saves go, and the player
    // progress save starts afresh keeping the device-managed amounts.
    std::function<void()> eraseLocalSaves;
    // The saved player's id and whether it and its token are set.
    std::function<std::string()> playerId;
    std::function<bool()> hasValidPid;
    std::function<void(const AccountInfo& account)> addSocialAccount;
    // A player-get answer's id, token, name and account kinds.
    std::function<void(const nlohmann::json& player)> takePlayerIdentity;
    // Wallet amounts of an inventory answer; false when they do not read.
    std::function<bool(const nlohmann::json& currencies)> refreshInventory;
    // The age answer of the player settings (-1: none), and its writing.
    std::function<int()> age;
    std::function<void(int)> setAge;
    std::function<int()> noAdsAmount;
};

// Ends the application through the engine's normal quit path.
void QuitApplication();

}  // namespace nomzo
