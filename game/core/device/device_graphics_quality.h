#pragma once
// The render scale of the game, as a fraction of the screen's size, chosen to
// keep slow devices fluid. At creation the device is classified as low-end or
// not from its screen size, graphics memory, processor count and frequency;
// the player's stored quality option applies, or a default from that
// classification. Option q stands for a render scale of q / 10 and takes
// effect on the next frame, optionally hidden by a short fade of the current
// screen.
//
// The desktop cannot measure graphics memory or processor frequency, so those
// two facts are settings (GameSettings::graphicsMemoryMB, cpuFrequencyMHz).
#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/asset.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"

namespace nomzo {

class DeviceGraphicsQuality : public kiln::Component {
    KILN_COMPONENT(DeviceGraphicsQuality);

public:
    // Stored as a plain int in the player's settings; a default can give a
    // value outside this list (14 for a screen far below 0.3 megapixels).
    KILN_NESTED_ENUM(EGraphicsQuality, int, NONE = 0, LOW_0_5 = 5, LOW_0_6 = 6, LOW_0_7 = 7,
                     LOW_0_8 = 8, LOW_0_9 = 9, HIGH = 10);

    static constexpr float MIN_HIGH_QUALITY_SCALING = 0.9f;
    static constexpr float CHOSEN_LOW_QUALITY_SCALING = 0.7f;
    static constexpr float MIN_LOW_QUALITY_SCALING = 0.6f;
    // Megapixels that the game must at least render.
    static constexpr float MIN_RESOLUTION_FACTOR_BEFORE_SERIOUS_GRAPHICAL_CORUPTIONS = 0.3f;
    static constexpr const char* kFadeTrigger = "HardFadeInShort";

    // Editor values: the debug panel's template (not used by code) and a
    // panel placed by hand (normally empty).
    kiln::AssetRef<kiln::Template> m_DeviceDebugInfoPref;
    kiln::Handle<kiln::GameObject> m_pDeviceDebugInfo;

    kiln::Vec2 m_vActualScreenSize;  // pixels; (0, 0) until created
    bool m_bIsLowEndDevice = false;
    float m_fScalingFactor = 1.0f;  // the render scale in force
    bool m_bRefreshGraphicsQuality = false;
    bool m_bFade = false;
    float m_fResolutionFactor = 1.0f;  // width x height / 1,000,000
    int m_nGraphicalMemorySize = 0;    // MB
    int m_nCpuNo = 0;
    int m_nCpuFreq = 0;  // MHz

    // The registered instance; null (with a log line without output) while
    // none is.
    static DeviceGraphicsQuality* Instance();

    // Stores the option in the player's settings (without saving them) and
    // applies it next frame; nothing when it is the stored option already.
    void SetGraphicsQuality(EGraphicsQuality eQuality, bool fade);
    // factor x 10, rounded to the nearest integer with halves to even.
    static EGraphicsQuality ScalingFactorToQualityOption(float factor);
    static float QualityOptionToScalingFactor(EGraphicsQuality eQuality);
    float GetDefaultQualityScalingFactor() const;
    // The default option, and the default factor made exact as option / 10.
    void GetDefaultQualityInfo(float& fDefaultScalingFactor,
                               EGraphicsQuality& eDefaultGraphicsQuality) const;
    void CheckIfIsLowEndDevice();
    void ChangeGraphicsQuality();
    void FadeCurrentMenu();
    void RefreshInfo() {}

    // The classification and the default factor on given facts.
    static bool IsLowEndDevice(float fResolutionFactor, int nGraphicalMemorySize, int nCpuNo,
                               int nCpuFreq);
    static float DefaultQualityScalingFactor(bool bIsLowEndDevice, float fResolutionFactor,
                                             int nGraphicalMemorySize, int nCpuFreq);

    void OnCreated() override;
    void Tick() override;
    void OnDestroyed() override;

    // Forgets the instance; for tests.
    static void ResetInstance() { s_instance.Reset(); }

private:
    static inline kiln::Handle<DeviceGraphicsQuality> s_instance;
};

}  // namespace nomzo
