#pragma once
// The player settings that core code reads and writes: the text language, the
// graphics quality option and the sound switches. They belong to the player's settings file,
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
    // The sound switches: master (default on), sound effects off and music
    // off (both default false).
    virtual bool GetSoundIsOn() = 0;
    virtual void SetSoundIsOn(bool on) = 0;
    virtual bool GetAllSoundsAreOff() = 0;
    virtual void SetAllSoundsAreOff(bool off) = 0;
    virtual bool GetBackgroundMusicIsOff() = 0;
    virtual void SetBackgroundMusicIsOff(bool off) = 0;
    // The swipe sensitivity (GameplayInput::InputSensitivities as an int;
    // default 1, medium).
    virtual int GetSwipeSensitivity() = 0;
    virtual void SetSwipeSensitivity(int sensitivity) = 0;
    // Whether notifications are wanted (default on).
    virtual bool GetNotificationsAreOn() = 0;
    virtual void SetNotificationsAreOn(bool on) = 0;

    // The installed access, or the in-memory one.
    static PlayerSettingsAccess& Get();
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
    bool GetSoundIsOn() override { return m_bSoundIsOn; }
    void SetSoundIsOn(bool on) override { m_bSoundIsOn = on; }
    bool GetAllSoundsAreOff() override { return m_bAllSoundsAreOff; }
    void SetAllSoundsAreOff(bool off) override { m_bAllSoundsAreOff = off; }
    bool GetBackgroundMusicIsOff() override { return m_bBackgroundMusicIsOff; }
    void SetBackgroundMusicIsOff(bool off) override { m_bBackgroundMusicIsOff = off; }
    int GetSwipeSensitivity() override { return m_iSwipeSensitivity; }
    void SetSwipeSensitivity(int sensitivity) override { m_iSwipeSensitivity = sensitivity; }
    bool GetNotificationsAreOn() override { return m_bNotificationsAreOn; }
    void SetNotificationsAreOn(bool on) override { m_bNotificationsAreOn = on; }

    EAppSuportedLanguage m_eTextLanguage = EAppSuportedLanguage::EN;
    int m_eQuality = 0;
    bool m_bSoundIsOn = true;
    bool m_bAllSoundsAreOff = false;
    bool m_bBackgroundMusicIsOff = false;
    int m_iSwipeSensitivity = 1;
    bool m_bNotificationsAreOn = true;
};

}  // namespace nomzo
