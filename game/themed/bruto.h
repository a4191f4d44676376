#pragma once
// Bruto walks the maze and, once his cooldown has passed, heads for a standing
// wall and breaks it from a neighbour tile, which opens its tile.
// He stands still while he acts; the cooldown counts again from the end of
// the action. His named state lives in his record (see wall.h).
#include "game/round_model/data/gameplay_z_order.h"
#include "game/themed/wall.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EBrutoState, std::int32_t, WALK_LEFT = 0, WALK_RIGHT = 1, WALK_UP = 2, WALK_DOWN = 3,
          BREAKS_LEFT = 4, BREAKS_RIGHT = 5, BREAKS_UP = 6, BREAKS_DOWN = 7);

struct BrutoTraits {
    using State = EBrutoState;
    static constexpr EGamplayZOrderType kLayer = EGamplayZOrderType::ZORDER_QUILLO_BRUTO;
    static constexpr EWallState kWanted = EWallState::WALL_FIXED;
    static constexpr EWallState kWallAction = EWallState::WALL_BRAKE;
    static float Speed();
    static float Cooldown();
    static void PlaySound();
};

extern template class WallWalker<BrutoTraits>;

class Bruto : public WallWalker<BrutoTraits> {
    KILN_COMPONENT(Bruto);
};

}  // namespace nomzo
