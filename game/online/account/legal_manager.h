#pragma once
// The legal consent: the queue of legal pages still to show, the pages the
// player approved, the page on screen, and the legal save "legal.qzh" (must
// the pages be shown, the two legal links). Created on first use; the save
// is loaded then and written at once when it is missing.
//
// Approvals are also kept in the save until a login has sent them, so that
// consent given just before a restart is not lost on the way to the backend.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/saves/rms_files.h"
#include "game/online/legal_settings_data.h"

namespace nomzo {

class LegalManager {
public:
    static LegalManager& Instance();

    bool ForceShowEula() const;
    void SetForceShowEula(bool force);
    std::string EulaLink() const;
    void SetEulaLink(const std::string& link);
    std::string PrivacyLink() const;
    void SetPrivacyLink(const std::string& link);

    // New legal data, or none (no pages, nothing forced); writes the save.
    void RefreshLegalData(const LegalData* pData);
    // Empties the approvals and shows the first waiting page.
    void StartEulaPage();
    // Approves the page on screen and shows the next; after the last one on
    // the legal page screen, ends the pages and moves the title on.
    void SetNextEula();
    void ShowEulaPage();
    bool IsLastEula() const;
    const std::vector<EulaElement_SendData>& GetApprovedEulas() const {
        return m_arrApprovedEulasList;
    }
    // A login sent the approvals.
    void ClearApprovedEulas();
    // A login's answer arrived for the approvals it sent: those are dropped,
    // and any the player gave while it was on its way stay for the next one.
    void ClearSentApprovedEulas(const std::vector<EulaElement_SendData>& sent);
    const EulaElement_ReceivedData* CurrentEula() const {
        return m_pCurrentEula ? &*m_pCurrentEula : nullptr;
    }
    std::size_t WaitingEulas() const { return m_arrReceivedEulasList.size(); }

    // Writes the legal save when it is loaded.
    static void SaveRMS();
    static void ResetForTests();

private:
    LegalManager() = default;
    void LoadRMS();

    std::vector<EulaElement_ReceivedData> m_arrReceivedEulasList;
    std::vector<EulaElement_SendData> m_arrApprovedEulasList;
    std::optional<EulaElement_ReceivedData> m_pCurrentEula;
    static inline std::unique_ptr<RMSLegal> pRMSLegal;
    static inline std::unique_ptr<LegalManager> s_instance_;
};

}  // namespace nomzo
