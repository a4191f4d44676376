#pragma once
// Fills the placeholders of hint bubble texts that need the player's
// progress: installed into the menus' MenuHintPort at start-up.
namespace nomzo {

// The tutorial type's value name for "$VARIATION$" titles; in descriptions,
// "$ITEM$" of the saga chest hint and "$TIMER$" of the free chest hint.
void InstallHintTexts();

}  // namespace nomzo
