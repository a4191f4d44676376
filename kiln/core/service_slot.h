#pragma once
// Where a service that another layer installs is found, and the single
// instance of a scene singleton.
//
// ServiceSlot<T>: a layer above installs its implementation of T at start-up
// (not owned); code below asks for it. Accessor names keep one meaning across
// kiln: Current() may be empty (null), Get() must exist.
//
//   class MenuBridge : public kiln::ServiceSlot<MenuBridge> { ... };
//   MenuBridge::Install(&bridge);
//   if (MenuBridge* menus = MenuBridge::Current()) menus->ShowFloatingText(text);
//
// ClaimInstance: the scene object of a singleton claims its slot at
// OnCreated; a second copy follows the class's duplicate rule, named where
// the class claims it.
#include <cstdlib>

#include "kiln/core/engine.h"
#include "kiln/core/handle.h"
#include "kiln/core/slot_resets.h"
#include "kiln/core/type_name.h"
#include "kiln/services/log.h"

namespace kiln {

template <typename T>
class ServiceSlot {
public:
    // The installed service; null while none is.
    static T* Current() { return slot_; }
    // The installed service, which must be there: a missing one is a fault
    // of the program's start-up, logged before it stops.
    static T& Get() {
        if (!slot_) {
            Log::Error("no {} is installed", DemangledTypeName(typeid(T)));
            std::abort();
        }
        return *slot_;
    }
    // Installs `service` (not owned; null removes it) and returns the one it
    // replaces.
    static T* Install(T* service) {
        static const bool registered = [] {
            detail::ServiceSlotResets().push_back(&ServiceSlot::Reset);
            return true;
        }();
        (void)registered;
        T* previous = slot_;
        slot_ = service;
        return previous;
    }
    static void Reset() { slot_ = nullptr; }

private:
    static inline T* slot_ = nullptr;
};

// What a second copy of a scene singleton does when the slot is taken.
enum class Duplicate {
    DestroyObject,     // the newcomer's whole object goes (deferred)
    DestroyComponent,  // only the newcomer component goes (deferred)
    Replace,           // the newcomer takes the slot
};

// Claims `slot` for `self` (call it from OnCreated). False when `self` is a
// duplicate that is on its way out.
template <typename T>
bool ClaimInstance(Handle<T>& slot, T* self, Duplicate rule) {
    if (slot && slot.Get() != self) {
        switch (rule) {
            case Duplicate::DestroyObject:
                // Deferred: the engine is in the middle of this object's activation.
                Destroy(&self->gameObject());
                return false;
            case Duplicate::DestroyComponent:
                Destroy(self);
                return false;
            case Duplicate::Replace:
                break;
        }
    }
    slot = self;
    return true;
}

// Frees `slot` when `self` holds it (call it from OnDestroyed).
template <typename T>
void ReleaseInstance(Handle<T>& slot, const T* self) {
    if (slot.Get() == self) slot.Reset();
}

}  // namespace kiln
