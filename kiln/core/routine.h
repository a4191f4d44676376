#pragma once
// Routines: C++20 coroutines that run on a component and step across frames.
//
//   kiln::Routine Blinker::Blink() {
//       while (true) {
//           renderer->SetVisible(!renderer->visible());
//           co_await kiln::WaitSeconds(0.5f);
//       }
//   }
//   StartRoutine(Blink(), "blink");
//
// A routine can wait for:
//   NextFrame()          the Routines phase of the next frame
//   EndOfFrame()         the EndOfFrame phase of this frame (of the next one when
//                        already in it)
//   WaitSeconds(s)       the first frame in which s seconds of scaled time have
//                        passed since the wait began; never this frame
//   WaitRealSeconds(s)   the same in unscaled time, so it runs while paused
//   WaitUntil(pred)      the first frame in which pred() holds
//   WaitWhile(pred)      the first frame in which pred() no longer holds
//   a std::shared_ptr<T> with T derived from AsyncOperation: the first frame in
//                        which it is done
//   a Task<T> or Routine: that routine, to its end; its first step starts at
//                        once and the awaiting routine resumes at once when it
//                        ends, with its result (or its exception)
//
// A waiting routine is resumed at most once per frame phase and never in the
// frame it began to wait in, so a routine started from a Tick that waits for
// the next frame does not run again in the same frame's Routines phase. A
// condition or an operation that already holds when awaited does not suspend.
//
// Routines stop when stopped, when their component is deactivated or
// destroyed, and when they end. Stopping destroys the coroutine frame, so the
// destructors of its locals run (of nested routines too). A routine that stops
// itself runs on to its next wait and is destroyed there. An exception that
// escapes a routine started on a component is logged with the routine's name
// and component and ends that routine only. Routines live on the main thread.
#include <concepts>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "kiln/core/async.h"

namespace kiln {

class Component;
class RoutineScheduler;
class Routine;
template <typename T = void>
class Task;

namespace detail {

struct RoutineEntry;

enum class WaitKind : std::uint8_t {
    NextFrame,
    EndOfFrame,
    ScaledSeconds,
    RealSeconds,
    Until,
    While,
    Async,
};

struct WaitRequest {
    WaitRequest() = default;
    explicit WaitRequest(WaitKind k, float s = 0.0f, const std::function<bool()>* c = nullptr,
                         std::shared_ptr<AsyncOperation> op = nullptr)
        : kind(k), seconds(s), condition(c), operation(std::move(op)) {}

    WaitKind kind = WaitKind::NextFrame;
    float seconds = 0.0f;
    // Owned by the awaiter, which lives in the coroutine frame while it waits.
    const std::function<bool()>* condition = nullptr;
    std::shared_ptr<AsyncOperation> operation;
};

class PromiseBase;

// Parks the running coroutine of a routine on a wait; defined with the scheduler.
void Suspend(RoutineEntry* entry, std::coroutine_handle<> waiting, WaitRequest request);

template <typename P>
void SuspendOn(std::coroutine_handle<P> waiting, WaitRequest request) {
    static_assert(std::is_base_of_v<PromiseBase, P>,
                  "kiln waits can only be awaited inside a kiln::Routine or kiln::Task");
    Suspend(waiting.promise().entry, waiting, std::move(request));
}

// Base of the wait types, which tells them apart from foreign awaitables.
struct WaitTag {};

template <typename T>
struct IsRoutineType : std::false_type {};
template <typename T>
struct IsRoutineType<Task<T>> : std::true_type {};
template <>
struct IsRoutineType<Routine> : std::true_type {};

template <typename T>
concept AsyncOperationType = std::is_base_of_v<AsyncOperation, T>;

template <typename A>
concept RoutineAwaitable = std::is_base_of_v<WaitTag, std::remove_cvref_t<A>> ||
    IsRoutineType<std::remove_cvref_t<A>>::value;

class AsyncAwaiter {
public:
    explicit AsyncAwaiter(std::shared_ptr<AsyncOperation> operation)
        : operation_(std::move(operation)) {}
    bool await_ready() const noexcept { return !operation_ || operation_->isDone(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
        SuspendOn(h, WaitRequest(WaitKind::Async, 0.0f, nullptr, operation_));
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<AsyncOperation> operation_;
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    // A nested routine hands control straight back to the routine awaiting it;
    // a top-level one returns to the scheduler, which sees it done.
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) const noexcept {
        if (std::coroutine_handle<> next = h.promise().continuation) return next;
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

class PromiseBase {
public:
    explicit PromiseBase(std::source_location where) : where_(where) {}

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    // Only the engine's waits, routines and async operations can be awaited:
    // anything else would suspend with nobody left to resume it.
    template <RoutineAwaitable A>
    A&& await_transform(A&& awaitable) const noexcept {
        return std::forward<A>(awaitable);
    }
    template <AsyncOperationType Op>
    AsyncAwaiter await_transform(std::shared_ptr<Op> operation) const {
        return AsyncAwaiter(std::move(operation));
    }

    const std::source_location& where() const { return where_; }

    // The top-level routine this coroutine runs under; set when it starts.
    RoutineEntry* entry = nullptr;
    // The routine awaiting this one, when nested.
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

protected:
    void RethrowIfFailed() const {
        if (exception) std::rethrow_exception(exception);
    }

private:
    std::source_location where_;
};

template <typename T>
class ResultPromise : public PromiseBase {
public:
    using PromiseBase::PromiseBase;

    template <std::convertible_to<T> U = T>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    T TakeResult() {
        RethrowIfFailed();
        if (!value_) throw std::logic_error("the result of a kiln::Task was taken twice");
        T out = std::move(*value_);
        value_.reset();
        return out;
    }

private:
    std::optional<T> value_;
};

template <>
class ResultPromise<void> : public PromiseBase {
public:
    using PromiseBase::PromiseBase;
    void return_void() const noexcept {}
    void TakeResult() const { RethrowIfFailed(); }
};

template <typename Owner, typename T>
class OwnerPromise final : public ResultPromise<T> {
public:
    // The default argument records where the coroutine was written, which
    // names a routine started without a name.
    OwnerPromise(  // NOLINT(google-explicit-constructor)
        std::source_location where = std::source_location::current())
        : ResultPromise<T>(where) {}
    Owner get_return_object() noexcept {
        return Owner(std::coroutine_handle<OwnerPromise>::from_promise(*this));
    }
};

// Runs a nested routine from its first step and resumes the awaiting one when
// it ends.
template <typename Promise>
class NestedAwaiter {
public:
    explicit NestedAwaiter(std::coroutine_handle<Promise> child) : child_(child) {}
    bool await_ready() const noexcept { return !child_ || child_.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        static_assert(std::is_base_of_v<PromiseBase, P>,
                      "a kiln routine can only be awaited inside a kiln::Routine or kiln::Task");
        child_.promise().entry = parent.promise().entry;
        child_.promise().continuation = parent;
        return child_;
    }
    decltype(auto) await_resume() {
        if (!child_) throw std::logic_error("awaited an empty kiln routine");
        return child_.promise().TakeResult();
    }

private:
    std::coroutine_handle<Promise> child_;
};

// Owns a coroutine frame that has not started or is suspended.
template <typename Promise>
class CoroutineOwner {
public:
    CoroutineOwner() = default;
    CoroutineOwner(CoroutineOwner&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    CoroutineOwner& operator=(CoroutineOwner&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~CoroutineOwner() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }

protected:
    explicit CoroutineOwner(std::coroutine_handle<Promise> h) : handle_(h) {}
    void Reset() {
        if (handle_) std::exchange(handle_, {}).destroy();
    }
    std::coroutine_handle<Promise> handle_;
};

}  // namespace detail

// The coroutine type of a top-level routine; start it with
// Component::StartRoutine, or await it from another routine.
class [[nodiscard]] Routine : public detail::CoroutineOwner<detail::OwnerPromise<Routine, void>> {
public:
    using promise_type = detail::OwnerPromise<Routine, void>;

    Routine() = default;
    auto operator co_await() && noexcept { return detail::NestedAwaiter<promise_type>(handle_); }

private:
    friend promise_type;
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : CoroutineOwner(h) {}
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }
};

// A nested routine with a result: `int v = co_await Compute();`.
template <typename T>
class [[nodiscard]] Task : public detail::CoroutineOwner<detail::OwnerPromise<Task<T>, T>> {
public:
    using promise_type = detail::OwnerPromise<Task<T>, T>;

    Task() = default;
    auto operator co_await() && noexcept {
        return detail::NestedAwaiter<promise_type>(this->handle_);
    }

private:
    friend promise_type;
    explicit Task(std::coroutine_handle<promise_type> h)
        : detail::CoroutineOwner<promise_type>(h) {}
};

// Waits -------------------------------------------------------------------

struct NextFrame : detail::WaitTag {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendOn(h, detail::WaitRequest(detail::WaitKind::NextFrame));
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame : detail::WaitTag {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendOn(h, detail::WaitRequest(detail::WaitKind::EndOfFrame));
    }
    void await_resume() const noexcept {}
};

struct WaitSeconds : detail::WaitTag {
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendOn(h, detail::WaitRequest(detail::WaitKind::ScaledSeconds, seconds));
    }
    void await_resume() const noexcept {}
    float seconds;
};

struct WaitRealSeconds : detail::WaitTag {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendOn(h, detail::WaitRequest(detail::WaitKind::RealSeconds, seconds));
    }
    void await_resume() const noexcept {}
    float seconds;
};

struct WaitUntil : detail::WaitTag {
    explicit WaitUntil(std::function<bool()> pred) : condition(std::move(pred)) {}
    bool await_ready() const { return condition(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendOn(h, detail::WaitRequest(detail::WaitKind::Until, 0.0f, &condition));
    }
    void await_resume() const noexcept {}
    std::function<bool()> condition;
};

struct WaitWhile : detail::WaitTag {
    explicit WaitWhile(std::function<bool()> pred) : condition(std::move(pred)) {}
    bool await_ready() const { return !condition(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendOn(h, detail::WaitRequest(detail::WaitKind::While, 0.0f, &condition));
    }
    void await_resume() const noexcept {}
    std::function<bool()> condition;
};

// Scheduler ----------------------------------------------------------------

// Refers to a started routine; reads as not running once it has ended or been
// stopped. Empty when the routine ended inside the start call.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool Running() const;

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineEntry> entry) : entry_(std::move(entry)) {}
    std::weak_ptr<detail::RoutineEntry> entry_;
};

// Every routine started on a component. The engine resumes them in its
// Routines and EndOfFrame phases and stops those of components that go away.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void ResumeFrame();
    void ResumeEndOfFrame();
    void StopAllOf(const Component* owner);

    std::size_t RunningCount() const;
    std::size_t RunningCountOf(const Component* owner) const;

private:
    friend class Component;
    friend void detail::Suspend(detail::RoutineEntry*, std::coroutine_handle<>,
                                detail::WaitRequest);

    RoutineHandle Start(Component& owner, Routine routine, std::string_view name);
    void Stop(const Component& owner, const RoutineHandle& handle);
    void Stop(detail::RoutineEntry& entry);
    void OnSuspend(detail::RoutineEntry& entry, std::coroutine_handle<> waiting,
                   detail::WaitRequest request);
    void Resume(const std::shared_ptr<detail::RoutineEntry>& entry);
    bool ConditionHolds(const std::shared_ptr<detail::RoutineEntry>& entry);
    void AfterStep(detail::RoutineEntry& entry);
    void Finish(detail::RoutineEntry& entry);
    void SyncClocks();
    void Compact();

    struct Busy;

    std::vector<std::shared_ptr<detail::RoutineEntry>> entries_;
    std::size_t finishedCount_ = 0;
    int busy_ = 0;                  // passes and steps under way: no compaction
    std::int64_t clockFrame_ = -1;  // frame whose time the clocks below include
    double scaledClock_ = 0.0;
    double realClock_ = 0.0;
    bool shuttingDown_ = false;
};

}  // namespace kiln
