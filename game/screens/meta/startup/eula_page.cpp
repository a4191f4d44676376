/*
 * Shows one page of the legal texts and lets the player past it once its check box, if it has one,
 * is ticked. Init only stores the page and raises a flag; the drawing waits for the first Tick
 * after activation, so Init may come before or after the screen opens. Rebuild fills the texts and
 * clears the acceptance, and the click handlers then keep the tick mark, the arrow and the play
 * button in step with it. Moving to the next page is left to LegalManager.
 */
#include "game/screens/meta/startup/eula_page.h"

#include <nlohmann/json.hpp>

#include "game/online/account/legal_manager.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(EulaPage, MenuScreen) {
    KILN_FIELD(m_pCheckBtn);
    KILN_FIELD(m_pCheckMark);
    KILN_FIELD(m_pConsentTxt);
    KILN_FIELD(m_pAgreeTxt);
    KILN_FIELD(m_pAgreementTxt);
    KILN_FIELD(m_pPlayButton);
    KILN_FIELD(m_pPlayTxt);
    KILN_FIELD(m_pDoNotAgreeTxt);
    KILN_FIELD(m_pArrowPointer);
    KILN_FIELD(m_pPanelConsentTxt);
    KILN_FIELD(m_pPanelAgreeTxt);
    KILN_FIELD(m_pPanelAgreementTxt);
    KILN_FIELD(m_pPanelPlayTxt);
    KILN_FIELD(m_pPanelDoNotAgreeTxt);
    KILN_METHOD(OnPLayButtonClick);
    KILN_METHOD(OnDisabledPLayButtonClick);
    KILN_METHOD(OnCheckButtonClick);
}

namespace {

// A link that is not set (development has none) goes with the space before
// it, so the sentence around it keeps single spaces.
void ReplaceAll(std::string& text, std::string_view field, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contained the field itself
    // could not make the loop endless.
    for (std::size_t at = text.find(field); at != std::string::npos;
         at = text.find(field, at + value.size())) {
        if (value.empty() && at > 0 && text[at - 1] == ' ') {
            // With an empty link, "the $EULA_LINK$ and" has the field at 4; erasing 12 characters
            // from 3 leaves "the and". Stepping back by one keeps the next search from skipping a
            // character.
            text.erase(at - 1, field.size() + 1);
            --at;
        } else {
            text.replace(at, field.size(), value);
        }
    }
}

void ShowText(const kiln::Handle<kiln::GameObject>& holder, const kiln::Handle<kiln::Text>& text,
              const std::string& value) {
    // An empty value hides the holder and still overwrites the text, so nothing of an earlier page
    // stays in it.
    if (kiln::GameObject* h = holder.Get()) h->SetActive(!value.empty());
    if (kiln::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

// The page is copied, so the caller's data need not live on after this call. Null drops the stored
// page.
void EulaPage::Init(const EulaElement_ReceivedData* pData) {
    if (pData) {
        m_pData = *pData;
    } else {
        m_pData.reset();
    }
    m_bRefreshUI = true;
}

void EulaPage::OnActivated() {
    MenuScreen::OnActivated();
    m_bInitialized = true;
}

void EulaPage::Tick() {
    MenuScreen::Tick();
    if (m_bInitialized && m_bRefreshUI) {
        // Lowered before the rebuild, so one Init leads to one redraw and a tick made later by the
        // player is not wiped out by the next frame.
        m_bRefreshUI = false;
        Rebuild();
    }
}

bool EulaPage::HasCheckBox() const {
    // Both halves are needed: a box to tap and a text for it. A page lacking either asks for no
    // tick, and play is open from the start.
    return m_pCheckBtn && m_pData && !m_pData->checkbox.empty();
}

void EulaPage::Rebuild() {
    if (!m_pData) return;
    const EulaElement_ReceivedData& page = *m_pData;
    const LegalManager& legal = LegalManager::Instance();
    // Acceptance belongs to one page. Without this reset a tick given on the previous page would
    // open the next one.
    m_bAcceptedEula = false;
    std::string consent = page.consent;
    ReplaceAll(consent, "$EULA_LINK$", legal.EulaLink());
    ReplaceAll(consent, "$PRIVACY_POLICY_LINK$", legal.PrivacyLink());
    ShowText(m_pPanelConsentTxt, m_pConsentTxt, consent);
    if (ButtonRelease* box = m_pCheckBtn.Get()) box->gameObject().SetActive(HasCheckBox());
    if (kiln::GameObject* mark = m_pCheckMark.Get()) mark->SetActive(false);
    ShowText(m_pPanelAgreeTxt, m_pAgreeTxt, page.checkbox);
    if (kiln::GameObject* arrow = m_pArrowPointer.Get()) arrow->SetActive(false);
    ShowText(m_pPanelAgreementTxt, m_pAgreementTxt, page.acknowledge);
    // The last page is captioned as the way into the game, the earlier ones as a step to the next
    // page.
    ShowText(m_pPanelPlayTxt, m_pPlayTxt, legal.IsLastEula() ? page.play : page.next);
    ShowText(m_pPanelDoNotAgreeTxt, m_pDoNotAgreeTxt, page.dont_agree);
    RefreshPlayButton();
}

void EulaPage::RefreshPlayButton() {
    ButtonRelease* play = m_pPlayButton.Get();
    if (!play) return;
    const bool open = !HasCheckBox() || m_bAcceptedEula;
    play->SetInteractable(open ? ButtonRelease::EState::ENABLED
                               : ButtonRelease::EState::DISABLED_INTERACTABLE);
}

void EulaPage::OnCheckButtonClick() {
    m_bAcceptedEula = !m_bAcceptedEula;
    if (kiln::GameObject* mark = m_pCheckMark.Get()) mark->SetActive(m_bAcceptedEula);
    // Ticking the box removes the arrow that pointed at it. Unticking does not bring it back; a
    // refused play click does.
    if (m_bAcceptedEula) {
        if (kiln::GameObject* arrow = m_pArrowPointer.Get()) arrow->SetActive(false);
    }
    RefreshPlayButton();
}

void EulaPage::OnPLayButtonClick() {
    // Acceptance is tested here as well as in the button's state, so a click that arrives while
    // the box is unticked shows the arrow and does not turn the page.
    if (HasCheckBox() && !m_bAcceptedEula) {
        OnDisabledPLayButtonClick();
        return;
    }
    LegalManager::Instance().SetNextEula();
}

void EulaPage::OnDisabledPLayButtonClick() {
    if (kiln::GameObject* arrow = m_pArrowPointer.Get()) arrow->SetActive(true);
}

void EulaPage::DumpState(nlohmann::json& state) const {
    // -1 stands for no page.
    state["page"] = m_pData ? m_pData->id : -1;
    state["accepted"] = m_bAcceptedEula;
    if (const kiln::Text* t = m_pConsentTxt.Get()) state["consent"] = t->text;
    if (const kiln::Text* t = m_pPlayTxt.Get()) state["play"] = t->text;
}

}  // namespace nomzo
