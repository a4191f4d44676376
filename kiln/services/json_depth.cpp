/*
 * Scans raw text once, byte by byte, keeping only a bracket counter and two string flags, so
 * openers and closers are counted without checking that their kinds match.
 */
#include "kiln/services/json_depth.h"

namespace kiln {

bool JsonNestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The flag covers a single byte: in `\\"` the second backslash clears it, so the quote
            // does end the string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // With a limit of 2, `[[` passes and `[[[` returns here, when the count reaches 3.
                if (++depth > maxDepth) return true;
                break;
            case ']':
            case '}':
                // A stray closer is the parser's to refuse; it must not let
                // a later run of openers pass unseen.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return false;
}

const std::string& JsonTooDeepMessage() {
    // Names kMaxJsonDepth even when the check was given another limit.
    static const std::string message =
        "the document nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return message;
}

}  // namespace kiln
