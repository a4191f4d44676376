#pragma once
// Runs one piece of work on a worker thread and its completion back on the
// main thread, in a later frame. The work must not touch engine objects; the
// two actions share state through their owner, and nothing else touches that
// state until the completion has run.
//
// The completion always runs, and is told whether the work succeeded: work
// that throws does not pass for work that finished, so the caller decides
// what a failure means (the maze textures, for one, are then not there).
#include <functional>

#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/worker_pool.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class ThreadManager : public kiln::Component {
    KILN_COMPONENT(ThreadManager);

public:
    using DoWork = std::function<void()>;
    using DoWorkerCompleted = std::function<void(const kiln::WorkResult&)>;

    // The registered instance. Without one it writes the error "ThreadManager
    // not attached as an object component!" to the engine's log and returns
    // null.
    static ThreadManager* Instance();
    static bool InstanceExists() { return static_cast<bool>(s_instance); }

    // doWork runs on a worker of the engine's pool; when it has returned or
    // thrown, doWorkerCompleted runs on the main thread with the result (the
    // error text of what it threw). Calls may overlap. With an owner, the
    // completion is dropped when the owner is gone by the time it is due, so
    // it never reaches into a destroyed object.
    void StartThreadedFunction(DoWork doWork, DoWorkerCompleted doWorkerCompleted);
    void StartThreadedFunction(DoWork doWork, DoWorkerCompleted doWorkerCompleted,
                               const kiln::Object* owner);

    // A later manager replaces an earlier one.
    void OnCreated() override;
    void OnDestroyed() override;

    static void ResetInstance() { s_instance.Reset(); }

private:
    static inline kiln::Handle<ThreadManager> s_instance;
};

}  // namespace nomzo
