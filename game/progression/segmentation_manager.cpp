/*
 * Reads the player's segment from the settings; when none is stored yet, it assigns A and saves at
 * once.
 */
#include "game/progression/segmentation_manager.h"

#include "game/progression/player_settings_manager.h"

namespace nomzo {

ESegmentation SegmentationManager::GetUserSegment() {
    if (!PlayerSettingsManager::pRMSSettings || !PlayerSettingsManager::pRMSSettings->pRMSData) {
        return ESegmentation::NULL_;
    }
    RMSSettingsData& settings = PlayerSettingsManager::Data();
    if (settings.m_eSegment == static_cast<int>(ESegmentation::NULL_)) {
        settings.m_eSegment = static_cast<int>(ESegmentation::A);
        settings.m_bIsHats = false;
        PlayerSettingsManager::SaveRMS();
    }
    return static_cast<ESegmentation>(settings.m_eSegment);
}

bool SegmentationManager::IsHats() {
    // Must come before the flag is read: it may assign the segment and clear the flag, and it
    // confirms that the settings are loaded.
    if (GetUserSegment() == ESegmentation::NULL_) return false;
    return PlayerSettingsManager::Data().m_bIsHats;
}

}  // namespace nomzo
