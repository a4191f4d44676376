/*
 * Keeps one settings record in a static holder that is filled on first use, so reads work with or
 * without the scene component. The component loads the record when it is created and saves it on
 * quit. Changes made through core's port are written at once, while changes made through the
 * static properties stay in memory until the next SaveRMS.
 */
#include "game/progression/player_settings_manager.h"

#include "game/core/ports/player_settings_access.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/service_slot.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(PlayerSettingsManager, kiln::Component) {}

void PlayerSettingsManager::CheckLoadRMS() {
    if (pRMSSettings && pRMSSettings->pRMSData) return;
    // The file is loaded in a local holder and takes the static place only afterwards, so an
    // exception during Load leaves the previous state untouched.
    auto file = std::make_unique<RMSSettings>();
    file->Load(true);
    pRMSSettings = std::move(file);
}

// The reference points into the record owned by pRMSSettings and must not be kept across
// ResetForTests, which destroys it.
RMSSettingsData& PlayerSettingsManager::Data() {
    CheckLoadRMS();
    return *pRMSSettings->pRMSData;
}

void PlayerSettingsManager::SaveRMS() {
    if (pRMSSettings) pRMSSettings->Save();
}

void PlayerSettingsManager::OnCreated() {
    // A copy that fails the claim leaves here, so only the registered component goes on to have
    // its object kept across scene loads.
    if (!kiln::ClaimInstance(s_instance, this, kiln::Duplicate::DestroyComponent)) return;
    CheckLoadRMS();
    kiln::Engine::Get().DontDestroyOnLoad(&gameObject());
}

void PlayerSettingsManager::OnDestroyed() {
    // Only the registration is given back; the record stays loaded, and the static properties go
    // on working.
    kiln::ReleaseInstance(s_instance, this);
}

void PlayerSettingsManager::OnAppQuitting() {
    SaveRMS();
}

void PlayerSettingsManager::ResetForTests() {
    // Nothing is saved first, so property writes not yet followed by SaveRMS are lost, as they
    // would be in a kill.
    pRMSSettings.reset();
    s_instance.Reset();
}

namespace {

// Core's features change a setting one switch at a time and seldom, so each
// change that really changes something is written at once: a quality or
// sound choice then survives a crash or a kill as well as a quit.
class PlayerSettingsFileAccess final : public PlayerSettingsAccess {
public:
    EAppSuportedLanguage GetTextLanguage() override {
        return PlayerSettingsManager::m_eTextLanguage();
    }
    void SetTextLanguage(EAppSuportedLanguage language) override {
        Store(PlayerSettingsManager::m_eTextLanguage(), language);
    }
    int GetGraphicsQuality() override {
        return static_cast<int>(PlayerSettingsManager::m_eGraphicsQuality());
    }
    void SetGraphicsQuality(int quality) override {
        Store(PlayerSettingsManager::m_eGraphicsQuality(),
              static_cast<DeviceGraphicsQuality::EGraphicsQuality>(quality));
    }
    bool GetSoundIsOn() override { return PlayerSettingsManager::m_bSoundIsOn(); }
    void SetSoundIsOn(bool on) override { Store(PlayerSettingsManager::m_bSoundIsOn(), on); }
    bool GetAllSoundsAreOff() override { return PlayerSettingsManager::m_bAllSoundsAreOff(); }
    void SetAllSoundsAreOff(bool off) override {
        Store(PlayerSettingsManager::m_bAllSoundsAreOff(), off);
    }
    bool GetBackgroundMusicIsOff() override {
        return PlayerSettingsManager::m_bBackgroundMusicIsOff();
    }
    void SetBackgroundMusicIsOff(bool off) override {
        Store(PlayerSettingsManager::m_bBackgroundMusicIsOff(), off);
    }
    int GetSwipeSensitivity() override { return PlayerSettingsManager::m_iSwipeSensitivity(); }
    void SetSwipeSensitivity(int sensitivity) override {
        Store(PlayerSettingsManager::m_iSwipeSensitivity(), sensitivity);
    }
    bool GetNotificationsAreOn() override { return PlayerSettingsManager::m_bNotificationsAreOn(); }
    void SetNotificationsAreOn(bool on) override {
        Store(PlayerSettingsManager::m_bNotificationsAreOn(), on);
    }

private:
    template <typename T>
    static void Store(T& field, T value) {
        // With the default sensitivity of 1, setting 1 writes nothing and setting 2 writes once.
        // The save covers the whole record, so it also carries out earlier property writes that
        // were still waiting.
        if (field == value) return;
        field = value;
        PlayerSettingsManager::SaveRMS();
    }
};

}  // namespace

void InstallPlayerSettingsAccess() {
    static PlayerSettingsFileAccess access;
    PlayerSettingsAccess::Install(&access);
    // The record is looked up at each call instead of being captured once, so the source stays
    // valid after the settings are dropped and loaded again.
    RateMeManager::SetRecordSource(
        [] { return &PlayerSettingsManager::Data().m_pRateMeInfoRMSData; });
}

}  // namespace nomzo
