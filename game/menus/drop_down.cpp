/*
 * Runs an expandable header as a small state machine fed by pointer events and animation ends. A
 * press or release only fires an animator trigger; the open or closed state flips in
 * OnEndAnimNormalReleased, which also leaves a request in m_eUpdateLayout. Tick counts that
 * request down and then switches the panel. Init queues the same kind of request to close the
 * panel it is given.
 */
#include "game/menus/drop_down.h"

#include "game/core/texts/global_texts_manager.h"
#include "kiln/ui/layout_rebuilder.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ButtonDropDown, kiln::Component) {
    KILN_FIELD(m_pImgBg);
    KILN_FIELD(m_pImgArrow);
    KILN_FIELD(m_pTxtLabel);
    KILN_FIELD(m_pRtPanelDrop);
    KILN_FIELD(m_nFrames);
    KILN_METHOD(OnEndAnimNormalReleased);
    KILN_METHOD(OnEndAnimNormalPressed);
}

void ButtonDropDown::OnCreated() {
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
    // Hashes are stored by enum value so that SetAnimatorTrigger can index with the trigger; the
    // array's size of 5 has to stay equal to ETriggersAnim::Count.
    for (int i = 0; i < static_cast<int>(ETriggersAnim::Count); ++i) {
        m_arrTriggersAnimator[static_cast<std::size_t>(i)] =
            kiln::Animator::StringToHash(kiln::EnumName(static_cast<ETriggersAnim>(i)));
    }
}

void ButtonDropDown::Init(const ButtonDropDownProperties& prop) {
    if (kiln::Image* bg = m_pImgBg.Get(); bg != nullptr && prop.m_pSpriteBg) {
        bg->SetSprite(prop.m_pSpriteBg);
    }
    if (kiln::Image* arrow = m_pImgArrow.Get(); arrow != nullptr && prop.m_pSpriteArrow) {
        arrow->SetSprite(prop.m_pSpriteArrow);
    }
    m_pRtPanelDrop = prop.m_pPanelDrop;
    if (kiln::Text* label = m_pTxtLabel.Get()) {
        label->SetText(GlobalTextsManager::TXT().GetString(prop.m_sLabel));
    }
    if (m_pRtPanelDrop) m_eUpdateLayout = EUpdateLayout::UP;
}

void ButtonDropDown::OnActivated() {
    m_eState = EState::UP;
    SetAnimatorTrigger(ETriggersAnim::NormalUp);
}

void ButtonDropDown::SetAnimatorTrigger(ETriggersAnim trigger) {
    kiln::Animator* animator = m_pAnimator.Get();
    // An animator that cannot play leaves m_eCurrentTrigger as it was, so that field names the
    // last trigger really sent.
    if (animator == nullptr || !animator->enabled() ||
        !animator->gameObject().activeInHierarchy() || !animator->isInitialized()) {
        return;
    }
    // A trigger still waiting from an earlier call could fire after the new one, so the whole set
    // is cleared first.
    for (int hash : m_arrTriggersAnimator) animator->ResetTrigger(hash);
    m_eCurrentTrigger = trigger;
    animator->SetTrigger(m_arrTriggersAnimator[static_cast<std::size_t>(trigger)]);
}

void ButtonDropDown::OnPointerDown(kiln::PointerEventData& /*data*/) {
    // Only a header at rest takes a press; one that is still playing its pressed or release
    // animation ignores it.
    if (m_eCurrentTrigger == ETriggersAnim::NormalUp ||
        m_eCurrentTrigger == ETriggersAnim::NormalDown) {
        SetAnimatorTrigger(ETriggersAnim::Pressed);
    }
}

void ButtonDropDown::OnPointerUp(kiln::PointerEventData& /*data*/) {
    // m_eState still holds the state from before the tap, so DOWN picks the closing release.
    if (m_eState == EState::DOWN) {
        SetAnimatorTrigger(ETriggersAnim::ReleasedToUp);
    } else if (m_eState == EState::UP) {
        SetAnimatorTrigger(ETriggersAnim::ReleasedToDown);
    }
}

void ButtonDropDown::OnEndAnimNormalReleased() {
    if (m_eState == EState::DOWN) {
        m_eState = EState::UP;
        SetAnimatorTrigger(ETriggersAnim::NormalUp);
        m_eUpdateLayout = EUpdateLayout::UP;
    } else if (m_eState == EState::UP) {
        m_eState = EState::DOWN;
        SetAnimatorTrigger(ETriggersAnim::NormalDown);
        m_eUpdateLayout = EUpdateLayout::DOWN;
    }
}

void ButtonDropDown::Tick() {
    if (m_eUpdateLayout == EUpdateLayout::NONE) return;
    // From 2, the first Tick leaves 1 and returns, and the second reaches 0 and goes on. A newer
    // request in between changes the direction but does not restart the count.
    if (--m_nFrames > 0) return;
    if (kiln::RectTransform* panel = m_pRtPanelDrop.Get()) {
        panel->gameObject().SetActive(m_eUpdateLayout == EUpdateLayout::DOWN);
        kiln::LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
        // The parent is rebuilt after the panel because its layout can depend on the panel's new
        // size.
        if (kiln::GameObject* parent = panel->gameObject().parent()) {
            if (auto* rect = dynamic_cast<kiln::RectTransform*>(&parent->transform())) {
                kiln::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
            }
        }
    }
    if (s_refreshOwnerLayout) s_refreshOwnerLayout();
    m_eUpdateLayout = EUpdateLayout::NONE;
    m_nFrames = kFramesBeforePanelChange;
}

}  // namespace nomzo
