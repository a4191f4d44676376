// How a menu screen hosts its one tutorial hint bubble: the working copies
// of its hint settings, showing a hint, placing its holder beside the
// reference object (again whenever the bubble changes or the reference
// moves) and hiding it.
#include <algorithm>
#include "game/menus/hint_widget.h"
#include "game/menus/layout_helpers.h"
#include "game/menus/menu_screen.h"

#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

namespace {

// The size is in the rect's own units, so callers multiply it by the canvas scale before mixing it
// with world positions. An object without a RectTransform counts as zero-sized.
kiln::Vec2 RectSize(const kiln::GameObject& object) {
    const auto* rt = dynamic_cast<const kiln::RectTransform*>(&object.transform());
    if (rt == nullptr) return {};
    const kiln::Rect r = rt->rect();
    return {r.width, r.height};
}

// A bubble beside an element near the window's edge would be cut by it: the
// top-left corner `at` of a bubble of world size `size` is moved so that the
// bubble lies inside its root canvas (the window's column), its arrow still
// on the side the settings give.
kiln::Vec2 KeepInsideCanvas(const kiln::GameObject& object, kiln::Vec2 at, kiln::Vec2 size) {
    const auto* canvas = object.GetComponentInParent<kiln::Canvas>();
    const kiln::Canvas* root = canvas != nullptr ? canvas->rootCanvas() : nullptr;
    const auto* rt =
        root != nullptr ? dynamic_cast<const kiln::RectTransform*>(&root->transform()) : nullptr;
    // With no root canvas there are no bounds to keep to, and the position is returned unchanged.
    if (rt == nullptr) return at;
    kiln::Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Corner 0 is the bottom left and corner 2 the top right.
    const float left = corners[0].x, bottom = corners[0].y;
    const float right = corners[2].x, top = corners[2].y;
    // For a canvas from 0 to 1080 and a bubble 300 wide, x = 900 becomes 780. A bubble wider than
    // the canvas is not moved on this axis, because std::clamp needs its lower bound to be no
    // greater than its upper one.
    if (size.x <= right - left) at.x = std::clamp(at.x, left, right - size.x);
    // The position is the bubble's top edge and y grows upwards, so the lowest allowed value is
    // one bubble height above the bottom.
    if (size.y <= top - bottom) at.y = std::clamp(at.y, bottom + size.y, top);
    return at;
}

HintWidgetProperties FreshCopy(const HintWidgetProperties& from) {
    HintWidgetProperties copy = from;
    copy.m_pArrowPropreties = from.m_pArrowPropreties;
    return copy;
}

}  // namespace

// Rebuilds the working copies in the same order as the original settings;
// ResetHintPositionAndProperties pairs the two lists by index and relies on this. The holders'
// positions and sizes are recorded here too, so this has to run before a hint moves them.
void MenuScreen::CreateHintSettings_() {
    m_arrCopyHintWidgetsProperties.clear();
    for (HintWidgetProperties& entry : m_arrHintWidgetsProperties) {
        // A reference that is already set wins over the path. The object found is stored in the
        // original entry before the copy is made, so the copy gets it and a later call need not
        // search again. When nothing is found the entry is still kept, but PlaceHintHolder_ will
        // not move the holder for it.
        if (!entry.referencePath_.empty() && !entry.m_pReferenceObject) {
            kiln::Transform* found = gameObject().transform().Find(entry.referencePath_);
            if (found != nullptr) {
                entry.m_pReferenceObject = &found->gameObject();
            } else {
                kiln::Log::Error("{}: no hint reference '{}'", gameObject().name(),
                                 entry.referencePath_);
            }
        }
        m_arrCopyHintWidgetsProperties.push_back(FreshCopy(entry));
    }
    auto remember = [](const PrefabInstance* holder, kiln::Vec2& pos, kiln::Vec2& size) {
        if (holder == nullptr) return;
        pos = MenuUIUtils::GetPosition_inWorldSpace(&holder->gameObject());
        size = RectSize(holder->gameObject());
    };
    remember(m_pPrefHint.Get(), m_pHintOrigPos, m_pHintOrigSize);
    remember(m_pCustomPrefHint.Get(), m_pCustomHintOrigPos, m_pCustomHintOrigSize);
}

// Makes the custom holder's present position the one that HideAllTutorialHints returns it to, so
// it must be called while the holder stands in its own place.
void MenuScreen::RememberCustomHintHolder_() {
    if (PrefabInstance* holder = m_pCustomPrefHint.Get()) {
        m_pCustomHintOrigPos = MenuUIUtils::GetPosition_inWorldSpace(&holder->gameObject());
    }
}

// Undoes changes made to the working copies, field by field. The reference object, its path and
// m_pEvent are not among these fields and keep their current values in the copies.
void MenuScreen::ResetHintPositionAndProperties() {
    const std::size_t n =
        std::min(m_arrHintWidgetsProperties.size(), m_arrCopyHintWidgetsProperties.size());
    for (std::size_t i = 0; i < n; ++i) {
        const HintWidgetProperties& from = m_arrHintWidgetsProperties[i];
        HintWidgetProperties& to = m_arrCopyHintWidgetsProperties[i];
        to.m_eTutorialType = from.m_eTutorialType;
        to.m_bHasButton = from.m_bHasButton;
        to.m_ePosFromReferenceObj = from.m_ePosFromReferenceObj;
        to.m_fHorizontalOffset = from.m_fHorizontalOffset;
        to.m_fVerticalOffset = from.m_fVerticalOffset;
        to.m_pArrowPropreties = from.m_pArrowPropreties;
    }
}

// The first entry of a type wins if there are duplicates. The pointer leads into the vector of
// copies, so it must not be kept across CreateHintSettings_, which refills that vector.
HintWidgetProperties* MenuScreen::FindHintSettings(int eType) {
    for (HintWidgetProperties& entry : m_arrCopyHintWidgetsProperties) {
        if (entry.m_eTutorialType == eType) return &entry;
    }
    return nullptr;
}

// A custom holder takes precedence over the screen's own for as long as its handle is set; the
// next ActivateHint replaces or clears it.
PrefabInstance* MenuScreen::HintHolderInUse_() const {
    if (PrefabInstance* custom = m_pCustomPrefHint.Get()) return custom;
    return m_pPrefHint.Get();
}

void MenuScreen::ActivateHint(int eType, bool bShouldDrawHintOnTop, int nParam1, bool isRaycaster,
                              PrefabInstance* pCustomPrefParentToUse) {
    // The type, the draw order and the holder are stored first because the update routine reads
    // them from the members a frame end later. A type without settings still becomes the active
    // one, but no bubble is shown for it.
    m_eActiveHintType = eType;
    m_bShouldDrawHintOnTop = bShouldDrawHintOnTop;
    m_pCustomPrefHint = pCustomPrefParentToUse;
    HintWidgetProperties* settings = FindHintSettings(eType);
    PrefabInstance* holder = HintHolderInUse_();
    if (settings != nullptr && holder != nullptr) {
        kiln::GameObject* bubble = holder->GetObject(true);
        m_pHint = bubble != nullptr ? bubble->GetComponent<HintWidget>() : nullptr;
        holder->gameObject().SetActive(true);
        if (bubble != nullptr) bubble->SetActive(true);
        if (HintWidget* hint = m_pHint.Get()) {
            hint->Init(eType, settings->m_bHasButton, settings->m_pEvent,
                       settings->m_pArrowPropreties, nParam1, isRaycaster);
        }
    }
    ForceUpdateActiveHint();
}

void MenuScreen::ForceUpdateActiveHint() {
    // An inactive screen starts no routine, so its hint is not placed by this call.
    if (!gameObject().activeInHierarchy()) return;
    StartRoutine(UpdateHintRoutine_(), "MenuScreen.UpdateHint");
}

kiln::Routine MenuScreen::UpdateHintRoutine_() {
    // Waiting for the end of the frame lets the bubble's new content be laid out before its size
    // is read. Settings and holder are looked up only afterwards, so the routine works on the hint
    // that is active by then and holds no pointer across the wait.
    co_await kiln::EndOfFrame();
    HintWidgetProperties* settings = FindHintSettings(m_eActiveHintType);
    PrefabInstance* holder = HintHolderInUse_();
    if (settings == nullptr || holder == nullptr) co_return;
    HintWidget* hint = m_pHint.Get();
    if (hint != nullptr && settings->m_pArrowPropreties) {
        hint->UpdatePosition(settings->m_pArrowPropreties->m_fArrowHPosPercentFromParent);
    }
    PlaceHintHolder_(*settings, *holder);
    if (hint != nullptr && m_bShouldDrawHintOnTop) hint->DrawOnTop(true);
}

// Computes the world position of the bubble's top-left corner so that the bubble touches one
// corner of the reference, shifted by the offsets. With scale 2, the reference at (100, 500) and
// 60 x 30, a bubble of 80 x 40 and no offsets, POS_UP_LEFT gives (-60, 580) and POS_DOWN_RIGHT
// gives (220, 440). In a canvas whose left edge is 0, KeepInsideCanvas then moves the first to x =
// 0.
void MenuScreen::PlaceHintHolder_(const HintWidgetProperties& settings, PrefabInstance& holder) {
    const kiln::GameObject* reference = settings.m_pReferenceObject.Get();
    if (reference == nullptr) return;
    const float s = MenuUIUtils::CanvasScaleFactor();
    const kiln::Vec2 at = MenuUIUtils::GetPosition_inWorldSpace(reference);
    const kiln::Vec2 bubble = RectSize(holder.gameObject());
    const kiln::Vec2 ref = RectSize(*reference);
    const float h = settings.m_fHorizontalOffset;
    const float v = settings.m_fVerticalOffset;
    kiln::Vec2 to{};
    switch (settings.m_ePosFromReferenceObj) {
        case EPositionRelativeToReferenceObject::POS_UP_LEFT:
            to = {at.x + s * (h - bubble.x), at.y + s * (v + bubble.y)};
            break;
        case EPositionRelativeToReferenceObject::POS_UP_RIGHT:
            to = {at.x + s * (h + ref.x), at.y + s * (v + bubble.y)};
            break;
        case EPositionRelativeToReferenceObject::POS_DOWN_LEFT:
            to = {at.x + s * (h - bubble.x), at.y + s * (v - ref.y)};
            break;
        case EPositionRelativeToReferenceObject::POS_DOWN_RIGHT:
            to = {at.x + s * (h + ref.x), at.y + s * (v - ref.y)};
            break;
        default:
            // Any other value leaves the holder where it is.
            return;
    }
    to = KeepInsideCanvas(holder.gameObject(), to, {s * bubble.x, s * bubble.y});
    if (MenuUIUtils::GetPosition_inWorldSpace(&holder.gameObject()) != to) {
        MenuUIUtils::SetPosition_inWorldSpace(&holder.gameObject(), to);
    }
}

void MenuScreen::KeepHintPlaced_() {
    // Type 0 stands for no active hint; HideAllTutorialHints sets it.
    if (m_eActiveHintType == 0) return;
    bool place = false;
    if (const HintWidget* hint = m_pHint.Get(); hint != nullptr && hint->HasChanged()) place = true;
    const HintWidgetProperties* settings = FindHintSettings(m_eActiveHintType);
    const kiln::GameObject* reference =
        settings != nullptr ? settings->m_pReferenceObject.Get() : nullptr;
    if (reference != nullptr) {
        // A move of the reference or of any of its parents (a scroll list)
        // counts, so the world position is compared.
        const kiln::Vec2 now = MenuUIUtils::GetPosition_inWorldSpace(reference);
        if (reference != hintReference_ || now != hintReferencePos_) {
            // A reference seen for the first time is only recorded, since ActivateHint has already
            // asked for a placement; a later move of the same one asks for another. hintReference_
            // is compared here but not dereferenced.
            if (reference == hintReference_) place = true;
            hintReference_ = reference;
            hintReferencePos_ = now;
        }
    }
    if (place) ForceUpdateActiveHint();
}

void MenuScreen::HideAllTutorialHints() {
    ResetHintPositionAndProperties();
    m_eActiveHintType = 0;
    if (HintWidget* hint = m_pHint.Get()) kiln::Destroy(&hint->gameObject());
    m_pHint.Reset();
    // Forgetting the reference makes the next hint count as a first sighting in KeepHintPlaced_,
    // even if it points at the same object.
    hintReference_ = nullptr;
    auto restore = [](PrefabInstance* holder, kiln::Vec2 pos, kiln::Vec2 size) {
        if (holder == nullptr) return;
        holder->gameObject().SetActive(false);
        MenuUIUtils::SetPosition_inWorldSpace(&holder->gameObject(), pos);
        if (auto* rt = dynamic_cast<kiln::RectTransform*>(&holder->transform())) {
            rt->SetSizeDelta(size);
        }
    };
    // Both holders are hidden and put back, whichever of them was in use; a null one is skipped.
    restore(m_pPrefHint.Get(), m_pHintOrigPos, m_pHintOrigSize);
    restore(m_pCustomPrefHint.Get(), m_pCustomHintOrigPos, m_pCustomHintOrigSize);
}

}  // namespace nomzo
