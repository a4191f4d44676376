#pragma once
// The player-account component: one scene object that survives scene loads.
// The login itself is not driven in this build (TrySetState takes states and
// keeps none); what is here is what the request core and the social entry
// rely on: whether the first login was done, the state the request core asks
// for when the backend drops the player's identity, and the handler of a
// social sign-in's result.
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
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

    // The result of a social sign-in. It ends the connect button's loading
    // reason; a failure the player asked for shows the login error popup.
    // The desktop has no social platform, so a success never comes.
    void OnSocialLoginCallback(bool success);

    void OnCreated() override;
    void OnDestroyed() override;

    static void ResetForTests() { ms_instance.Reset(); }

private:
    EState m_eState = EState::NONE;
    ESocialLoginType m_eSocialLoginType = ESocialLoginType::NONE;
    bool m_bFirstLoginDone = false;
    bool duplicate_ = false;
    static inline kiln::Handle<PlayerManager> ms_instance;
};

}  // namespace nomzo
