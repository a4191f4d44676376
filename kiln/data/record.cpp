#include "kiln/data/record.h"
#include "kiln/services/json_depth.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <system_error>

namespace kiln {

namespace {

std::string JoinPathAndProblem(const std::string& path, const std::string& problem) {
    return path.empty() ? problem : path + ": " + problem;
}

// nlohmann prefixes its messages with "[json.exception.<kind>.<id>] ", which
// says nothing to someone reading a log about a broken save file.
std::string WithoutExceptionId(const char* what) {
    std::string_view text(what);
    if (text.starts_with("[json.exception.")) {
        const auto end = text.find("] ");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return std::string(text);
}

std::string_view DescribeType(nlohmann::json::value_t type) {
    using Type = nlohmann::json::value_t;
    switch (type) {
        case Type::null:
            return "null";
        case Type::object:
            return "object";
        case Type::array:
            return "array";
        case Type::string:
            return "string";
        case Type::boolean:
            return "boolean";
        case Type::number_integer:
        case Type::number_unsigned:
            return "integer";
        case Type::number_float:
            return "number";
        case Type::binary:
            return "binary";
        case Type::discarded:
            return "discarded";
    }
    return "unknown";
}

}  // namespace

JsonError::JsonError(const std::string& path, const std::string& problem)
    : std::runtime_error(JoinPathAndProblem(path, problem)), path_(path), problem_(problem) {}

namespace detail {

std::string JsonPath::ToString() const {
    std::vector<const JsonPath*> chain;
    for (const JsonPath* node = this; node != nullptr; node = node->parent) {
        if (node->kind != Kind::Root) chain.push_back(node);
    }
    if (chain.empty()) return "(root)";
    std::reverse(chain.begin(), chain.end());
    std::string text;
    for (const JsonPath* node : chain) {
        switch (node->kind) {
            case Kind::Root:
                break;
            case Kind::Field:
                if (!text.empty()) text += '.';
                text += node->name;
                break;
            case Kind::Index:
                text += '[';
                text += std::to_string(node->index);
                text += ']';
                break;
            case Kind::Key:
                // Quoted, since a map key may hold dots, brackets or spaces.
                text += '[';
                text += nlohmann::json(std::string(node->name))
                            .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                text += ']';
                break;
        }
    }
    return text;
}

void ThrowAt(const JsonPath& path, const std::string& problem) {
    throw JsonError(path.ToString(), problem);
}

void ThrowWrongType(const JsonPath& path, std::string_view expected, nlohmann::json::value_t got) {
    ThrowAt(path, "expected " + std::string(expected) + ", got " + std::string(DescribeType(got)));
}

void ThrowOutOfRange(const JsonPath& path, std::string_view number, std::string_view target) {
    ThrowAt(path, std::string(number) + " is out of range for " + std::string(target));
}

void ThrowIntegerOutOfRange(const JsonPath& path, std::string_view number, std::size_t bits,
                            bool isSigned) {
    ThrowOutOfRange(
        path, number,
        "a " + std::to_string(bits) + (isSigned ? "-bit signed" : "-bit unsigned") + " integer");
}

void RethrowAt(const JsonPath& path, const std::exception& error) {
    ThrowAt(path, WithoutExceptionId(error.what()));
}

double ShortestFloat(float value) {
    // to_chars without a precision gives the shortest text that reads back as
    // the same float; held as a double, it prints as that same short text.
    // A reader sees only the double, though, and rounding the text to a double
    // and then to a float can land on the neighbouring float: of all finite
    // floats, only +-7.038531e-26 do. Those keep their exact value, which
    // always narrows back, at the price of a long text.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof(text), value);
    double shortest = 0.0;
    std::from_chars(text, written.ptr, shortest);
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

bool FitsFloat(double value) {
    // Anything below halfway between FLT_MAX and the next power of two still
    // rounds to FLT_MAX; from there on it would become infinity.
    static const double kLimit = std::ldexp(2.0 - std::ldexp(1.0, -24), FLT_MAX_EXP - 1);
    return std::fabs(value) < kLimit;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
        } else {
            return false;
        }
        if (size - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (next < min || next > max) return false;
        }
        i += length;
    }
    return true;
}

void ThrowNotUtf8(const JsonPath& path) {
    ThrowAt(path, "string is not valid UTF-8");
}

nlohmann::json ParseJson(std::string_view text) {
    if (JsonNestsDeeperThan(text)) throw JsonError({}, JsonTooDeepMessage());
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        throw JsonError({}, "invalid JSON: " + WithoutExceptionId(error.what()));
    }
}

std::string DumpJson(const Json& json, bool indented) {
    try {
        return indented ? json.dump(4) : json.dump();
    } catch (const nlohmann::json::exception& error) {
        // Only reached for strings that came in through nlohmann's own
        // conversions; ours are checked while the JSON is built.
        throw JsonError({}, "cannot write JSON: " + WithoutExceptionId(error.what()));
    }
}

}  // namespace detail

}  // namespace kiln
