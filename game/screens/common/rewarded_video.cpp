#include "game/screens/common/rewarded_video.h"

namespace nomzo {

// Until the online layer's ads entry (TAVManager) is on main, this call site
// stands in for TAVManager::LaunchRewardedVideo with its offline answer.
void LaunchRewardedVideo(const std::string& /*placement*/,
                         std::function<void(ERewardedVideoResult)> callback) {
    if (callback) callback(ERewardedVideoResult::FAILED);
}

}  // namespace nomzo
