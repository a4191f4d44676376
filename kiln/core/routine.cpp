#include "kiln/core/routine.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "kiln/core/component.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/type_name.h"
#include "kiln/services/log.h"

namespace kiln {

namespace detail {

struct RoutineEntry {
    RoutineScheduler* scheduler = nullptr;
    // The owner by address, to match it while it is being destroyed (its
    // handles are already empty by then), and by handle, to name it safely.
    const Component* owner = nullptr;
    Handle<Component> ownerHandle;
    std::string name;
    std::coroutine_handle<> root;
    PromiseBase* rootPromise = nullptr;
    // The innermost suspended coroutine; null while the routine runs.
    std::coroutine_handle<> waiting;
    WaitRequest wait;
    double waitStart = 0.0;
    std::int64_t waitFrame = 0;
    bool running = false;  // on the call stack: stopping it must wait
    bool stopRequested = false;
    bool finished = false;
};

void Suspend(RoutineEntry* entry, std::coroutine_handle<> waiting, WaitRequest request) {
    // Only coroutines started through StartRoutine (or awaited by one) have an
    // entry; resuming anything else would have nobody to come back to.
    if (entry == nullptr) std::terminate();
    entry->scheduler->OnSuspend(*entry, waiting, std::move(request));
}

}  // namespace detail

namespace {

using detail::RoutineEntry;
using detail::WaitKind;

// Frame times are floats built from rounded deltas, so a wait that should end
// exactly on a frame can fall short by a rounding error; this is far below any
// frame length.
constexpr double kTimeTolerance = 1e-5;

std::string TypeName(const Component& c) {
    return DemangledTypeName(typeid(c));
}

// "object (Type)", or a note that the component is gone.
std::string Describe(const RoutineEntry& e) {
    const Component* c = e.ownerHandle.Get();
    if (c == nullptr) return "a destroyed component";
    return fmt::format("'{}' ({})", c->gameObject().name(), TypeName(*c));
}

// "Blinker::Blink()" from "kiln::Routine Blinker::Blink()": the function the
// coroutine was written in, without its return type.
std::string DefaultName(const std::source_location& where) {
    std::string_view f = where.function_name();
    int depth = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char ch = f[i];
        if (ch == '<' || ch == '(') ++depth;
        if (ch == '>' || ch == ')') --depth;
        if (ch == ' ' && depth == 0) {
            f.remove_prefix(i + 1);
            break;
        }
    }
    if (f.empty()) return fmt::format("{}:{}", where.file_name(), where.line());
    return std::string(f);
}

}  // namespace

// Holds off compaction while entries are being walked or stepped.
struct RoutineScheduler::Busy {
    explicit Busy(RoutineScheduler& s) : scheduler(s) { ++scheduler.busy_; }
    ~Busy() {
        if (--scheduler.busy_ == 0) scheduler.Compact();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    RoutineScheduler& scheduler;
};

bool RoutineHandle::Running() const {
    const auto e = entry_.lock();
    return e && !e->finished && !e->stopRequested;
}

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    // Normally empty: the engine destroys every object first. Frames left here
    // still get their locals destroyed; nothing new may start meanwhile.
    shuttingDown_ = true;
    ++busy_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto keep = entries_[i];
        Finish(*keep);
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::string_view name) {
    auto h = routine.Release();
    if (!h) {
        Log::Error("cannot start an empty routine on {}", TypeName(owner));
        return {};
    }
    if (shuttingDown_) {
        h.destroy();
        return {};
    }
    auto entry = std::make_shared<RoutineEntry>();
    entry->scheduler = this;
    entry->owner = &owner;
    entry->ownerHandle = &owner;
    entry->name = name.empty() ? DefaultName(h.promise().where()) : std::string(name);
    if (!owner.gameObject().activeInHierarchy() || !owner.gameObject().constructed()) {
        Log::Error("cannot start routine '{}' on {}: its object is not active", entry->name,
                   Describe(*entry));
        h.destroy();
        return {};
    }
    entry->root = h;
    entry->rootPromise = &h.promise();
    entry->rootPromise->entry = entry.get();
    entry->waiting = h;

    Busy busy(*this);
    entries_.push_back(entry);
    Resume(entry);
    if (entry->finished) return {};
    return RoutineHandle(entry);
}

void RoutineScheduler::Stop(const Component& owner, const RoutineHandle& handle) {
    const auto e = handle.entry_.lock();
    if (!e || e->finished) return;
    if (e->owner != &owner) {
        Log::Error("routine '{}' runs on {}, not on '{}' ({}); it was not stopped", e->name,
                   Describe(*e), owner.gameObject().name(), TypeName(owner));
        return;
    }
    Busy busy(*this);
    Stop(*e);
}

void RoutineScheduler::Stop(RoutineEntry& e) {
    if (e.finished) return;
    if (e.running) {
        // Destroying a frame that is on the call stack would pull it out from
        // under its own code; it goes when it next suspends.
        e.stopRequested = true;
        return;
    }
    Finish(e);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    if (owner == nullptr) return;
    Busy busy(*this);
    // Destroying a frame runs its locals' destructors, which may start more.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto keep = entries_[i];
        if (keep->owner == owner) Stop(*keep);
    }
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) {
        return !e->finished && !e->stopRequested;
    }));
}

std::size_t RoutineScheduler::RunningCountOf(const Component* owner) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(),
        [owner](auto& e) { return e->owner == owner && !e->finished && !e->stopRequested; }));
}

void RoutineScheduler::SyncClocks() {
    // Elapsed wait time is summed from the frames' deltas in double, so long
    // sessions do not lose the precision that float `time` loses.
    const FrameTime& t = Engine::Get().time();
    if (t.frameCount == clockFrame_) return;
    clockFrame_ = t.frameCount;
    scaledClock_ += t.deltaTime;
    realClock_ += t.unscaledDeltaTime;
}

void RoutineScheduler::OnSuspend(RoutineEntry& e, std::coroutine_handle<> waiting,
                                 detail::WaitRequest request) {
    SyncClocks();
    e.waiting = waiting;
    e.wait = std::move(request);
    if (!(e.wait.seconds > 0.0f)) e.wait.seconds = 0.0f;  // negative or NaN: next frame
    e.waitStart = e.wait.kind == WaitKind::RealSeconds ? realClock_ : scaledClock_;
    e.waitFrame = Engine::Get().time().frameCount;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineEntry>& entry) {
    RoutineEntry& e = *entry;
    Busy busy(*this);
    const auto h = std::exchange(e.waiting, {});
    e.wait = {};
    e.running = true;
    h.resume();
    e.running = false;
    AfterStep(e);
}

void RoutineScheduler::AfterStep(RoutineEntry& e) {
    if (e.finished) return;
    if (e.root.done()) {
        if (e.rootPromise->exception) {
            Log::Error("routine '{}' on {} ended with an exception: {}", e.name, Describe(e),
                       ExceptionText(e.rootPromise->exception));
        }
        Finish(e);
    } else if (e.stopRequested) {
        Finish(e);
    }
}

void RoutineScheduler::Finish(RoutineEntry& e) {
    if (e.finished) return;
    e.finished = true;
    ++finishedCount_;
    e.waiting = {};
    e.wait = {};
    e.rootPromise = nullptr;
    // Last: the destructors of the frame's locals may call back in here.
    if (auto root = std::exchange(e.root, {})) root.destroy();
}

bool RoutineScheduler::ConditionHolds(const std::shared_ptr<RoutineEntry>& entry) {
    RoutineEntry& e = *entry;
    const bool until = e.wait.kind == WaitKind::Until;
    bool value = false;
    // The condition lives in the routine's frame: while it runs, a stop of
    // the routine must wait, as if the routine itself were running.
    e.running = true;
    try {
        value = (*e.wait.condition)();
    } catch (...) {
        e.running = false;
        Log::Error("the wait condition of routine '{}' on {} threw: {}", e.name, Describe(e),
                   ExceptionText(std::current_exception()));
        Finish(e);
        return false;
    }
    e.running = false;
    if (e.stopRequested) {
        Finish(e);
        return false;
    }
    return until ? value : !value;
}

void RoutineScheduler::ResumeFrame() {
    Busy busy(*this);
    SyncClocks();
    const std::int64_t frame = Engine::Get().time().frameCount;
    // Each routine is visited once, and those started during the pass wait
    // for a later one. One that began waiting in this frame (in a Tick, say)
    // waits for the next: "next frame" means the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto entry = entries_[i];
        RoutineEntry& e = *entry;
        if (e.finished || e.running || !e.waiting || e.waitFrame >= frame) continue;
        bool ready = false;
        switch (e.wait.kind) {
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::EndOfFrame:
                break;
            case WaitKind::ScaledSeconds:
                ready = scaledClock_ - e.waitStart + kTimeTolerance >= e.wait.seconds;
                break;
            case WaitKind::RealSeconds:
                ready = realClock_ - e.waitStart + kTimeTolerance >= e.wait.seconds;
                break;
            case WaitKind::Until:
            case WaitKind::While:
                ready = ConditionHolds(entry);
                break;
            case WaitKind::Async:
                ready = e.wait.operation->isDone();
                break;
        }
        if (ready) Resume(entry);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    Busy busy(*this);
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto entry = entries_[i];
        const RoutineEntry& e = *entry;
        if (e.finished || e.running || !e.waiting) continue;
        if (e.wait.kind == WaitKind::EndOfFrame) Resume(entry);
    }
}

void RoutineScheduler::Compact() {
    if (finishedCount_ == 0) return;
    std::erase_if(entries_, [](const auto& e) { return e->finished; });
    finishedCount_ = 0;
}

// Component's routine calls live here, where the routine types are complete.

RoutineHandle Component::StartRoutine(Routine routine, std::string_view name) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        Log::Error("cannot start routine '{}': no engine is running", name);
        return {};
    }
    return engine->routines().Start(*this, std::move(routine), name);
}

void Component::StopRoutine(const RoutineHandle& routine) {
    if (Engine* engine = Engine::Current()) engine->routines().Stop(*this, routine);
}

void Component::StopAllRoutines() {
    if (Engine* engine = Engine::Current()) engine->routines().StopAllOf(this);
}

}  // namespace kiln
