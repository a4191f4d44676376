#pragma once
// A behaviour attached to a game object. The engine calls the virtual
// lifecycle methods; see engine.h for the order in which it calls them.
#include <cstddef>
#include <string>
#include <string_view>

#include "kiln/core/object.h"

namespace kiln {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // Components come from pools by size (component_pool.cpp), so those of
    // one type lie side by side in memory, the way the frame passes walk them.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    // The component's own switch. An enabled component on an object that is
    // active in the hierarchy is "active and enabled" and gets frame calls.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const { return activated_; }
    // Its destruction has begun: GetComponent no longer finds it.
    bool destroyed() const { return destroyed_; }

    // Lifecycle, called by the engine only. The base Tick and LateTick tell
    // the engine that the component's type has none of its own, and the
    // engine leaves the component out of that pass from then on; so an
    // override never calls Component::Tick or Component::LateTick.
    virtual void OnCreated() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnFirstTick() {}
    virtual void Tick();
    virtual void LateTick();
    virtual void OnDestroyed() {}
    virtual void OnAppPaused(bool /*paused*/) {}
    virtual void OnAppFocusChanged(bool /*focused*/) {}
    virtual void OnAppQuitting() {}
    // The object's world placement changed (see Transform::AddMoveListener).
    virtual void OnTransformMoved() {}

    // Routines run on this component: they stop when its object is
    // deactivated or the component destroyed, but not when the component is
    // merely disabled. They start only on an active object; the first step
    // runs inside StartRoutine.
    RoutineHandle StartRoutine(Routine routine, std::string_view name = {});
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Engine;
    friend class TickRegistry;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;    // OnCreated has run
    bool activated_ = false;  // OnActivated has run and OnDeactivated not since
    bool started_ = false;    // OnFirstTick has run
    bool destroyPending_ = false;
    bool destroyed_ = false;
    // Places in the engine's tick registry (-1: not in that list).
    int activeSlot_ = -1;
    int tickSlot_ = -1;
    int lateTickSlot_ = -1;
    bool tickPending_ = false;
    bool noTick_ = false;      // the type has no Tick of its own
    bool noLateTick_ = false;  // the type has no LateTick of its own
};

}  // namespace kiln
