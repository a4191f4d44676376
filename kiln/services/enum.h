#pragma once
// Enumerations that know their constants' names. The list is written once:
//
//     KILN_ENUM(ELogicEventType, int, NONE = 0, INPUT_DONE = 1, ...)
//
// defines `enum class ELogicEventType : int { NONE = 0, INPUT_DONE = 1, ... }`
// exactly as written, plus what the queries below need. Inside a class or
// struct use KILN_NESTED_ENUM instead. Values may be negative, sparse, left out
// (previous + 1, from 0) or computed from earlier constants (`B = A | 4`);
// refer to an earlier constant by its plain name, as inside any enum. A
// trailing comma after the last constant is not accepted.
//
// Nothing is generated per constant. The same list is repeated as the members
// of a struct of counting objects, so the compiler's own rules give each
// value; constructing that struct once, at first use, records them, and the
// names come from the stringised list. An enum of a few hundred constants
// costs one string literal and one small struct.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/core.h>

namespace kiln {
namespace enum_detail {

// The names in "A = 1, B, C = (A + B)", in order. Commas inside brackets or
// character literals do not split.
std::vector<std::string_view> ParseNames(std::string_view list);

template <typename U>
struct Collector {
    std::vector<U> values;
    Collector* outer = current;
    static inline thread_local Collector* current = nullptr;

    Collector() { current = this; }
    ~Collector() { current = outer; }
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;
};

// Stands in for one constant while the list is evaluated as a declaration:
// `Slot<int> A = 1, B, C = A + B;` computes what the enum does and records it.
template <typename U>
class Slot {
public:
    Slot() : value_(Next()) { Record(); }
    Slot(U value) : value_(value) { Record(); }  // NOLINT(google-explicit-constructor)
    Slot(const Slot& other) : value_(other.value_) { Record(); }
    Slot& operator=(const Slot&) = delete;
    operator U() const { return value_; }  // NOLINT(google-explicit-constructor)

private:
    static U Next() {
        const auto& values = Collector<U>::current->values;
        return values.empty() ? U{0} : static_cast<U>(values.back() + 1);
    }
    void Record() const { Collector<U>::current->values.push_back(value_); }

    U value_;
};

template <typename E>
struct Table {
    std::vector<std::string_view> names;  // declaration order
    std::vector<E> values;                // declaration order
    std::vector<std::size_t> byValue;     // indices, by value then declaration
    std::vector<std::size_t> byName;      // indices, by name
};

template <typename E>
Table<E> BuildTable(std::string_view list, const std::vector<std::underlying_type_t<E>>& raw) {
    Table<E> table;
    table.names = ParseNames(list);
    // Both come from the same token list, so they always agree; the guard
    // only keeps a surprise from reading out of bounds.
    const std::size_t n = std::min(table.names.size(), raw.size());
    table.names.resize(n);
    table.values.reserve(n);
    for (std::size_t i = 0; i < n; ++i) table.values.push_back(static_cast<E>(raw[i]));
    table.byValue.resize(n);
    table.byName.resize(n);
    for (std::size_t i = 0; i < n; ++i) table.byValue[i] = table.byName[i] = i;
    // Ties go to the earlier constant, which EnumName reports for an alias.
    std::sort(table.byValue.begin(), table.byValue.end(), [&](std::size_t a, std::size_t b) {
        return raw[a] < raw[b] || (raw[a] == raw[b] && a < b);
    });
    std::sort(table.byName.begin(), table.byName.end(),
              [&](std::size_t a, std::size_t b) { return table.names[a] < table.names[b]; });
    return table;
}

// Whether an integer of any type fits in `To`, without the traps of mixed
// signed/unsigned comparison (and allowing the char types std::in_range refuses).
template <typename To, typename From>
constexpr bool FitsIn(From v) {
    static_assert(std::is_integral_v<To> && std::is_integral_v<From>);
    if constexpr (std::is_signed_v<From>) {
        if (v < 0) {
            if constexpr (!std::is_signed_v<To>) {
                return false;
            } else {
                return static_cast<long long>(v) >=
                       static_cast<long long>(std::numeric_limits<To>::min());
            }
        }
    }
    return static_cast<unsigned long long>(v) <=
           static_cast<unsigned long long>(std::numeric_limits<To>::max());
}

}  // namespace enum_detail

template <typename E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E e) {
    typename decltype(KilnEnumInfo(e))::Enum;
};

template <ReflectedEnum E>
const enum_detail::Table<E>& EnumTable() {
    using Info = decltype(KilnEnumInfo(std::declval<E>()));
    static const enum_detail::Table<E> table =
        enum_detail::BuildTable<E>(Info::kList, Info::Collect());
    return table;
}

// The name of the first constant with this value; empty when none has it.
template <ReflectedEnum E>
std::string_view EnumName(E value) {
    const auto& t = EnumTable<E>();
    auto it = std::lower_bound(t.byValue.begin(), t.byValue.end(), value,
                               [&](std::size_t i, E v) { return t.values[i] < v; });
    if (it == t.byValue.end() || t.values[*it] != value) return {};
    return t.names[*it];
}

// The name with its letters in lower case ("Float" gives "float"), for
// messages that name a kind in prose; empty when no constant has the value.
template <ReflectedEnum E>
std::string EnumNameLower(E value) {
    std::string name(EnumName(value));
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

// The constant of this exact (case-sensitive) name.
template <ReflectedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    const auto& t = EnumTable<E>();
    auto it = std::lower_bound(t.byName.begin(), t.byName.end(), name,
                               [&](std::size_t i, std::string_view n) { return t.names[i] < n; });
    if (it == t.byName.end() || t.names[*it] != name) return std::nullopt;
    return t.values[*it];
}

// The constant with this value, for integers read from outside.
template <ReflectedEnum E, std::integral I>
std::optional<E> EnumFromValue(I value) {
    using U = std::underlying_type_t<E>;
    if (!enum_detail::FitsIn<U>(value)) return std::nullopt;
    const E e = static_cast<E>(static_cast<U>(value));
    if (EnumName(e).empty()) return std::nullopt;
    return e;
}

template <ReflectedEnum E, std::integral I>
bool EnumContains(I value) {
    return EnumFromValue<E>(value).has_value();
}

// Every constant in declaration order, aliases included.
template <ReflectedEnum E>
std::span<const E> EnumValues() {
    return EnumTable<E>().values;
}

template <ReflectedEnum E>
std::span<const std::string_view> EnumNames() {
    return EnumTable<E>().names;
}

// The number of constants declared, aliases included.
template <ReflectedEnum E>
std::size_t EnumCount() {
    return EnumTable<E>().values.size();
}

}  // namespace kiln

// Formats a constant by its name, or by its number when no constant has it.
template <kiln::ReflectedEnum E>
struct fmt::formatter<E> : fmt::formatter<std::string_view> {
    template <typename Context>
    auto format(E value, Context& ctx) const {
        const std::string_view name = kiln::EnumName(value);
        if (name.empty()) {
            return fmt::format_to(
                ctx.out(), "{}",
                static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
        }
        return fmt::formatter<std::string_view>::format(name, ctx);
    }
};

// The list is replayed as the data members of `Slots`, in order, so the
// compiler works out each value just as it does for the enum; members also
// shadow nothing, which locals would.
#define KILN_ENUM_DETAIL_INFO(Name, Underlying, ...)              \
    struct KilnEnumInfo_##Name {                                  \
        using Enum = Name;                                        \
        static constexpr std::string_view kList = #__VA_ARGS__;   \
        struct Slots {                                            \
            ::kiln::enum_detail::Slot<Underlying> __VA_ARGS__;    \
        };                                                        \
        static std::vector<Underlying> Collect() {                \
            ::kiln::enum_detail::Collector<Underlying> collector; \
            [[maybe_unused]] const Slots slots{};                 \
            return std::move(collector.values);                   \
        }                                                         \
    }

#define KILN_ENUM(Name, Underlying, ...)                  \
    enum class Name : Underlying { __VA_ARGS__ };         \
    KILN_ENUM_DETAIL_INFO(Name, Underlying, __VA_ARGS__); \
    KilnEnumInfo_##Name KilnEnumInfo(Name)

#define KILN_NESTED_ENUM(Name, Underlying, ...)           \
    enum class Name : Underlying { __VA_ARGS__ };         \
    KILN_ENUM_DETAIL_INFO(Name, Underlying, __VA_ARGS__); \
    friend KilnEnumInfo_##Name KilnEnumInfo(Name)
