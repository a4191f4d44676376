#pragma once
// The player's device settings (sound, music, notifications, swipe
// sensitivity, graphics quality, text language), the user segment, the
// rate-me bookkeeping and the confirmed age: one small save file,
// "settings.qzh", apart from the progress, so that the audio, the input and
// the title flow can read them before any screen exists.
//
// PlayerSettingsManager gives static access and loads the file on first
// use. Core reads and writes these settings through its port
// (PlayerSettingsAccess); InstallPlayerSettingsAccess puts this file behind
// it.
#include <memory>

#include "game/core/device/app_info.h"
#include "game/core/device/device_graphics_quality.h"
#include "game/core/saves/rms_files.h"
#include "game/online/account/rate_me_manager.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

struct RMSSettingsData : RMSBaseData {
    DeviceGraphicsQuality::EGraphicsQuality m_eQuality =
        DeviceGraphicsQuality::EGraphicsQuality::NONE;
    // GameplayInput::InputSensitivities: LOW 0, MEDIUM 1, HIGH 2.
    int m_iSwipeSensitivity = 1;
    bool m_bBackgroundMusicIsOff = false;
    bool m_bAllSoundsAreOff = false;
    bool m_bNotificationsAreOn = true;
    bool m_bSoundIsOn = true;
    EAppSuportedLanguage m_eTextLanguage = EAppSuportedLanguage::UNKNOWN;
    // ESegmentation; -1 (NULL) until a segment is chosen.
    int m_eSegment = -1;
    bool m_bIsHats = false;
    RateMeInfoRMSData m_pRateMeInfoRMSData;
    // -1 unknown, 16 confirmed of age, 1 confirmed under age.
    int age = -1;
};
KILN_RECORD_DERIVED(RMSSettingsData, RMSBaseData, m_eQuality, m_iSwipeSensitivity,
                    m_bBackgroundMusicIsOff, m_bAllSoundsAreOff, m_bNotificationsAreOn,
                    m_bSoundIsOn, m_eTextLanguage, m_eSegment, m_bIsHats, m_pRateMeInfoRMSData, age)

// Enciphered with the default cipher set; another version is replaced by
// the defaults whole, the framework's own rule.
class RMSSettings : public RMSTableFile<RMSSettingsData, kRMSSettingsFile> {};

class PlayerSettingsManager : public kiln::Component {
    KILN_COMPONENT(PlayerSettingsManager);

public:
    static inline std::unique_ptr<RMSSettings> pRMSSettings;

    // The properties: each loads the file first when needed. Writing changes
    // the record only; SaveRMS writes the file.
    static DeviceGraphicsQuality::EGraphicsQuality& m_eGraphicsQuality() {
        return Data().m_eQuality;
    }
    static int& m_iSwipeSensitivity() { return Data().m_iSwipeSensitivity; }
    static bool& m_bBackgroundMusicIsOff() { return Data().m_bBackgroundMusicIsOff; }
    static bool& m_bAllSoundsAreOff() { return Data().m_bAllSoundsAreOff; }
    static bool& m_bNotificationsAreOn() { return Data().m_bNotificationsAreOn; }
    static bool& m_bSoundIsOn() { return Data().m_bSoundIsOn; }
    static EAppSuportedLanguage& m_eTextLanguage() { return Data().m_eTextLanguage; }
    static int& m_eSegment() { return Data().m_eSegment; }
    static bool& m_bIsHats() { return Data().m_bIsHats; }
    // The whole record (rate-me entry, age), loaded first when needed.
    static RMSSettingsData& Data();

    // Creates the holder and loads the file (with initialisation) when there
    // is no holder or it holds no record.
    static void CheckLoadRMS();
    // Writes the file; nothing before the first load.
    static void SaveRMS();

    // A second copy destroys its object; the first registers, loads the
    // settings and survives scene loads.
    void OnCreated() override;
    void OnDestroyed() override;
    // A quit is the last moment the settings are sure to reach disk (a pause
    // saves through the menus' save order).
    void OnAppQuitting() override;

    static PlayerSettingsManager* Instance() { return s_instance.Get(); }
    // Forgets the loaded settings and the instance; for tests.
    static void ResetForTests();

private:
    static inline kiln::Handle<PlayerSettingsManager> s_instance;
};

// Puts the settings file behind core's PlayerSettingsAccess and the rate-me
// manager's record source, for the program.
void InstallPlayerSettingsAccess();

}  // namespace nomzo
