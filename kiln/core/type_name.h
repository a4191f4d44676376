#pragma once
// Readable C++ type names for messages ("kiln::Camera", "nomzo::Ghost"), and
// the text of a caught exception.
#include <exception>
#include <string>
#include <typeinfo>

namespace kiln {

std::string DemangledTypeName(const std::type_info& type);

// The exception's what(), or a note that it is not a std::exception.
std::string ExceptionText(const std::exception_ptr& exception);

}  // namespace kiln
