#pragma once
// One hat the player owns or not, as the progress record keeps it.
#include "game/progression/game_type.h"
#include "kiln/data/record.h"

namespace nomzo {

struct HatInventory {
    EHatType m_eHatType = EHatType::HAT_NONE;
    // -1 locked; 0 or more the unlocked level, an index into the hat's levels.
    int m_nHatLevelUnlocked = -1;
};
KILN_RECORD(HatInventory, m_eHatType, m_nHatLevelUnlocked)

}  // namespace nomzo
