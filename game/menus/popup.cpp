/*
 * Plays the entry and exit animations of two panels through animator triggers and closes the
 * second one. Popup hashes its trigger names once at creation and then fires them by enum index,
 * while SimplePopup fires them by name. Its close button only starts the fade-out, and the step
 * back to the previous menu waits for ClosePopup.
 */
#include "game/menus/popup.h"

#include "game/menus/menu_manager.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Popup, kiln::Component) {
    KILN_FIELD(m_pParent);
    KILN_METHOD(OnClose);
    KILN_METHOD(OnPopupInFinished);
    KILN_METHOD(OnPopupOutFinished);
}

KILN_REGISTER_COMPONENT(SimplePopup, kiln::Component) {
    KILN_FIELD(m_pTxtTitle);
    KILN_FIELD(m_pTxtDesc);
    KILN_METHOD(OnCloseButton);
    KILN_METHOD(ClosePopup);
}

void Popup::OnCreated() {
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
    for (int i = 0; i < static_cast<int>(ETriggersAnim::Count); ++i) {
        // The enumerator's name is the trigger name, so renaming one means renaming the animator's
        // trigger too.
        m_arrTriggersAnimator[static_cast<std::size_t>(i)] =
            kiln::Animator::StringToHash(kiln::EnumName(static_cast<ETriggersAnim>(i)));
    }
}

void Popup::SetAnimatorTrigger(ETriggersAnim trig) {
    kiln::Animator* animator = m_pAnimator.Get();
    if (animator == nullptr || !animator->IsActiveAndEnabled()) return;
    const int index = static_cast<int>(trig);
    if (index < 0 || index >= static_cast<int>(ETriggersAnim::Count)) return;
    animator->SetTrigger(m_arrTriggersAnimator[static_cast<std::size_t>(index)]);
}

void SimplePopup::Init(const std::string& title, const std::string& desc) {
    if (kiln::Text* t = m_pTxtTitle.Get()) t->SetText(title);
    if (kiln::Text* t = m_pTxtDesc.Get()) t->SetText(desc);
}

void SimplePopup::OnCreated() {
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
}

void SimplePopup::OnActivated() {
    RefreshUI();
    if (kiln::Animator* animator = m_pAnimator.Get()) animator->SetTrigger("FadeIn");
}

void SimplePopup::OnCloseButton() {
    if (kiln::Animator* animator = m_pAnimator.Get()) {
        animator->SetTrigger("FadeOut");
    } else {
        // Without an animator no fade would end and call this, so the popup closes at once.
        ClosePopup();
    }
}

void SimplePopup::ClosePopup() {
    if (MenuManager* menus = MenuManager::Instance()) menus->OnBack(true);
}

}  // namespace nomzo
