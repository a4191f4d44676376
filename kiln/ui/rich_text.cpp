/*
 * Turns a UTF-8 string with colour tags into one record per code point, marked as markup or given
 * a colour. ParseRichText decodes the text, collects well-formed tags with ReadTag, pairs opening
 * and closing ones on a stack, and then walks the text again with a stack of colours. ReadTag
 * leaves the colour value to ParseHexColor, so a bad value makes the whole tag ordinary text.
 * StripRichText runs the same parse and encodes what is not markup, so both agree on what a tag
 * is. The working vectors are kept per thread to reuse their memory, and are refilled in each call
 * that uses them.
 */
#include "kiln/ui/rich_text.h"

#include <cstddef>

#include "kiln/render/font.h"

namespace kiln {

namespace {

// Compares without regard to ASCII case by lowering the text only, so `word` has to be given in
// lower case.
bool StartsWithAt(const std::vector<char32_t>& cps, std::size_t at, std::u32string_view word) {
    if (at + word.size() > cps.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char32_t c = cps[at + i];
        if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
        if (c != word[i]) return false;
    }
    return true;
}

// A tag that is well formed by itself; whether it has a partner is settled later. The colour
// matters only for an opening tag.
struct Tag {
    std::size_t begin;
    std::size_t end;  // one past the '>'
    bool open;
    Color32 color;
};

constexpr std::u32string_view kOpen = U"<color=";
constexpr std::u32string_view kClose = U"</color>";
// Longer than any well-formed opening tag: `<color="#RRGGBBAA">`.
constexpr std::size_t kLongestOpen = 19;

// A well-formed tag starting at `at`, if there is one.
bool ReadTag(const std::vector<char32_t>& cps, std::size_t at, Tag& tag) {
    if (StartsWithAt(cps, at, kClose)) {
        tag = {at, at + kClose.size(), false, {}};
        return true;
    }
    if (!StartsWithAt(cps, at, kOpen)) return false;
    // The limit stops a '<color=' without a '>' from scanning the rest of the text.
    std::size_t gt = at + kOpen.size();
    while (gt < cps.size() && cps[gt] != U'>' && gt - at < kLongestOpen) ++gt;
    if (gt >= cps.size() || cps[gt] != U'>') return false;
    std::size_t v0 = at + kOpen.size();
    std::size_t v1 = gt;
    // Quotes are dropped only as a pair. A single one stays in the value, which then fails as a
    // colour.
    if (v1 - v0 >= 2 && cps[v0] == U'"' && cps[v1 - 1] == U'"') {
        ++v0;
        --v1;
    }
    const std::u32string value(cps.begin() + static_cast<std::ptrdiff_t>(v0),
                               cps.begin() + static_cast<std::ptrdiff_t>(v1));
    Color32 color;
    if (!ParseHexColor(value, color)) return false;
    tag = {at, gt + 1, true, color};
    return true;
}

// The lead byte tells the length, and the bytes after it carry six bits apiece: U+20AC becomes E2
// 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

bool ParseHexColor(std::u32string_view text, Color32& out) {
    // Code points outside ASCII are no digits; narrowed, they fail the check.
    std::string narrow(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A plain cast would keep the low byte, so U+0130 would pass as the digit '0'.
        narrow[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '\0';
    }
    const std::optional<Color32> color = ParseHexColor(narrow);
    if (!color) return false;
    out = *color;
    return true;
}

void ParseRichText(std::string_view utf8, bool richText, std::vector<RichChar>& out) {
    thread_local std::vector<char32_t> cps;
    DecodeUtf8(utf8, cps);
    out.clear();
    out.resize(cps.size());
    for (std::size_t i = 0; i < cps.size(); ++i) out[i].codepoint = cps[i];
    if (!richText) return;

    // Find the tags, then pair them like brackets: only matched pairs count.
    thread_local std::vector<Tag> tags;
    thread_local std::vector<std::size_t> openStack;
    thread_local std::vector<bool> matched;
    tags.clear();
    for (std::size_t i = 0; i < cps.size(); ++i) {
        Tag tag;
        if (cps[i] == U'<' && ReadTag(cps, i, tag)) {
            tags.push_back(tag);
            // Resumes after the '>', as the loop's own step adds the one taken off here.
            i = tag.end - 1;
        }
    }
    if (tags.empty()) return;
    matched.assign(tags.size(), false);
    openStack.clear();
    // A closing tag takes the latest opening tag still waiting. In `<color=A><color=B>x</color>`
    // that is B, so A stays unmatched and is shown literally.
    for (std::size_t t = 0; t < tags.size(); ++t) {
        if (tags[t].open) {
            openStack.push_back(t);
        } else if (!openStack.empty()) {
            matched[openStack.back()] = true;
            matched[t] = true;
            openStack.pop_back();
        }
    }

    // Colour the text between matched pairs; the innermost tag wins.
    thread_local std::vector<Color32> colors;
    colors.clear();
    // Tags were collected in text order, so one index moving forward finds the next matched one.
    std::size_t next = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        while (next < tags.size() && !matched[next]) ++next;
        if (next < tags.size() && tags[next].begin == i) {
            const Tag& tag = tags[next];
            if (tag.open) {
                colors.push_back(tag.color);
            } else {
                // The stack cannot be empty here: a matched closing tag comes after its matched
                // opening tag, which pushed a colour.
                colors.pop_back();
            }
            for (std::size_t k = tag.begin; k < tag.end; ++k) out[k].markup = true;
            i = tag.end - 1;
            ++next;
            continue;
        }
        if (!colors.empty()) {
            out[i].colored = true;
            out[i].color = colors.back();
        }
    }
}

std::string StripRichText(std::string_view utf8) {
    std::vector<RichChar> chars;
    ParseRichText(utf8, true, chars);
    std::string out;
    // Only a hint: a malformed byte may come back as the three bytes of U+FFFD, making the result
    // longer than the input.
    out.reserve(utf8.size());
    for (const RichChar& c : chars) {
        if (!c.markup) AppendUtf8(out, c.codepoint);
    }
    return out;
}

}  // namespace kiln
