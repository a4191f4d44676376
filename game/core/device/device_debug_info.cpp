/*
 * Drives a debug panel: each tick brings it in front of its siblings, the slider sets its opacity
 * and whether it takes touches, and quality changes are handed to DeviceGraphicsQuality, which
 * applies them in its own Tick. Without an instance of that component the quality calls do
 * nothing.
 */
#include "game/core/device/device_debug_info.h"

#if NOMZO_DEBUG_TOOLS

#include "game/core/device/device_graphics_quality.h"
#include "kiln/core/transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(DeviceDebugInfo, kiln::Component) {
    KILN_FIELD(m_pPanelQualityInfo);
    KILN_FIELD(m_pTxtQualityInfo);
    KILN_FIELD(m_txtDeviceInfo);
    KILN_FIELD(m_txtDeviceUpdated);
    KILN_FIELD(m_pCanvasGroup);
    KILN_FIELD(m_pSlider);
    KILN_METHOD(OnSliderValueChanged);
    KILN_METHOD(SwitchGraphicsQuality);
    KILN_METHOD(ResetToChosenQuality);
    KILN_METHOD(RefreshUI);
}

void DeviceDebugInfo::Tick() {
    // Repeated each tick, since a sibling added later would otherwise come after the panel and
    // cover it.
    transform().SetAsLastSibling();
}

void DeviceDebugInfo::OnSliderValueChanged(float value) {
    kiln::CanvasGroup* group = m_pCanvasGroup.Get();
    if (group == nullptr) return;
    group->alpha = value;
    const bool solid = value > 0.5f;
    group->interactable = solid;
    group->blocksRaycasts = solid;
}

void DeviceDebugInfo::SwitchGraphicsQuality(int q) {
    if (DeviceGraphicsQuality* quality = DeviceGraphicsQuality::Instance()) {
        quality->SetGraphicsQuality(static_cast<DeviceGraphicsQuality::EGraphicsQuality>(q), false);
    }
}

void DeviceDebugInfo::ResetToChosenQuality() {
    DeviceGraphicsQuality* quality = DeviceGraphicsQuality::Instance();
    if (quality == nullptr) return;
    float factor = 0.0f;
    DeviceGraphicsQuality::EGraphicsQuality option{};
    // Both outputs have to be passed, but only the option is used here.
    quality->GetDefaultQualityInfo(factor, option);
    quality->SetGraphicsQuality(option, false);
}

}  // namespace nomzo

#endif  // NOMZO_DEBUG_TOOLS
