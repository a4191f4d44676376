/*
 * Passes work and completion on to the engine's shared worker pool, and keeps a static handle to
 * the current manager, claimed on creation and released on destruction.
 */
#include "game/core/base/thread_manager.h"

#include "kiln/core/service_slot.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ThreadManager, kiln::Component) {}

ThreadManager* ThreadManager::Instance() {
    // The error is logged on every call without an instance; InstanceExists asks the same question
    // without logging.
    if (!s_instance) kiln::Log::Error("ThreadManager not attached as an object component!");
    return s_instance.Get();
}

void ThreadManager::OnCreated() {
    kiln::ClaimInstance(s_instance, this, kiln::Duplicate::Replace);
}

void ThreadManager::OnDestroyed() {
    kiln::ReleaseInstance(s_instance, this);
}

void ThreadManager::StartThreadedFunction(DoWork doWork, DoWorkerCompleted doWorkerCompleted) {
    kiln::WorkerPool::Shared().Run(std::move(doWork), std::move(doWorkerCompleted));
}

void ThreadManager::StartThreadedFunction(DoWork doWork, DoWorkerCompleted doWorkerCompleted,
                                          const kiln::Object* owner) {
    kiln::WorkerPool::Shared().Run(std::move(doWork), std::move(doWorkerCompleted), owner);
}

}  // namespace nomzo
