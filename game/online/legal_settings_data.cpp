/*
 * Builds the legal data once from the editor's links and text keys, and gives the data registry a
 * resolver that reaches it through the asset.
 */
#include "game/online/legal_settings_data.h"

#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/texts/global_texts_manager.h"

namespace nomzo {

// The reference points into this object, so it is valid only as long as the settings are.
const LegalData& LegalSettingsData::GetLegalData() {
    if (!m_pLegalData) {
        LegalData data;
        data.eula = eulaLink;
        data.policy = privacyPolicyLink;
        const TextsData& txt = GlobalTextsManager::TXT();
        EulaElement_ReceivedData page;
        page.consent = txt.GetString(consentTextKey);
        page.play = txt.GetString(playTextKey);
        data.legal.push_back(std::move(page));
        // Stored only when complete, so a lookup that throws leaves nothing half built.
        m_pLegalData = std::move(data);
    }
    return *m_pLegalData;
}

void InstallLegalDataResolver() {
    // An asset that does not yield these settings gives null, not empty legal data.
    GlobalDataManager::SetLegalDataResolver([](EditorData& asset) -> const LegalData* {
        LegalSettingsData* settings = asset.As<LegalSettingsData>();
        return settings ? &settings->GetLegalData() : nullptr;
    });
}

}  // namespace nomzo
