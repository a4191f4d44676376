/*
 * Two scene components that act from Tick and poll until the managers they need exist. The first
 * requests its configured screen once; the second posts a login, waits for the request to end and
 * tries once to apply the kept answer.
 */
#include "game/screens/meta/player/player_fixture.h"

#include <typeinfo>

#include "game/menus/menu_manager.h"
#include "game/online/account/player_manager.h"
#include "game/online/account/player_requests.h"
#include "game/online/request_manager.h"
#include "game/progression/player_progress_manager.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(PlayerScreensFixtureEntry, kiln::Component) {
    KILN_FIELD(m_eScreen_);
}

void PlayerScreensFixtureEntry::Tick() {
    if (opened_) return;
    MenuManager* menus = ContextOf(*this).menus;
    if (menus == nullptr) return;
    opened_ = true;
    menus->SetNextScreen(m_eScreen_, false, true);
}

KILN_REGISTER_COMPONENT(LoginFixtureEntry, kiln::Component) {}

void LoginFixtureEntry::Tick() {
    // Once an answer was looked for, the work ends even if nothing could be applied. A post that
    // returns false leaves sent_ unset, so the next tick posts again.
    if (applied_ || (sent_ && answered_)) return;
    RequestManager* requests = RequestManager::Instance();
    PlayerManager* account = PlayerManager::Instance();
    if (requests == nullptr || account == nullptr || PlayerProgressManager::Data() == nullptr) {
        return;
    }
    if (!sent_) {
        sent_ = requests->Request_Player_Post(false);
        return;
    }
    if (requests->IsSameTypeOfRequestInProgress(typeid(RequestPlayer))) return;
    // Set before applying, so a missing answer is not retried.
    answered_ = true;
    applied_ = account->KeptAnswer() != nullptr && account->RefreshPlayerWithInfoFromServer(false);
}

void LoginFixtureEntry::DumpState(nlohmann::json& state) const {
    state["sent"] = sent_;
    state["answered"] = answered_;
    state["applied"] = applied_;
}

}  // namespace nomzo
