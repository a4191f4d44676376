#pragma once
// Toasts. FloatingText is a short text that fades in, stays for a time that
// grows with its length (max(0.5 s, 0.02 s per character)), fades out while
// it drifts, and then closes the screen that shows it. FloatingTextMenu is
// the screen (FLOATING_TEXT_MENU) that hosts one over the current screen for
// free-standing messages; other popups embed a FloatingText of their own.
//
// The toast's animator has an appear state (its default) that ends in
// OnAnimAppearEnd, and a fade state started by the trigger "Fade" that ends
// in OnAnimFadeEnd.
#include <string>
#include <string_view>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/menu_screen.h"
#include "game/menus/menu_screen_type.h"
#include "kiln/anim/animator.h"
#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/text.h"

namespace nomzo {

class FloatingText : public kiln::Component {
    KILN_COMPONENT(FloatingText);

public:
    KILN_NESTED_ENUM(EState, int, NONE = 0, ANIM_ON_SCREEN = 1, ANIM_TRANSLATION = 2);
    KILN_NESTED_ENUM(EVerticalAlign, int, NONE = 0, TOP = 1, BOTTOM = 2);

    static constexpr float MIN_TIME_ON_SCREEN = 0.5f;
    static constexpr float TIME_ON_SCREEN_PER_LETTER = 0.02f;
    static constexpr int NO_FRAMES = 2;

    kiln::Vec3 m_pSpeed{0.0f, 0.0f, 0.0f};
    kiln::Handle<kiln::Text> m_pText;
    kiln::Handle<kiln::Animator> m_pAnimator;
    kiln::Handle<kiln::RectTransform> m_pRectTransform;
    kiln::Vec2 m_pStartPosition{0.0f, 0.0f};
    float m_fTimeOnScreen = MIN_TIME_ON_SCREEN;
    float m_fTimer = 0.0f;
    EState m_eState = EState::NONE;
    kiln::Handle<kiln::GameObject> m_pObjReferenceAlign;
    EVerticalAlign m_eVertAlign = EVerticalAlign::NONE;
    bool m_bInitialized = true;
    int m_nFrames = 0;
    EMenuScreenType m_eParent = EMenuScreenType::MENU_SCREEN_NONE;

    // How long a text stays on screen, in seconds: 0.02 s per character
    // (code point), at least 0.5 s.
    static float TimeOnScreenFor(std::string_view text);

    // A toast that is showing starts over with the new text.
    void Init(const std::string& t, EMenuScreenType eMenuScreenType, kiln::GameObject* obj,
              EVerticalAlign eVertPos);
    void OnAnimAppearEnd();
    void OnAnimFadeEnd();

    void OnCreated() override;
    void OnActivated() override { m_eState = EState::NONE; }
    void Tick() override;

private:
    void Place();
    void RestoreStartPosition();
    bool translated_ = false;
};

// What the toast screen was last asked to show, kept also when it cannot open.
struct FloatingTextToast {
    std::string text;
    kiln::Handle<kiln::GameObject> floatingTextRef;
    FloatingText::EVerticalAlign verticalAlign = FloatingText::EVerticalAlign::NONE;
    int shownCount = 0;
};

class FloatingTextMenu : public MenuScreen {
    KILN_COMPONENT(FloatingTextMenu);

public:
    kiln::Handle<PrefabInstance> m_pParentFloatingText;
    kiln::Handle<FloatingText> m_pFloatingText;

    // Opens the toast screen over the current screen with this text.
    static void ShowFloatingText(std::string text, kiln::GameObject* floatingTextRef,
                                 FloatingText::EVerticalAlign verticalAlign);
    void Init(kiln::GameObject* floatingTextRef, FloatingText::EVerticalAlign allign,
              const std::string& t);

    static inline FloatingTextToast s_lastToast;
};

}  // namespace nomzo
