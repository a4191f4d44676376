/*
 * Turns runtime type information and captured exceptions into text for messages, falling back to
 * the raw name or a fixed phrase.
 */
#include "kiln/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace kiln {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it is released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(type.name());
}

std::string ExceptionText(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

}  // namespace kiln
