/*
 * Shows queued legal pages one at a time and records an approval for each. RefreshLegalData fills
 * the queue, StartEulaPage takes its first page, and each later SetNextEula approves the current
 * page before taking the next one. With the queue empty, it closes the legal screen and moves the
 * title state on. The static save object is loaded by Instance; until then the getters return
 * false or empty text and the setters do nothing.
 */
#include "game/online/account/legal_manager.h"

#include <algorithm>

#include "game/menus/menu_manager.h"
#include "game/online/account/account_ports.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {
// The title screen's state once the legal pages are done.
constexpr int kTitleCheckingMandatoryAssetBundle = 7;
}  // namespace

LegalManager& LegalManager::Instance() {
    if (!s_instance_) {
        s_instance_.reset(new LegalManager());
        s_instance_->LoadRMS();
    }
    return *s_instance_;
}

void LegalManager::LoadRMS() {
    if (pRMSLegal) return;
    pRMSLegal = std::make_unique<RMSLegal>();
    pRMSLegal->Load(true);
    if (pRMSLegal->pRMSData) m_arrApprovedEulasList = pRMSLegal->pRMSData->approved;
}

void LegalManager::SaveRMS() {
    if (!pRMSLegal || !pRMSLegal->pRMSData) return;
    // The working list of approvals lives in the instance, so it is copied over before each write;
    // a change that no SaveRMS follows stays in memory only.
    if (s_instance_) pRMSLegal->pRMSData->approved = s_instance_->m_arrApprovedEulasList;
    pRMSLegal->Save();
}

void LegalManager::ResetForTests() {
    s_instance_.reset();
    pRMSLegal.reset();
}

bool LegalManager::ForceShowEula() const {
    return pRMSLegal && pRMSLegal->pRMSData && pRMSLegal->pRMSData->force;
}

void LegalManager::SetForceShowEula(bool force) {
    if (pRMSLegal && pRMSLegal->pRMSData) pRMSLegal->pRMSData->force = force;
}

std::string LegalManager::EulaLink() const {
    return pRMSLegal && pRMSLegal->pRMSData ? pRMSLegal->pRMSData->eula : std::string();
}

void LegalManager::SetEulaLink(const std::string& link) {
    if (pRMSLegal && pRMSLegal->pRMSData) pRMSLegal->pRMSData->eula = link;
}

std::string LegalManager::PrivacyLink() const {
    return pRMSLegal && pRMSLegal->pRMSData ? pRMSLegal->pRMSData->privacy : std::string();
}

void LegalManager::SetPrivacyLink(const std::string& link) {
    if (pRMSLegal && pRMSLegal->pRMSData) pRMSLegal->pRMSData->privacy = link;
}

void LegalManager::RefreshLegalData(const LegalData* pData) {
    if (pData) {
        m_arrReceivedEulasList = pData->legal;
        // The pages themselves decide the flag: an answer with two pages sets it, one with an
        // empty list clears it.
        SetForceShowEula(!pData->legal.empty());
        // An empty link means no news, so the link stored earlier is kept.
        if (!pData->eula.empty()) SetEulaLink(pData->eula);
        if (!pData->policy.empty()) SetPrivacyLink(pData->policy);
    } else {
        m_arrReceivedEulasList.clear();
        SetForceShowEula(false);
    }
    SaveRMS();
}

void LegalManager::StartEulaPage() {
    m_arrApprovedEulasList.clear();
    SetNextEula();
}

void LegalManager::SetNextEula() {
    if (m_pCurrentEula) {
        const int id = m_pCurrentEula->id;
        // Dropping an older approval of the same id first keeps one entry per page, with the v
        // approved last.
        std::erase_if(m_arrApprovedEulasList,
                      [id](const EulaElement_SendData& a) { return a.id == id; });
        m_arrApprovedEulasList.push_back({id, m_pCurrentEula->v});
        // An approval is the player's consent: it is kept over a restart
        // until a login has sent it.
        SaveRMS();
    }
    m_pCurrentEula.reset();
    // The page leaves the queue when it becomes current, so IsLastEula needs only a current page
    // and an empty queue.
    if (!m_arrReceivedEulasList.empty()) {
        m_pCurrentEula = m_arrReceivedEulasList.front();
        m_arrReceivedEulasList.erase(m_arrReceivedEulasList.begin());
    }
    if (m_pCurrentEula) {
        ShowEulaPage();
        return;
    }
    MenuManager* menus = MenuManager::Instance();
    if (!menus || menus->GetCurrentScreenType() != EMenuScreenType::MENU_SCREEN_EULA) return;
    // Null clears the queue and the force flag and saves, but leaves the approvals for a login to
    // send.
    RefreshLegalData(nullptr);
    menus->RemoveScreenFromStack(EMenuScreenType::MENU_SCREEN_EULA);
    if (const auto& setTitle = AccountScreensPort::Get().setTitleState) {
        setTitle(kTitleCheckingMandatoryAssetBundle);
    }
}

void LegalManager::ShowEulaPage() {
    if (!m_pCurrentEula) return;
    if (const auto& init = AccountScreensPort::Get().initEulaPage) {
        init(&*m_pCurrentEula);
    } else {
        kiln::Log::Warning("legal: no legal page screen to show the page on");
    }
    MenuManager* menus = MenuManager::Instance();
    // The screen is opened for the first page only; later pages reach the open screen through
    // initEulaPage.
    if (menus && menus->GetCurrentScreenType() != EMenuScreenType::MENU_SCREEN_EULA) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_EULA, true, false,
                             EMenuScreenType::MENU_SCREEN_NONE);
    }
}

bool LegalManager::IsLastEula() const {
    return m_pCurrentEula && m_arrReceivedEulasList.empty();
}

void LegalManager::ClearApprovedEulas() {
    m_arrApprovedEulasList.clear();
    SaveRMS();
}

void LegalManager::ClearSentApprovedEulas(const std::vector<EulaElement_SendData>& sent) {
    const std::size_t before = m_arrApprovedEulasList.size();
    // Both id and v must match, so an approval of the same page with another v, given while the
    // login was under way, is kept.
    std::erase_if(m_arrApprovedEulasList, [&sent](const EulaElement_SendData& approval) {
        return std::any_of(sent.begin(), sent.end(), [&](const EulaElement_SendData& s) {
            return s.id == approval.id && s.v == approval.v;
        });
    });
    if (m_arrApprovedEulasList.size() != before) SaveRMS();
}

}  // namespace nomzo
