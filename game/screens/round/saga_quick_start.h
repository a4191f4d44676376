#pragma once
// The saga scene's start of play, standing in for the saga map until it
// exists: it resumes a saga round saved in progress, paused, or starts the
// player's next level (the first open level not yet won, else the last open
// one), taking the last-clicked snapshot as a click on the map would.
#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class SagaQuickStart : public kiln::Component {
    KILN_COMPONENT(SagaQuickStart);

public:
    void OnFirstTick() override;
};

void RegisterSagaQuickStartTypes();

}  // namespace nomzo
