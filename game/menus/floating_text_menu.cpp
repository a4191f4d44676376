/*
 * Shows toast messages and times their life on screen. ShowFloatingText records the request, hands
 * the text to the toast through the two Init methods and opens the toast screen if it is not
 * already the current one. From there the toast is driven from two sides: animation ends call
 * OnAnimAppearEnd and OnAnimFadeEnd, while Tick places the toast, runs the timer and drifts it
 * during the fade. The end of the fade closes the screen through MenuManager.
 */
#include "game/menus/floating_text_menu.h"

#include <algorithm>
#include <utility>

#include "game/menus/layout_helpers.h"
#include "game/menus/menu_manager.h"
#include "game/menus/text_utf8.h"
#include "kiln/core/time.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(FloatingText, kiln::Component) {
    KILN_FIELD(m_pSpeed);
    KILN_FIELD(m_pText);
    KILN_METHOD(OnAnimAppearEnd);
    KILN_METHOD(OnAnimFadeEnd);
}

KILN_REGISTER_COMPONENT(FloatingTextMenu, MenuScreen) {
    KILN_FIELD(m_pParentFloatingText);
}

// FloatingText -----------------------------------------------------------------------

float FloatingText::TimeOnScreenFor(std::string_view text) {
    // At 0.02 s each, 100 code points give 2 s; with 25 or fewer, an empty text included, the 0.5
    // s minimum applies.
    const float perLetters = static_cast<float>(CodePointCount(text)) * TIME_ON_SCREEN_PER_LETTER;
    return std::max(perLetters, MIN_TIME_ON_SCREEN);
}

void FloatingText::OnCreated() {
    m_pRectTransform = dynamic_cast<kiln::RectTransform*>(&transform());
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
}

void FloatingText::Init(const std::string& t, EMenuScreenType eMenuScreenType,
                        kiln::GameObject* obj, EVerticalAlign eVertPos) {
    if (kiln::Text* text = m_pText.Get()) text->SetText(t);
    // Placement is left to Tick, which calls Place on the second frame from here, when the new
    // text's rect has had time to be laid out.
    m_bInitialized = false;
    m_nFrames = 0;
    m_pObjReferenceAlign = obj;
    m_eVertAlign = eVertPos;
    m_eParent = eMenuScreenType;
    // A toast already on screen shows the new text from its start: back to
    // its place, and its appear animation again.
    if (m_eState == EState::ANIM_TRANSLATION) RestoreStartPosition();
    m_eState = EState::NONE;
    m_fTimer = 0.0f;
    if (kiln::Animator* animator = m_pAnimator.Get(); animator && animator->IsActiveAndEnabled()) {
        // Switching the animator off and on sends it back to its default state, which is the
        // appear animation.
        animator->SetEnabled(false);
        animator->SetEnabled(true);
    }
}

void FloatingText::Place() {
    kiln::GameObject* ref = m_pObjReferenceAlign.Get();
    // Without a reference object the toast stays where its prefab puts it.
    if (ref == nullptr) return;
    kiln::Vec3 pos = transform().position();
    pos.y = ref->transform().position().y;
    const auto* refRect = dynamic_cast<const kiln::RectTransform*>(&ref->transform());
    const kiln::Text* text = m_pText.Get();
    if (refRect != nullptr && text != nullptr) {
        // Rect heights are in canvas units and positions in world units, hence the scale. With
        // scale 1, both pivots at 0.5, a text 40 high and a reference 100 high, TOP raises the
        // toast by 20 + 50 = 70 and BOTTOM lowers it by 50; NONE keeps the reference's own height.
        const float s = MenuUIUtils::CanvasScaleFactor();
        const kiln::RectTransform& textRect = text->rectTransform();
        const float refPart = refRect->pivot().y * refRect->rect().height;
        if (m_eVertAlign == EVerticalAlign::TOP) {
            pos.y += s * (textRect.pivot().y * textRect.rect().height + refPart);
        } else if (m_eVertAlign == EVerticalAlign::BOTTOM) {
            pos.y -= s * refPart;
        }
    }
    transform().SetPosition(pos);
}

void FloatingText::OnAnimAppearEnd() {
    // Time on screen counts from the end of the appear animation, so the length of that animation
    // is not taken from the reading time.
    m_fTimer = 0.0f;
    const kiln::Text* text = m_pText.Get();
    m_fTimeOnScreen = TimeOnScreenFor(text != nullptr ? std::string_view(text->text) : "");
    m_eState = EState::ANIM_ON_SCREEN;
}

void FloatingText::RestoreStartPosition() {
    transform().SetLocalPosition({m_pStartPosition.x, m_pStartPosition.y, 0.0f});
}

void FloatingText::OnAnimFadeEnd() {
    // State and position are put back before the manager is asked to close anything, so the toast
    // is ready for its next showing even when there is no manager.
    m_eState = EState::NONE;
    RestoreStartPosition();
    MenuManager* menus = MenuManager::Instance();
    if (menus == nullptr) return;
    // A toast that knows its screen type removes just that screen; one embedded without a type
    // goes back from whatever screen is current.
    if (m_eParent != EMenuScreenType::MENU_SCREEN_NONE) {
        menus->RemoveScreenFromStack(m_eParent);
    } else {
        menus->OnBack(true);
    }
}

void FloatingText::Tick() {
    if (!m_bInitialized) {
        // The first Tick after Init returns here, before the state switch; the second places the
        // toast and carries on.
        if (++m_nFrames < NO_FRAMES) return;
        Place();
        m_bInitialized = true;
    }
    switch (m_eState) {
        case EState::ANIM_ON_SCREEN:
            m_fTimer += kiln::Time::deltaTime();
            if (m_fTimer >= m_fTimeOnScreen) {
                if (kiln::Animator* animator = m_pAnimator.Get()) animator->SetTrigger("Fade");
                // The place is recorded just before the drift begins, so that RestoreStartPosition
                // can undo it.
                const kiln::Vec3 p = transform().localPosition();
                m_pStartPosition = {p.x, p.y};
                m_eState = EState::ANIM_TRANSLATION;
            }
            break;
        case EState::ANIM_TRANSLATION:
            // m_pSpeed is added once per Tick as a step in local units. The drift goes on until
            // OnAnimFadeEnd, Init or OnActivated changes the state.
            transform().SetLocalPosition(transform().localPosition() + m_pSpeed);
            break;
        case EState::NONE:
            break;
    }
}

// FloatingTextMenu -------------------------------------------------------------------

void FloatingTextMenu::ShowFloatingText(std::string text, kiln::GameObject* floatingTextRef,
                                        FloatingText::EVerticalAlign verticalAlign) {
    kiln::Log::Info("menus: toast \"{}\"", text);
    // The request is stored before the early returns below, so it can be read even when no screen
    // opens.
    s_lastToast.text = text;
    s_lastToast.floatingTextRef = floatingTextRef;
    s_lastToast.verticalAlign = verticalAlign;
    ++s_lastToast.shownCount;
    MenuManager* menus = MenuManager::Instance();
    if (menus == nullptr) return;
    FloatingTextMenu* screen = menus->Get_FloatingTextMenu();
    if (screen == nullptr) {
        kiln::Log::Error("menus: the toast screen has no template; the toast is dropped");
        return;
    }
    // The text goes in before the screen is opened, so the screen never appears with the previous
    // toast's text.
    screen->Init(floatingTextRef, verticalAlign, text);
    // A toast asked for while one shows takes its place on the same screen.
    if (menus->GetCurrentScreenType() == EMenuScreenType::FLOATING_TEXT_MENU) return;
    menus->SetNextScreen(EMenuScreenType::FLOATING_TEXT_MENU, true, false,
                         EMenuScreenType::MENU_SCREEN_NONE);
}

void FloatingTextMenu::Init(kiln::GameObject* floatingTextRef, FloatingText::EVerticalAlign allign,
                            const std::string& t) {
    // The component is looked up only while the handle is empty; later toasts reuse the same one.
    if (!m_pFloatingText) {
        PreInitPrefabInstanceGetComponent(m_pParentFloatingText.Get(), m_pFloatingText);
    }
    if (FloatingText* toast = m_pFloatingText.Get()) {
        toast->Init(t, EMenuScreenType::FLOATING_TEXT_MENU, floatingTextRef, allign);
    }
}

}  // namespace nomzo
