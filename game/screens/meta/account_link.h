#pragma once
// What the account screens (the account popups and cards, the age gate)
// need of the player account, in one place: each call goes to the account
// manager, and without one answers as an account with no kept answer and no
// age answer would.
#include <optional>

#include "game/progression/currency.h"

namespace nomzo::account_link {

// The player of the kept login answer; none without one.
std::optional<PlayerServerReceived> KeptPlayer();
// Replaces the device's player by the kept answer's.
void SwitchToKeptPlayer();

// The age answer (true: a bracket that may play), kept by the account.
void ConfirmAge(bool ok);
bool ConfirmedUnderAge();
// The age gate was shown: the legal page after it sends its metric.
void SetShowedAgeGate(bool value);
// eAnonymMetricsScreen and eAnonymMetricsScreenAction values.
void SendAnonymousMetric(int screen, int action);
// The companion app's store page.
void OpenStoreForCompanionApp();

}  // namespace nomzo::account_link
