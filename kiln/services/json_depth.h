#pragma once
// How deep a JSON text nests, found before it is parsed. The parser itself
// copes with any depth, but a document is copied and walked recursively
// afterwards, so a hostile one nested a hundred thousand levels deep would
// overflow the stack there. No document of ours comes near the limit.
#include <string>
#include <string_view>

namespace kiln {

inline constexpr int kMaxJsonDepth = 512;

// True when `text` opens more than `maxDepth` arrays and objects inside one
// another (brackets inside strings do not count). Linear, and stops at the
// first level past the limit.
bool JsonNestsDeeperThan(std::string_view text, int maxDepth = kMaxJsonDepth);

// The message for such a document, naming the limit.
const std::string& JsonTooDeepMessage();

}  // namespace kiln
