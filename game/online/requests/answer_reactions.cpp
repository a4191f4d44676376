#include "game/online/requests/answer_reactions.h"

#include <regex>

#include "game/online/account/player_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

// The player's id setting and the forced update belong to the mandatory
// settings check and the forced-update manager; until they are part of the
// build these two are their only call sites.
void DropPlayerIdentity() {
    kiln::Log::Warning("the backend no longer knows this player: the identity is dropped");
    if (PlayerManager* player = PlayerManager::Instance()) {
        player->SetFirstLoginDone(false);
        player->TrySetState(PlayerManager::EState::SCENE_TO_RELOAD, -1);
    }
}

void SetForceUpdateFromAnswer(bool bNeedsForceUpdate) {
    if (bNeedsForceUpdate) kiln::Log::Warning("the backend asks for a newer version of the game");
}

std::string RedactTokens(std::string_view text) {
    static const std::regex token(R"re("(jwt|switchJwt)"(\s*):(\s*)"(?:[^"\\]|\\.)*")re",
                                  std::regex::icase);
    return std::regex_replace(std::string(text), token, R"("$1"$2:$3"<redacted>")");
}

}  // namespace nomzo
