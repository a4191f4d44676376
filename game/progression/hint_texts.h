#pragma once
// Fills the placeholders of hint bubble texts that need the player's
// progress: installed into the menus' MenuHintPort at start-up.
#include <functional>
#include <optional>
#include <string>

namespace nomzo {

// The tutorial type's value name for "$VARIATION$" titles; in descriptions,
// "$ITEM$" of the saga chest hint, "$X$", "$ITEM$" and "$ITEMS$" of the saga
// gate hints, the seconds of the maze object hints' "$X$" and "$TIMER$" of
// the free chest hint.
void InstallHintTexts();

// The seconds a maze object hint's "$X$" stands for (the gameplay tuning or
// the live round's), by tutorial type; installed by the round's layer, and
// empty for a type that names no time.
std::function<std::optional<float>(int eType)>& HintSecondsSource();

// A "$X$" number: whole numbers as integers, others with one decimal,
// rounded half away from zero.
std::string HintNumberText(float value);

}  // namespace nomzo
