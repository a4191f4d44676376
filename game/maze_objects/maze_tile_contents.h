#pragma once
// The maze objects' answers to TileContents (round_model/maze/tile_contents.h): the
// objects a tile holds, and how they meet Nomzo, a ghost or a moving object
// that enters it.

namespace nomzo {

// Installs them; RegisterMazeObjectsTypes does.
void InstallMazeTileContents();

}  // namespace nomzo
