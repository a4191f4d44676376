/*
 * Recovers the constant names from an enum's stringised list in one pass, splitting at commas
 * outside brackets and literals and keeping the first identifier of each piece.
 */
#include "kiln/services/enum.h"

namespace kiln::enum_detail {

namespace {

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string_view LeadingIdentifier(std::string_view item) {
    std::size_t begin = 0;
    while (begin < item.size() && !IsIdentifierChar(item[begin])) ++begin;
    std::size_t end = begin;
    while (end < item.size() && IsIdentifierChar(item[end])) ++end;
    return item.substr(begin, end - begin);
}

}  // namespace

// The returned views point into `list`, so its characters must outlive them.
std::vector<std::string_view> ParseNames(std::string_view list) {
    std::vector<std::string_view> names;
    int depth = 0;
    std::size_t itemStart = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (c == '\'' && (i == 0 || !IsIdentifierChar(list[i - 1]))) {
            // A character literal; a quote after a digit is a digit separator.
            for (++i; i < list.size() && list[i] != '\''; ++i) {
                // Steps over the escaped character, so the middle quote of '\'' does not end the
                // literal.
                if (list[i] == '\\') ++i;
            }
        } else if (c == '"') {
            for (++i; i < list.size() && list[i] != '"'; ++i) {
                if (list[i] == '\\') ++i;
            }
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 0) {
            names.push_back(LeadingIdentifier(list.substr(itemStart, i - itemStart)));
            itemStart = i + 1;
        }
    }
    // No comma follows the final item. An empty one is dropped, so an empty list yields no names.
    const std::string_view last = LeadingIdentifier(list.substr(std::min(itemStart, list.size())));
    if (!last.empty()) names.push_back(last);
    return names;
}

}  // namespace kiln::enum_detail
