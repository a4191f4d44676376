#pragma once
// The legal texts shown before play: the editor's legal settings asset and
// the legal data built from it, in the shape the backend sends them.
#include <optional>
#include <string>
#include <vector>

#include "kiln/data/record.h"

namespace nomzo {

struct EulaElement_ReceivedData {
    std::string consent;
    std::string play;
};
KILN_RECORD(EulaElement_ReceivedData, consent, play)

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
