#pragma once
// Records: plain structs that are saved and loaded as JSON by field name.
//
// A record lists its fields once, beside its definition, in the namespace
// that holds it:
//
//     struct ItemRMSData { int nCount = 0; std::string id; };
//     KILN_RECORD(ItemRMSData, nCount, id)
//
//     struct ShopRMSData : BaseRMSData { std::vector<ItemRMSData> arrItems; };
//     KILN_RECORD_DERIVED(ShopRMSData, BaseRMSData, arrItems)
//
// Writing lists the keys in the order the fields are declared, a derived
// record's base fields first, so saved files diff cleanly and read the way the
// struct does.
//
// Reading is forgiving about shape and strict about types, because save files
// outlive the code that wrote them:
//   - a missing key keeps the value the field already has (for a fresh record,
//     the constructor's default), and unknown keys are ignored;
//   - JSON null keeps the current value too, except for std::optional, where
//     it means "no value";
//   - a value of the wrong type, or an integer that does not fit its field,
//     raises JsonError naming the field path ("arrItems[2].nCount: ...");
//   - nested records are read into the existing object, while lists and maps
//     are replaced as a whole (their new elements start from their defaults).
//
// Supported fields: bool, every integer type (64-bit exact), float, double,
// enumerations (stored as their underlying number), std::string, nested
// records, std::optional, std::vector, std::map<std::string, T> of any of these,
// and any other type nlohmann::json can convert through its own
// to_json/from_json.
//
// Floats are written as the shortest decimal that reads back as the same
// float, so 0.1f is saved as 0.1 and every finite float survives a round trip
// bit for bit. JSON has no NaN or infinity: a non-finite float or double is
// written as null, and so reads back as the field's default.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace kiln {

// The JSON value records are written to. It keeps keys in insertion order,
// which is what makes the written text follow the declaration order.
using Json = nlohmann::ordered_json;

// Any failure to read or write a record: bad JSON text, a value of the wrong
// type, a number out of range, a string that is not UTF-8.
class JsonError : public std::runtime_error {
public:
    // `path` names the field ("arrItems[2].nCount"); empty when the error is
    // about the text as a whole.
    JsonError(const std::string& path, const std::string& problem);

    const std::string& Path() const { return path_; }
    const std::string& Problem() const { return problem_; }

private:
    std::string path_;
    std::string problem_;
};

// The type the record macros use to find a record's fields by argument-
// dependent lookup, so that records in any namespace are found.
template <typename T>
struct RecordTag {};

namespace detail {

struct NoBase {};

struct IgnoreField {
    template <typename F>
    constexpr void operator()(std::string_view, F&) const {}
};

}  // namespace detail

// A type declared with KILN_RECORD or KILN_RECORD_DERIVED.
template <typename T>
concept IsRecord = requires(std::remove_cvref_t<T>& record) {
    KilnVisitRecord(RecordTag<std::remove_cvref_t<T>>{}, record,
                    std::declval<detail::IgnoreField&>());
};

// Calls `visitor(name, field)` for every field of `record`, base fields first,
// in declaration order. A const record gives const fields.
template <typename T, typename Visitor>
requires IsRecord<T>
constexpr void VisitFields(T& record, Visitor&& visitor) {
    KilnVisitRecord(RecordTag<std::remove_const_t<T>>{}, record, visitor);
}

// The field names of a record, base fields first, in declaration order.
template <typename T>
requires IsRecord<T>
constexpr auto RecordFieldNames() {
    return KilnRecordFieldNames(RecordTag<std::remove_cvref_t<T>>{});
}

namespace detail {

// Where a value sits in the document being read; it lives on the stack of the
// reader and is only turned into text when something is wrong.
struct JsonPath {
    enum class Kind : std::uint8_t { Root, Field, Index, Key };

    const JsonPath* parent = nullptr;
    Kind kind = Kind::Root;
    std::string_view name;
    std::size_t index = 0;

    JsonPath Field(std::string_view field) const { return {this, Kind::Field, field, 0}; }
    JsonPath Index(std::size_t i) const { return {this, Kind::Index, {}, i}; }
    JsonPath Key(std::string_view key) const { return {this, Kind::Key, key, 0}; }
    std::string ToString() const;
};

[[noreturn]] void ThrowWrongType(const JsonPath& path, std::string_view expected,
                                 nlohmann::json::value_t got);
[[noreturn]] void ThrowAt(const JsonPath& path, const std::string& problem);
[[noreturn]] void ThrowOutOfRange(const JsonPath& path, std::string_view number,
                                  std::string_view target);
[[noreturn]] void ThrowIntegerOutOfRange(const JsonPath& path, std::string_view number,
                                         std::size_t bits, bool isSigned);
// Wraps an exception from nlohmann's own conversions with the path it met.
[[noreturn]] void RethrowAt(const JsonPath& path, const std::exception& error);

// The shortest decimal that reads back as `value`, held as a double.
double ShortestFloat(float value);
// Whether the double read from a document fits a float without overflowing.
bool FitsFloat(double value);
bool IsValidUtf8(std::string_view text);
[[noreturn]] void ThrowNotUtf8(const JsonPath& path);

nlohmann::json ParseJson(std::string_view text);
std::string DumpJson(const Json& json, bool indented);

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsStringMap : std::false_type {};
template <typename T, typename C, typename A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <typename T>
constexpr bool kIsPlainInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;

template <typename J, typename T>
concept NlohmannWritable = std::is_constructible_v<J, const T&>;
template <typename J, typename T>
concept NlohmannReadable = requires(const J& json, T& value) {
    json.get_to(value);
};

template <typename T>
constexpr bool kUnsupported = false;

template <typename B, typename Self>
using WithConstOf = std::conditional_t<std::is_const_v<Self>, const B, B>;

template <typename Base, typename Self, typename Visitor>
constexpr void VisitBase(Self& self, Visitor& visitor) {
    if constexpr (!std::is_same_v<Base, NoBase>) {
        static_assert(IsRecord<Base>,
                      "KILN_RECORD_DERIVED: the base must be declared with KILN_RECORD");
        static_assert(std::is_base_of_v<Base, std::remove_const_t<Self>>,
                      "KILN_RECORD_DERIVED: the record does not derive from that base");
        VisitFields(static_cast<WithConstOf<Base, Self>&>(self), visitor);
    }
}

// The first name is a placeholder so that a record without fields of its own
// still has a well-formed list.
template <typename Base, std::size_t N>
constexpr auto JoinFieldNames(const std::array<std::string_view, N>& own) {
    if constexpr (std::is_same_v<Base, NoBase>) {
        std::array<std::string_view, N - 1> names{};
        for (std::size_t i = 1; i < N; ++i) names[i - 1] = own[i];
        return names;
    } else {
        const auto base = RecordFieldNames<Base>();
        constexpr std::size_t kBase = std::tuple_size_v<decltype(base)>;
        std::array<std::string_view, kBase + N - 1> names{};
        for (std::size_t i = 0; i < kBase; ++i) names[i] = base[i];
        for (std::size_t i = 1; i < N; ++i) names[kBase + i - 1] = own[i];
        return names;
    }
}

template <std::size_t N>
constexpr bool NamesAreUnique(const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t k = i + 1; k < N; ++k) {
            if (names[i] == names[k]) return false;
        }
    }
    return true;
}

template <typename J, typename T>
void WriteValue(J& out, const T& value, const JsonPath& path);

template <typename J, typename T>
void ReadValue(const J& in, T& value, const JsonPath& path);

template <typename J, typename T>
void WriteValue(J& out, const T& value, const JsonPath& path) {
    if constexpr (IsRecord<T>) {
        out = J::object();
        VisitFields(value, [&out, &path](std::string_view name, const auto& field) {
            WriteValue(out[std::string(name)], field, path.Field(name));
        });
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            WriteValue(out, *value, path);
        } else {
            out = nullptr;
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        out = value;
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (kIsPlainInteger<T>) {
        out = value;
    } else if constexpr (std::is_same_v<T, float>) {
        if (std::isfinite(value)) {
            out = ShortestFloat(value);
        } else {
            out = nullptr;
        }
    } else if constexpr (std::is_same_v<T, double>) {
        if (std::isfinite(value)) {
            out = value;
        } else {
            out = nullptr;
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!IsValidUtf8(value)) ThrowNotUtf8(path);
        out = value;
    } else if constexpr (IsVector<T>::value) {
        out = J::array();
        std::size_t i = 0;
        for (const auto& element : value) {
            J& slot = out.emplace_back();
            WriteValue(slot, element, path.Index(i++));
        }
    } else if constexpr (IsStringMap<T>::value) {
        out = J::object();
        for (const auto& [key, element] : value) {
            if (!IsValidUtf8(key)) ThrowNotUtf8(path.Key(key));
            WriteValue(out[key], element, path.Key(key));
        }
    } else if constexpr (NlohmannWritable<J, T>) {
        out = J(value);
    } else if constexpr (NlohmannWritable<nlohmann::json, T>) {
        // Conversions are often written for nlohmann::json alone.
        out = J(nlohmann::json(value));
    } else {
        static_assert(kUnsupported<T>, "this type cannot be a record field");
    }
}

template <typename T, typename J>
T ReadInteger(const J& in, const JsonPath& path) {
    if (in.is_number_unsigned()) {
        const auto number = in.template get<std::uint64_t>();
        if (!std::in_range<T>(number)) {
            ThrowIntegerOutOfRange(path, std::to_string(number), 8 * sizeof(T),
                                   std::is_signed_v<T>);
        }
        return static_cast<T>(number);
    }
    if (in.is_number_integer()) {
        const auto number = in.template get<std::int64_t>();
        if (!std::in_range<T>(number)) {
            ThrowIntegerOutOfRange(path, std::to_string(number), 8 * sizeof(T),
                                   std::is_signed_v<T>);
        }
        return static_cast<T>(number);
    }
    ThrowWrongType(path, "integer", in.type());
}

template <typename J, typename T>
void ReadValue(const J& in, T& value, const JsonPath& path) {
    if (in.is_null()) {
        if constexpr (IsOptional<T>::value) value.reset();
        return;
    }
    if constexpr (IsRecord<T>) {
        if (!in.is_object()) ThrowWrongType(path, "object", in.type());
        VisitFields(value, [&in, &path](std::string_view name, auto& field) {
            const auto found = in.find(name);
            if (found != in.end()) ReadValue(*found, field, path.Field(name));
        });
    } else if constexpr (IsOptional<T>::value) {
        if (!value) value.emplace();
        ReadValue(in, *value, path);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) ThrowWrongType(path, "boolean", in.type());
        value = in.template get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(in, path));
    } else if constexpr (kIsPlainInteger<T>) {
        value = ReadInteger<T>(in, path);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!in.is_number()) ThrowWrongType(path, "number", in.type());
        const auto number = in.template get<double>();
        if (!FitsFloat(number)) ThrowOutOfRange(path, in.dump(), "float");
        value = static_cast<float>(number);
    } else if constexpr (std::is_same_v<T, double>) {
        if (!in.is_number()) ThrowWrongType(path, "number", in.type());
        value = in.template get<double>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) ThrowWrongType(path, "string", in.type());
        value = in.template get_ref<const std::string&>();
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array()) ThrowWrongType(path, "array", in.type());
        T elements;
        elements.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            typename T::value_type element{};
            ReadValue(in[i], element, path.Index(i));
            elements.push_back(std::move(element));
        }
        value = std::move(elements);
    } else if constexpr (IsStringMap<T>::value) {
        if (!in.is_object()) ThrowWrongType(path, "object", in.type());
        T elements;
        for (auto it = in.begin(); it != in.end(); ++it) {
            typename T::mapped_type element{};
            ReadValue(it.value(), element, path.Key(it.key()));
            elements.emplace(it.key(), std::move(element));
        }
        value = std::move(elements);
    } else if constexpr (NlohmannReadable<J, T>) {
        try {
            in.get_to(value);
        } catch (const nlohmann::json::exception& error) {
            RethrowAt(path, error);
        }
    } else if constexpr (NlohmannReadable<nlohmann::json, T>) {
        try {
            nlohmann::json(in).get_to(value);
        } catch (const nlohmann::json::exception& error) {
            RethrowAt(path, error);
        }
    } else {
        static_assert(kUnsupported<T>, "this type cannot be a record field");
    }
}

}  // namespace detail

// The JSON of a record (or of any supported field value). Pass nlohmann::json
// as `J` when sorted keys are wanted instead of declaration order.
template <typename J = Json, typename T>
J ToJson(const T& value) {
    J out;
    detail::WriteValue(out, value, detail::JsonPath{});
    return out;
}

// Reads `json` into `value` field by field; see the top of this file for what
// missing keys, nulls and unknown keys do. When it throws, `value` may hold
// some of the new fields; ReadRecordInto does not have that problem.
template <typename J, typename T>
void FromJson(const J& json, T& value) {
    detail::ReadValue(json, value, detail::JsonPath{});
}

// The text of a record: compact (no spaces) or indented by four spaces.
template <typename T>
std::string WriteRecord(const T& record, bool indented = false) {
    return detail::DumpJson(ToJson(record), indented);
}

// Reads the text of a record into `record`. A record's text must be a JSON
// object. On error `record` is left as it was.
template <typename T>
void ReadRecordInto(std::string_view text, T& record) {
    const nlohmann::json json = detail::ParseJson(text);
    if constexpr (IsRecord<T>) {
        if (!json.is_object()) detail::ThrowWrongType(detail::JsonPath{}, "object", json.type());
    }
    if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
        T copy = record;
        FromJson(json, copy);
        record = std::move(copy);
    } else {
        FromJson(json, record);
    }
}

// A fresh record read from its text: fields the text lacks keep their
// defaults.
template <typename T>
T ReadRecord(std::string_view text) {
    T record{};
    ReadRecordInto(text, record);
    return record;
}

}  // namespace kiln

// Declares `Type` a record whose fields are the names that follow. Put it in
// the namespace of `Type`, after its definition; the fields must be public.
#define KILN_RECORD(Type, ...) KILN_RECORD_IMPL_(Type, ::kiln::detail::NoBase, __VA_ARGS__)

// Declares a record that derives from the record `Base`; its JSON holds the
// base fields first, then the fields named here.
#define KILN_RECORD_DERIVED(Type, Base, ...) KILN_RECORD_IMPL_(Type, Base, __VA_ARGS__)

// The functions are found by argument-dependent lookup through RecordTag<Type>,
// which is why the macro works in any namespace and needs no specialisation
// inside `kiln`. The to_json/from_json pair lets nlohmann convert records too
// (`json.get<Type>()`), with the same rules.
#define KILN_RECORD_IMPL_(Type, Base, ...)                                                         \
    template <typename KilnSelf_, typename KilnVisitor_>                                           \
    constexpr void KilnVisitRecord(::kiln::RecordTag<Type>, KilnSelf_& kilnSelf_,                  \
                                   KilnVisitor_& kilnVisit_) {                                     \
        static_assert(::std::is_same_v<::std::remove_const_t<KilnSelf_>, Type>);                   \
        ::kiln::detail::VisitBase<Base>(kilnSelf_, kilnVisit_);                                    \
        KILN_PP_FOR_EACH_(KILN_RECORD_VISIT_, __VA_ARGS__)                                         \
    }                                                                                              \
    constexpr auto KilnRecordFieldNames(::kiln::RecordTag<Type>) {                                 \
        return ::kiln::detail::JoinFieldNames<Base>(::std::to_array<::std::string_view>(           \
            {"" KILN_PP_FOR_EACH_(KILN_RECORD_NAME_, __VA_ARGS__)}));                              \
    }                                                                                              \
    static_assert(::kiln::detail::NamesAreUnique(KilnRecordFieldNames(::kiln::RecordTag<Type>{})), \
                  "KILN_RECORD(" #Type                                                             \
                  "): two fields share a name, counting the base record's fields");                \
    template <typename KilnJson_>                                                                  \
    void to_json(KilnJson_& kilnJson_, const Type& kilnRecord_) {                                  \
        kilnJson_ = ::kiln::ToJson<KilnJson_>(kilnRecord_);                                        \
    }                                                                                              \
    template <typename KilnJson_>                                                                  \
    void from_json(const KilnJson_& kilnJson_, Type& kilnRecord_) {                                \
        ::kiln::FromJson(kilnJson_, kilnRecord_);                                                  \
    }

#define KILN_RECORD_VISIT_(field) kilnVisit_(#field, kilnSelf_.field);
#define KILN_RECORD_NAME_(field) , #field

// Applies `macro` to each argument, up to 256 of them. Every extra rescan of
// KILN_PP_EXPAND_ unrolls one more step of the loop.
#define KILN_PP_PARENS_ ()
#define KILN_PP_EXPAND_(...) \
    KILN_PP_EXPAND4_(KILN_PP_EXPAND4_(KILN_PP_EXPAND4_(KILN_PP_EXPAND4_(__VA_ARGS__))))
#define KILN_PP_EXPAND4_(...) \
    KILN_PP_EXPAND3_(KILN_PP_EXPAND3_(KILN_PP_EXPAND3_(KILN_PP_EXPAND3_(__VA_ARGS__))))
#define KILN_PP_EXPAND3_(...) \
    KILN_PP_EXPAND2_(KILN_PP_EXPAND2_(KILN_PP_EXPAND2_(KILN_PP_EXPAND2_(__VA_ARGS__))))
#define KILN_PP_EXPAND2_(...) \
    KILN_PP_EXPAND1_(KILN_PP_EXPAND1_(KILN_PP_EXPAND1_(KILN_PP_EXPAND1_(__VA_ARGS__))))
#define KILN_PP_EXPAND1_(...) __VA_ARGS__
#define KILN_PP_FOR_EACH_(macro, ...) \
    __VA_OPT__(KILN_PP_EXPAND_(KILN_PP_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define KILN_PP_FOR_EACH_STEP_(macro, first, ...) \
    macro(first) __VA_OPT__(KILN_PP_FOR_EACH_AGAIN_ KILN_PP_PARENS_(macro, __VA_ARGS__))
#define KILN_PP_FOR_EACH_AGAIN_() KILN_PP_FOR_EACH_STEP_
