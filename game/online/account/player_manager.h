#pragma once
// The player-account component: one scene object that survives scene loads.
// It keeps the last login answer until it is applied, applies a server player
// to the local saves in one fixed order, erases the local player when another
// account takes its place, decodes switch tokens, keeps the age answer and
// buffers the anonymous metrics of the age gate and legal pages.
//
// The login state machine is not driven (TrySetState keeps nothing) and
// nothing in the game starts a login: the game does not sign in.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/online/account/player_requests.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/routine.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class PlayerManager : public kiln::Component {
    KILN_COMPONENT(PlayerManager);

public:
    KILN_NESTED_ENUM(ESocialLoginType, int, NONE = 0, AUTO = 1, ASKED_BY_PLAYER = 2);
    KILN_NESTED_ENUM(EState, int, NONE = 0, LOGIN_SIMPLE_NEEDED = 1, TRY_REQUEST_LOGIN_SIMPLE = 2,
                     WAITING_RESPONSE_LOGIN_SIMPLE = 3, RESPONSE_SIMPLE_LOGIN_OK = 4,
                     RESPONSE_SIMPLE_LOGIN_EULA = 5, RESPONSE_SIMPLE_LOGIN_ERROR = 6,
                     START_SHOW_EULA = 7, SHOWING_EULA = 8, TRY_SEND_APPROVED_EULAS = 9,
                     WAITING_RESPONSE_FIRST_APPROVED_EULAS = 10, CHECK_MANDATORY_START = 11,
                     CHECKING_MANDATORY = 12, CHECK_MANDATORY_DONE = 13,
                     FIRST_MANDATORY_STEPS_DONE_WITH_LOGIN = 14,
                     FIRST_MANDATORY_STEPS_DONE_WITHOUT_LOGIN = 15, LOGIN_SOCIAL_NEEDED = 16,
                     TRY_REQUEST_LOGIN_SOCIAL = 17, RESPONSE_SOCIAL_LOGIN_OK = 18,
                     RESPONSE_SOCIAL_LOGIN_ERROR = 19, SOCIAL_TO_SWITCH = 20, SOCIAL_SWITCHED = 21,
                     SOCIAL_TO_CHOOSE = 22, SOCIAL_CHOSEN_LOCAL = 23, SOCIAL_CHOSEN_SERVER = 24,
                     RESPONSE_SOCIAL_LOGIN_UNEXPECTED_ERROR = 25, TRY_REQUEST_SWITCH_ACCOUNTS = 26,
                     WAITING_RESPONSE_SWITCH_ACCOUNTS = 27, RESPONSE_SWITCH_ACCOUNTS_OK = 28,
                     RESPONSE_SWITCH_ACCOUNTS_ERROR = 29, WAITING_RESPONSE_SOCIAL_LOGIN = 30,
                     SCENE_TO_RELOAD = 31, SCENE_RELOADING = 32, SCENE_RELOADED_DONE = 33);

    // The registered instance; null (logged under MANAGER_INSTANCE_IS_NULL)
    // while none is.
    static PlayerManager* Instance();

    // Takes a state and an error code and keeps neither: the login state
    // machine is not driven.
    void TrySetState(EState /*state*/, int /*eErrorCode*/) {}
    EState GetState() const { return m_eState; }

    bool FirstLoginDone() const { return m_bFirstLoginDone; }
    void SetFirstLoginDone(bool value) { m_bFirstLoginDone = value; }
    ESocialLoginType SocialLoginType() const { return m_eSocialLoginType; }
    void SetSocialLoginType(ESocialLoginType type) { m_eSocialLoginType = type; }
    bool ShowedAgeGate() const { return m_bShowedAgeGate; }
    void SetShowedAgeGate(bool value) { m_bShowedAgeGate = value; }

    static constexpr int MINIMUM_LEGALLY_AGE = 16;
    static constexpr int AGE_NOT_PROCESSED = -1;

    // The kept answer of the last login, social login or switch.
    const LoginAnswer* KeptAnswer() const { return m_pNewPlayerReceivedAggregator.get(); }
    void KeepAnswer(std::unique_ptr<LoginAnswer> answer) {
        m_pNewPlayerReceivedAggregator = std::move(answer);
    }
    void DropKeptAnswer() { m_pNewPlayerReceivedAggregator.reset(); }

    // Applies the kept answer in its fixed order; whether it did (a kept
    // player with a valid id).
    bool RefreshPlayerWithInfoFromServer(bool bOverwriteSocialAccountsToo);
    void Switch_LocalUser_With_NewUserReceivedFromServer();
    void EraseLocalPlayerSave();
    // Stops, then starts again, the managers that talk to the backend or
    // download content: the forced update stops them; nothing starts them.
    void ForceStopManagers();
    void ForceStartManagers();
    static std::optional<SwitchAccountsInfo> DecodeSwitchJwt(const std::string& switchJwt);

    bool PlayerHasNoAdsBought() const;
    bool ShouldShowAgeGate() const { return false; }
    void ConfirmAge(bool ok);
    bool PlayerConfirmedIsUnderAge() const;
    bool PlayerConfirmedLegalAge() const;
    // eAnonymMetricsScreen and eAnonymMetricsScreenAction values.
    void SendAnonymousMetric(int screen, int action);
    void SendAllAnonymousMetrics();
    const std::vector<std::pair<std::string, int>>& AnonymousMetrics() const {
        return m_anonymousMetrics;
    }
    // Opens the companion app's store page; an empty setting opens nothing.
    void OpenStoreForBrutoApp() const;
    // The first-login routine: waits for the age answer and sends nothing.
    void AttemptFirstLogin(bool bAddLoading);
    bool IsAttemptingFirstLogin() const { return firstLogin_.Running(); }
    void OnAppPaused(bool pause) override;

    // The result of a social sign-in. It ends the connect button's loading
    // reason; a failure the player asked for shows the login error popup.
    // The desktop has no social platform, so a success never comes.
    void OnSocialLoginCallback(bool success);

    void OnCreated() override;
    void OnDestroyed() override;

    static void ResetForTests() { ms_instance.Reset(); }

private:
    kiln::Routine FirstLoginRoutine();

    std::vector<std::pair<std::string, int>> m_anonymousMetrics;
    bool m_bShowedAgeGate = false;
    std::unique_ptr<LoginAnswer> m_pNewPlayerReceivedAggregator;
    kiln::RoutineHandle firstLogin_;
    EState m_eState = EState::NONE;
    ESocialLoginType m_eSocialLoginType = ESocialLoginType::NONE;
    bool m_bFirstLoginDone = false;
    bool duplicate_ = false;
    static inline kiln::Handle<PlayerManager> ms_instance;
};

}  // namespace nomzo
