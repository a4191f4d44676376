/*
 * Forwards account requests to PlayerManager, looking the instance up afresh in each call, so
 * nothing here holds state or a pointer between calls.
 */
#include "game/screens/meta/account_link.h"

#include <exception>

#include "game/online/account/player_manager.h"
#include "kiln/data/record.h"
#include "kiln/services/log.h"

namespace nomzo::account_link {

// Builds the record anew on each call by dumping the kept answer's player to text and parsing
// that. A failed read is logged and gives nullopt, so callers cannot tell it from having no kept
// answer.
std::optional<PlayerServerReceived> KeptPlayer() {
    const PlayerManager* players = PlayerManager::Instance();
    const LoginAnswer* kept = players ? players->KeptAnswer() : nullptr;
    // The key is tested before the lookup below because kept is const, and indexing a const JSON
    // object by a missing key does not insert one.
    if (kept == nullptr || !kept->document.is_object() || !kept->document.contains("player")) {
        return std::nullopt;
    }
    try {
        return kiln::ReadRecord<PlayerServerReceived>(kept->document["player"].dump());
    } catch (const std::exception& error) {
        kiln::Log::Warning("account: the kept answer's player cannot be read: {}", error.what());
        return std::nullopt;
    }
}

void SwitchToKeptPlayer() {
    if (PlayerManager* players = PlayerManager::Instance()) {
        players->Switch_LocalUser_With_NewUserReceivedFromServer();
    }
}

void ConfirmAge(bool ok) {
    if (PlayerManager* players = PlayerManager::Instance()) players->ConfirmAge(ok);
}

bool ConfirmedUnderAge() {
    const PlayerManager* players = PlayerManager::Instance();
    return players != nullptr && players->PlayerConfirmedIsUnderAge();
}

void SetShowedAgeGate(bool value) {
    if (PlayerManager* players = PlayerManager::Instance()) players->SetShowedAgeGate(value);
}

void SendAnonymousMetric(int screen, int action) {
    if (PlayerManager* players = PlayerManager::Instance()) {
        players->SendAnonymousMetric(screen, action);
    }
}

void OpenStoreForCompanionApp() {
    if (const PlayerManager* players = PlayerManager::Instance()) players->OpenStoreForBrutoApp();
}

}  // namespace nomzo::account_link
