#pragma once
// Jomo walks the maze and, once his cooldown has passed, heads for a broken
// wall and mends it from a neighbour tile, which closes its tile again.
// He stands still while he acts; the cooldown counts again from the end of
// the action. His named state lives in his record (see wall.h).
#include "game/round_model/data/gameplay_z_order.h"
#include "game/themed/wall.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EJomoState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2, WALK_DOWN = 3,
          FIX_WALL_LEFT = 4, FIX_WALL_RIGHT = 5, FIX_WALL_UP = 6, FIX_WALL_DOWN = 7);

struct JomoTraits {
    using State = EJomoState;
    static constexpr EGamplayZOrderType kLayer = EGamplayZOrderType::ZORDER_QUILLO_JOMO;
    static constexpr EWallState kWanted = EWallState::WALL_DESTROYED;
    static constexpr EWallState kWallAction = EWallState::WALL_FIX;
    static float Speed();
    static float Cooldown();
    static void PlaySound();
};

extern template class WallWalker<JomoTraits>;

class Jomo : public WallWalker<JomoTraits> {
    KILN_COMPONENT(Jomo);
};

}  // namespace nomzo
