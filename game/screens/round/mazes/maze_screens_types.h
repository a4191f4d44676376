#pragma once
// The mazes game's round screens and their dressing widgets; registering
// them also has the catalogue prepare the buy screen before opening it.
namespace nomzo {

void RegisterMazeScreensTypes();

}  // namespace nomzo
