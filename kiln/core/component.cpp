/*
 * Passes a component's own changes on to the engine: the base frame calls leave their pass, and
 * the enabled switch activates or deactivates.
 */
#include "kiln/core/component.h"

#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"

namespace kiln {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::Tick() {
    if (Engine* engine = Engine::Current()) {
        engine->tickRegistry().DropTick(this);
    } else {
        // Without a current engine there is no registry to ask, so the flag keeps the answer.
        noTick_ = true;
    }
}

void Component::LateTick() {
    if (Engine* engine = Engine::Current()) {
        engine->tickRegistry().DropLateTick(this);
    } else {
        noLateTick_ = true;
    }
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The new value is already stored; only the engine call is skipped.
    if (!owner_->constructed() || !owner_->activeInHierarchy() || destroyed_) return;
    Engine& engine = Engine::Get();
    if (value) {
        engine.ActivateComponent(this);
    } else {
        engine.DeactivateComponent(this);
    }
}

}  // namespace kiln
