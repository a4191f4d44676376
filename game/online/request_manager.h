#pragma once
// The single entry point to the backend: one factory operation per endpoint
// tests connectivity and makes the request; the manager refuses a duplicate
// of a request already running, starts the exchange as a routine of its own
// component (which survives scene loads), routes the outcome to the
// request's handler and removes the request once the handler has run.
//
// This build holds the endpoints the content bundles use (the bundle list,
// RequestResource) and the login kind they wait for (RequestPlayer).
// Loading reasons are not registered: the loading overlay is not part of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "game/online/analytics/request_metrics.h"
#include "game/online/request_base.h"
#include "game/online/request_leaderboard.h"
#include "game/online/request_statistics.h"
#include "game/online/request_tournament.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/routine.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class RequestManagerBase : public kiln::Component {
    KILN_COMPONENT(RequestManagerBase);

public:
    // Writes the developer request log (with ZkDebug::enableAllLogs).
    bool bShowDebug = false;

    bool ShowDebug() const;
    void DebugLog(std::string_view text) const;

    // Drives one exchange: the send routine, then OnRequestDone.
    virtual kiln::Routine ProcessRequest(std::shared_ptr<RequestBase> request);
    virtual void DefaultSuccessHandler(RequestBase& /*request*/) {}
    virtual void DefaultErrorHandler(RequestBase& /*request*/) {}
    virtual void OnDownloadComplete(RequestBase& /*request*/, const std::string& /*payload*/,
                                    int /*responseCode*/) {}
};

class RequestManager : public RequestManagerBase {
    KILN_COMPONENT(RequestManager);

public:
    KILN_NESTED_ENUM(ERequestState, int, NONE = 0, WAIT_FOR_FIRST_LOGIN = 1, WILL_EXECUTE = 2,
                     REMOVED_DUE_TO_DUPLICATE_REQUEST = 3);

    // The active manager; null while none is.
    static RequestManager* Instance();

    ERequestState TryExecuteRequest(std::shared_ptr<RequestBase> req, bool bAddLoading,
                                    bool bNeedToCheckLogin);
    // False, dropping the request, when one of the same kind is running.
    bool TryStartRequest(std::shared_ptr<RequestBase> req, bool bAddLoading);
    void StartExecuteRequest(const std::shared_ptr<RequestBase>& currentRequest);
    // Whether a running request is of that class (and, with reqToAdd, the
    // same request by its own test).
    bool IsSameTypeOfRequestInProgress(std::type_index t,
                                       const RequestBase* reqToAdd = nullptr) const;
    void DefaultOnSuccessDelegate(RequestBase& request);
    void DefaultOnErrorDelegate(RequestBase& request);
    // Marks every running request killed; their exchanges end as usual.
    void ForceStop();

    // The content-bundle list for the groups the bundle manager is updating.
    // Offline it tells the bundle manager LIST_DOWNLOAD_NO_INTERNET_ERROR and
    // sends nothing.
    void Request_Resource_Get();
    // The tournament list. Offline it sends nothing and tells `onAnswer`
    // OFFLINE at once; otherwise `onAnswer` hears how the exchange ended.
    void Request_Tournament_Get(std::function<void(ETournamentsAnswer, std::string_view)> onAnswer);
    // The maze catalogue (requests/request_mazes_list.cpp), with its loading
    // reason when bShowPopupError; nothing offline.
    void Request_MazesGet(bool bShowPopupError);
    // The player's statistics for the profile screen
    // (requests/request_player_statistics.cpp); offline the floating offline
    // text shows and nothing is sent.
    void Request_PlayerStatistics_Get();
    // The player's personal-data page, opened in the browser when it comes;
    // offline: the offline toast, nothing sent.
    void Request_GetGdprLink_Get();
    // The missions (request_missions.cpp). The list with loading, and the
    // check, open the missions screen in its failed state when offline; a
    // silent list and a claim then send nothing.
    void Request_PlayerMissions_Get(bool bAddLoading);
    void Request_PlayerMissionsCheck_Post();
    void Request_PlayerMissionsClaim_Get(std::int32_t misison_id);
    // The game statistics upload (request_statistics.cpp): false, sending
    // nothing, when offline or when no statistics are queued; true once the
    // request is handed over (also when it is dropped as a duplicate).
    bool Request_GameStats_Post(bool bAddLoading);
    // Adds a listener to the next statistics answer; a new upload drops the
    // listeners added before it.
    void StartListeningForSetScore(RequestScore::Listener listener);
    // The leaderboard pages (request_leaderboard.cpp). Offline they show the
    // offline toast, send nothing and return false.
    bool Request_LeaderboardList_Get(int eType, RequestLeaderboardsList::Handler onAnswer);
    bool Request_Leaderboard_Get(int eType, int nGameData,
                                 RequestLeaderboardData::Handler onAnswer);
    // The player's own scores, silently; nothing offline.
    void Request_MyScores_Get();
    // The player-events inbox (account/player_events_requests.cpp): the read
    // sends nothing offline; a claim offline shows the offline popup, sends
    // nothing and frees the inbox for its next popup.
    void Request_PlayerEvents_Get();
    void Request_PlayerEventsClaim_Get(const std::vector<std::int64_t>& arrPlayerEventId);
    void Request_PlayerEventsClaim_Get(std::int64_t nPlayerEventId);
    // The player endpoints (account/player_requests.cpp). The login sends
    // nothing offline (the offline popup with bAddLoading) and returns
    // whether it started; the switch needs a kept answer with a switch token.
    bool Request_Player_Post(bool bAddLoading);
    void Request_SwitchAccounts_Post(bool bAddLoading);
    // No platform reports a signed-in user here, so it sends nothing: without
    // a platform it ends silently, with one the unexpected error shows.
    void Request_PlayerSocial_Post();
    // These build nothing: the first only tests connectivity.
    void CreatePlayerGetRequest();
    void CreatePlayerInventoryRequest(bool bShowLoading);
    // The continue, classic checkpoint and rate-me settings
    // (account/request_game_settings.cpp), with loading and the error popup;
    // nothing offline.
    void Request_GameSettings_Get();
    // The metrics endpoints (analytics/request_metrics.cpp): false, sending
    // nothing, when offline.
    bool Request_AnonymousMetrics_Post(const std::vector<std::pair<std::string, int>>& metrics);
    bool Request_MetricsSave_Post(std::vector<EventSent_event> events);
    bool m_bCanRetryLogin = true;
    std::int64_t m_nLastLoginEpochTime = 0;
    // The shop (requests/request_shop.cpp, request_promotion.cpp). Offline
    // the offers request stays silent and the others show the offline popup
    // and send nothing (an offer buy's callback is then not invoked).
    void Request_PlayerOffers_Get();
    void Request_PlayerOffersBuy_Post(int offerId, std::function<void(bool)> callback);
    void Request_MazeBuy_Post(int mazeId);
    void Request_ContinueBuy_Post();
    void Request_PromotionUnlockCode_Get(const std::string& code);

    const std::vector<std::shared_ptr<RequestBase>>& GetCurrentExecutingRequests() const {
        return m_arrCurrentExecutingRequests;
    }

    void OnCreated() override;
    void OnActivated() override;

    // Forgets the instance; for tests.
    static void ResetForTests() { m_instance.Reset(); }

private:
    void Remove(const RequestBase& request);

    std::vector<std::shared_ptr<RequestBase>> m_arrCurrentExecutingRequests;
    bool duplicate_ = false;
    static inline kiln::Handle<RequestManager> m_instance;
};

// Registers the online component types.
void RegisterOnlineTypes();

}  // namespace nomzo
