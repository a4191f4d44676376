#pragma once
// The rich-text markup of UI texts: colour tags.
//
//     plain <color=#ff8000>orange <color=#00ff0080>half-green</color></color> plain
//
// A tag is `<color=#RRGGBB>` or `<color=#RRGGBBAA>` (hex digits of either
// case, the value optionally in double quotes) and ends at the matching
// `</color>`; tags nest. Markup that is not a well-formed, matched tag is
// ordinary text and is shown literally: an unknown or misspelt tag, a bad
// colour value, an opening tag that is never closed and a closing tag that
// closes nothing.
//
// Parsing keeps every code point of the string, in order, so that character
// indices of the string stay valid: the characters of the tags themselves
// are marked as markup, and the generator gives them zero-size quads.
#include <string>
#include <string_view>
#include <vector>

#include "kiln/core/math.h"
#include "kiln/render/texture.h"

namespace kiln {

struct RichChar {
    char32_t codepoint = 0;
    bool markup = false;   // part of a tag: takes no room and draws nothing
    bool colored = false;  // inside a colour tag
    Color32 color;         // the innermost tag's colour when colored
};

// Decodes UTF-8 (a malformed sequence becomes U+FFFD) and marks the tags.
// Without `richText` every character is plain text.
void ParseRichText(std::string_view utf8, bool richText, std::vector<RichChar>& out);

// "#RRGGBB" or "#RRGGBBAA"; false (and `out` untouched) for anything else.
bool ParseHexColor(std::u32string_view text, Color32& out);

// The text as shown: the string without its well-formed tags.
std::string StripRichText(std::string_view utf8);

}  // namespace kiln
