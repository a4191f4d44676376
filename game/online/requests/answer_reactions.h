#pragma once
// What every answer may set off beyond its own handler: the backend drops
// the player's identity (INVALID_PLAYER_ID), a forced update is demanded
// (FORCE_UPDATE) or lifted (any OK answer). Kept apart from the request core
// so the account side they reach stays in one place.
#include <string>
#include <string_view>

namespace nomzo {

// The player's id setting is invalidated, the first login is marked not
// done and the account is asked to reload the scene.
void DropPlayerIdentity();
// Sets or clears the forced update.
void SetForceUpdateFromAnswer(bool bNeedsForceUpdate);

// The text with the value of every "jwt" and "switchJwt" key (the legacy
// account's token is a "jwt" too) replaced, for the developer log.
std::string RedactTokens(std::string_view text);

}  // namespace nomzo
