#pragma once
// Which maze object shows an actor's interactive effect: its kind and, once
// made, its unique id. Actors keep one per interactive effect in their round
// records so that a resumed round finds the restored object again.
#include <cstdint>

#include "game/round_model/model/interactive_object_type.h"
#include "kiln/data/record.h"

namespace nomzo {

struct InteractiveEffectID {
    EInteractiveObjectType m_eType = EInteractiveObjectType::NULL_;
    std::int32_t m_nID = -1;
};
KILN_RECORD(InteractiveEffectID, m_eType, m_nID)

}  // namespace nomzo
