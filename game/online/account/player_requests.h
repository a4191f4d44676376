#pragma once
// The player endpoints: the login (POST "v1.1/player"), the social login, the
// account switch (POST "switchAccounts"), the player read ("player/" +
// flags) and the inventory read ("player/inventory"), with their bodies.
// The login's answer is kept by the player manager until it is applied.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/saves/rms_files.h"
#include "game/online/account/account_info.h"
#include "game/online/account/legacy_orv_local.h"
#include "game/online/account/player_events.h"
#include "game/online/legal_settings_data.h"
#include "game/online/request_base.h"
#include "kiln/data/record.h"

namespace nomzo {

struct PlayerLegatData_toSend {
    std::string lang;
    std::vector<EulaElement_SendData> approved;
};
KILN_RECORD(PlayerLegatData_toSend, lang, approved)

struct PlayerSent_BaseData {
    PlayerLegatData_toSend legal;
};
KILN_RECORD(PlayerSent_BaseData, legal)

// The login body of a player without an id: the previous version's account,
// left out when none was found.
struct PlayerSent_AccountsWithOldGxtUser : PlayerSent_BaseData {
    std::optional<LegacyAccount> legacy;

    // Takes the valid account of the loaded previous profile, once.
    void Init();
};
KILN_RECORD_DERIVED(PlayerSent_AccountsWithOldGxtUser, PlayerSent_BaseData, legacy)

struct PlayerToSend_SocialAccount {
    std::optional<AccountInfo> account;
};
KILN_RECORD(PlayerToSend_SocialAccount, account)

struct PlayerSwitchAccountToSend {
    std::string switchJwt;
};
KILN_RECORD(PlayerSwitchAccountToSend, switchJwt)

// The payload of a switch token; nothing reads its values.
struct SwitchAccountsInfo {
    std::string p1;
    std::int32_t t1 = 0;
    std::string p2;
    std::int32_t t2 = 0;
};
KILN_RECORD(SwitchAccountsInfo, p1, t1, p2, t2)

// What the account reads of a player answer itself; the rest of the player
// record is the progression's to take from the answer's JSON.
struct PlayerIdentity {
    std::string id = "0";
    std::string jwt = "0";
    std::string switchJwt;
    std::vector<AccountInfo> arrSocialAccounts;

    bool HasValidPid() const;
};
KILN_RECORD(PlayerIdentity, id, jwt, switchJwt, arrSocialAccounts)

// A login, social login or switch answer: the parts the account applies
// itself, and the whole document for the parts the layers above own.
struct LoginAnswer {
    std::optional<PlayerIdentity> player;
    std::optional<LegalData> legalData;
    std::optional<PlayerEvents_Received> events;
    nlohmann::json document;
};

// Reads an answer; throws kiln::JsonError for a body that does not read.
LoginAnswer ReadLoginAnswer(const std::string& body);

class RequestPlayer final : public NetRequestBase {
public:
    explicit RequestPlayer(RequestManager* controller);
    void StartRequest() override;
    void ProcessResponse(bool success) override;

protected:
    std::string sRequestName() const override { return "player"; }
    std::string sRequestVersion() const override { return "v1.1/"; }

private:
    // The approvals the body carried.
    std::vector<EulaElement_SendData> sentApprovals_;
};

class RequestSwitchAccounts final : public NetRequestBase {
public:
    RequestSwitchAccounts(RequestManager* controller, std::string switchJwt);
    void StartRequest() override;
    void ProcessResponse(bool success) override;

protected:
    std::string sRequestName() const override { return "switchAccounts"; }

private:
    std::string switchJwt_;
};

class RequestPlayerGet final : public NetRequestBase {
public:
    RequestPlayerGet(RequestManager* controller, int flags);
    void StartRequest() override;
    void ProcessResponse(bool success) override;

protected:
    std::string sRequestName() const override { return "player/" + std::to_string(flags_); }

private:
    int flags_ = 0;
};

class RequestPlayerInventory final : public NetRequestBase {
public:
    RequestPlayerInventory(RequestManager* controller, bool bShowPopupError);
    void StartRequest() override;
    void ProcessResponse(bool success) override;

protected:
    std::string sRequestName() const override { return "player/inventory"; }
};

}  // namespace nomzo
