/*
 * Gives a kind's enumerator name, with NULL_ spelled without its trailing underscore.
 */
#include "game/round_model/model/interactive_object_type.h"

namespace nomzo {

std::string_view InteractiveObjectTypeName(EInteractiveObjectType kind) {
    if (kind == EInteractiveObjectType::NULL_) return "NULL";
    return kiln::EnumName(kind);
}

}  // namespace nomzo
