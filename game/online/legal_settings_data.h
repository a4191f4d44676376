#pragma once
// The legal texts shown before play: the editor's legal settings asset and
// the legal data built from it, in the shape the backend sends them.
#include <optional>
#include <string>
#include <vector>

#include "game/core/saves/rms_files.h"
#include "kiln/data/record.h"

namespace nomzo {

// One legal page, as the backend sends it or as the local settings build it.
struct EulaElement_ReceivedData {
    int id = 0;
    std::string v;
    std::string consent;
    std::string checkbox;
    std::string acknowledge;
    std::string play;
    std::string next;
    std::string dont_agree;

    static EulaElement_ReceivedData Copy(const EulaElement_ReceivedData& e) { return e; }
};
KILN_RECORD(EulaElement_ReceivedData, id, v, consent, checkbox, acknowledge, play, next, dont_agree)

class LegalData {
public:
    std::string eula;
    std::string policy;
    std::vector<EulaElement_ReceivedData> legal;
};
KILN_RECORD(LegalData, eula, policy, legal)

// The editor asset (read from the registry's EditorData by field name).
struct LegalSettingsData {
    std::string eulaLink;
    std::string privacyPolicyLink;
    // Keys of the text table.
    std::string consentTextKey;
    std::string playTextKey;

    // Built on the first call from the editor values, with the consent and
    // play texts looked up in the active text table, and kept.
    const LegalData& GetLegalData();

private:
    std::optional<LegalData> m_pLegalData;
};
KILN_RECORD(LegalSettingsData, eulaLink, privacyPolicyLink, consentTextKey, playTextKey)

// Lets the data registry hand out the legal data (GlobalDataManager::LegalData).
void InstallLegalDataResolver();

}  // namespace nomzo
