#pragma once
// The one place the reward widgets reach the ads entry's rewarded video.
#include <functional>
#include <string>

#include "kiln/services/enum.h"

namespace nomzo {

// The video's answer, as the ads entry gives it.
KILN_ENUM(ERewardedVideoResult, int, SUCCESS = 0, FAILED = 1, SKIPPED = 2);

// Plays a rewarded video and answers once. No ads service is connected in
// this game, so the answer is FAILED, on the next frame like a real entry.
void LaunchRewardedVideo(const std::string& placement,
                         std::function<void(ERewardedVideoResult)> callback);

}  // namespace nomzo
