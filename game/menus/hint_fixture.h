#pragma once
// For fixture screens: shows one of the screen's hints a few frames after
// the screen is activated, so the bubble can be seen in the window and in
// scenario screenshots.
#include "kiln/core/component.h"
#include "kiln/core/routine.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class HintFixtureTrigger : public kiln::Component {
    KILN_COMPONENT(HintFixtureTrigger);

public:
    // The hint to show (an ETutorialType value the screen's settings list).
    int m_nTutorialType_ = 0;
    // End-of-frame waits after activation, past the screen's show routine.
    int m_nFramesToWait_ = 5;

    void OnActivated() override;
    // Shows the hint on the screen of this object at once.
    void ShowHint();

private:
    kiln::Routine ShowLater();
};

}  // namespace nomzo
