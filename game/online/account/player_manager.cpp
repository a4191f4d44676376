#include "game/online/account/player_manager.h"

#include "game/core/base/zk_debug.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "kiln/core/engine.h"
#include "kiln/core/service_slot.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(PlayerManager, kiln::Component) {}

PlayerManager* PlayerManager::Instance() {
    if (!ms_instance) {
        ZkDebug::Log(EZkDebugFilter::MANAGER_INSTANCE_IS_NULL,
                     "--- PlayerManager instance is null - and someone is trying to access it ---");
    }
    return ms_instance.Get();
}

void PlayerManager::OnCreated() {
    if (!kiln::ClaimInstance(ms_instance, this, kiln::Duplicate::DestroyObject)) {
        duplicate_ = true;
        return;
    }
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void PlayerManager::OnDestroyed() {
    if (!duplicate_) kiln::ReleaseInstance(ms_instance, this);
}

void PlayerManager::OnSocialLoginCallback(bool success) {
    // Whether the reason was there tells whether the player pressed a button.
    const bool askedByPlayer =
        LoadingManager::Instance().RemoveLoading(ELoadingObjType::SOCIAL_LOGIN_FROM_BUTTON);
    if (success) {
        m_eSocialLoginType =
            askedByPlayer ? ESocialLoginType::ASKED_BY_PLAYER : ESocialLoginType::AUTO;
        return;
    }
    m_eSocialLoginType = ESocialLoginType::NONE;
    if (askedByPlayer) {
        MenuCustomPopupsBuilder::ShowErrorPopup(
            "", GlobalTextsManager::TXT().PLAYER_LOGIN_ERROR.str(), "50004", nullptr);
    }
}

}  // namespace nomzo
