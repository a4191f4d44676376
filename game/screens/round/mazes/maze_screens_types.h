#pragma once
// The mazes game's round screens and their dressing widgets.
namespace nomzo {

void RegisterMazeScreensTypes();

}  // namespace nomzo
