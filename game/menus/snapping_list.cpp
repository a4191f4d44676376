/*
 * Builds a column of numbered rows and snaps its scroll position to a multiple of the row height.
 * ScrollSelector makes the rows and gives the scroll view their height; without that call the view
 * does not snap. From there the view runs a small state machine: a slow enough scroll change picks
 * a target, Tick moves the content there a step per frame, holds it for a few frames, then reports
 * to the selector and accepts scroll changes again.
 */
#include "game/menus/snapping_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kiln/core/game_object.h"
#include "kiln/data/template.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ScrollSelectorElement, kiln::Component) {
    KILN_FIELD(m_nId);
    KILN_FIELD(m_RectTransform);
    KILN_FIELD(m_Text);
}

KILN_REGISTER_COMPONENT(ScrollRectRecenter, kiln::ScrollRect) {}

KILN_REGISTER_COMPONENT(ScrollSelector, ZkBehaviour) {
    KILN_FIELD(m_PrefToClone);
    KILN_FIELD(m_ScrollRect);
    KILN_METHOD(Test);
}

// --- ScrollSelectorElement -------------------------------------------------------

void ScrollSelectorElement::Init(int id) {
    m_nId = id;
    if (kiln::Text* text = m_Text.Get()) text->SetText(id < 0 ? "" : std::to_string(id));
}

// --- ScrollRectRecenter -----------------------------------------------------------

void ScrollRectRecenter::OnCreated() {
    kiln::ScrollRect::OnCreated();
    valueChangedListener_ =
        onValueChanged.AddListener([this] { OnValueChanged(normalizedPosition()); });
}

void ScrollRectRecenter::OnDestroyed() {
    onValueChanged.RemoveListener(valueChangedListener_);
    kiln::ScrollRect::OnDestroyed();
}

float ScrollRectRecenter::ContentY() const {
    const kiln::RectTransform* c = content.Get();
    return c != nullptr ? c->anchoredPosition().y : 0.0f;
}

void ScrollRectRecenter::SetContentY(float y) {
    kiln::RectTransform* c = content.Get();
    if (c == nullptr) return;
    c->SetAnchoredPosition({c->anchoredPosition().x, y});
}

void ScrollRectRecenter::Init(float nOneElemHeight, float nLastElemY, ScrollSelector* t) {
    m_nOneElemHeight = nOneElemHeight;
    m_nLastElemPosY = nLastElemY;
    temp = t;
    // Rows 100 high glide at 3 units per frame; rows 50 high would give 1.5 and are raised to
    // MIN_SPEED, 2.
    m_nAbsoluteSpeed = std::max(SPEED_PERCENT_FROM_HEIGHT * nOneElemHeight, MIN_SPEED);
}

void ScrollRectRecenter::OnValueChanged(kiln::Vec2 /*v*/) {
    // Changes reported during a glide or the hold after it are ignored, so the target stays fixed
    // until StopAutocorrect.
    if (m_eAutoCorrectState != EAutoCorrectState::NONE) return;
    if (std::abs(velocity().y) > MIN_VELOCITY) return;
    const float h = m_nOneElemHeight;
    // A list not initialised has no rows to snap to.
    if (!(h > 0.0f)) return;
    const float y = ContentY();
    const float m = std::fmod(y, h);
    m_eAutoCorrectState = EAutoCorrectState::AUTOCORRECTING;
    // With rows 100 high, 170 leaves 70 and glides up to 200, while 130 leaves 30 and glides back
    // to 100; an exact half, 150, goes back too.
    if (m > h / 2.0f) {
        m_PosToReach = h * std::ceil(y / h);
        m_nCurrentSpeed = m_nAbsoluteSpeed;
    } else {
        m_PosToReach = h * std::floor(y / h);
        m_nCurrentSpeed = -m_nAbsoluteSpeed;
    }
    m_PosToReach = std::min(std::max(m_PosToReach, 0.0f), m_nLastElemPosY);
    // A position less than a hundredth of a row past a whole row skips the glide and is set at
    // once. A negative position also gets here: -20 leaves -20, its target of -100 has been
    // clamped to 0, and the content jumps there.
    if (m < std::abs(EPSILON * h)) PrepareToStopAutocorrect();
    // Ends the remaining inertia, which would otherwise push the content against the glide.
    StopMovement();
}

void ScrollRectRecenter::Tick() {
    if (m_eAutoCorrectState == EAutoCorrectState::AUTOCORRECTING && m_nCurrentSpeed != 0.0f) {
        const float y = ContentY();
        if ((m_nCurrentSpeed > 0.0f && m_PosToReach <= y) ||
            (m_nCurrentSpeed < 0.0f && m_PosToReach > y)) {
            PrepareToStopAutocorrect();
        }
        // After arrival the speed is 0, so this adds nothing to the exact position just set.
        SetContentY(ContentY() + m_nCurrentSpeed);
    } else if (m_eAutoCorrectState == EAutoCorrectState::SHOULD_STOP) {
        if (++m_nFrames > FRAMES_TO_WAIT) StopAutocorrect();
    }
}

void ScrollRectRecenter::PrepareToStopAutocorrect() {
    SetContentY(m_PosToReach);
    m_nFrames = 0;
    m_eAutoCorrectState = EAutoCorrectState::SHOULD_STOP;
    m_nCurrentSpeed = 0.0f;
    StopMovement();
}

void ScrollRectRecenter::StopAutocorrect() {
    if (ScrollSelector* owner = temp.Get()) owner->Test();
    m_nFrames = 0;
    m_eAutoCorrectState = EAutoCorrectState::NONE;
    m_nCurrentSpeed = 0.0f;
}

void ScrollRectRecenter::OnBeginDrag(kiln::PointerEventData& eventData) {
    kiln::ScrollRect::OnBeginDrag(eventData);
    // A new drag cancels a glide or hold at any point; it also logs the selection, since
    // StopAutocorrect calls Test.
    StopAutocorrect();
}

// --- ScrollSelector ---------------------------------------------------------------

void ScrollSelector::OnCreated() {
    ZkBehaviour::OnCreated();
    Init(20, 30);
}

kiln::GameObject* ScrollSelector::MakeRow(kiln::Transform& parent, int id) {
    ScrollSelectorElement* pref = m_PrefToClone.Get();
    kiln::GameObject* row = kiln::Instantiate(&pref->gameObject(), &parent, false);
    if (row == nullptr) return nullptr;
    row->SetActive(true);
    if (auto* element = row->GetComponent<ScrollSelectorElement>()) {
        element->Init(id);
        // Blank rows stay out of the list, so index 0 is the first number, the one selected when
        // the content is at 0.
        if (id >= 0) m_arrElements.emplace_back(element);
    }
    return row;
}

void ScrollSelector::Init(int firstElem, int lastElem) {
    ScrollSelectorElement* pref = m_PrefToClone.Get();
    ScrollRectRecenter* scroll = m_ScrollRect.Get();
    kiln::RectTransform* content = scroll != nullptr ? scroll->content.Get() : nullptr;
    if (pref == nullptr || content == nullptr) {
        kiln::Log::Error("ScrollSelector ({}): no row template or no scroll content",
                         gameObject().name());
        return;
    }
    const auto* prefRect =
        dynamic_cast<const kiln::RectTransform*>(&pref->gameObject().transform());
    // A template without a RectTransform gives height 0, which turns off snapping and makes
    // GetCurrentElementId answer -1.
    m_nOneElemHeight = prefRect != nullptr ? prefRect->sizeDelta().y : 0.0f;
    m_arrElements.clear();
    MakeRow(*content, -1);
    for (int id = firstElem; id <= lastElem; ++id) MakeRow(*content, id);
    MakeRow(*content, -1);
    const int count = static_cast<int>(m_arrElements.size());
    scroll->Init(m_nOneElemHeight,
                 static_cast<float>(count + 2) * m_nOneElemHeight - 2.0f * m_nOneElemHeight, this);
}

int ScrollSelector::GetCurrentElementId() const {
    const ScrollRectRecenter* scroll = m_ScrollRect.Get();
    if (scroll == nullptr || !(m_nOneElemHeight > 0.0f)) return -1;
    // With rows 100 high and numbers from 20, a position of 240 rounds to index 2, the number 22.
    const long k = std::lround(scroll->ContentY() / m_nOneElemHeight);
    if (k < 0 || k >= static_cast<long>(m_arrElements.size())) return -1;
    const ScrollSelectorElement* element = m_arrElements[static_cast<std::size_t>(k)].Get();
    return element != nullptr ? element->m_nId : -1;
}

void ScrollSelector::Test() {
    kiln::Log::Info("SELECTED: ===> {}", GetCurrentElementId());
}

void ScrollSelector::DumpState(nlohmann::json& state) const {
    state["selected"] = GetCurrentElementId();
    state["rows"] = m_arrElements.size();
    if (const ScrollRectRecenter* scroll = m_ScrollRect.Get()) {
        state["contentY"] = scroll->ContentY();
        state["autoCorrectState"] = static_cast<int>(scroll->m_eAutoCorrectState);
    }
}

}  // namespace nomzo
