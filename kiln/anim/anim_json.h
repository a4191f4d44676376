/*
 * Reads JSON values into C++ types and reports each failure with the path of the value at fault.
 * Callers carry a path down the document and extend it with Field and Index. The As functions
 * check one value; String, Float and Bool look a member up first and use the fallback only if it
 * is absent or null. A member that is present with the wrong type is an error and never falls
 * back.
 */
#pragma once
// Reading the animation documents: typed reads of optional and required
// members that fail with a JsonError naming the field ("states[2].speed").
// Internal to kiln/anim.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "kiln/data/record.h"

namespace kiln::anim_json {

using nlohmann::json;

// At the top level the path is empty and the key stands alone, without a leading dot: "speed", but
// "states[2].speed" below Index("states", 2).
inline std::string Field(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

inline std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Because this never returns, callers can use a value straight after their check, as Required does
// with its pointer.
[[noreturn]] inline void Fail(const std::string& path, const std::string& problem) {
    throw JsonError(path, problem);
}

inline const char* TypeName(const json& value) {
    return value.type_name();
}

inline void ExpectObject(const json& value, const std::string& path) {
    if (!value.is_object()) Fail(path, std::string("expected an object, got ") + TypeName(value));
}

// The member, or null when it is absent or JSON null.
inline const json* Member(const json& object, std::string_view key) {
    // On a value that is not an object, find gives end(), so the member looks absent; ExpectObject
    // is what tells the two apart.
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// JSON null counts as missing too. The reference points into the object, so it is valid only as
// long as the object is.
inline const json& Required(const json& object, std::string_view key, const std::string& path) {
    const json* v = Member(object, key);
    if (!v) Fail(Field(path, key), "missing");
    return *v;
}

inline std::string AsString(const json& value, const std::string& path) {
    if (!value.is_string()) Fail(path, std::string("expected a string, got ") + TypeName(value));
    // The type check above must come first, or get_ref would throw the library's own error,
    // without the path.
    const auto& s = value.get_ref<const std::string&>();
    if (!detail::IsValidUtf8(s)) Fail(path, "not valid UTF-8");
    return s;
}

inline float AsFloat(const json& value, const std::string& path) {
    if (!value.is_number()) Fail(path, std::string("expected a number, got ") + TypeName(value));
    const double d = value.get<double>();
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    // The check precedes the cast because converting a double beyond float's range is undefined.
    if (!(d >= -static_cast<double>(std::numeric_limits<float>::max()) &&
          d <= static_cast<double>(std::numeric_limits<float>::max()))) {
        Fail(path, "number out of range");
    }
    return static_cast<float>(d);
}

// Only numbers stored as integers pass: 2 is accepted, while 2.0 is refused.
inline int AsInt(const json& value, const std::string& path) {
    if (!value.is_number_integer()) {
        Fail(path, std::string("expected an integer, got ") + TypeName(value));
    }
    // Unsigned values are compared unsigned, since the largest 64-bit value read as signed would
    // turn into -1 and slip through.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            Fail(path, "integer out of range");
        }
        return static_cast<int>(value.get<std::uint64_t>());
    }
    const std::int64_t i = value.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        Fail(path, "integer out of range");
    }
    return static_cast<int>(i);
}

inline bool AsBool(const json& value, const std::string& path) {
    if (!value.is_boolean()) Fail(path, std::string("expected a bool, got ") + TypeName(value));
    return value.get<bool>();
}

inline std::string String(const json& object, std::string_view key, const std::string& path,
                          std::string fallback = {}) {
    const json* v = Member(object, key);
    return v ? AsString(*v, Field(path, key)) : std::move(fallback);
}

inline float Float(const json& object, std::string_view key, const std::string& path,
                   float fallback) {
    const json* v = Member(object, key);
    return v ? AsFloat(*v, Field(path, key)) : fallback;
}

inline bool Bool(const json& object, std::string_view key, const std::string& path, bool fallback) {
    const json* v = Member(object, key);
    return v ? AsBool(*v, Field(path, key)) : fallback;
}

// An array member, or an empty one when it is absent.
inline const json& Array(const json& object, std::string_view key, const std::string& path) {
    // Being static, the empty array outlives the call, so returning a reference to it is valid.
    static const json kEmpty = json::array();
    const json* v = Member(object, key);
    if (!v) return kEmpty;
    if (!v->is_array()) {
        Fail(Field(path, key), std::string("expected an array, got ") + TypeName(*v));
    }
    return *v;
}

}  // namespace kiln::anim_json
