/*
 * Takes a press through the triggers Normal, NormalPressed and NormalReleased, and invokes a click
 * binding when the release step ends. m_eCurrentTrigger is the gate: a press counts only in
 * Normal, a release only after a press, and OnEndAnimNormalReleased leads back to Normal. The
 * derived buttons fill in pictures, labels and bindings through Init and leave the press handling
 * to the base. Button_Simple and ExecuteButtonEvents stand apart: they work on a standard
 * kiln::Button, one adding a listener, the other relaying pointer events to it.
 */
#include "game/menus/button_release.h"

#include <algorithm>
#include <vector>

#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/menu_manager.h"
#include "kiln/ui/ui_effects.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ButtonRelease, kiln::Component) {
    KILN_FIELD(m_pOnClick);
    KILN_FIELD(m_pOnClickDisabled);
    KILN_FIELD(m_eState);
    KILN_FIELD(m_eDisabledMode);
    KILN_METHOD(OnEndAnimNormalReleased);
    KILN_METHOD(OnEndAnimNormalPressed);
}

KILN_REGISTER_COMPONENT(Button_Bg_Image_Centered, ButtonRelease) {
    KILN_FIELD(m_pImgBg);
    KILN_FIELD(m_pImg);
    KILN_FIELD(m_pImgNotify);
}

KILN_REGISTER_COMPONENT(Button_Rectangle_TopLabelWithBg, ButtonRelease) {
    KILN_FIELD(m_pTxtBtnName);
    KILN_FIELD(m_pImgBtn);
    KILN_FIELD(m_pLabelBg);
}

KILN_REGISTER_COMPONENT(GenericButtonTwoLines, ButtonRelease) {
    KILN_FIELD(m_pImageTopParent);
    KILN_FIELD(m_pImageTop);
    KILN_FIELD(m_pTextTop);
    KILN_FIELD(m_pImageBottomParent);
    KILN_FIELD(m_pImageBottom);
    KILN_FIELD(m_pTextBottom);
}

KILN_REGISTER_COMPONENT(ButtonSelectionInPopup, ButtonRelease) {
    KILN_FIELD(m_pBgColor);
    KILN_FIELD(m_pTextLabel);
}

KILN_REGISTER_COMPONENT(Button_Simple, kiln::Component) {
    KILN_FIELD(m_pButton);
}

KILN_REGISTER_COMPONENT(ExecuteButtonEvents, kiln::Component) {
    KILN_FIELD(m_pButtonContainer);
}

// ButtonRelease --------------------------------------------------------------------

void ButtonRelease::OnCreated() {
    m_pCanvas = gameObject().GetComponent<kiln::Canvas>();
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
    m_pApplyMaterialOnChildren = gameObject().GetComponent<ApplyMaterialOnAllChildren>();
    // The hashes come from the enumerator names, so the animator's parameters must be spelled
    // exactly like them. The loop runs to Count, which must not exceed the array's size of 3.
    for (int i = 0; i < static_cast<int>(ETriggersAnim::Count); ++i) {
        m_arrTriggersAnimator[static_cast<std::size_t>(i)] =
            kiln::Animator::StringToHash(kiln::EnumName(static_cast<ETriggersAnim>(i)));
    }
}

void ButtonRelease::OnActivated() {
    // Applies the stored state again, so a value set in the editor gets its look when the button
    // appears.
    SetInteractable(m_eState);
    SetAnimatorTrigger(ETriggersAnim::Normal);
}

void ButtonRelease::OnDeactivated() {
    // The animator restarts when the button comes back, so a release
    // animation cut short here never ends: give back its hold and forget it.
    ReleaseHold();
    m_eCurrentTrigger = ETriggersAnim::Normal;
}

void ButtonRelease::OnDestroyed() {
    ReleaseHold();
}

// Compares object addresses, so a hold on some other object does not count as this button's.
bool ButtonRelease::IsHeld() const {
    const MenuManager* menus = MenuManager::Instance();
    return menus != nullptr && menus->GetSelectedObj() == &gameObject();
}

void ButtonRelease::ReleaseHold() {
    // Without this test a button going away would drop a hold that belongs to another object. It
    // also proves that the manager exists for the next line.
    if (!IsHeld()) return;
    MenuManager::Instance()->UnselectObj();
}

// The state is stored even when there is no material helper to show it. Grey needs both a state
// other than ENABLED and the GRAY mode, so DISABLED_INTERACTABLE looks grey too although it still
// answers a tap; going back to ENABLED restores the default material.
void ButtonRelease::SetInteractable(EState state) {
    m_eState = state;
    ApplyMaterialOnAllChildren* apply = m_pApplyMaterialOnChildren.Get();
    if (apply == nullptr) return;
    const bool grey = state != EState::ENABLED && m_eDisabledMode == EDisabledMode::GRAY;
    const kiln::UiMaterial material = grey ? kiln::UiMaterial::Grey : kiln::UiMaterial::Default;
    apply->ApplyMaterial(material);
    // The subtree's material leaves out the object itself, and most buttons
    // carry their face on it: a white icon or label alone greys to white,
    // so the face takes the look too, or the button would not look disabled.
    if (auto* face = gameObject().GetComponent<kiln::Image>()) face->material = material;
}

void ButtonRelease::DrawOnTop(bool b) {
    kiln::Canvas* canvas = m_pCanvas.Get();
    if (canvas == nullptr) return;
    if (b) {
        const kiln::Canvas* root = canvas->rootCanvas();
        // A root canvas at order 5 puts the button at 15. When the button's canvas is itself the
        // root the base is 0, because adding to its own order would raise it by 10 at each call.
        const int base = root != nullptr && root != canvas ? root->sortingOrder : 0;
        canvas->overrideSorting = true;
        canvas->sortingOrder = base + DRAW_ON_TOP_SORTING_ORDER;
    } else {
        canvas->overrideSorting = false;
    }
}

// An animator that is not yet initialised counts as no animation, so a release at that time clicks
// at once.
bool ButtonRelease::PlaysReleaseAnimation() const {
    const kiln::Animator* animator = m_pAnimator.Get();
    return animator != nullptr && animator->isInitialized() &&
           animator->HasParameter(
               m_arrTriggersAnimator[static_cast<std::size_t>(ETriggersAnim::NormalReleased)]);
}

void ButtonRelease::SetAnimatorTrigger(ETriggersAnim trigger) {
    if (!PlaysReleaseAnimation()) {
        // Nothing animates this button: each step ends the moment it starts,
        // so only the trigger is recorded.
        m_eCurrentTrigger = trigger;
        return;
    }
    kiln::Animator* animator = m_pAnimator.Get();
    // A trigger stays set until a transition uses it, so all of them are cleared first; otherwise
    // a leftover one could fire after the new step.
    for (int hash : m_arrTriggersAnimator) animator->ResetTrigger(hash);
    m_eCurrentTrigger = trigger;
    animator->SetTrigger(m_arrTriggersAnimator[static_cast<std::size_t>(trigger)]);
}

void ButtonRelease::OnPointerDown(kiln::PointerEventData& /*data*/) {
    // DISABLED_INTERACTABLE passes, since its tap must reach m_pOnClickDisabled. A press during a
    // running release is ignored because the trigger is not back to Normal.
    if (m_eState == EState::DISABLED || m_eCurrentTrigger != ETriggersAnim::Normal) return;
    SetAnimatorTrigger(ETriggersAnim::NormalPressed);
}

void ButtonRelease::OnPointerUp(kiln::PointerEventData& data) {
    if (m_eState == EState::DISABLED) return;
    if (m_eCurrentTrigger != ETriggersAnim::NormalPressed) return;
    m_bSameButtonReleased = false;
    if (kiln::EventSystem* events = kiln::EventSystem::current()) {
        // The button's own object may be at any depth in the hit list, but a hit on one of its
        // children alone does not count. With no current event system the flag stays false and no
        // click follows.
        for (const kiln::RaycastResult& hit : events->RaycastAll(data.position)) {
            if (hit.gameObject.Get() == &gameObject()) m_bSameButtonReleased = true;
        }
    }
    if (!PlaysReleaseAnimation()) {
        // A release of no length ends here, with no hold to take.
        m_eCurrentTrigger = ETriggersAnim::NormalReleased;
        OnEndAnimNormalReleased();
        return;
    }
    SetAnimatorTrigger(ETriggersAnim::NormalReleased);
    // The hold is taken even if the finger was lifted elsewhere, since the release animation plays
    // either way; its end gives the hold back.
    if (MenuManager* menus = MenuManager::Instance()) menus->SelectObj(&gameObject());
}

// Ends the release step for both kinds of button, called by the animation or directly by
// OnPointerUp. The state is read now and not at the press, so a button set to DISABLED during the
// animation does not click.
void ButtonRelease::OnEndAnimNormalReleased() {
    kiln::Handle<ButtonRelease> self(this);
    if (m_bSameButtonReleased) {
        // Cleared before the listeners run, so a second end event cannot click again for the same
        // release.
        m_bSameButtonReleased = false;
        if (m_eState == EState::DISABLED_INTERACTABLE) {
            m_pOnClickDisabled.Invoke();
        } else if (m_eState == EState::ENABLED) {
            m_pOnClick.Invoke();
            if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
                audio->OnButtonPress();
            }
        }
    }
    // A listener may have destroyed the button; its OnDestroyed released the
    // hold then.
    if (!self) return;
    // Comes after the click, so listeners run while an animated button still holds the menu. If a
    // listener has selected another object, that selection is left alone.
    ReleaseHold();
    SetAnimatorTrigger(ETriggersAnim::Normal);
}

// Button_Bg_Image_Centered -----------------------------------------------------------

void Button_Bg_Image_Centered::Init(const Properties_Button_Bg_Image_Centered_Properties& prop) {
    Init(prop.m_pSpriteBg, prop.m_pSpriteImg, prop.m_pEvent, prop.m_pEventDisabled,
         prop.m_bHasShadow);
}

void Button_Bg_Image_Centered::Init(std::shared_ptr<kiln::Sprite> bg,
                                    std::shared_ptr<kiln::Sprite> img, const kiln::Binding& click,
                                    const kiln::Binding& clickDisabled, bool hasShadow) {
    if (kiln::Image* back = m_pImgBg.Get()) {
        back->SetSprite(std::move(bg));
        // The flag can only switch the shadow on; false leaves it as it was.
        if (hasShadow) {
            if (auto* shadow = back->gameObject().GetComponent<kiln::Shadow>()) {
                shadow->SetEnabled(true);
            }
        }
    }
    if (kiln::Image* icon = m_pImg.Get()) {
        kiln::Color c = icon->color;
        if (img) {
            icon->SetSprite(std::move(img));
            c.a = 1.0f;
        } else {
            // With no icon the image is made transparent and keeps its sprite and its other colour
            // channels, so a later Init with an icon only has to restore the alpha.
            c.a = 0.0f;
        }
        icon->color = c;
    }
    // Only stored here: the look changes at the next SetInteractable, which OnActivated also
    // calls.
    m_eDisabledMode = EDisabledMode::GRAY;
    m_pOnClick = click;
    m_pOnClickDisabled = clickDisabled;
}

// Button_Rectangle_TopLabelWithBg ------------------------------------------------------

void Button_Rectangle_TopLabelWithBg::Init(const std::string& label,
                                           std::shared_ptr<kiln::Sprite> sprite,
                                           const kiln::Binding& click,
                                           const kiln::Binding& clickDisabled) {
    if (kiln::Text* text = m_pTxtBtnName.Get()) text->SetText(label);
    m_pOnClick = click;
    m_pOnClickDisabled = clickDisabled;
    m_eDisabledMode = EDisabledMode::GRAY;
    m_pSpriteOriginal = std::move(sprite);
    // The sprite does not reach the image yet. Tick does that through RefreshLayout once the
    // button is active, so an Init on an inactive button waits for its activation.
    m_bRefreshLayout = true;
}

void Button_Rectangle_TopLabelWithBg::OnActivated() {
    ButtonRelease::OnActivated();
    m_bActive = true;
}

void Button_Rectangle_TopLabelWithBg::OnDeactivated() {
    ButtonRelease::OnDeactivated();
    m_bActive = false;
}

// Lays out once after each Init rather than every frame, so a later change of the button's size is
// not followed by itself.
void Button_Rectangle_TopLabelWithBg::Tick() {
    if (m_bActive && m_bRefreshLayout) {
        RefreshLayout();
        m_bRefreshLayout = false;
    }
}

// Puts the sprite on the image before the size checks, so the picture is set even when no fitting
// is possible. The checks on the heights and the aspect keep zero out of the divisions below.
void Button_Rectangle_TopLabelWithBg::RefreshLayout() {
    kiln::Image* image = m_pImgBtn.Get();
    if (image == nullptr || !m_pSpriteOriginal) return;
    image->SetSprite(m_pSpriteOriginal);
    const kiln::Rect sprite = m_pSpriteOriginal->rect();
    auto* own = dynamic_cast<kiln::RectTransform*>(&transform());
    if (own == nullptr || sprite.height <= 0.0f) return;
    const float a = sprite.width / sprite.height;
    const kiln::Rect r = own->rect();
    if (r.height <= 0.0f || a <= 0.0f) return;
    kiln::RectTransform& img = image->rectTransform();
    // Sizes the image to cover the button without distortion, letting it overflow on one axis. A
    // 200x100 sprite has aspect 2: a 300x100 button (3 > 2) gets an image of 300x150, and a
    // 100x100 button (1 <= 2) gets 200x100.
    if (r.width / r.height > a) {
        img.SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Horizontal, r.width);
        img.SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, r.width / a);
    } else {
        img.SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Horizontal, a * r.height);
        img.SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, r.height);
    }
}

void Button_Rectangle_TopLabelWithBg::OnDestroyed() {
    ButtonRelease::OnDestroyed();
    m_pSprite.reset();
}

// GenericButtonTwoLines ----------------------------------------------------------------

namespace {

// A null sprite hides the holder and the text is centred; a sprite shows the holder and the text
// moves to the right. With no holder the sprite is ignored.
void InitLine(kiln::GameObject* holder, kiln::Image* image, kiln::Text* text,
              const std::shared_ptr<kiln::Sprite>& sprite, const std::string& label,
              kiln::Color color) {
    if (holder != nullptr) {
        holder->SetActive(static_cast<bool>(sprite));
        if (image != nullptr && sprite) image->SetSprite(sprite);
    }
    if (text != nullptr) {
        // Read after SetActive above, so it reflects the choice just made for this line.
        const bool beside = holder != nullptr && holder->activeSelf();
        text->alignment = beside ? kiln::TextAnchor::MiddleRight : kiln::TextAnchor::MiddleCenter;
        text->SetText(label);
        text->color = color;
    }
}

}  // namespace

void GenericButtonTwoLines::Init(const Properties_Button_Two_Lines& prop) {
    InitLine(m_pImageTopParent.Get(), m_pImageTop.Get(), m_pTextTop.Get(), prop.m_pSpriteTop,
             prop.m_sTextTop, prop.m_pTopTextColor);
    InitLine(m_pImageBottomParent.Get(), m_pImageBottom.Get(), m_pTextBottom.Get(),
             prop.m_pSpriteBottom, prop.m_sTextBottom, prop.m_pBottomTextColor);
    m_pOnClick = prop.m_pEvent;
    m_pOnClickDisabled = prop.m_pEventDisabled;
    // With NONE a disabled button keeps its default material.
    m_eDisabledMode = EDisabledMode::NONE;
}

// ButtonSelectionInPopup -----------------------------------------------------------------

void ButtonSelectionInPopup::Init(const Properties_ButtonSelectionInPopup& prop) {
    Init(prop.m_Color, prop.m_sLabel, prop.m_Action);
}

void ButtonSelectionInPopup::Init(kiln::Color color, const std::string& label,
                                  std::function<void()> action) {
    if (kiln::Image* bg = m_pBgColor.Get()) bg->color = color;
    if (kiln::Text* text = m_pTextLabel.Get()) text->SetText(label);
    m_pOnClick = kiln::Binding();
    // An empty action leaves the click without listeners; the button still plays its press and
    // release.
    if (action) m_pOnClick.AddListener(std::move(action));
}

// Button_Simple ----------------------------------------------------------------------

void Button_Simple::Init(std::function<void()> action) {
    kiln::Button* button = m_pButton.Get();
    // An empty std::function throws when called, so it is never added. Listeners accumulate: two
    // calls with an action make one click run both.
    if (button == nullptr || !action) return;
    button->onClick.AddListener(std::move(action));
}

// ExecuteButtonEvents -----------------------------------------------------------------

kiln::Button* ExecuteButtonEvents::FindButton() const {
    // Looked up afresh for each event, so the button inside the container may be replaced between
    // touches.
    kiln::GameObject* container = m_pButtonContainer.Get();
    return container ? container->GetComponentInChildren<kiln::Button>() : nullptr;
}

namespace {

// Builds new event data instead of passing on the one received, carrying over just the two pointer
// positions. With no event system they keep their defaults.
kiln::PointerEventData FreshPointerEvent() {
    kiln::PointerEventData data;
    if (const kiln::EventSystem* events = kiln::EventSystem::current()) {
        data.position = events->pointer().position;
        data.pressPosition = events->pointer().pressPosition;
    }
    return data;
}

}  // namespace

void ExecuteButtonEvents::OnPointerDown(kiln::PointerEventData& /*data*/) {
    m_bIsInside = true;
    kiln::Button* button = FindButton();
    if (button == nullptr) return;
    // The handlers of the enter event may destroy the button, so the handle is tested again before
    // the down event is sent. Enter goes first so that the button is already hovered when pressed.
    kiln::Handle<kiln::GameObject> target(&button->gameObject());
    kiln::PointerEventData enter = FreshPointerEvent();
    kiln::ExecuteEvents::PointerEnter(target.Get(), enter);
    kiln::PointerEventData down = FreshPointerEvent();
    if (target) kiln::ExecuteEvents::PointerDown(target.Get(), down);
}

void ExecuteButtonEvents::OnPointerExit(kiln::PointerEventData& /*data*/) {
    // Cancels the click for this touch. Sliding back in does not restore it; only a new press sets
    // the flag again.
    m_bIsInside = false;
    kiln::Button* button = FindButton();
    if (button == nullptr) return;
    kiln::PointerEventData exit = FreshPointerEvent();
    kiln::ExecuteEvents::PointerExit(&button->gameObject(), exit);
}

void ExecuteButtonEvents::OnPointerUp(kiln::PointerEventData& /*data*/) {
    kiln::Button* button = FindButton();
    if (button == nullptr) return;
    kiln::Handle<kiln::Button> keep(button);
    kiln::PointerEventData up = FreshPointerEvent();
    kiln::ExecuteEvents::PointerUp(&button->gameObject(), up);
    // The click is invoked here directly, and only if the finger has not left the area since the
    // press. The handle guards against an up handler that destroyed the button.
    if (m_bIsInside && keep) keep->onClick.Invoke();
}

}  // namespace nomzo
