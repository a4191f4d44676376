#pragma once
// The two player settings that core code reads and writes: the text language
// and the graphics quality option. They belong to the player's settings file,
// which progression owns from above core; it installs its own access when it
// comes up. Until then the values live in memory, with the settings' own
// defaults (EN, and 0 for "no quality chosen").
#include "game/core/device/app_info.h"

namespace nomzo {

class PlayerSettingsAccess {
public:
    virtual ~PlayerSettingsAccess() = default;

    virtual EAppSuportedLanguage GetTextLanguage() = 0;
    virtual void SetTextLanguage(EAppSuportedLanguage language) = 0;
    // The stored quality option (DeviceGraphicsQuality::EGraphicsQuality as an
    // int; 0 when none was chosen).
    virtual int GetGraphicsQuality() = 0;
    virtual void SetGraphicsQuality(int quality) = 0;

    // The installed access, or the in-memory one.
    static PlayerSettingsAccess& Current();
    // Installs `access` (not owned) and returns the one it replaces; null
    // brings back the in-memory one.
    static PlayerSettingsAccess* Install(PlayerSettingsAccess* access);
};

// The stand-in until progression installs the real settings.
class InMemoryPlayerSettings final : public PlayerSettingsAccess {
public:
    EAppSuportedLanguage GetTextLanguage() override { return m_eTextLanguage; }
    void SetTextLanguage(EAppSuportedLanguage language) override { m_eTextLanguage = language; }
    int GetGraphicsQuality() override { return m_eQuality; }
    void SetGraphicsQuality(int quality) override { m_eQuality = quality; }

    EAppSuportedLanguage m_eTextLanguage = EAppSuportedLanguage::EN;
    int m_eQuality = 0;
};

}  // namespace nomzo
