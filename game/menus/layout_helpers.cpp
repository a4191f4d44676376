/*
 * Fits menu elements to their parent, their child, the safe area or the screen's shape, and holds
 * static helpers for positions and animations. Several components only raise a flag and do the
 * work in a later Tick; MatchContentFitterChildSize waits for the end of the frame instead, and
 * ScaleToSafeArea acts on activation. They reach rects through the local helpers below, which give
 * null where an object has no RectTransform. ScaleToSafeArea and SetPosition_inWorldSpace share
 * the canvas scale that MenuUIUtils takes from the menu manager.
 */
#include "game/menus/layout_helpers.h"

#include <algorithm>
#include <cmath>

#include "game/menus/menu_manager.h"
#include "kiln/anim/animation_clip.h"
#include "kiln/render/screen.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/layout_rebuilder.h"
#include "kiln/ui/ui_material.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(FitChild, kiln::Component) {
    KILN_FIELD(m_bApplyScalingFactor);
    KILN_FIELD(m_bExpandOnWidth);
    KILN_FIELD(m_bExpandOnHeight);
}

KILN_REGISTER_COMPONENT(MenuAspectRatioAdjustments, kiln::Component) {
    KILN_FIELD(m_arrProps);
}

KILN_REGISTER_COMPONENT(MatchContentFitterChildSize, kiln::Component) {
    KILN_METHOD(ForceRefreshLayout);
}

KILN_REGISTER_COMPONENT(ScaleToSafeArea, kiln::Component) {}

KILN_REGISTER_COMPONENT(ImageExpandPreserveAspectRefreshSize, kiln::Component) {
    KILN_METHOD(SetRefreshUI);
}

KILN_REGISTER_COMPONENT(ApplyMaterialOnAllChildren, kiln::Component) {
    KILN_FIELD(m_pMaterial);
    KILN_FIELD(hasMaterial_);
}

KILN_REGISTER_COMPONENT(InfoBadge, kiln::Component) {
    KILN_FIELD(m_pBadgeTxt);
    KILN_FIELD(m_pRibbonTxt);
}

namespace {

kiln::RectTransform* RectOf(const kiln::GameObject& o) {
    return dynamic_cast<kiln::RectTransform*>(&o.transform());
}

// The rect of the object's first child, when both have one.
kiln::RectTransform* FirstChildRect(const kiln::GameObject& o) {
    kiln::GameObject* first = o.GetChild(0);
    // A non-null result also proves that the object itself has a RectTransform, so callers test
    // the child alone before using both.
    return first != nullptr && RectOf(o) != nullptr ? RectOf(*first) : nullptr;
}

// Every active descendant of the object, the object itself left out.
template <typename F>
void ForEachActiveDescendant(const kiln::GameObject& root, F&& visit) {
    // A parent is visited before its children, and the last sibling first. An inactive object
    // drops its whole subtree, since its children are never pushed.
    std::vector<kiln::GameObject*> stack;
    stack.reserve(static_cast<std::size_t>(root.childCount()));
    for (int i = 0; i < root.childCount(); ++i) stack.push_back(root.GetChild(i));
    while (!stack.empty()) {
        kiln::GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        visit(*o);
        for (int i = 0; i < o->childCount(); ++i) stack.push_back(o->GetChild(i));
    }
}

}  // namespace

// FitChild ---------------------------------------------------------------------

void FitChild::OnActivated() {
    // Only asks for a fit. Tick ignores it while m_bInitialized is set, so switching a fitted
    // object off and on does not fit it again; a dimension change does.
    m_bRefresh = true;
}

void FitChild::OnRectTransformDimensionsChange() {
    if (!IsActiveAndEnabled()) return;
    m_bInitialized = false;
    m_bRefresh = true;
}

void FitChild::Tick() {
    if (m_bInitialized || !m_bRefresh) return;
    // The first fit waits until the counter is down to 2: from 5, the third Tick does it. The
    // counter is not raised again here, so a fit asked for later runs at the next Tick.
    --m_nFrames;
    if (m_nFrames <= 2) {
        RefreshLayout();
        m_bRefresh = false;
        m_bInitialized = true;
    }
}

void FitChild::RefreshLayout() {
    if (m_bApplyScalingFactor) {
        FitUsingScalingFactor();
    } else {
        FitModifyingSize();
    }
}

void FitChild::FitUsingScalingFactor() {
    kiln::RectTransform* parent = RectOf(gameObject());
    kiln::RectTransform* child = FirstChildRect(gameObject());
    if (child == nullptr) return;
    const kiln::Rect c = child->rect();
    if (c.width == 0.0f || c.height == 0.0f) return;
    const kiln::Rect p = parent->rect();
    const float sx = p.width / c.width;
    const float sy = p.height / c.height;
    // The smaller ratio keeps the whole child inside: a 200 by 100 parent with a 100 by 100 child
    // gives ratios 2 and 1, so scale 1. Both expand flags take the larger, 2, which covers the
    // parent and overflows its height; a single flag follows its own axis.
    float s = std::min(sx, sy);
    if (m_bExpandOnWidth && m_bExpandOnHeight) {
        s = std::max(sx, sy);
    } else if (m_bExpandOnWidth) {
        s = sx;
    } else if (m_bExpandOnHeight) {
        s = sy;
    }
    if (s > 0.0f) child->SetLocalScale({s, s, 0.0f});
}

void FitChild::FitModifyingSize() {
    kiln::RectTransform* parent = RectOf(gameObject());
    kiln::RectTransform* child = FirstChildRect(gameObject());
    if (child == nullptr) return;
    const kiln::Rect c = child->rect();
    if (c.width == 0.0f || c.height == 0.0f) return;
    const kiln::Rect p = parent->rect();
    const float s = std::min(p.width / c.width, p.height / c.height);
    if (s <= 0.0f) return;
    // Rewrites sizes and positions instead of the scale, for the whole active subtree, siblings of
    // the first child included. The ratio comes from the first child alone, and the expand flags
    // play no part. A 300 by 200 parent with a 600 by 200 child gives 0.5, so a descendant at (40,
    // 10) moves to (20, 5).
    ForEachActiveDescendant(gameObject(), [s](kiln::GameObject& o) {
        if (kiln::RectTransform* rt = RectOf(o)) ScaleAndReposition(*rt, s);
    });
}

void FitChild::ScaleAndReposition(kiln::RectTransform& rt, float scale) {
    rt.SetSizeDelta(rt.sizeDelta() * scale);
    kiln::Vec3 p = rt.localPosition();
    p.x *= scale;
    p.y *= scale;
    rt.SetLocalPosition(p);
}

// MenuAspectRatioAdjustments ------------------------------------------------------

void MenuAspectRatioAdjustments::Tick() {
    if (!m_bRefresh) return;
    if (m_nFramesToWait <= 0) {
        RefreshLayout();
        m_bRefresh = false;
        m_nFramesToWait = NO_FRAMES_TO_WAIT;
        return;
    }
    --m_nFramesToWait;
}

int MenuAspectRatioAdjustments::GetValueForCurrentAspectRatio(int min, int max) const {
    if (m_fAspect >= ASPECT_NARROW) return min;
    if (m_fAspect <= ASPECT_WIDE) return max;
    const float range = ASPECT_NARROW - ASPECT_WIDE;
    // Blends linearly from min on tall screens to max on wide ones: halfway, 10 and 25 give 10 +
    // trunc(7.5) = 17, while 25 and 10 give 25 - 7 = 18, so max may be the smaller. This point is
    // reached only strictly between the bounds, so range is above zero.
    return min + static_cast<int>(std::trunc(static_cast<float>(max - min) *
                                             (ASPECT_NARROW - m_fAspect) / range));
}

void MenuAspectRatioAdjustments::RefreshLayout() {
    const int w = kiln::Screen::width();
    const int h = kiln::Screen::height();
    if (w <= 0) return;
    m_fAspect = static_cast<float>(h) / static_cast<float>(w);
    for (const LayoutAspecRatioProp& prop : m_arrProps) {
        kiln::GameObject* target = prop.m_pLayoutGroup.empty()
                                       ? &gameObject()
                                       : gameObject().FindPath(prop.m_pLayoutGroup);
        auto* group =
            target ? target->GetComponent<kiln::HorizontalOrVerticalLayoutGroup>() : nullptr;
        if (group == nullptr) continue;
        const kiln::RectOffset& n = prop.m_pPaddingAspectNarrow;
        const kiln::RectOffset& wd = prop.m_pPaddingAspectWide;
        group->padding = {GetValueForCurrentAspectRatio(n.left, wd.left),
                          GetValueForCurrentAspectRatio(n.right, wd.right),
                          GetValueForCurrentAspectRatio(n.top, wd.top),
                          GetValueForCurrentAspectRatio(n.bottom, wd.bottom)};
        if (kiln::RectTransform* rt = RectOf(*target))
            kiln::LayoutRebuilder::MarkLayoutForRebuild(*rt);
    }
    // Done once after the loop, so the new paddings take effect now and not at a later canvas
    // update.
    kiln::Canvas::ForceUpdateCanvases();
}

// MatchContentFitterChildSize --------------------------------------------------------

void MatchContentFitterChildSize::ForceRefreshLayout() {
    if (!gameObject().activeSelf() || !gameObject().activeInHierarchy()) return;
    StartRoutine(RefreshLayout(), "match child size");
}

kiln::Routine MatchContentFitterChildSize::RefreshLayout() {
    // Gives this frame's layout time to size the child; measured at once, the rect could still be
    // the old one.
    co_await kiln::EndOfFrame();
    MatchChildSize();
}

void MatchContentFitterChildSize::MatchChildSize() {
    kiln::RectTransform* own = RectOf(gameObject());
    kiln::RectTransform* child = FirstChildRect(gameObject());
    if (child == nullptr) return;
    const kiln::Rect r = child->rect();
    own->SetSizeDelta({r.width, r.height});
    kiln::LayoutRebuilder::MarkLayoutForRebuild(*own);
}

// ScaleToSafeArea -------------------------------------------------------------------

void ScaleToSafeArea::OnCreated() {
    m_pRectTransform = RectOf(gameObject());
}

kiln::Rect ScaleToSafeArea::GetSafeArea() {
    return kiln::Screen::safeArea();
}

void ScaleToSafeArea::OnActivated() {
    kiln::RectTransform* rt = m_pRectTransform.Get();
    if (rt == nullptr) return;
    const float scale = MenuUIUtils::CanvasScaleFactor();
    if (scale <= 0.0f) return;
    const kiln::Rect safe = GetSafeArea();
    // The safe area comes in pixels and the inset in canvas units: bottom 60 and height 2000 at
    // scale 2 give inset 30 and size 1000. Only the vertical extent is set.
    rt->SetInsetAndSizeFromParentEdge(kiln::RectTransform::Edge::Bottom, safe.y / scale,
                                      safe.height / scale);
}

// ImageExpandPreserveAspectRefreshSize ----------------------------------------------

void ImageExpandPreserveAspectRefreshSize::OnCreated() {
    m_pImg = gameObject().GetComponent<kiln::Image>();
    // RefreshUI measures the sprite held here, so a sprite exchanged later counts only after
    // OnCreated has run again, as in RefreshEditor.
    m_pSprite = m_pImg ? m_pImg->sprite.shared() : nullptr;
    m_pImgRectTransf = RectOf(gameObject());
    m_bRefreshUI = true;
}

void ImageExpandPreserveAspectRefreshSize::Tick() {
    // The flag falls only at the end of a complete RefreshUI, so a missing sprite or rect is tried
    // again at the next Tick.
    if (m_bRefreshUI) RefreshUI();
}

void ImageExpandPreserveAspectRefreshSize::RefreshUI() {
    kiln::RectTransform* rt = m_pImgRectTransf.Get();
    if (!m_pSprite || rt == nullptr) return;
    const kiln::Rect spriteRect = m_pSprite->rect();
    if (spriteRect.width <= 0.0f || spriteRect.height <= 0.0f) return;
    // Stretched over the parent with no delta, the rect measures the parent's area. The final
    // delta is the difference from that to the fitted size: parent 400 by 300 and sprite 100 by
    // 100 give s = 3, size 300 by 300 and delta (-100, 0).
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->SetSizeDelta({0.0f, 0.0f});
    const kiln::Rect full = rt->rect();
    const float s = std::min(full.width / spriteRect.width, full.height / spriteRect.height);
    rt->SetSizeDelta({s * spriteRect.width - full.width, s * spriteRect.height - full.height});
    m_bRefreshUI = false;
}

void ImageExpandPreserveAspectRefreshSize::RefreshEditor() {
    OnCreated();
    RefreshUI();
}

// ApplyMaterialOnAllChildren -----------------------------------------------------

void ApplyMaterialOnAllChildren::ApplyMaterial(kiln::UiMaterial material) {
    m_pMaterial = material;
    hasMaterial_ = true;
    ApplyMaterial();
}

void ApplyMaterialOnAllChildren::ApplyMaterial() {
    if (!hasMaterial_) return;
    // The grey material draws its textures' grey copies only once the
    // canvases know where to get them; without them a sprite keeps its
    // colours and only the vertex tint turns grey.
    if (m_pMaterial == kiln::UiMaterial::Grey) kiln::InstallUiGreyTextures();
    // Descendants inactive now are passed over; a later call without an argument reaches them with
    // the stored material.
    ForEachActiveDescendant(gameObject(), [this](kiln::GameObject& o) {
        if (auto* image = o.GetComponent<kiln::Image>()) image->material = m_pMaterial;
        if (auto* text = o.GetComponent<kiln::Text>()) text->material = m_pMaterial;
    });
}

// InfoBadge -------------------------------------------------------------------------

void InfoBadge::Init(const std::string& sBadgeTxt, const std::string& sRibbonTxt) {
    if (kiln::Text* t = m_pBadgeTxt.Get()) t->SetText(sBadgeTxt);
    if (kiln::Text* t = m_pRibbonTxt.Get()) t->SetText(sRibbonTxt);
}

// MenuUIUtils -----------------------------------------------------------------------

float MenuUIUtils::CanvasScaleFactor() {
    const MenuManager* menus = MenuManager::Instance();
    return menus ? menus->GetCanvasScaleFactor() : 1.0f;
}

kiln::Vec2 MenuUIUtils::GetPosition_inWorldSpace(const kiln::GameObject* pObject) {
    if (pObject == nullptr) return {0.0f, 0.0f};
    const kiln::Transform& t = pObject->transform();
    const kiln::Vec3 pos = t.position();
    const kiln::Vec3 scale = t.lossyScale();
    const auto* rt = dynamic_cast<const kiln::RectTransform*>(&t);
    if (rt == nullptr) return {pos.x, pos.y};
    const kiln::Rect r = rt->rect();
    const kiln::Vec2 pivot = rt->pivot();
    // The top left corner, found from the pivot: at (300, 200), size 100 by 40, pivot (0.5, 0.5)
    // and scale 2, it is (300 - 100, 200 + 40) = (200, 240).
    return {pos.x - pivot.x * r.width * scale.x, pos.y + (1.0f - pivot.y) * r.height * scale.y};
}

void MenuUIUtils::SetPosition_inWorldSpace(kiln::GameObject* pObject, kiln::Vec2 vPos) {
    if (pObject == nullptr) return;
    kiln::Transform& t = pObject->transform();
    auto* rt = dynamic_cast<kiln::RectTransform*>(&t);
    if (rt == nullptr) {
        t.SetPosition({vPos.x, vPos.y, 0.0f});
        return;
    }
    const float c = CanvasScaleFactor();
    const kiln::Rect r = rt->rect();
    const kiln::Vec2 pivot = rt->pivot();
    // The reverse of GetPosition_inWorldSpace, but with the canvas factor in place of the object's
    // world scale: its example corner (200, 240) leads back to (300, 200) when that factor is also
    // 2.
    t.SetPosition({vPos.x + pivot.x * c * r.width, vPos.y - (1.0f - pivot.y) * c * r.height, 0.0f});
}

// UIUtils ---------------------------------------------------------------------------

void UIUtils::AnimatorEndCurrentAnimation(kiln::Animator* pAnimator, kiln::GameObject* obj,
                                          bool invokeMethods) {
    if (pAnimator == nullptr || !pAnimator->isInitialized()) return;
    const kiln::AnimatorStateInfo info = pAnimator->GetCurrentAnimatorStateInfo(0);
    const std::vector<kiln::AnimatorClipInfo> clips = pAnimator->GetCurrentAnimatorClipInfo(0);
    const std::shared_ptr<const kiln::AnimationClip> clip =
        clips.empty() ? nullptr : clips.front().clip;
    // Where the playhead is within the current pass, before the jump.
    const float length = info.length;
    float before = info.normalizedTime;
    // Normalised time counts whole passes, so a looping 2.25 is a quarter into the third pass.
    // With length 2 the playhead is 0.5, and of events at 0.3, 0.8 and 2.0 only the one at 0.8 is
    // called below.
    if (info.loop) before -= std::floor(before);
    const float playhead = std::min(before, 1.0f) * length;

    kiln::Handle<kiln::Animator> keep(pAnimator);
    // Normalised time 1 is the clip's end, whatever its length.
    pAnimator->Play(info.fullPathHash, 0, 1.0f);
    if (!invokeMethods || !clip || obj == nullptr) return;

    // The events that the jump passes over. Those at the playhead have fired
    // already; those at the end fire when the animator enters the state at
    // its end, so calling them here too would make them fire twice.
    constexpr float kTolerance = 1e-5f;
    std::vector<const kiln::AnimationEvent*> skipped;
    for (const kiln::AnimationEvent& e : clip->events()) {
        if (e.time > playhead + kTolerance && e.time < length - kTolerance) skipped.push_back(&e);
    }
    kiln::Handle<kiln::GameObject> target(obj);
    const kiln::TypeRegistry& registry = kiln::TypeRegistry::Get();
    for (const kiln::AnimationEvent* e : skipped) {
        // The method called for an earlier event may have destroyed the object.
        if (!target) return;
        // Collected before any call, as a called method may add or remove components and upset a
        // loop over the live list; one removed meanwhile is skipped by the null test.
        std::vector<kiln::Handle<kiln::Component>> receivers;
        for (const auto& c : target->components()) receivers.emplace_back(c.get());
        for (const auto& h : receivers) {
            kiln::Component* c = h.Get();
            if (c == nullptr) continue;
            const kiln::TypeInfo* type = registry.TypeOf(*c);
            const kiln::MethodInfo* method = type ? type->FindMethod(e->functionName) : nullptr;
            if (method != nullptr) (void)method->Invoke(*c, e->argument);
        }
    }
}

}  // namespace nomzo
