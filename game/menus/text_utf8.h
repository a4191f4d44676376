#pragma once
// Texts count characters as the engine lays them out: one per code point of
// the UTF-8 string.
#include <algorithm>
#include <string_view>

namespace nomzo {

inline int CodePointCount(std::string_view utf8) {
    return static_cast<int>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace nomzo
