#pragma once
// Small components and static helpers that adapt menu objects to the screen
// and to their content. Most of them defer their work: a request sets a flag
// and the frame call does the work once the layout of the frame has settled.
#include <string>
#include <vector>

#include "kiln/anim/animator.h"
#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/core/routine.h"
#include "kiln/data/asset.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/graphic.h"
#include "kiln/ui/image.h"
#include "kiln/ui/layout_group.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/text.h"

namespace nomzo {

// Fits its first child into its own rect: by scaling the child, or by
// resizing and moving every descendant.
class FitChild : public kiln::Component, public kiln::IRectDimensionsListener {
    KILN_COMPONENT(FitChild);

public:
    bool m_bApplyScalingFactor = true;
    bool m_bExpandOnWidth = false;
    bool m_bExpandOnHeight = false;
    bool m_bRefresh = false;
    bool m_bInitialized = false;
    int m_nFrames = 2;

    void OnActivated() override;
    void OnRectTransformDimensionsChange() override;
    void Tick() override;

    void RefreshLayout();
    void FitUsingScalingFactor();
    void FitModifyingSize();
    static void ScaleAndReposition(kiln::RectTransform& rt, float scale);
};

// Paddings of layout groups that follow the screen's aspect: one set for
// tall narrow screens, one for wide ones, blended between.
class MenuAspectRatioAdjustments : public kiln::Component {
    KILN_COMPONENT(MenuAspectRatioAdjustments);

public:
    // The layout group is named by its path below this object (empty: this
    // object), since records hold no object references.
    struct LayoutAspecRatioProp {
        std::string m_pLayoutGroup;
        kiln::RectOffset m_pPaddingAspectNarrow;
        kiln::RectOffset m_pPaddingAspectWide;
    };

    static constexpr float ASPECT_NARROW = 1.775f;
    static constexpr float ASPECT_WIDE = 1.33f;
    static constexpr int NO_FRAMES_TO_WAIT = 1;

    std::vector<LayoutAspecRatioProp> m_arrProps;
    float m_fAspect = 1.77f;
    bool m_bRefresh = false;
    int m_nFramesToWait = NO_FRAMES_TO_WAIT;

    void OnCreated() override { m_bRefresh = true; }
    void OnActivated() override { m_bRefresh = true; }
    void Tick() override;
    void RefreshLayout();
    int GetValueForCurrentAspectRatio(int min, int max) const;
};

// Sizes its object to its first child, at the end of the frame it is asked.
class MatchContentFitterChildSize : public kiln::Component {
    KILN_COMPONENT(MatchContentFitterChildSize);

public:
    void OnActivated() override { ForceRefreshLayout(); }
    void ForceRefreshLayout();
    void MatchChildSize();

private:
    kiln::Routine RefreshLayout();
};

// Places its rect inside the device's safe area, from the parent's bottom.
class ScaleToSafeArea : public kiln::Component {
    KILN_COMPONENT(ScaleToSafeArea);

public:
    kiln::Handle<kiln::RectTransform> m_pRectTransform;

    void OnCreated() override;
    void OnActivated() override;
    // In pixels; the whole window on the desktop.
    static kiln::Rect GetSafeArea();
};

// Fits the image inside its parent with the sprite's aspect.
class ImageExpandPreserveAspectRefreshSize : public kiln::Component {
    KILN_COMPONENT(ImageExpandPreserveAspectRefreshSize);

public:
    kiln::Handle<kiln::Image> m_pImg;
    std::shared_ptr<kiln::Sprite> m_pSprite;
    kiln::Handle<kiln::RectTransform> m_pImgRectTransf;
    bool m_bRefreshUI = false;

    void OnCreated() override;
    void OnActivated() override { m_bRefreshUI = true; }
    void SetRefreshUI() { m_bRefreshUI = true; }
    void Tick() override;
    void RefreshUI();
    void RefreshEditor();
};

// One UI material on every active descendant's image and text.
class ApplyMaterialOnAllChildren : public kiln::Component {
    KILN_COMPONENT(ApplyMaterialOnAllChildren);

public:
    kiln::UiMaterial m_pMaterial = kiln::UiMaterial::Default;
    // Without a material set (editor data or a caller) nothing is applied.
    bool hasMaterial_ = false;

    void ApplyMaterial(kiln::UiMaterial material);
    void ApplyMaterial();
};

// A badge of two texts.
class InfoBadge : public kiln::Component {
    KILN_COMPONENT(InfoBadge);

public:
    kiln::Handle<kiln::Text> m_pBadgeTxt;
    kiln::Handle<kiln::Text> m_pRibbonTxt;

    void Init(const std::string& sBadgeTxt, const std::string& sRibbonTxt);
};

class MenuUIUtils {
public:
    MenuUIUtils() = delete;
    // The world position of the object's top-left corner; (0, 0) without one.
    static kiln::Vec2 GetPosition_inWorldSpace(const kiln::GameObject* pObject);
    // Moves the object so its top-left corner is at vPos (canvas-scaled).
    static void SetPosition_inWorldSpace(kiln::GameObject* pObject, kiln::Vec2 vPos);
    // The menu canvas's scale factor; 1 without a menu manager or canvas.
    static float CanvasScaleFactor();
};

class UIUtils {
public:
    UIUtils() = delete;
    // Jumps the animator's current state to its end (normalised time 1).
    // With invokeMethods, the events of the clip that the jump skips are
    // called on obj at once, each exactly once; the events at the clip's
    // very end are left to the animator, which fires them when it enters the
    // state at its end.
    static void AnimatorEndCurrentAnimation(kiln::Animator* pAnimator, kiln::GameObject* obj,
                                            bool invokeMethods);
};

struct UISpriteObjTypeAssoc {};

KILN_RECORD(MenuAspectRatioAdjustments::LayoutAspecRatioProp, m_pLayoutGroup,
            m_pPaddingAspectNarrow, m_pPaddingAspectWide)

}  // namespace nomzo
