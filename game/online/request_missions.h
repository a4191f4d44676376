#pragma once
// The backend's missions: the received records, and the three requests that
// fetch them (GET "player/missions"), simulate them against the running
// game's statistics (POST "player/missions/check") and claim one (GET
// "player/missions/claim?missionId=<id>").
//
// The missions manager, the economy and the statistics sit above the online
// services; they install MissionsOnlinePort, and an empty hook is a service
// that does not exist (its part of an answer is dropped).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/menus/loading_manager.h"
#include "game/online/request_base.h"
#include "kiln/core/port.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EMissionStatus, int, UNDEFINED = 0, IN_PROGRESS = 1, COMPLETED = 2, CLAIMED = 3,
          FAILED = 4, SKIPPED = 5);

struct MissionTarget {
    std::int64_t target = 99;
    std::int64_t progress = 0;
};
KILN_RECORD(MissionTarget, target, progress)

struct MissionsReceiveData_Resource {
    std::string name;
    // The icon's index in the missions icons; -1 for none.
    std::int64_t id = -1;
};
KILN_RECORD(MissionsReceiveData_Resource, name, id)

struct MissionsReceiveData_Mission {
    std::int32_t m_p_id = 0;
    std::int64_t generatorId = 0;
    std::string name;
    bool cumulative = false;
    // Seconds from the set's reference time: the mission starts startIn
    // after it when positive and lasts `remaining`.
    std::int64_t startIn = 0;
    std::int64_t remaining = 0;
    std::vector<MissionTarget> targets;
    EMissionStatus status = EMissionStatus::UNDEFINED;
    // The item bundle of the reward (looked up as a 64-bit bundle id).
    std::int32_t reward = 0;
    MissionsReceiveData_Resource resource;

    // Shown as done: COMPLETED or CLAIMED.
    bool ShowCompleted() const;
    bool IsProgressDataValid() const { return !targets.empty(); }
    // IN_ONE_GAME for a goal of one game; else each target's "shown/target",
    // joined by " , " ("1/1" done and "0/0" otherwise without targets).
    std::string GetProgressText() const;
    // 0 to 1: full when done, else the mean of the targets' shares (a target
    // of 0 or less counts in the divisor and adds nothing).
    float GetFillAmount() const;
};
KILN_RECORD(MissionsReceiveData_Mission, m_p_id, generatorId, name, cumulative, startIn, remaining,
            targets, status, reward, resource)

struct MissionsReceiveData_Configuration {
    std::int32_t type = 0;
    std::string name;
    std::int64_t remaining = 0;
    bool waitingForClaim = false;
    MissionsReceiveData_Resource resource;
    std::vector<MissionsReceiveData_Mission> missions;
};
KILN_RECORD(MissionsReceiveData_Configuration, type, name, remaining, waitingForClaim, resource,
            missions)

struct MissionsReceiveData {
    using Mission = MissionsReceiveData_Mission;
    using Configuration = MissionsReceiveData_Configuration;
};

using MissionConfigurations = std::vector<MissionsReceiveData_Configuration>;

struct MissionsConfigurationsReceiveData {
    MissionConfigurations missionConfigurations;

    // Takes the list; unless simulated, every target of a mission that is
    // not cumulative starts from 0 (the backend's progress of a real set
    // counts only for cumulative missions).
    void UpdateData(bool bSimulated, MissionConfigurations newMissionConfigurations);
};
KILN_RECORD(MissionsConfigurationsReceiveData, missionConfigurations)

// The answers; their item bundles and currencies are read by the economy
// from the answer text.
struct MissionsGetReceiveData : MissionsConfigurationsReceiveData {};
KILN_RECORD_DERIVED(MissionsGetReceiveData, MissionsConfigurationsReceiveData)
struct MissionsCheckReceiveData : MissionsConfigurationsReceiveData {};
KILN_RECORD_DERIVED(MissionsCheckReceiveData, MissionsConfigurationsReceiveData)
struct MissionsClaimReceiveData : MissionsConfigurationsReceiveData {};
KILN_RECORD_DERIVED(MissionsClaimReceiveData, MissionsConfigurationsReceiveData)

struct MissionsOnlinePort : kiln::Port<MissionsOnlinePort> {
    std::function<void(MissionConfigurations)> updateConfigurations;
    std::function<void(MissionConfigurations)> updateConfigurationsSimulated;
    // Raises the missions' auto-open flag when a received mission is ready.
    std::function<void()> checkShouldOpenMissionsMenu;
    std::function<void(bool bSuccess, bool bSimulated)> showMissionScreen;
    std::function<void(int nErrorCode)> showErrorPopup;
    // The answer text's item bundles and wallet.
    std::function<void(const std::string& payload)> refreshItemBundles;
    // A claim's answer: the wallet's server-managed amounts, and the
    // claimed mission's reward bundle (0: none) for the others.
    std::function<void(const std::string& payload, std::int64_t rewardBundle)> refreshWallet;
    // The reward bundle of a mission of the current configurations; 0 for
    // an unknown mission.
    std::function<std::int64_t(std::int32_t missionId)> missionReward;
    // The statistics queue as the check's body, after the running game's
    // record is brought up to date.
    std::function<std::string()> statisticsForCheck;
};

// What the three missions requests share: the method and body, an optional
// loading reason held from the start of the exchange to its end, and the
// answer's missions.
class RequestMissionsBase : public NetRequestBase {
public:
    RequestMissionsBase(std::type_index type, RequestManager* controller, MethodEnum eMethod,
                        std::optional<ELoadingObjType> loading);

    void StartRequest() override;
    // A killed request ends here; any other goes on to OnAnswer.
    void ProcessResponse(bool success) override;
    void ForceStop() override;

protected:
    // Acts on the answer: the missions of a good one, nullopt for a failed
    // or unreadable one.
    virtual void OnAnswer(std::optional<MissionConfigurations> missions) = 0;
    // The endpoint as the parse error names it.
    virtual const char* ApiName() const = 0;
    // The missions of a good answer; nullopt (logged) for a failed or
    // unreadable one.
    std::optional<MissionConfigurations> ReadAnswer(bool success);
    void EndLoading();
    virtual std::string Body() const { return std::string(emptyPayload); }

    MethodEnum method_;
    std::optional<ELoadingObjType> loading_;
};

class RequestMissionsGet final : public RequestMissionsBase {
public:
    // Epoch seconds of the last failed list, 0 after a good one.
    static inline std::int64_t m_nTimestampFailed = 0;

    // A silent request only refreshes the missions; otherwise its answer
    // opens the missions screen.
    RequestMissionsGet(RequestManager* controller, bool bAddLoading);

protected:
    std::string sRequestName() const override { return "player/missions"; }
    const char* ApiName() const override { return "player/missions"; }
    void OnAnswer(std::optional<MissionConfigurations> missions) override;

private:
    bool silent_;
};

class RequestMissionsCheck final : public RequestMissionsBase {
public:
    explicit RequestMissionsCheck(RequestManager* controller);

protected:
    const char* ApiName() const override { return "player/missions/check"; }
    void OnAnswer(std::optional<MissionConfigurations> missions) override;
    // The statistics queue, brought up to date (nothing without statistics).
    std::string Body() const override;
    std::string sRequestName() const override { return "player/missions/check"; }
};

class RequestMissionsClaim final : public RequestMissionsBase {
public:
    RequestMissionsClaim(RequestManager* controller, std::int32_t missionId);

protected:
    const char* ApiName() const override { return "player/missions/claim"; }
    void OnAnswer(std::optional<MissionConfigurations> missions) override;
    std::string sRequestName() const override {
        return "player/missions/claim?missionId=" + std::to_string(missionId_);
    }

private:
    std::int32_t missionId_;
};

}  // namespace nomzo
