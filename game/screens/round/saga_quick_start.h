#pragma once
// The saga scenes' start of play. It resumes a saga round saved in
// progress, paused. Otherwise it opens the saga map (m_bOpenMap_, the map's
// development scene), or it starts the player's next level at once (the
// first open level not yet won, else the last open one), taking the
// last-clicked snapshot as a tap on the map would.
#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class SagaQuickStart : public kiln::Component {
    KILN_COMPONENT(SagaQuickStart);

public:
    bool m_bOpenMap_ = false;

    void OnFirstTick() override;
};

void RegisterSagaQuickStartTypes();

}  // namespace nomzo
