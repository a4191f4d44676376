/*
 * Holds the single live instance across scene loads and answers each sign-in request with a
 * failure one frame later, after the requesting call has returned.
 */
#include "game/online/services/social_manager.h"

#include "game/online/account/player_manager.h"
#include "game/online/services/next_frame.h"
#include "kiln/core/engine.h"
#include "kiln/core/service_slot.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(zkSocialManager, kiln::Component) {}

void zkSocialManager::OnCreated() {
    if (!kiln::ClaimInstance(s_instance_, this, kiln::Duplicate::DestroyObject)) {
        duplicate_ = true;
        return;
    }
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void zkSocialManager::OnDestroyed() {
    // A rejected duplicate never held the slot, so its teardown must leave the first component's
    // claim alone.
    if (!duplicate_) kiln::ReleaseInstance(s_instance_, this);
}

void zkSocialManager::Authenticate(ESocialPlatform eSocialPlatform,
                                   bool /*callNetworkConnectionMethod*/) {
    kiln::Log::Info("no social platform: the sign-in on {} fails", kiln::EnumName(eSocialPlatform));
    // Captures nothing and looks the account manager up when it runs, so this component may be
    // gone by the next frame.
    RunOnNextFrame([] {
        if (PlayerManager* player = PlayerManager::Instance()) {
            player->OnSocialLoginCallback(false);
        } else {
            kiln::Log::Warning("a social sign-in ended with no account manager to hear it");
        }
    });
}

}  // namespace nomzo
