#pragma once
// The game's sound events read the live round through this bridge: it looks
// up the current round object at each read, so it is installed once, at
// start-up, and answers "no round" between games.
namespace nomzo {

void InstallRoundAudioBridge();

}  // namespace nomzo
