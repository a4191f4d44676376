#pragma once
// Weak references to engine objects. An engine object owns a liveness token;
// a handle keeps only a weak reference to it, so once the object is destroyed
// every handle to it reads as empty instead of dangling.
//
// The rule: store a Handle; a raw pointer lives for one call and never across
// a `co_await` (or a frame). After a wait, look the target up again through
// its handle (or by name) and test it.
//
// `Get()` and `bool` test; `->` and `*` expect a live target. On a handle to
// a destroyed or absent target they throw a DeadHandleError naming the
// target's type, instead of dereferencing null: inside a frame call or a
// routine the engine logs it with the component and object it happened in,
// and ends only that call.
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

namespace kiln {

class DeadHandleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {
// Throws DeadHandleError: "handle to a destroyed <type>" (or "empty handle").
[[noreturn]] void ThrowDeadHandle(const std::type_info& type, bool wasSet);
}  // namespace detail

// The token an object hands out to its handles. Destroying the object resets
// the token, which empties every handle at once.
class Liveness {
public:
    Liveness() : token_(std::make_shared<char>(0)) {}
    Liveness(const Liveness&) = delete;
    Liveness& operator=(const Liveness&) = delete;

    std::weak_ptr<const void> Watch() const { return token_; }
    bool Alive() const { return token_ != nullptr; }
    void Kill() { token_.reset(); }

private:
    std::shared_ptr<const void> token_;
};

// A weak reference that knows when its target has gone. Every target type
// derives from `Object`, which carries the token.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Handle(T* target)          // NOLINT(google-explicit-constructor)
        : target_(target), watch_(target ? target->LivenessToken() : std::weak_ptr<const void>{}) {}

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other)  // NOLINT(google-explicit-constructor)
        : Handle(other.Get()) {}

    // The target, or null when there was none or it has been destroyed.
    T* Get() const { return watch_.expired() ? nullptr : target_; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset() { *this = Handle(); }

private:
    T* Checked() const {
        T* target = Get();
        if (!target) detail::ThrowDeadHandle(typeid(T), target_ != nullptr);
        return target;
    }

    T* target_ = nullptr;
    std::weak_ptr<const void> watch_;
};

template <typename T>
Handle<T> MakeHandle(T* target) {
    return Handle<T>(target);
}

}  // namespace kiln
