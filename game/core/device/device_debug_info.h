#pragma once
// A debug panel, placed in a scene by hand, that draws on top of its
// siblings, fades with a slider and switches the graphics quality by hand.
// It exists only in builds with debug tools (NOMZO_DEBUG_TOOLS, on unless the
// build type is Release or MinSizeRel).
#if NOMZO_DEBUG_TOOLS

#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/canvas_group.h"

namespace nomzo {

class DeviceDebugInfo : public kiln::Component {
    KILN_COMPONENT(DeviceDebugInfo);

public:
    // Display elements of the panel; nothing fills them.
    kiln::Handle<kiln::GameObject> m_pPanelQualityInfo;
    kiln::Handle<kiln::GameObject> m_pTxtQualityInfo;
    kiln::Handle<kiln::GameObject> m_txtDeviceInfo;
    kiln::Handle<kiln::GameObject> m_txtDeviceUpdated;
    kiln::Handle<kiln::CanvasGroup> m_pCanvasGroup;
    // The slider (0 to 1) whose value changes call OnSliderValueChanged.
    kiln::Handle<kiln::GameObject> m_pSlider;

    // Above half opacity the panel takes input and blocks touches; at or
    // below it lets them through.
    void OnSliderValueChanged(float value);
    void SwitchGraphicsQuality(int q);
    // Back to the option the device would get by default, without a fade.
    void ResetToChosenQuality();
    // Nothing fills the panel's texts.
    void RefreshUI() {}

    void OnFirstTick() override {}
    void Tick() override;
};

}  // namespace nomzo

#endif  // NOMZO_DEBUG_TOOLS
