#pragma once
// The menu buttons. A ButtonRelease plays a pressed animation when touched
// and a release animation when let go; the click comes from the end of the
// release animation, and only when the finger was lifted over the button.
// While the release animation plays the menu manager holds the button and
// blocks every other touch.
//
// A button with no animator, or none with a release animation, clicks at
// its release over itself, as if the animation were of no length; the hold
// is taken only while a release animation really plays, and a held button gives
// the hold back when it is deactivated or destroyed, so a button that goes
// away mid-animation cannot leave the whole screen blocked.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/layout_helpers.h"
#include "kiln/anim/animator.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/binding.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/services/enum.h"
#include "kiln/ui/button.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/event_system.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

class ButtonRelease : public kiln::Component,
                      public kiln::IPointerDownHandler,
                      public kiln::IPointerUpHandler {
    KILN_COMPONENT(ButtonRelease);

public:
    KILN_NESTED_ENUM(EState, int, ENABLED = 0, DISABLED_INTERACTABLE = 1, DISABLED = 2);
    KILN_NESTED_ENUM(EDisabledMode, int, NONE = 0, GRAY = 1);
    KILN_NESTED_ENUM(ETriggersAnim, int, Normal = 0, NormalPressed = 1, NormalReleased = 2,
                     Count = 3);

    // A drawn-on-top button sits this far above its root canvas's order.
    static constexpr int DRAW_ON_TOP_SORTING_ORDER = 10;

    kiln::Binding m_pOnClick;
    kiln::Binding m_pOnClickDisabled;
    EState m_eState = EState::ENABLED;
    EDisabledMode m_eDisabledMode = EDisabledMode::NONE;
    kiln::Handle<kiln::Canvas> m_pCanvas;
    ETriggersAnim m_eCurrentTrigger = ETriggersAnim::Normal;
    kiln::Handle<kiln::Animator> m_pAnimator;
    std::array<int, 3> m_arrTriggersAnimator{};
    kiln::Handle<ApplyMaterialOnAllChildren> m_pApplyMaterialOnChildren;
    bool m_bSameButtonReleased = false;

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    virtual void SetInteractable(EState state);
    void OnPointerDown(kiln::PointerEventData& data) override;
    void OnPointerUp(kiln::PointerEventData& data) override;
    // Called by the release animation at its end.
    virtual void OnEndAnimNormalReleased();
    // Called by the pressed animation at its end; nothing to do.
    void OnEndAnimNormalPressed() {}
    virtual void DrawOnTop(bool b);
    virtual void SetDisableMode(EDisabledMode mode) { m_eDisabledMode = mode; }

    void SetAnimatorTrigger(ETriggersAnim trigger);
    // Whether an animator with a release animation drives the button; without
    // one the release is of no length and clicks at once.
    bool PlaysReleaseAnimation() const;
    // Whether the menu manager holds this button now.
    bool IsHeld() const;

private:
    void ReleaseHold();
};

struct Properties_Button_Bg_Image_Centered_Properties {
    kiln::Handle<PrefabInstance> m_pPrefParent;
    std::shared_ptr<kiln::Sprite> m_pSpriteBg;
    std::shared_ptr<kiln::Sprite> m_pSpriteImg;
    kiln::Binding m_pEvent;
    kiln::Binding m_pEventDisabled;
    bool m_bHasShadow = false;
};

// A button with a background and a centred icon.
class Button_Bg_Image_Centered : public ButtonRelease {
    KILN_COMPONENT(Button_Bg_Image_Centered);

public:
    kiln::Handle<kiln::Image> m_pImgBg;
    kiln::Handle<kiln::Image> m_pImg;
    kiln::Handle<kiln::Image> m_pImgNotify;

    void Init(const Properties_Button_Bg_Image_Centered_Properties& prop);
    void Init(std::shared_ptr<kiln::Sprite> bg, std::shared_ptr<kiln::Sprite> img,
              const kiln::Binding& click, const kiln::Binding& clickDisabled, bool hasShadow);
};

// A label over an image that covers the button with the sprite's aspect.
class Button_Rectangle_TopLabelWithBg : public ButtonRelease {
    KILN_COMPONENT(Button_Rectangle_TopLabelWithBg);

public:
    kiln::Handle<kiln::Text> m_pTxtBtnName;
    kiln::Handle<kiln::Image> m_pImgBtn;
    kiln::Handle<kiln::GameObject> m_pLabelBg;
    bool m_bRefreshLayout = false;
    bool m_bActive = false;
    std::shared_ptr<kiln::Sprite> m_pSpriteOriginal;
    std::shared_ptr<kiln::Sprite> m_pSprite;

    void Init(const std::string& label, std::shared_ptr<kiln::Sprite> sprite,
              const kiln::Binding& click, const kiln::Binding& clickDisabled);
    void RefreshLayout();
    void OnActivated() override;
    void OnDeactivated() override;
    void Tick() override;
    void OnDestroyed() override;
};

struct Properties_Button_Two_Lines {
    std::shared_ptr<kiln::Sprite> m_pSpriteTop;
    std::string m_sTextTop;
    std::shared_ptr<kiln::Sprite> m_pSpriteBottom;
    std::string m_sTextBottom;
    kiln::Color m_pTopTextColor = kiln::Color::White();
    kiln::Color m_pBottomTextColor = kiln::Color::White();
    kiln::Binding m_pEvent;
    kiln::Binding m_pEventDisabled;
};

// Two lines, each an optional image beside a text.
class GenericButtonTwoLines : public ButtonRelease {
    KILN_COMPONENT(GenericButtonTwoLines);

public:
    kiln::Handle<kiln::GameObject> m_pImageTopParent;
    kiln::Handle<kiln::Image> m_pImageTop;
    kiln::Handle<kiln::Text> m_pTextTop;
    kiln::Handle<kiln::GameObject> m_pImageBottomParent;
    kiln::Handle<kiln::Image> m_pImageBottom;
    kiln::Handle<kiln::Text> m_pTextBottom;

    void OnCreated() override { ButtonRelease::OnCreated(); }
    void Init(const Properties_Button_Two_Lines& prop);
};

struct Properties_ButtonSelectionInPopup {
    Properties_ButtonSelectionInPopup() = default;
    Properties_ButtonSelectionInPopup(kiln::Color color, std::string label,
                                      std::function<void()> action)
        : m_Color(color), m_sLabel(std::move(label)), m_Action(std::move(action)) {}

    kiln::Color m_Color = kiln::Color::White();
    std::string m_sLabel;
    std::function<void()> m_Action;
};

// A coloured choice button of a popup.
class ButtonSelectionInPopup : public ButtonRelease {
    KILN_COMPONENT(ButtonSelectionInPopup);

public:
    kiln::Handle<kiln::Image> m_pBgColor;
    kiln::Handle<kiln::Text> m_pTextLabel;

    void Init(const Properties_ButtonSelectionInPopup& prop);
    // Drops every earlier listener, the editor's included: the action is
    // the click's only listener.
    void Init(kiln::Color color, const std::string& label, std::function<void()> action);
};

// A standard UI button with listeners added from code.
class Button_Simple : public kiln::Component {
    KILN_COMPONENT(Button_Simple);

public:
    kiln::Handle<kiln::Button> m_pButton;

    void Init(std::function<void()> action);
};

// Forwards the touches of a larger area to a standard UI button elsewhere.
class ExecuteButtonEvents : public kiln::Component,
                            public kiln::IPointerDownHandler,
                            public kiln::IPointerUpHandler,
                            public kiln::IPointerExitHandler {
    KILN_COMPONENT(ExecuteButtonEvents);

public:
    kiln::Handle<kiln::GameObject> m_pButtonContainer;
    bool m_bIsInside = false;

    void OnPointerDown(kiln::PointerEventData& data) override;
    void OnPointerExit(kiln::PointerEventData& data) override;
    void OnPointerUp(kiln::PointerEventData& data) override;

private:
    kiln::Button* FindButton() const;
};

}  // namespace nomzo
