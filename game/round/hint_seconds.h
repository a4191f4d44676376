#pragma once
// The seconds that the maze object hints quote ("$X$"): the gameplay tuning,
// and the fires' and the dragon's off times of the live round (the stage
// defaults between rounds). Installed once at start-up into the hint texts.
#include <optional>

namespace nomzo {

std::optional<float> HintSeconds(int eTutorialType);
void InstallHintSeconds();

}  // namespace nomzo
