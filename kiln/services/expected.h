#pragma once
// The one shape of a call that can fail across a module boundary: a value, or
// an Error that says where the failure happened and what it was. Exceptions
// stay inside parsers, where they carry a field path; at the boundary they
// become an Error.
//
//   kiln::Expected<MazeData> LoadMaze(std::string_view name);
//   auto maze = LoadMaze("classic_1");
//   if (!maze) { KILN_LOG_ERROR("{}", maze.error().Describe()); return; }
//   Use(*maze);
//
// Expected<void> is a call that returns nothing but can fail.
#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace kiln {

struct Error {
    // The place: a file, asset, object path or operation ("classic_1.json",
    // "LevelManager.LoadFromSave").
    std::string where;
    // What went wrong there, with the field when there is one ("m_nWidth: 0 is
    // not a width").
    std::string what;

    // "where: what", or just the half that is set.
    std::string Describe() const {
        if (where.empty()) return what;
        if (what.empty()) return where;
        return where + ": " + what;
    }

    // The same failure seen one level further out ("bundle game_1" around
    // "classic_1.json: ..."): the outer place is prefixed to this one.
    Error Within(std::string outer) const {
        return {where.empty() ? std::move(outer) : std::move(outer) + " / " + where, what};
    }
};

// Tag to build a failed Expected: `return kiln::Unexpected{"Loader", "no such maze"};`
struct Unexpected {
    Error error;
    Unexpected(Error e) : error(std::move(e)) {}
    Unexpected(std::string where, std::string what) : error{std::move(where), std::move(what)} {}
};

template <typename T>
class [[nodiscard]] Expected {
public:
    using value_type = T;

    template <typename U = T>
    requires std::is_constructible_v<T, U&&> &&
        (!std::is_same_v<std::remove_cvref_t<U>, Expected>)&&(
            !std::is_same_v<std::remove_cvref_t<U>, Unexpected>)Expected(U&& value)
        : state_(std::in_place_index<0>, std::forward<U>(value)) {}
    Expected(Unexpected failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() & {
        assert(has_value());
        return std::get<0>(state_);
    }
    const T& value() const& {
        assert(has_value());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(has_value());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    template <typename U>
    T value_or(U&& fallback) const& {
        return has_value() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

    const Error& error() const {
        assert(!has_value());
        return std::get<1>(state_);
    }

private:
    std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Expected<void> {
public:
    using value_type = void;

    Expected() = default;
    Expected(Unexpected failure) : error_(std::move(failure.error)), failed_(true) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }
    const Error& error() const {
        assert(failed_);
        return error_;
    }

private:
    Error error_;
    bool failed_ = false;
};

}  // namespace kiln
