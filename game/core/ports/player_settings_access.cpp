/*
 * Hands callers the installed settings access, or an in-memory object while the installed pointer
 * is null.
 */
#include "game/core/ports/player_settings_access.h"

namespace nomzo {

namespace {

InMemoryPlayerSettings& Fallback() {
    static InMemoryPlayerSettings settings;
    return settings;
}

PlayerSettingsAccess*& Installed() {
    static PlayerSettingsAccess* installed = nullptr;
    return installed;
}

}  // namespace

PlayerSettingsAccess& PlayerSettingsAccess::Get() {
    PlayerSettingsAccess* installed = Installed();
    return installed != nullptr ? *installed : Fallback();
}

PlayerSettingsAccess* PlayerSettingsAccess::Install(PlayerSettingsAccess* access) {
    // Only the pointer changes hands: values already set on the previous access are not carried
    // over.
    PlayerSettingsAccess* previous = Installed();
    Installed() = access;
    return previous;
}

}  // namespace nomzo
