#pragma once
// The tournament-list request: GET "tournament" + the content query of the
// game-side bundle groups, fixed when the request is made. A good answer's
// bundle-list part goes to the bundle manager; the rest is the tournament
// manager's, which sits above the online services and hears the outcome
// through the handler it passed.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "game/core/bundles/ab_game.h"
#include "game/online/request_base.h"
#include "kiln/services/enum.h"

namespace nomzo {

class RequestManager;

// The groups a game (a maze or a tournament) draws its bundles from, in the
// order their content query names them.
const AssetBundlesManager::GroupTypeList& GameContentGroups();

// How the exchange ended. KILLED: the request was stopped before its answer
// counted (a stop of every request, a pause), so nothing arrived.
KILN_ENUM(ETournamentsAnswer, int, OK = 0, FAILED = 1, OFFLINE = 2, KILLED = 3);

class RequestTournament final : public NetRequestBase {
public:
    using Handler = std::function<void(ETournamentsAnswer, std::string_view body)>;
    static constexpr std::size_t kMaxAnswerBytes = std::size_t{1} << 20;

    RequestTournament(RequestManager* controller, Handler onAnswer);

    void StartRequest() override;
    // Always tells the handler, a killed request too.
    void ProcessResponse(bool success) override;

    const std::string& Resources() const { return resources; }

protected:
    std::string sRequestName() const override { return "tournament" + resources; }
    // The game keeps the first hundred tournaments (list_caps.h); an answer
    // far beyond what they take would be read in a frame of a round.
    std::size_t MaxAnswerBytes() const override { return kMaxAnswerBytes; }

private:
    std::string resources;
    Handler onAnswer_;
};

}  // namespace nomzo
