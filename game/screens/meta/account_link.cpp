#include "game/screens/meta/account_link.h"

#include "kiln/services/log.h"

namespace nomzo::account_link {

namespace {

void NotYet(const char* what) {
    kiln::Log::Warning("account: {} is not offered by the account manager yet", what);
}

}  // namespace

std::optional<PlayerServerReceived> KeptPlayer() {
    return std::nullopt;
}

void SwitchToKeptPlayer() {
    NotYet("the switch to the kept player");
}

void ConfirmAge(bool /*ok*/) {
    NotYet("keeping the age answer");
}

bool ConfirmedUnderAge() {
    return false;
}

void SetShowedAgeGate(bool /*value*/) {}

void SendAnonymousMetric(int screen, int action) {
    kiln::Log::Info("account: anonymous metric {} {} not sent (no account manager support)", screen,
                    action);
}

void OpenStoreForCompanionApp() {
    NotYet("the companion app's store page");
}

}  // namespace nomzo::account_link
