/*
 * Both launches pass through one helper, which logs the placement and queues the answer, so a
 * caller's callback runs only after its launch call has returned.
 */
#include "game/online/services/tav_manager.h"

#include <utility>

#include "game/online/services/next_frame.h"
#include "kiln/services/log.h"

namespace nomzo {

TAVManager& TAVManager::Instance() {
    static TAVManager instance;
    return instance;
}

void TAVManager::LaunchInterstitial(const std::string& sPlacement,
                                    AdFinishCallback onInterstitialFinishCallback) {
    AnswerWithoutService("interstitial", sPlacement, std::move(onInterstitialFinishCallback));
}

void TAVManager::LaunchRewardedVideo(const std::string& sPlacement,
                                     AdFinishCallback onInterstitialFinishCallback) {
    AnswerWithoutService("rewarded video", sPlacement, std::move(onInterstitialFinishCallback));
}

void TAVManager::AnswerWithoutService(const char* kind, const std::string& sPlacement,
                                      AdFinishCallback callback) {
    kiln::Log::Info("no ads service: the {} at \"{}\" is not shown", kind, sPlacement);
    // Calling an empty std::function throws, so nothing is queued for one.
    if (!callback) return;
    // The queued lambda owns the callback; it holds no reference to the placement text, which may
    // not outlive this call.
    RunOnNextFrame([callback = std::move(callback)] { callback(EAdSuccessStatus::FAILED); });
}

}  // namespace nomzo
