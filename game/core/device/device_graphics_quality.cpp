/*
 * Chooses the scale at which the game is rendered and applies it. On creation the component
 * measures the screen, classifies the device, and takes the stored option or, when there is none,
 * a default computed from that class. SetGraphicsQuality only stores the option and raises a flag;
 * the next Tick fades if asked and changes the render scale. An option is the scale in tenths, so
 * 8 stands for 0.8.
 */
#include "game/core/device/device_graphics_quality.h"

#include <cmath>
#include <thread>

#include "game/core/base/zk_debug.h"
#include "game/core/ports/menu_bridge.h"
#include "game/core/ports/player_settings_access.h"
#include "game/core/settings/game_settings.h"
#include "kiln/core/engine.h"
#include "kiln/core/service_slot.h"
#include "kiln/render/screen.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(DeviceGraphicsQuality, kiln::Component) {
    KILN_FIELD(m_DeviceDebugInfoPref);
    KILN_FIELD(m_pDeviceDebugInfo);
}

DeviceGraphicsQuality* DeviceGraphicsQuality::Instance() {
    if (!s_instance) {
        ZkDebug::Log(EZkDebugFilter::MANAGER_INSTANCE_IS_NULL,
                     "--- DeviceGraphicsQuality instance is null - and someone is trying to "
                     "access it ---");
    }
    return s_instance.Get();
}

void DeviceGraphicsQuality::SetGraphicsQuality(EGraphicsQuality eQuality, bool fade) {
    PlayerSettingsAccess& settings = PlayerSettingsAccess::Get();
    // Choosing the stored option again does nothing, not even a fade. OnCreated has to clear the
    // stored value first for this reason.
    if (static_cast<int>(eQuality) == settings.GetGraphicsQuality()) return;
    m_bRefreshGraphicsQuality = true;
    // Tick handles both flags once, so of several changes made before it the last one decides the
    // option and the fade.
    m_bFade = fade;
    settings.SetGraphicsQuality(static_cast<int>(eQuality));
}

// For example, 0.75 becomes 7.5 and gives option 8, while 0.25 becomes 2.5 and gives option 2.
DeviceGraphicsQuality::EGraphicsQuality DeviceGraphicsQuality::ScalingFactorToQualityOption(
    float factor) {
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<EGraphicsQuality>(static_cast<int>(std::nearbyint(factor * 10.0f)));
}

float DeviceGraphicsQuality::QualityOptionToScalingFactor(EGraphicsQuality eQuality) {
    return static_cast<float>(static_cast<int>(eQuality)) / 10.0f;
}

// Here f is the screen size in millions of pixels. A 1920x1080 screen (2.07) with 512 MB and 1800
// MHz is low-end, because it has 2.0 or more and less than 2000 MHz; with a 1280x720 screen (0.92)
// the same hardware is not.
bool DeviceGraphicsQuality::IsLowEndDevice(float f, int nGraphicalMemorySize, int nCpuNo,
                                           int nCpuFreq) {
    if (f < 0.8f) return true;
    // Very large screens must meet all three demands at once. This is the only rule that looks at
    // the number of cores.
    if (f >= 4.0f) return !(nGraphicalMemorySize >= 512 && nCpuFreq >= 1701 && nCpuNo > 3);
    if (nCpuFreq <= 1200) return true;
    if (nGraphicalMemorySize < 1024) {
        if (nGraphicalMemorySize > 256) return f >= 2.0f && nCpuFreq < 2000;
        // With 256 MB or less the clock alone decides, whatever the screen size.
        return nCpuFreq < 1600;
    }
    return false;
}

float DeviceGraphicsQuality::DefaultQualityScalingFactor(bool bIsLowEndDevice, float f,
                                                         int nGraphicalMemorySize, int nCpuFreq) {
    if (!bIsLowEndDevice) return MIN_HIGH_QUALITY_SCALING;
    // The weakest devices get the lowest scale before the pixel minimum is considered, so that
    // minimum does not hold for them.
    if (nGraphicalMemorySize <= 256 && nCpuFreq <= 1300) return MIN_LOW_QUALITY_SCALING;
    constexpr float kMinPixels = MIN_RESOLUTION_FACTOR_BEFORE_SERIOUS_GRAPHICAL_CORUPTIONS;
    // The scale applies to width and height alike, so the number of pixels falls with its square.
    if (f * CHOSEN_LOW_QUALITY_SCALING * CHOSEN_LOW_QUALITY_SCALING >= kMinPixels) {
        return CHOSEN_LOW_QUALITY_SCALING;
    }
    // The scale at which exactly the minimum is rendered; above 1 for a screen
    // smaller than that. A screen of no size has no such scale.
    if (!(f > 0.0f)) return 1.0f;
    return std::sqrt(kMinPixels / f);
}

float DeviceGraphicsQuality::GetDefaultQualityScalingFactor() const {
    return DefaultQualityScalingFactor(m_bIsLowEndDevice, m_fResolutionFactor,
                                       m_nGraphicalMemorySize, m_nCpuFreq);
}

void DeviceGraphicsQuality::GetDefaultQualityInfo(float& fDefaultScalingFactor,
                                                  EGraphicsQuality& eDefaultGraphicsQuality) const {
    fDefaultScalingFactor = GetDefaultQualityScalingFactor();
    eDefaultGraphicsQuality = ScalingFactorToQualityOption(fDefaultScalingFactor);
    // The factor is derived again from the rounded option, so that both outputs agree: 0.83 gives
    // option 8, and the caller receives 0.8.
    fDefaultScalingFactor = QualityOptionToScalingFactor(eDefaultGraphicsQuality);
}

void DeviceGraphicsQuality::CheckIfIsLowEndDevice() {
    // For example, 1920x1080 gives 2.0736.
    m_fResolutionFactor = m_vActualScreenSize.x * m_vActualScreenSize.y / 1000000.0f;
    const GameSettings& settings = GameSettings::Get();
    m_nGraphicalMemorySize = settings.graphicsMemoryMB;
    // The standard library may return 0 when the count is unknown; a screen of 4.0 or more then
    // counts as low-end.
    m_nCpuNo = static_cast<int>(std::thread::hardware_concurrency());
    m_nCpuFreq = settings.cpuFrequencyMHz;
    m_bIsLowEndDevice =
        IsLowEndDevice(m_fResolutionFactor, m_nGraphicalMemorySize, m_nCpuNo, m_nCpuFreq);
}

void DeviceGraphicsQuality::ChangeGraphicsQuality() {
    const float scale =
        static_cast<float>(PlayerSettingsAccess::Get().GetGraphicsQuality()) / 10.0f;
    m_fScalingFactor = scale;
    // The engine draws into a target of the scaled screen size and shows it
    // over the whole window.
    kiln::Screen::SetRenderScale(scale);
}

void DeviceGraphicsQuality::FadeCurrentMenu() {
    if (MenuBridge* menus = MenuBridge::Current()) menus->FireCurrentScreenTrigger(kFadeTrigger);
}

void DeviceGraphicsQuality::OnCreated() {
    // A second instance stops here, before it can touch the stored option or the settings.
    if (!kiln::ClaimInstance(s_instance, this, kiln::Duplicate::DestroyObject)) return;
    // The order matters: the device check needs the screen size, and the default option below
    // needs the result of that check.
    m_vActualScreenSize = {static_cast<float>(kiln::Screen::width()),
                           static_cast<float>(kiln::Screen::height())};
    CheckIfIsLowEndDevice();

    PlayerSettingsAccess& settings = PlayerSettingsAccess::Get();
    auto option = static_cast<EGraphicsQuality>(settings.GetGraphicsQuality());
    // A stored choice wins over the computed default, which is used only while nothing has been
    // chosen.
    if (option == EGraphicsQuality::NONE) {
        option = ScalingFactorToQualityOption(GetDefaultQualityScalingFactor());
    }
    // Cleared first so that the option applies next frame even when it is
    // the stored one.
    settings.SetGraphicsQuality(static_cast<int>(EGraphicsQuality::NONE));
    SetGraphicsQuality(option, false);
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void DeviceGraphicsQuality::Tick() {
    if (!m_bRefreshGraphicsQuality) return;
    // The trigger is fired before the scale changes, so the menu is told to fade ahead of the
    // switch.
    if (m_bFade) FadeCurrentMenu();
    ChangeGraphicsQuality();
    m_bRefreshGraphicsQuality = false;
    m_bFade = false;
}

void DeviceGraphicsQuality::OnDestroyed() {
    // A rejected duplicate is destroyed as well, and without this test it would clear the
    // registration of the live instance.
    if (s_instance.Get() == this) s_instance.Reset();
}

}  // namespace nomzo
