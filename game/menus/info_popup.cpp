/*
 * Turns a content record into the visible popup panel. Init copies the record and raises
 * m_bRefreshUI; the next Tick lowers the flag and calls RefreshUI, which sizes the panel, hides
 * its parts and shows again those that have content. Init itself draws no text, so several calls
 * before one Tick cost a single redraw, of the last record.
 */
#include "game/menus/info_popup.h"

#include "kiln/core/game_object.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/text.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(InfoPopup, ZkBehaviour) {
    KILN_FIELD(m_pTxtTitle);
    KILN_FIELD(m_pTxtDesc);
    KILN_FIELD(m_PrefInstBtnLeft);
    KILN_FIELD(m_PrefInstBtnRight);
    KILN_FIELD(m_pButtonsPanel);
    KILN_FIELD(m_pExtraInfo);
    KILN_FIELD(m_pExtraInfoTxt);
}

namespace {

void SetActive(kiln::GameObject* o, bool active) {
    if (o != nullptr) o->SetActive(active);
}

template <typename T>
void SetActive(const kiln::Handle<T>& c, bool active) {
    if (T* t = c.Get()) t->gameObject().SetActive(active);
}

// The search goes on behind the inserted text, so a replacement that contains the pattern is not
// replaced again: "6666" with "666" to "[7]" gives "[7]6". The pattern must not be empty, as it
// would match at every position without end.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (std::size_t at = s.find(from); at != std::string::npos;
         at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
}

}  // namespace

void InfoPopup::PreInitAllPrefabInstances() {
    ZkBehaviour::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_PrefInstBtnLeft.Get(), m_pButtonLeft);
    PreInitPrefabInstanceGetComponent(m_PrefInstBtnRight.Get(), m_pButtonRight);
}

void InfoPopup::Init(const InfoPopupProperties& prop) {
    m_sTitle = prop.m_sTitle;
    m_sDescription = prop.m_sDescription;
    // The restore-timeout code 666 reads [7] between the parentheses.
    m_sExtraInfo = prop.m_sExtraInfoTxt;
    ReplaceAll(m_sExtraInfo, "666", "[7]");
    // The action decides, not the label. Without one the stored properties are cleared too, or
    // RefreshUI would show the button of an earlier record again.
    if (prop.m_pBtnLeftEvent) {
        SetActive(m_PrefInstBtnLeft, true);
        m_PropertiesBtnLeft.emplace(LEFT_BUTTON_COLOR, prop.m_sBtnLeftTxt, prop.m_pBtnLeftEvent);
    } else {
        SetActive(m_PrefInstBtnLeft, false);
        m_PropertiesBtnLeft.reset();
    }
    if (prop.m_pBtnRightEvent) {
        SetActive(m_PrefInstBtnRight, true);
        m_PropertiesBtnRight.emplace(RIGHT_BUTTON_COLOR, prop.m_sBtnRightTxt,
                                     prop.m_pBtnRightEvent);
    } else {
        SetActive(m_PrefInstBtnRight, false);
        m_PropertiesBtnRight.reset();
    }
    m_bRefreshUI = true;
}

// A popup without a title is lower by its title's band, so that no empty
// band stands over its text.
void InfoPopup::FitToTitle_() {
    auto* panel = dynamic_cast<kiln::RectTransform*>(&transform());
    const kiln::Text* title = m_pTxtTitle.Get();
    const auto* band =
        title != nullptr ? dynamic_cast<const kiln::RectTransform*>(&title->transform()) : nullptr;
    if (panel == nullptr || band == nullptr) return;
    // The designed height is read once, before the first change. Reading it at each redraw would
    // subtract the band again from a panel already shortened.
    if (m_fHeightWithTitle_ < 0.0f) m_fHeightWithTitle_ = panel->sizeDelta().y;
    // For a title hung from the panel's top edge this is the distance from that edge down to the
    // title's lower edge: height 60, pivot 0.5 and position -40 give 30 + 40 = 70, so a panel of
    // 400 becomes 330.
    const float bandHeight = band->rect().height * band->pivot().y - band->anchoredPosition().y;
    panel->SetSizeDelta(
        {panel->sizeDelta().x, m_sTitle ? m_fHeightWithTitle_ : m_fHeightWithTitle_ - bandHeight});
}

void InfoPopup::RefreshUI() {
    FitToTitle_();
    SetActive(m_pTxtTitle, false);
    SetActive(m_pTxtDesc, false);
    SetActive(m_pButtonsPanel.Get(), false);
    SetActive(m_pButtonLeft, false);
    SetActive(m_pButtonRight, false);
    SetActive(m_pExtraInfo.Get(), false);
    if (m_sTitle) {
        if (kiln::Text* t = m_pTxtTitle.Get()) {
            t->SetText(*m_sTitle);
            t->gameObject().SetActive(true);
        }
    }
    if (m_sDescription) {
        if (kiln::Text* t = m_pTxtDesc.Get()) {
            t->SetText(*m_sDescription);
            t->gameObject().SetActive(true);
        }
    }
    auto showButton = [this](const kiln::Handle<ButtonSelectionInPopup>& button,
                             const std::optional<Properties_ButtonSelectionInPopup>& prop) {
        ButtonSelectionInPopup* b = button.Get();
        // A side without stored properties stays hidden, and the shared buttons panel appears only
        // along with a button.
        if (b == nullptr || !prop) return;
        b->Init(*prop);
        b->gameObject().SetActive(true);
        SetActive(m_pButtonsPanel.Get(), true);
    };
    showButton(m_pButtonLeft, m_PropertiesBtnLeft);
    showButton(m_pButtonRight, m_PropertiesBtnRight);
    kiln::Text* extra = m_pExtraInfoTxt.Get();
    if (m_pExtraInfo && extra != nullptr && !m_sExtraInfo.empty()) {
        extra->SetText(m_sExtraInfo);
        m_pExtraInfo->SetActive(true);
    }
}

void InfoPopup::Tick() {
    if (!m_bRefreshUI) return;
    m_bRefreshUI = false;
    RefreshUI();
}

}  // namespace nomzo
