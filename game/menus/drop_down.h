#pragma once
// An expandable section header: a tap opens or closes its section's panel.
// The press and release animations drive it; the panel changes on the
// second frame after the release animation has ended, once the layout of
// that frame has settled, and the owning screen then refreshes its layout.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/core/objects/prefab_instance.h"
#include "kiln/anim/animator.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/services/enum.h"
#include "kiln/ui/event_system.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/text.h"

namespace nomzo {

struct ButtonDropDownProperties {
    kiln::Handle<PrefabInstance> m_pPrefParent;
    std::shared_ptr<kiln::Sprite> m_pSpriteBg;
    std::shared_ptr<kiln::Sprite> m_pSpriteArrow;
    kiln::Handle<kiln::RectTransform> m_pPanelDrop;
    std::string m_sLabel;
};

class ButtonDropDown : public kiln::Component,
                       public kiln::IPointerDownHandler,
                       public kiln::IPointerUpHandler {
    KILN_COMPONENT(ButtonDropDown);

public:
    KILN_NESTED_ENUM(EState, int, NONE = 0, UP = 1, DOWN = 2);
    KILN_NESTED_ENUM(ETriggersAnim, int, NormalUp = 0, NormalDown = 1, ReleasedToDown = 2,
                     ReleasedToUp = 3, Pressed = 4, Count = 5);
    KILN_NESTED_ENUM(EUpdateLayout, int, NONE = 0, UP = 1, DOWN = 2);

    static constexpr int kFramesBeforePanelChange = 2;

    kiln::Handle<kiln::Image> m_pImgBg;
    kiln::Handle<kiln::Image> m_pImgArrow;
    kiln::Handle<kiln::Text> m_pTxtLabel;
    kiln::Handle<kiln::RectTransform> m_pRtPanelDrop;
    EState m_eState = EState::NONE;
    ETriggersAnim m_eCurrentTrigger = ETriggersAnim::NormalUp;
    kiln::Handle<kiln::Animator> m_pAnimator;
    std::array<int, 5> m_arrTriggersAnimator{};
    EUpdateLayout m_eUpdateLayout = EUpdateLayout::NONE;
    int m_nFrames = kFramesBeforePanelChange;

    // The help drop-down screen's layout refresh (HelpDropDownMenu.
    // ForceRefreshLayout); installed by the screens layer that has it.
    static inline std::function<void()> s_refreshOwnerLayout;

    void Init(const ButtonDropDownProperties& prop);
    void SetAnimatorTrigger(ETriggersAnim trigger);

    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;
    void OnPointerDown(kiln::PointerEventData& data) override;
    void OnPointerUp(kiln::PointerEventData& data) override;
    // Called by the release and press animations at their ends.
    virtual void OnEndAnimNormalReleased();
    void OnEndAnimNormalPressed() {}
};

}  // namespace nomzo
