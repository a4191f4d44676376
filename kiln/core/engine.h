#pragma once
// The engine: the frame loop, the lifecycle of objects and components, and
// the owner of scenes, routines and the main-thread queue.
//
// One frame runs these phases in this order, every frame:
//   1. PlatformEvents   window, keyboard and mouse events, app pause/focus
//   2. PointerEvents    the UI event system delivers pointer events
//   3. Tick             OnFirstTick for components started since the last
//                       frame, then Tick for every active and enabled one
//   4. Routines         routines waiting for the next frame, seconds or a condition
//   5. LateTick         LateTick for every active and enabled component
//   6. Animators        animators advance and fire their events
//   7. Layout           UI layout settles
//   8. Render           the frame is drawn
//   9. EndOfFrame       routines waiting for the end of the frame
//  10. DeferredDestroy  objects and components passed to Destroy this frame;
//                       then scene loads requested during the frame
//  11. MainThreadQueue  completions of worker jobs and actions queued by other threads
//
// Lifecycle rules:
//  - Activation runs parents before children, and components in the order they
//    were added: OnCreated (once, at the object's first activation), then
//    OnActivated for each enabled component. An inactive object gets its
//    OnCreated only when it first becomes active in the hierarchy, so a caller
//    can set fields on an inactive copy first.
//  - Deactivation runs in the same order: OnDeactivated, and every routine of
//    the component stops.
//  - A component activated during a frame's Tick phase gets OnFirstTick and its
//    first Tick in the next frame; one activated before the Tick phase gets them
//    in the same frame. OnFirstTick always comes right before the first Tick.
//  - Destroy is deferred to the end of the frame, so a component may destroy its
//    own object during its own call and carry on. DestroyImmediate acts at once:
//    OnDeactivated (if active), then OnDestroyed (if OnCreated ran), parents
//    before children, then every handle to the object reads as empty.
//  - App events (paused, focus, quitting) go to every active and enabled component.
//  - A frame call (OnFirstTick, Tick, LateTick) or an app event that throws is
//    logged with the component's type and its object's path and ends that
//    call only; the frame goes on, as it does for a routine that throws. Test
//    programs fail a test on any logged error, so such a fault stays fatal
//    there.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/core/scene.h"
#include "kiln/core/time.h"
#include "kiln/services/enum.h"

namespace kiln {

class RoutineScheduler;
class MainThreadQueue;

KILN_ENUM(FramePhase, int, PlatformEvents, PointerEvents, Tick, Routines, LateTick, Animators,
          Layout, Render, EndOfFrame, DeferredDestroy, MainThreadQueue, Count);

// The active and enabled components in activation order. Components join at
// the start of the next Tick phase, so those activated mid-frame wait a frame.
// Beside the list of all of them it keeps, in the same order, the contiguous
// lists the Tick and LateTick passes walk: a component whose type has no Tick
// (or LateTick) of its own leaves that list at its first call of the base
// version, so each pass costs what the calls it makes cost.
class TickRegistry {
public:
    void Add(Component* c);
    void Remove(Component* c);
    // True when components joined.
    bool MergePending();
    // The base Component::Tick and LateTick call these.
    void DropTick(Component* c);
    void DropLateTick(Component* c);
    // Visit every registered component, those of the Tick pass, and those of
    // the LateTick pass; each tolerates removals during the visit.
    template <typename F>
    void ForEach(F&& f) {
        all_.ForEach(f);
    }
    template <typename F>
    void ForEachTicking(F&& f) {
        ticking_.ForEach(f);
    }
    template <typename F>
    void ForEachLateTicking(F&& f) {
        lateTicking_.ForEach(f);
    }
    // The Tick and LateTick passes, each call of which may throw.
    template <typename F, typename Caught>
    void ForEachTickingGuarded(F&& f, Caught&& caught) {
        ticking_.ForEachGuarded(f, caught);
    }
    template <typename F, typename Caught>
    void ForEachLateTickingGuarded(F&& f, Caught&& caught) {
        lateTicking_.ForEachGuarded(f, caught);
    }
    std::size_t size() const { return all_.size(); }
    std::vector<Component*> Snapshot() const;

private:
    // Components by slot; a removal leaves a hole until the next compaction.
    struct List {
        std::vector<Component*> entries;
        std::size_t holes = 0;

        // Calls during the walk only empty slots (joins wait in pending_
        // until MergePending), so the walk may keep the array.
        // The components lie apart on the heap, each with its object; asking
        // for one a few places ahead hides most of the wait for its memory.
        template <typename F>
        void ForEach(F&& f) {
            Component* const* data = entries.data();
            const std::size_t n = entries.size();
            constexpr std::size_t kAhead = 8;
            for (std::size_t i = 0; i < n; ++i) {
                if (i + kAhead < n) __builtin_prefetch(data[i + kAhead]);
                if (Component* c = data[i]) f(c);
            }
        }
        // As ForEach, for an `f` that may throw: `caught` is told, inside
        // the handler, and the walk goes on with the next component, so one
        // guard serves a whole pass instead of one a call.
        template <typename F, typename Caught>
        void ForEachGuarded(F&& f, Caught&& caught) {
            Component* const* data = entries.data();
            const std::size_t n = entries.size();
            constexpr std::size_t kAhead = 8;
            std::size_t i = 0;
            while (i < n) {
                try {
                    for (; i < n; ++i) {
                        if (i + kAhead < n) __builtin_prefetch(data[i + kAhead]);
                        if (Component* c = data[i]) f(c);
                    }
                } catch (...) {
                    caught();
                    ++i;
                }
            }
        }
        std::size_t size() const { return entries.size() - holes; }
        void Append(Component* c, int Component::*slot);
        void Erase(Component* c, int Component::*slot);
        void CompactIfSparse(int Component::*slot);
    };

    List all_;
    List ticking_;
    List lateTicking_;
    std::vector<Component*> pending_;
};

class Engine {
public:
    explicit Engine(std::unique_ptr<FrameClock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (one at a time).
    static Engine* Current() { return s_current; }
    static Engine& Get();

    // Runs one whole frame.
    void RunFrame();
    bool insideFrame() const { return insideFrame_; }
    FramePhase phase() const { return phase_; }

    FrameTime& time() { return time_; }
    FrameClock& clock() { return *clock_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }
    MainThreadQueue& mainThread() { return *mainThread_; }

    // Code that other layers run at a phase (input, UI, animators, rendering).
    using PhaseHook = std::function<void()>;
    int AddPhaseHook(FramePhase phase, PhaseHook hook);
    void RemovePhaseHook(int id);

    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Moves a root object (or the root of the given object) into the scene of
    // survivors, which scene loads leave alone.
    void DontDestroyOnLoad(GameObject* object);

    // Makes the lifecycle calls for a tree built unconstructed from data.
    void CompleteConstruction(GameObject* root);

    void SendAppPaused(bool paused);
    void SendAppFocusChanged(bool focused);
    void SendAppQuitting();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    TickRegistry& tickRegistry() { return ticks_; }

    // Lifecycle entry points used by GameObject and Component.
    void ActivateTree(GameObject* root);
    void DeactivateTree(GameObject* root);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);

private:
    void RunPhase(FramePhase phase);
    void RunHooks(FramePhase phase);
    void RunTicks();
    void RunLateTicks();
    void RunDeferredDestroys();
    void StopAndDeactivate(const std::vector<Handle<GameObject>>& subtree);
    void UpdateTime();
    template <typename F>
    void ForEachActive(F&& f);
    template <typename F>
    void CallGuarded(Component* c, const char* call, F&& f);
    // Calls `member` of every component a guarded walk of the registry
    // visits, under one guard for the pass.
    template <typename Walk>
    void RunGuardedPass(Walk&& walk, void (Component::*member)(), const char* call);
    // Inside a handler: reports the exception of `c`'s `call`.
    void ReportGuardedThrow(Component* c, const char* call) const;
    void NoteDestroyed(const Component* c);

    static Engine* s_current;

    std::unique_ptr<FrameClock> clock_;
    FrameTime time_;
    double startTime_ = 0.0;
    double lastFrameTime_ = 0.0;
    bool firstFrame_ = true;
    bool insideFrame_ = false;
    bool quitRequested_ = false;
    // The component whose frame call is running, and the one of those calls that was destroyed.
    Component* guardedCall_ = nullptr;
    const Component* destroyedInCall_ = nullptr;
    FramePhase phase_ = FramePhase::PlatformEvents;

    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<MainThreadQueue> mainThread_;
    TickRegistry ticks_;

    // Held by pointer so that a hook added while its phase runs cannot move
    // the function that is running; a hook removed then is only marked
    // (id 0) and taken out when no run of its phase is under way.
    struct Hook {
        int id;
        PhaseHook fn;
    };
    struct HookList {
        std::vector<std::unique_ptr<Hook>> hooks;
        int running = 0;
        bool removed = false;
    };
    HookList hooks_[static_cast<int>(FramePhase::Count)];
    int nextHookId_ = 1;

    std::vector<Handle<GameObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
};

// Shorthands for game code.
inline void Destroy(GameObject* o) {
    Engine::Get().Destroy(o);
}
inline void Destroy(Component* c) {
    Engine::Get().Destroy(c);
}
inline void DestroyImmediate(GameObject* o) {
    Engine::Get().DestroyImmediate(o);
}
inline void DestroyImmediate(Component* c) {
    Engine::Get().DestroyImmediate(c);
}

}  // namespace kiln
