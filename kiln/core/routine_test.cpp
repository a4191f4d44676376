/*
 * Drives routines through a real engine on a manual clock and checks in which frame and phase each
 * wait resumes, how nested results and exceptions travel, and when stopping destroys a coroutine's
 * locals. World owns the engine and one object with a Host, whose Tick hooks let a test start
 * routines or complete operations at a chosen point of a frame. Test coroutines report back
 * through raw pointers to counters, logs and probes, so those targets must outlive the routine or
 * the routine must be stopped first. Many tests are tables of cases, and those that need a clean
 * frame count build a new World for each case.
 */
#include "kiln/core/routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"

namespace kiln {
namespace {

using Lines = std::vector<std::string>;

// Forwards the engine's Tick and LateTick to hooks a test may leave empty. The hooks usually
// capture test locals by reference, so frames must not run after those locals are gone.
class Host : public Component {
public:
    std::function<void()> onTick;
    std::function<void()> onLateTick;
    void Tick() override {
        if (onTick) onTick();
    }
    void LateTick() override {
        if (onLateTick) onLateTick();
    }
};

// Counts live instances, to see that stopping a routine destroys its locals.
class Tracker {
public:
    // Keeps a pointer to the caller's counter and writes through it again on destruction, so the
    // counter must still exist when the coroutine frame holding this object is destroyed.
    explicit Tracker(int& live) : live_(&live) { ++*live_; }
    ~Tracker() { --*live_; }
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

private:
    int* live_;
};

// The default value, frame 0 with phase Count, stands for "never resumed": it is what the wait
// tables compare with when a probe is still empty.
struct Stamp {
    std::int64_t frame = 0;
    FramePhase phase = FramePhase::Count;
    bool operator==(const Stamp&) const = default;
};

Stamp Now() {
    return {Time::frameCount(), Engine::Get().phase()};
}

class TestOperation : public AsyncOperation {};

// Hands ownership of the clock to the caller and leaves a plain pointer in out, which stays valid
// only while the new owner keeps the clock.
std::unique_ptr<FrameClock> MakeClock(ManualFrameClock*& out) {
    auto clock = std::make_unique<ManualFrameClock>();
    out = clock.get();
    return clock;
}

// An engine driven by a manual clock, with one object carrying a Host.
struct World {
    // MakeClock writes the clock member while the engine is being constructed, so the test keeps
    // access to a clock that the engine owns.
    World() : engine(MakeClock(clock)) {}

    // Quarter-second frames by default, so that waits land on whole frames.
    void RunFrames(int count, double seconds = 0.25) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the frame runs, so frame 1 already includes a full step of
            // time.
            clock->Advance(seconds);
            engine.RunFrame();
        }
    }

    // Must stay declared before engine. Members are initialized in declaration order, so after it
    // this nullptr would overwrite the pointer that MakeClock stored.
    ManualFrameClock* clock = nullptr;
    Engine engine;
    // Declared after engine so that the engine is already constructed when the object and its Host
    // are created.
    GameObject* object = GameObject::Create("hero");
    Host* host = object->AddComponent<Host>();
};

class RoutineTest : public ::testing::Test {
protected:
    void RunFrames(int count, double seconds = 0.25) { world_.RunFrames(count, seconds); }
    RoutineScheduler& routines() { return world_.engine.routines(); }

    World world_;
    // Copied from world_, which must therefore be declared first.
    GameObject* object_ = world_.object;
    Host* host_ = world_.host;
};

// ---- Starting -------------------------------------------------------------

Routine TwoSteps(Lines* log) {
    log->push_back("first");
    co_await NextFrame();
    log->push_back("second");
}

Routine Instant(int* runs) {
    ++*runs;
    // Makes this function a coroutine. Its body then runs when the scheduler first resumes it, not
    // when Instant() is called.
    co_return;
}

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    Lines log;
    const RoutineHandle handle = host_->StartRoutine(TwoSteps(&log));
    EXPECT_EQ(log, Lines{"first"});
    EXPECT_TRUE(handle.Running());
    EXPECT_EQ(routines().RunningCount(), 1u);

    // The wait began before frame 1, so the next frame is frame 1: the routine logs its second
    // line there and ends.
    RunFrames(1);
    EXPECT_EQ(log, (Lines{"first", "second"}));
    EXPECT_FALSE(handle.Running());
    EXPECT_EQ(routines().RunningCount(), 0u);

    int runs = 0;
    EXPECT_FALSE(host_->StartRoutine(Instant(&runs)).Running());
    EXPECT_EQ(runs, 1);
}

TEST_F(RoutineTest, RunsOnDisabledComponentButRefusesInactiveObject) {
    Log::Capture capture;
    int runs = 0;
    // As engines do: a disabled component on an active object may run routines.
    host_->SetEnabled(false);
    host_->StartRoutine(Instant(&runs), "disabled");
    EXPECT_EQ(runs, 1);
    host_->SetEnabled(true);
    object_->SetActive(false);
    // Calling Instant() creates the coroutine frame but leaves it suspended at its start. The
    // refused start never resumes it, so runs stays at 1.
    EXPECT_FALSE(host_->StartRoutine(Instant(&runs), "inactive").Running());

    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(capture.Sink().Contains("'inactive' on 'hero'", LogLevel::Error));
    EXPECT_EQ(routines().RunningCount(), 0u);
}

// ---- Waits ----------------------------------------------------------------

struct WaitProbe {
    std::shared_ptr<TestOperation> operation = std::make_shared<TestOperation>();
    std::optional<Stamp> resumed;
};

Routine JustNextFrame() {
    co_await NextFrame();
}

Routine AwaitNextFrame(WaitProbe* p) {
    co_await NextFrame();
    p->resumed = Now();
}

// One row of the wait table: the routine to start, the time scale to run it under and the stamp it
// should record.
struct WaitCase {
    const char* name;
    float timeScale;
    // A plain function pointer, so the case lambdas cannot capture. That matters for coroutines:
    // parameters are copied into the coroutine frame, while captures would stay in a lambda object
    // that may be gone by the time the routine resumes.
    Routine (*body)(WaitProbe*);
    Stamp expected;  // frame 0: not resumed within the frames run
};

TEST(RoutineWaits, EachResumesInItsFrameAndPhase) {
    // Each routine starts in the Tick of frame 1 (frames of 0.25 s); the probe's
    // operation completes in the Tick of frame 3.
    const WaitCase cases[] = {
        {"next frame", 1.0f, AwaitNextFrame, {2, FramePhase::Routines}},
        {"end of frame",
         1.0f,
         [](WaitProbe* p) -> Routine {
             // Frame 1's EndOfFrame phase is still ahead when the wait begins in its Tick, so the
             // routine resumes in the same frame.
             co_await EndOfFrame();
             p->resumed = Now();
         },
         {1, FramePhase::EndOfFrame}},
        {"zero seconds",
         1.0f,
         [](WaitProbe* p) -> Routine {
             // WaitSeconds is never ready at once, so even zero seconds suspends and resumes in
             // frame 2.
             co_await WaitSeconds(0.0f);
             p->resumed = Now();
         },
         {2, FramePhase::Routines}},
        {"scaled seconds",
         1.0f,
         [](WaitProbe* p) -> Routine {
             // Time counts from the Tick of frame 1: 0.25 s have passed in frame 2 and 0.5 s in
             // frame 3.
             co_await WaitSeconds(0.5f);
             p->resumed = Now();
         },
         {3, FramePhase::Routines}},
        {"scaled seconds at half speed",
         0.5f,
         [](WaitProbe* p) -> Routine {
             // At half speed a frame adds 0.125 s of scaled time, so 0.5 s takes the four frames 2
             // to 5.
             co_await WaitSeconds(0.5f);
             p->resumed = Now();
         },
         {5, FramePhase::Routines}},
        {"scaled seconds while paused",
         0.0f,
         [](WaitProbe* p) -> Routine {
             // With a time scale of 0 the scaled clock stands still, so the probe stays empty
             // through all 8 frames and matches the default stamp.
             co_await WaitSeconds(0.5f);
             p->resumed = Now();
         },
         {0, FramePhase::Count}},
        {"real seconds at half speed",
         0.5f,
         [](WaitProbe* p) -> Routine {
             // Unscaled time ignores the time scale, so this takes two frames, as at full speed.
             co_await WaitRealSeconds(0.5f);
             p->resumed = Now();
         },
         {3, FramePhase::Routines}},
        {"real seconds while paused",
         0.0f,
         [](WaitProbe* p) -> Routine {
             co_await WaitRealSeconds(0.5f);
             p->resumed = Now();
         },
         {3, FramePhase::Routines}},
        {"until, later",
         1.0f,
         [](WaitProbe* p) -> Routine {
             // The condition is false when awaited in frame 1, then first holds when checked in
             // the Routines phase of frame 4.
             co_await WaitUntil([] { return Time::frameCount() >= 4; });
             p->resumed = Now();
         },
         {4, FramePhase::Routines}},
        {"until, already true",
         1.0f,
         [](WaitProbe* p) -> Routine {
             // await_ready() evaluates the condition itself and finds it true, so the routine runs
             // on inside the Tick that started it.
             co_await WaitUntil([] { return true; });
             p->resumed = Now();
         },
         {1, FramePhase::Tick}},
        {"while, later",
         1.0f,
         [](WaitProbe* p) -> Routine {
             co_await WaitWhile([] { return Time::frameCount() < 4; });
             p->resumed = Now();
         },
         {4, FramePhase::Routines}},
        {"while, already false",
         1.0f,
         [](WaitProbe* p) -> Routine {
             co_await WaitWhile([] { return false; });
             p->resumed = Now();
         },
         {1, FramePhase::Tick}},
        {"operation",
         1.0f,
         [](WaitProbe* p) -> Routine {
             // The operation completes in the Tick of frame 3, ahead of that frame's Routines
             // phase, so the routine resumes without losing a frame.
             co_await p->operation;
             p->resumed = Now();
         },
         {3, FramePhase::Routines}},
        {"operation already done",
         1.0f,
         [](WaitProbe* p) -> Routine {
             p->operation->Complete();
             co_await p->operation;
             p->resumed = Now();
         },
         {1, FramePhase::Tick}},
        {"nested routine",
         1.0f,
         [](WaitProbe* p) -> Routine {
             // The inner routine ends in frame 2 and its final awaiter transfers control straight
             // to this one, so nesting adds no frame.
             co_await JustNextFrame();
             p->resumed = Now();
         },
         {2, FramePhase::Routines}},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        WaitProbe probe;  // outlives the world, whose routines point at it
        World world;
        Host* host = world.host;
        host->onTick = [&] {
            // Started from inside Tick rather than before the first frame, so the wait begins in
            // frame 1 and must not end in that frame's Routines phase.
            if (Time::frameCount() == 1) host->StartRoutine(c.body(&probe), c.name);
            if (Time::frameCount() == 3) probe.operation->Complete();
        };
        // Set again for each case, so the scale of the previous one does not carry over.
        Time::SetTimeScale(c.timeScale);
        world.RunFrames(8);
        EXPECT_EQ(probe.resumed.value_or(Stamp{0, FramePhase::Count}), c.expected);
    }
}

Routine PhaseOrder(Lines* log) {
    co_await NextFrame();
    log->push_back("routine");
    co_await EndOfFrame();
    log->push_back("end of frame");
    co_await EndOfFrame();
    log->push_back("next end of frame");
}

TEST_F(RoutineTest, RoutinesRunBetweenTickAndLateTickAndEndOfFrameAfterBoth) {
    Lines log;
    host_->onTick = [&] { log.push_back("tick"); };
    host_->onLateTick = [&] { log.push_back("late tick"); };
    // The routine starts before frame 1, so its first wait ends in that frame's Routines phase.
    // Frame 1 logs tick, routine, late tick, end of frame; frame 2 logs tick, late tick, next end
    // of frame.
    host_->StartRoutine(PhaseOrder(&log));
    RunFrames(2);
    // Waiting for the end of the frame from the end of the frame takes a frame.
    EXPECT_EQ(log, (Lines{"tick", "routine", "late tick", "end of frame", "tick", "late tick",
                          "next end of frame"}));
}

Routine StartsAnother(Host* host, WaitProbe* inner) {
    co_await NextFrame();
    host->StartRoutine(AwaitNextFrame(inner));
}

TEST_F(RoutineTest, RoutineStartedDuringTheRoutinesPhaseWaitsForTheNextFrame) {
    WaitProbe inner;
    // The outer routine resumes in frame 1's Routines phase and starts the inner one there. The
    // pass under way must not pick up the new entry, so the inner routine resumes in frame 2.
    host_->StartRoutine(StartsAnother(host_, &inner));
    RunFrames(1);
    EXPECT_FALSE(inner.resumed.has_value());
    RunFrames(1);
    EXPECT_EQ(inner.resumed, (Stamp{2, FramePhase::Routines}));
}

Routine AwaitSeconds(WaitProbe* p, float seconds) {
    co_await WaitSeconds(seconds);
    p->resumed = Now();
}

TEST(RoutineWaits, SecondsAddUpOverManyShortFrames) {
    struct Case {
        int framesPerSecond;
        float seconds;
        std::int64_t expectedFrame;
    };
    // The wait starts before frame 1, so the expected frame is rate times seconds, as in 144 * 3 =
    // 432. Steps such as 1/60 s have no exact binary form, so the summed time may miss the target
    // by a rounding error; that must not cost an extra frame.
    const Case cases[] = {{60, 0.5f, 30},   {60, 1.0f, 60}, {30, 2.0f, 60},
                          {144, 3.0f, 432}, {50, 1.0f, 50}, {100, 1.0f, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesPerSecond);
        WaitProbe probe;
        World world;
        world.host->StartRoutine(AwaitSeconds(&probe, c.seconds));
        // The limit lies well above the largest expected frame, 432, so a wait that never ends
        // fails the comparison with frame 0 instead of looping forever.
        for (int i = 0; i < 1000 && !probe.resumed; ++i)
            world.RunFrames(1, 1.0 / c.framesPerSecond);
        EXPECT_EQ(probe.resumed.value_or(Stamp{}).frame, c.expectedFrame);
    }
}

// Takes the operation by value, so the coroutine frame holds its own reference for as long as the
// routine exists.
Routine AwaitOperation(std::shared_ptr<TestOperation> operation, std::optional<Stamp>* resumed,
                       std::string* error) {
    // A failed operation resumes the routine like a successful one: the await yields nothing and
    // does not throw, so the error has to be read from the operation afterwards.
    co_await operation;
    *resumed = Now();
    *error = operation->error();
}

TEST_F(RoutineTest, OperationCompletedAfterTheRoutinesPhaseResumesNextFrame) {
    auto operation = std::make_shared<TestOperation>();
    std::optional<Stamp> resumed;
    std::string error = "unset";
    host_->onLateTick = [&] {
        // LateTick comes after the Routines phase, so frame 3 has already checked the operation
        // when it completes. The routine first sees it done in frame 4.
        if (Time::frameCount() == 3) operation->Complete("not found");
    };
    host_->StartRoutine(AwaitOperation(operation, &resumed, &error));
    RunFrames(3);
    EXPECT_FALSE(resumed.has_value());
    RunFrames(1);
    EXPECT_EQ(resumed, (Stamp{4, FramePhase::Routines}));
    EXPECT_EQ(error, "not found");
}

// ---- Nested routines --------------------------------------------------------

Task<std::unique_ptr<int>> MakeValue(Lines* log) {
    log->push_back("value starts");
    co_await NextFrame();
    // A move-only result: it compiles and arrives intact only if the promise moves the value out
    // to the awaiting routine instead of copying it.
    co_return std::make_unique<int>(20);
}

Routine Pause(Lines* log) {
    co_await NextFrame();
    log->push_back("pause ends");
}

// Awaits two children in turn. MakeValue ends in frame 1 and Pause starts in that same step, so
// Pause's wait ends in frame 2 and the sum is 20 + 22 = 42.
Task<int> Sum(Lines* log) {
    const std::unique_ptr<int> value = co_await MakeValue(log);
    co_await Pause(log);
    co_return *value + 22;
}

Routine AwaitsSum(Lines* log, int* result) {
    *result = co_await Sum(log);
    log->push_back("got " + std::to_string(*result) + " in frame " +
                   std::to_string(Time::frameCount()));
}

TEST_F(RoutineTest, NestedRoutinesStartAtOnceAndHandBackTheirResultAtOnce) {
    Lines log;
    int result = 0;
    host_->StartRoutine(AwaitsSum(&log, &result));
    // The start call runs through three nested coroutines, AwaitsSum, Sum and MakeValue, down to
    // the first wait.
    EXPECT_EQ(log, Lines{"value starts"});
    RunFrames(1);
    // After frame 1 the value exists but Sum is still waiting in Pause, so no result has been
    // stored.
    EXPECT_EQ(result, 0);
    RunFrames(1);
    EXPECT_EQ(log, (Lines{"value starts", "pause ends", "got 42 in frame 2"}));
    EXPECT_EQ(routines().RunningCount(), 0u);
}

Task<int> FailsAfterAFrame() {
    co_await NextFrame();
    throw std::runtime_error("no path");
}

Routine CatchesNested(Lines* log) {
    try {
        // The child's promise stores the exception, and taking the result rethrows it here, out of
        // the co_await expression, where an ordinary catch handles it.
        log->push_back(std::to_string(co_await FailsAfterAFrame()));
    } catch (const std::runtime_error& e) {
        log->push_back(std::string("caught ") + e.what());
    }
    // Waiting again after the catch checks that the scheduler still resumes a routine whose child
    // failed.
    co_await NextFrame();
    log->push_back("carried on");
}

TEST_F(RoutineTest, ExceptionInNestedRoutineReachesTheAwaitingOne) {
    Log::Capture capture;
    Lines log;
    host_->StartRoutine(CatchesNested(&log));
    RunFrames(2);
    EXPECT_EQ(log, (Lines{"caught no path", "carried on"}));
    EXPECT_EQ(capture.Sink().Count(LogLevel::Error), 0u);
}

// ---- Exceptions -------------------------------------------------------------

Routine ThrowsAtOnce() {
    throw std::runtime_error("boom");
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // the plain call ThrowsAtOnce(), before StartRoutine could receive a routine.
    co_return;
}

Routine ThrowsAfterAFrame() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

Routine NestedThrows() {
    // Nothing catches here, so the child's exception passes through this routine's promise as well
    // and ends the whole nest under the top-level name.
    co_await FailsAfterAFrame();
}

Routine ConditionThrows() {
    co_await WaitUntil([]() -> bool {
        if (Time::frameCount() >= 1) throw std::runtime_error("boom");
        return false;
    });
}

Routine Forever(int* steps) {
    while (true) {
        co_await NextFrame();
        ++*steps;
    }
}

TEST_F(RoutineTest, EscapingExceptionIsLoggedAndEndsOnlyItsRoutine) {
    struct Case {
        const char* name;  // empty: named after the coroutine
        Routine (*body)();
        const char* expectedName;
        const char* expectedText;
    };
    const Case cases[] = {
        {"first step", ThrowsAtOnce, "'first step'", "boom"},
        {"", ThrowsAtOnce, "ThrowsAtOnce()", "boom"},
        {"after a wait", ThrowsAfterAFrame, "'after a wait'", "boom"},
        {"nested", NestedThrows, "'nested'", "no path"},
        {"condition", ConditionThrows, "'condition'", "boom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the error count below covers that case alone.
        Log::Capture capture;
        int steps = 0;
        // Started before the failing routine and stepped once per frame, so two steps after two
        // frames mean that the failure neither ended it nor cost it a turn.
        const RoutineHandle survivor = host_->StartRoutine(Forever(&steps));
        const RoutineHandle failing = host_->StartRoutine(c.body(), c.name);
        RunFrames(2);
        EXPECT_FALSE(failing.Running());
        EXPECT_TRUE(survivor.Running());
        EXPECT_EQ(steps, 2);
        ASSERT_EQ(capture.Sink().Count(LogLevel::Error), 1u);
        const std::string message = capture.Sink().Entries().at(0).message;
        EXPECT_NE(message.find(c.expectedName), std::string::npos) << message;
        EXPECT_NE(message.find("'hero' (kiln::(anonymous namespace)::Host)"), std::string::npos)
            << message;
        EXPECT_NE(message.find(c.expectedText), std::string::npos) << message;
        // Forever still points at this iteration's steps. Left running, it would write to a dead
        // variable during the next case's frames.
        host_->StopAllRoutines();
    }
}

// ---- Stopping ---------------------------------------------------------------

Task<int> HoldsNested(int* live) {
    // Adds a second live instance inside the nested frame. The outer frame owns this Task while
    // awaiting it, so destroying the outer one brings the counter from 2 to 0.
    Tracker inner(*live);
    while (true) co_await NextFrame();
}

Routine Holds(int* live, int* steps) {
    Tracker outer(*live);
    ++*steps;
    co_await HoldsNested(live);
}

TEST_F(RoutineTest, StopOneOrAll) {
    int liveA = 0, liveB = 0, steps = 0;
    const RoutineHandle a = host_->StartRoutine(Holds(&liveA, &steps), "a");
    const RoutineHandle b = host_->StartRoutine(Holds(&liveB, &steps), "b");
    EXPECT_EQ(liveA, 2);

    host_->StopRoutine(a);
    // The routine was waiting, so stopping it destroys both frames, and their trackers, within the
    // call rather than at the next frame.
    EXPECT_EQ(liveA, 0);
    EXPECT_EQ(liveB, 2);
    EXPECT_FALSE(a.Running());
    EXPECT_TRUE(b.Running());
    EXPECT_EQ(routines().RunningCountOf(host_), 1u);

    // Only the component that runs a routine stops it.
    Host* other = object_->AddComponent<Host>();
    {
        Log::Capture capture;
        other->StopRoutine(b);
        EXPECT_TRUE(b.Running());
        EXPECT_TRUE(capture.Sink().Contains("'b'", LogLevel::Error));
    }
    int liveOther = 0;
    other->StartRoutine(Holds(&liveOther, &steps));

    host_->StopAllRoutines();
    EXPECT_EQ(liveB, 0);
    EXPECT_FALSE(b.Running());
    EXPECT_EQ(routines().RunningCountOf(host_), 0u);
    EXPECT_EQ(routines().RunningCount(), 1u);
    EXPECT_EQ(liveOther, 2);
    // liveOther is a local of this test while the world belongs to the fixture and is destroyed
    // later. The trackers must run their destructors now, while the counter still exists.
    other->StopAllRoutines();
}

TEST(RoutineStops, WhenTheComponentGoesAway) {
    struct Case {
        const char* name;
        void (*act)(GameObject* parent, GameObject* child, Host* host);
        // True where only the child or its component goes away. Acting on the parent also takes
        // down the routine on the parent's own Host, so the final count drops from 1 to 0.
        bool parentRoutineSurvives;
    };
    const Case cases[] = {
        {"object deactivated",
         [](GameObject*, GameObject* child, Host*) { child->SetActive(false); }, true},
        {"parent deactivated",
         [](GameObject* parent, GameObject*, Host*) { parent->SetActive(false); }, false},
        {"object destroyed at once",
         [](GameObject*, GameObject* child, Host*) { DestroyImmediate(child); }, true},
        {"object destroyed at the end of the frame",
         [](GameObject*, GameObject* child, Host*) { Destroy(child); }, true},
        {"parent destroyed",
         [](GameObject* parent, GameObject*, Host*) { DestroyImmediate(parent); }, false},
        {"component destroyed",
         [](GameObject*, GameObject*, Host* host) { DestroyImmediate(host); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the world so that they outlive it: routines still held at its
        // destruction point at these counters.
        int live = 0, steps = 0, otherSteps = 0;
        World world;
        GameObject* child = GameObject::Create("hand", &world.object->transform());
        Host* host = child->AddComponent<Host>();
        const RoutineHandle handle = host->StartRoutine(Holds(&live, &steps));
        world.host->StartRoutine(Forever(&otherSteps));
        c.act(world.object, child, host);
        // Destroy(child) takes effect at the end of the frame, so one frame has to run before the
        // results are the same for all cases.
        world.RunFrames(1);
        EXPECT_EQ(live, 0);
        EXPECT_FALSE(handle.Running());
        // Holds counts its first step and then waits in the nested routine, so 1 means it was
        // started once and not begun again.
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(world.engine.routines().RunningCount(), c.parentRoutineSurvives ? 1u : 0u);
    }
}

// A routine that stops itself runs on to its next wait and is destroyed there.
TEST(RoutineStops, ItselfAtItsNextWait) {
    struct Case {
        const char* name;
        Routine (*body)(Host* host, int* live, int* reached);
        int expectedReached;
    };
    const Case cases[] = {
        {"in its first step",
         [](Host* host, int* live, int* reached) -> Routine {
             Tracker t(*live);
             // The coroutine is executing here, and destroying a running frame is undefined
             // behavior. The stop therefore takes effect at the next suspension: reached becomes 1
             // but never 2.
             host->StopAllRoutines();
             *reached = 1;
             co_await NextFrame();
             *reached = 2;
         },
         1},
        {"by deactivating its object",
         [](Host* host, int* live, int* reached) -> Routine {
             Tracker t(*live);
             co_await NextFrame();
             // The same deferral, reached through deactivation and from a resumed step instead of
             // the start call.
             host->gameObject().SetActive(false);
             *reached = 1;
             co_await NextFrame();
             *reached = 2;
         },
         1},
        {"inside a nested routine",
         [](Host* host, int* live, int* reached) -> Routine {
             Tracker t(*live);
             // The lambda has no captures and gets its data as parameters, which the nested
             // coroutine frame copies.
             co_await [](Host* h, int* l, int* r) -> Task<int> {
                 Tracker inner(*l);
                 co_await NextFrame();
                 // Stops the top-level routine from within its child. At the child's next wait the
                 // whole nest is destroyed, so the outer routine never reaches 3 and both trackers
                 // are gone.
                 h->StopAllRoutines();
                 *r = 1;
                 co_await NextFrame();
                 *r = 2;
                 co_return 0;
             }(host, live, reached);
             *reached = 3;
         },
         1},
        {"from its wait condition",
         [](Host* host, int* live, int* reached) -> Routine {
             Tracker t(*live);
             // The predicate is stored in the coroutine frame, so destroying the frame during the
             // call would destroy the function being run. It is false at the start, in frame 0; in
             // frame 1 it stops the routine and returns true, and the routine must still not
             // resume, so reached stays 0.
             co_await WaitUntil([host] {
                 if (Time::frameCount() < 1) return false;
                 host->StopAllRoutines();
                 return true;
             });
             *reached = 1;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int live = 0, reached = 0;
        World world;
        world.host->StartRoutine(c.body(world.host, &live, &reached));
        // Enough frames for a routine that wrongly survived its stop to resume and write a higher
        // value to reached.
        world.RunFrames(3);
        EXPECT_EQ(live, 0);
        EXPECT_EQ(reached, c.expectedReached);
        EXPECT_EQ(world.engine.routines().RunningCount(), 0u);
    }
}

}  // namespace
}  // namespace kiln
