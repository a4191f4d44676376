/*
 * Turns pointer gestures into steps through a sorted list of options and shows the current one by
 * sharing a fixed width between two spacers around a knob. Init, drags and taps all meet in
 * ChangeValue, which sets the index, the label and the spacer widths together. OnDrag gathers
 * movement in m_fDelta, OnPointerUp reads it to tell a tap from a drag, and OnEndDrag acts on it
 * and clears it.
 */
#include "game/menus/switch_bar.h"

#include <algorithm>

#include "game/core/audio/specific_audio_manager.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(SwitchBar, kiln::Component) {
    KILN_FIELD(m_aModes);
    KILN_FIELD(m_fEpsilon);
    KILN_FIELD(m_ImgBar);
    KILN_FIELD(m_ImgButton);
    KILN_FIELD(m_TxtButtonText);
    KILN_FIELD(m_SpaceLeft);
    KILN_FIELD(m_SpaceRight);
    KILN_FIELD(m_iCurrentValueIdx);
}

namespace {

// Left and right edges of a rect in world space (screen space for the menus).
struct Edges {
    float left = 0.0f;
    float right = 0.0f;
};

Edges WorldEdges(const kiln::Component& c) {
    Edges e;
    const auto* rt = dynamic_cast<const kiln::RectTransform*>(&c.transform());
    if (rt == nullptr) return e;
    kiln::Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Min and max keep left <= right even when a negative scale mirrors the rect.
    e.left = std::min(corners[0].x, corners[2].x);
    e.right = std::max(corners[0].x, corners[2].x);
    return e;
}

bool Shown(const kiln::Handle<kiln::LayoutElement>& space) {
    const kiln::LayoutElement* s = space.Get();
    return s != nullptr && s->gameObject().activeSelf();
}

}  // namespace

void SwitchBar::OnCreated() {
    // The widths the spacers start with add up to the room that ChangeValue later divides, so this
    // must run before Init; with a total of 0 both spacers would be hidden.
    const float left = m_SpaceLeft ? m_SpaceLeft->preferredWidth() : 0.0f;
    const float right = m_SpaceRight ? m_SpaceRight->preferredWidth() : 0.0f;
    m_fTotalSpace = std::max(0.0f, left) + std::max(0.0f, right);
}

void SwitchBar::Init(std::vector<Properties_Switch_Option_Properties> options, int initialValue,
                     ValueChangedCallback callback) {
    // GetIdx depends on this ascending order; options of equal value keep the order they came in.
    std::stable_sort(options.begin(), options.end(), [](const auto& a, const auto& b) {
        return Properties_Comparer{}.Compare(a, b) < 0;
    });
    m_aModes = std::move(options);
    m_Callback = std::move(callback);
    ChangeValue(GetIdx(initialValue), false);
}

int SwitchBar::GetIdx(int value) const {
    if (m_aModes.empty()) return -1;
    for (std::size_t i = 0; i < m_aModes.size(); ++i) {
        if (m_aModes[i].m_Value >= value) return static_cast<int>(i);
    }
    return static_cast<int>(m_aModes.size()) - 1;
}

void SwitchBar::ChangeValue(int index, bool report) {
    // Also stops the -1 that GetIdx gives for an empty list, and a step past either end.
    if (index < 0 || index >= static_cast<int>(m_aModes.size())) return;
    m_iCurrentValueIdx = index;
    const Properties_Switch_Option_Properties& option = m_aModes[static_cast<std::size_t>(index)];
    if (kiln::Text* text = m_TxtButtonText.Get()) text->SetText(option.m_Text);
    // A single option sits in the middle, which avoids 0 / 0. With three options and 300 of space,
    // index 1 gives f = 0.5 and 150 on each side.
    const float f = m_aModes.size() == 1
                        ? 0.5f
                        : static_cast<float>(index) / static_cast<float>(m_aModes.size() - 1);
    const float left = f * m_fTotalSpace;
    const float right = m_fTotalSpace - left;
    if (kiln::LayoutElement* s = m_SpaceLeft.Get()) {
        s->SetPreferredWidth(left);
        s->gameObject().SetActive(left > 0.0f);
    }
    if (kiln::LayoutElement* s = m_SpaceRight.Get()) {
        s->SetPreferredWidth(right);
        s->gameObject().SetActive(right > 0.0f);
    }
    if (!report) return;
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnSwitchOption();
    }
    // Called last, so the callback finds the index, label and spacers already changed.
    if (m_Callback) m_Callback(option.m_Value);
}

float SwitchBar::Threshold() const {
    const kiln::Image* bar = m_ImgBar.Get();
    if (bar == nullptr) return 0.0f;
    const Edges e = WorldEdges(*bar);
    return m_fEpsilon * (e.right - e.left);
}

void SwitchBar::OnPointerDown(kiln::PointerEventData& /*data*/) {}

void SwitchBar::OnDrag(kiln::PointerEventData& data) {
    m_fDelta += data.delta.x;
}

void SwitchBar::OnEndDrag(kiln::PointerEventData& /*data*/) {
    const float t = Threshold();
    if (m_fDelta > t) {
        ChangeValue(m_iCurrentValueIdx + 1, true);
    } else if (m_fDelta < -t) {
        ChangeValue(m_iCurrentValueIdx - 1, true);
    }
    // Cleared after a short drag too, so the next gesture starts from 0.
    m_fDelta = 0.0f;
}

void SwitchBar::OnPointerUp(kiln::PointerEventData& data) {
    const float t = Threshold();
    // Relies on running before OnEndDrag: with m_fDelta already cleared, a long drag could pass
    // for a tap as well.
    if (!(m_fDelta > -t && m_fDelta < t)) return;
    const float x = data.pressPosition.x;
    if (Shown(m_SpaceRight) && x > WorldEdges(*m_SpaceRight).left) {
        ChangeValue(m_iCurrentValueIdx + 1, true);
    } else if (Shown(m_SpaceLeft) && x < WorldEdges(*m_SpaceLeft).right) {
        ChangeValue(m_iCurrentValueIdx - 1, true);
    }
}

}  // namespace nomzo
