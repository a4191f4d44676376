#pragma once
// The saga's levels as the round plays them: the game of a level (its maze
// document and bundles, from the world list) and its goal as a game
// objective of the round.
#include <memory>
#include <optional>

#include "game/round_model/data/game_maze_data.h"
#include "game/round_model/model/game_objective.h"

namespace nomzo {

// The level's first goal; none for a level outside the world list, one
// without a goal or one whose goal does not read as an objective (logged).
std::optional<GameObjective> GetSagaLevelObjective(int nWorldIdx, int nLevelIdx);

// The game of level (w, l); null, logged, for a level outside the world list
// or a game document that cannot be loaded.
std::shared_ptr<const GameMazeEntity> MakeSagaGameMazeEntity(int nWorldIdx, int nLevelIdx);

// Lets the round find the games and bundles of saga levels.
void InstallSagaLevelResolvers();

}  // namespace nomzo
