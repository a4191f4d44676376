#pragma once
// The identities that start a game and that the catalogues, statistics and
// leaderboards file results under. They sit here, below the round, because
// the progression records them; the round launcher re-exports them.
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EGameType, int, GAME_TYPE_NONE = 0, GAME_TYPE_CLASSIC = 1, GAME_TYPE_MAZES = 2,
          GAME_TYPE_TOURNAMENT = 3, GAME_TYPE_SAGA = 4);

KILN_ENUM(ESpeedDifficultyID, int, NULL_ = -1, SPEED_EASY = 0, SPEED_NORMAL = 1, SPEED_ORIGINAL = 2,
          ESpeedDifficultyID_COUNT = 3);

// Carried as a plain integer; 0 where no difficulty applies.
KILN_ENUM(EDifficultyUIType, int, DIFFICULTY_NONE = 0, DIFFICULTY_RELAXED = 1,
          DIFFICULTY_CHALLENGING = 2, DIFFICULTY_ELITE = 3);

KILN_ENUM(EHatType, int, HAT_SELECTED_NONE = -2, HAT_ANY = -1, HAT_NONE = 0, HAT_PIRATE = 1,
          HAT_ZEUS = 2, HAT_MAGICIAN = 3, HAT_ALIEN = 4, HAT_COUNT = 5, HAT_UNAVAILABLE = 6);

KILN_ENUM(EClassicGameID, int, UNDEFINED = 0, EASY = 1, NORMAL = 2, ORIGINAL = 3);

}  // namespace nomzo
