#pragma once
// The entry to the ads service. The desktop has no ads service, so a launch
// shows nothing; but the results screens, the continue popup and the refill
// panel go on only inside the launch's completion, so every launch answers
// once, on the next frame, with FAILED: a flow that waits for an interstitial
// goes on, and a rewarded video grants nothing.
//
// A plain single instance, created on first use; it keeps no state.
#include <functional>
#include <string>

#include "kiln/services/enum.h"

namespace nomzo {

class TAVManager {
public:
    KILN_NESTED_ENUM(EAdSuccessStatus, int, SUCCESS = 0, FAILED = 1, SKIPPED = 2);
    using AdFinishCallback = std::function<void(EAdSuccessStatus)>;

    // The placements the game passes.
    static constexpr const char* kPlacementResultsScreen = "resultsScreen";
    static constexpr const char* kPlacementRewardedVideo = "rewardedVideo";

    static TAVManager& Instance();

    // Each calls its callback once, on the next frame, with FAILED. An empty
    // callback is allowed and nothing is called.
    void LaunchInterstitial(const std::string& sPlacement,
                            AdFinishCallback onInterstitialFinishCallback);
    void LaunchRewardedVideo(const std::string& sPlacement,
                             AdFinishCallback onInterstitialFinishCallback);

private:
    TAVManager() = default;
    static void AnswerWithoutService(const char* kind, const std::string& sPlacement,
                                     AdFinishCallback callback);
};

}  // namespace nomzo
