#pragma once
// The bottom navigation bar of a screen: four zones (left, centre-left,
// centre-right, right) of button containers, one button per record of the
// screen's list, each with an optional price label under it. Zones widen in
// proportion to their shown containers; buttons are sized to their
// container at the end of the frame of every activation, and play their
// "Intro" animation when the screen has shown.
#include <memory>
#include <string>
#include <vector>

#include <optional>
#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "kiln/anim/animator.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/core/routine.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/services/enum.h"
#include "kiln/ui/image.h"
#include "kiln/ui/layout_element.h"
#include "kiln/ui/layout_group.h"

namespace nomzo {

KILN_ENUM(ENavigationButton, int, NAV_BTN_NONE = 0, NAV_BTN_ZONE_LEFT__LEFT = 1,
          NAV_BTN_ZONE_CENTER_LEFT__CENTER = 2, NAV_BTN_ZONE_CENTER_RIGHT__CENTER = 3,
          NAV_BTN_ZONE_RIGHT__RIGHT = 4);

struct NavigationButtonContainer {
    ENavigationButton m_eBtnType = ENavigationButton::NAV_BTN_NONE;
    kiln::Handle<kiln::GameObject> m_pBtnContainer;
};

struct NavigationButtonProperties {
    ENavigationButton m_eBtnType = ENavigationButton::NAV_BTN_NONE;
    std::shared_ptr<kiln::Sprite> m_pSpriteBg;
    std::shared_ptr<kiln::Sprite> m_pSpriteImg;
    kiln::Binding m_pEvent;
    kiln::Binding m_pEventDisabled;
    bool m_bLarger = false;
    int m_iPrice = 1;
    bool m_bHasShadow = false;
    bool m_bCloseLabel = false;
    bool m_bHasLabel = false;
    // Absent: no label text (an empty key still shows the text object).
    std::optional<std::string> m_sLabelTxt;
    std::shared_ptr<kiln::Sprite> m_pSpriteLabelItem;
    kiln::Color m_pSpriteLabelColor = kiln::Color::White();
};

class NavigationButton : public kiln::Component {
    KILN_COMPONENT(NavigationButton);

public:
    // Left padding of a label that shows an item image.
    static constexpr int kLabelItemPadding = 10;

    kiln::Handle<PrefabInstance> m_pBtnPref;
    kiln::Handle<kiln::GameObject> m_pLabelZone;
    kiln::Handle<kiln::GameObject> m_pLabelTxt;
    kiln::Handle<kiln::Image> m_pLabelBkg;
    kiln::Handle<kiln::Image> m_pLabelItemImg;
    kiln::Handle<kiln::HorizontalLayoutGroup> m_pLabelLayout;
    kiln::Handle<Button_Bg_Image_Centered> MainButton;
    NavigationButtonProperties m_pBtnProp;
    kiln::Handle<kiln::Animator> m_ScreenAnimator;

    void OnCreated() override;
    void Init(const NavigationButtonProperties& prop);
    std::string GetOnClickPersistentMethodName() const;
    void DrawOnTop(bool b);
    void SetBadgeVisible(bool b);
    void StartIntroAnim();
    void SpaceLabel();
};

class NavigationBar : public kiln::Component {
    KILN_COMPONENT(NavigationBar);

public:
    // Built at creation from the editor's two parallel lists (zone, container).
    std::vector<NavigationButtonContainer> m_arrNavigationBtnContainers;
    std::vector<ENavigationButton> m_arrContainerTypes_;
    std::vector<kiln::Handle<kiln::GameObject>> m_arrContainerObjects_;
    std::vector<kiln::Handle<kiln::GameObject>> m_arrZones;
    // The records of the last Init; absent after Init without a list.
    std::optional<std::vector<NavigationButtonProperties>> m_arrNavBtnsSettings;
    std::vector<kiln::Handle<NavigationButton>> m_arrButtons;

    void OnCreated() override;
    void OnActivated() override { ForceRefreshLayout(); }
    // Null: no list (the zones keep their widths).
    void Init(const std::vector<NavigationButtonProperties>* list);
    void ForceRefreshLayout();
    void StartIntroAnims();
    void ComputeElementsSizeAndPosition();

private:
    kiln::Routine RefreshLayout();
    // The first container of a zone and the holder on it or below it.
    const NavigationButtonContainer* FindContainer(ENavigationButton zone) const;
};

}  // namespace nomzo
