#pragma once
// The enumerations the round shares with everyone who starts, steps or ends
// one, and the forward declarations of the classes the round steps.
#include "game/progression/game_type.h"
#include "kiln/services/enum.h"

namespace nomzo {

// What froze the whole world (the character, maze objects, ghosts and maze).
KILN_ENUM(EFreezeBy, int, NONE = 0, QUILLO_BUNNY_PANCAKE = 1, QUILLO_CAT_MILKSHAKE = 2,
          UNDEFINED = 1024);

// How a game ended, for the results screens.
KILN_ENUM(EEndGameType, int, ABANDON = 0, WIN = 1, LOSE = 2);

// The fixed step of every round: a single-precision constant slightly longer
// than 1/60 s, so at 60 frames a second now and then a frame runs no step.
inline constexpr float TIME_STEP_UPDATE = 0.01667f;

// A swipe of the round's input: the head-up display reads it from the finger
// or the keys, the character turns by it.
KILN_ENUM(ESwipeInput, int, NULL_ = -1, SWIPE_LEFT = 0, SWIPE_RIGHT = 1, SWIPE_UP = 2,
          SWIPE_DOWN = 3);
inline constexpr bool IsSwipeInput(int input) {
    return input >= 0 && input <= 3;
}

class Logics;
class LogicsManager;
class LevelManager;
class RoundRules;
class GameplayInput;
class GameplayDataManager;
class StageMaze;
class Nomzo;
class Ghost;
class GhostsManager;
class InteractiveManager;
class InteractiveObject;
class GameplayUI;
class UILifes;
class UIFruits;
class UIBackground;
class TextReady;
class TextGameOver;
class ObjectPoolManager;

struct NomzoRMSData;
struct GhostsManagerRMSData;
struct InteractiveManagerRMSData;
struct LevelManagerRMSData;
struct RoundStaticRMSData;
struct GameplayStatsRMSData;
struct RMSGameplayData;
class RMSGameplay;

}  // namespace nomzo
