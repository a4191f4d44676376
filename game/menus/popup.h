#pragma once
// Two small panels that live inside other screens: Popup, with in and out
// animations, and SimplePopup, with a title, a text and fades.
#include <array>
#include <string>

#include "game/menus/menu_screen.h"
#include "kiln/anim/animator.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"
#include "kiln/ui/text.h"

namespace nomzo {

class Popup : public kiln::Component {
    KILN_COMPONENT(Popup);

public:
    KILN_NESTED_ENUM(ETriggersAnim, int, OnPopupIn = 0, OnPopupOut = 1, Count = 2);

    kiln::Handle<MenuScreen> m_pParent;
    kiln::Handle<kiln::Animator> m_pAnimator;
    std::array<int, 2> m_arrTriggersAnimator{};

    void Init(MenuScreen* pParent) { m_pParent = pParent; }
    MenuScreen* GetParentScreen() const { return m_pParent.Get(); }
    void SetAnimatorTrigger(ETriggersAnim trig);
    void OnClose() { SetAnimatorTrigger(ETriggersAnim::OnPopupOut); }

    void OnCreated() override;
    void OnActivated() override { SetAnimatorTrigger(ETriggersAnim::OnPopupIn); }
    // Called by the panel's animations at their ends.
    virtual void OnPopupInFinished() {}
    virtual void OnPopupOutFinished() {}
};

class SimplePopup : public kiln::Component {
    KILN_COMPONENT(SimplePopup);

public:
    kiln::Handle<kiln::Text> m_pTxtTitle;
    kiln::Handle<kiln::Text> m_pTxtDesc;
    kiln::Handle<kiln::Animator> m_pAnimator;

    void Init(const std::string& title, const std::string& desc);
    void OnCreated() override;
    void OnActivated() override;
    virtual void RefreshUI() {}
    void OnCloseButton();
    // Goes back without fade; the end of the fade-out animation calls it.
    virtual void ClosePopup();
};

}  // namespace nomzo
