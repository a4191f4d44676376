#pragma once
// The user segment, kept in the settings save. A new player is put in segment
// A with the hats flag off on the first question; a settings file that holds
// another segment or the flag on is honoured. The hats flag gates the free
// chest, the hats tutorials and some menu elements.
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(ESegmentation, int, NULL_ = -1, A = 0, B = 1, COUNT = 2);

class SegmentationManager {
public:
    SegmentationManager() = delete;

    // NULL while the settings are not loaded (and then nothing is assigned).
    static ESegmentation GetUserSegment();
    static bool IsHats();
};

}  // namespace nomzo
