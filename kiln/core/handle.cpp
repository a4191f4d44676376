/*
 * Builds the error text out of line, so the Handle template needs only a type and a flag to throw.
 */
#include "kiln/core/handle.h"

#include <string>

#include "kiln/core/type_name.h"

namespace kiln::detail {

void ThrowDeadHandle(const std::type_info& type, bool wasSet) {
    throw DeadHandleError((wasSet ? "handle to a destroyed " : "empty handle to a ") +
                          DemangledTypeName(type) + " used as a live one");
}

}  // namespace kiln::detail
