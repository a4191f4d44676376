/*
 * Carries out account-side reactions to backend answers: dropping the player's identity, switching
 * the forced update, and masking tokens in text for the log.
 */
#include "game/online/requests/answer_reactions.h"

#include <regex>

#include "game/online/account/force_update_manager.h"
#include "game/online/account/online_mandatory.h"
#include "game/online/account/player_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

void DropPlayerIdentity() {
    kiln::Log::Warning("the backend no longer knows this player: the identity is dropped");
    OnlineMandatory::InvalidateSetting(EOnlineMandatorySettings::PLAYER_PID);
    // Without a player manager only the setting is invalidated.
    if (PlayerManager* player = PlayerManager::Instance()) {
        player->SetFirstLoginDone(false);
        player->TrySetState(PlayerManager::EState::SCENE_TO_RELOAD, -1);
    }
}

void SetForceUpdateFromAnswer(bool bNeedsForceUpdate) {
    if (bNeedsForceUpdate) kiln::Log::Warning("the backend asks for a newer version of the game");
    ForceUpdateManager::Instance().SetForceUpdate(bNeedsForceUpdate);
}

std::string RedactTokens(std::string_view text) {
    // A backslash and the character after it are consumed as a pair, so an escaped quote does not
    // end the value; the quoted key keeps "jwtless" out.
    static const std::regex token(R"re("(jwt|switchJwt)"(\s*):(\s*)"(?:[^"\\]|\\.)*")re",
                                  std::regex::icase);
    return std::regex_replace(std::string(text), token, R"("$1"$2:$3"<redacted>")");
}

}  // namespace nomzo
