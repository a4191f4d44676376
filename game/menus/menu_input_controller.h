#pragma once
// The back key (Escape on the desktop): while no transition runs and neither
// stop-touch panel is active, it dismisses the current screen.
#include "kiln/core/component.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class MenuInputController : public kiln::Component {
    KILN_COMPONENT(MenuInputController);

public:
    void Tick() override;
};

}  // namespace nomzo
