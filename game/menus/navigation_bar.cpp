/*
 * Fills a bar of buttons from a list of records and sizes them to their containers. Creation pairs
 * the editor's two lists and gathers the containers' parents as zones; Init then copies the list,
 * switches on the container of each record it can place, passes the record to the button inside
 * and sets the zone widths. Sizing is a separate step that reads the stored records again, run at
 * the end of the frame after an activation or by a direct call.
 */
#include "game/menus/navigation_bar.h"

#include <algorithm>

#include "game/core/base/utils.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/layout_helpers.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/layout_rebuilder.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/text.h"

namespace nomzo {

// The main button, the record and the animator are left out, because Init and OnCreated set them
// at run time.
KILN_REGISTER_COMPONENT(NavigationButton, kiln::Component) {
    KILN_FIELD(m_pBtnPref);
    KILN_FIELD(m_pLabelZone);
    KILN_FIELD(m_pLabelTxt);
    KILN_FIELD(m_pLabelBkg);
    KILN_FIELD(m_pLabelItemImg);
    KILN_FIELD(m_pLabelLayout);
}

KILN_REGISTER_COMPONENT(NavigationBar, kiln::Component) {
    KILN_FIELD(m_arrContainerTypes_);
    KILN_FIELD(m_arrContainerObjects_);
}

namespace {

kiln::RectTransform* RectOf(kiln::GameObject& o) {
    return dynamic_cast<kiln::RectTransform*>(&o.transform());
}

void ShowChildren(kiln::GameObject& zone, bool show) {
    for (int i = 0; i < zone.childCount(); ++i) zone.GetChild(i)->SetActive(show);
}

// The holder on the container or below it, inactive ones included.
PrefabInstance* HolderOf(const NavigationButtonContainer& c) {
    kiln::GameObject* container = c.m_pBtnContainer.Get();
    return container != nullptr ? container->GetComponentInChildren<PrefabInstance>(true) : nullptr;
}

}  // namespace

// NavigationButton ----------------------------------------------------------------

void NavigationButton::OnCreated() {
    // The walk starts at the button's own object and stops at the nearest Animator upwards. With
    // none found the handle stays empty and StartIntroAnim does nothing.
    for (kiln::GameObject* o = &gameObject(); o != nullptr; o = o->parent()) {
        if (auto* animator = o->GetComponent<kiln::Animator>()) {
            m_ScreenAnimator = animator;
            break;
        }
    }
}

void NavigationButton::Init(const NavigationButtonProperties& prop) {
    // The copy is kept because DrawOnTop asks later whether the button has a label.
    m_pBtnProp = prop;
    kiln::GameObject* zone = m_pLabelZone.Get();
    // A price of 0 hides the label even when m_bHasLabel is set. The record's default price is 1,
    // so a label whose record sets no price still shows.
    if (prop.m_bHasLabel && zone != nullptr && prop.m_iPrice != 0) {
        // Everything is switched on first and the unused text or item image off afterwards; the
        // other order would show them again.
        ShowChildren(*zone, true);
        if (kiln::GameObject* txt = m_pLabelTxt.Get()) txt->SetActive(prop.m_sLabelTxt.has_value());
        if (kiln::Image* item = m_pLabelItemImg.Get()) {
            item->gameObject().SetActive(static_cast<bool>(prop.m_pSpriteLabelItem));
        }
        if (prop.m_sLabelTxt) {
            kiln::GameObject* txt = m_pLabelTxt.Get();
            if (auto* text =
                    txt != nullptr ? txt->GetComponentInChildren<kiln::Text>(true) : nullptr) {
                std::string label = GlobalTextsManager::TXT().GetString(*prop.m_sLabelTxt);
                // The placeholder is part of the looked-up text, so it is replaced after the
                // lookup: "$PRICE$ or $PRICE$" with a price of 250 becomes "250 or 250".
                Utils::ReplaceAll(label, "$PRICE$", std::to_string(prop.m_iPrice));
                text->SetText(label);
            }
        }
        if (kiln::HorizontalLayoutGroup* group = m_pLabelLayout.Get()) {
            if (prop.m_pSpriteLabelItem) {
                if (kiln::Image* item = m_pLabelItemImg.Get())
                    item->SetSprite(prop.m_pSpriteLabelItem);
                group->padding.left = kLabelItemPadding;
            } else {
                // Set back to 0 so that a button reused by a later Init doesn't keep the 10 of an
                // earlier item image.
                group->padding.left = 0;
            }
        }
        if (prop.m_pSpriteLabelColor != kiln::Color::White()) {
            if (kiln::Image* bg = m_pLabelBkg.Get()) bg->color = prop.m_pSpriteLabelColor;
        }
        if (!prop.m_bCloseLabel) SpaceLabel();
    } else if (zone != nullptr) {
        ShowChildren(*zone, false);
        SpaceLabel();
    }
    // Emptied first, so that a missing holder leaves no button from an earlier Init; the methods
    // below test this handle.
    MainButton.Reset();
    if (PrefabInstance* holder = m_pBtnPref.Get()) {
        kiln::GameObject* object = holder->GetObject(false);
        MainButton = object != nullptr ? object->GetComponent<Button_Bg_Image_Centered>() : nullptr;
        if (Button_Bg_Image_Centered* button = MainButton.Get()) {
            button->Init(prop.m_pSpriteBg, prop.m_pSpriteImg, prop.m_pEvent, prop.m_pEventDisabled,
                         prop.m_bHasShadow);
        }
    }
}

std::string NavigationButton::GetOnClickPersistentMethodName() const {
    const Button_Bg_Image_Centered* button = MainButton.Get();
    if (button == nullptr) return {};
    return std::string(button->m_pOnClick.FirstMethodName());
}

void NavigationButton::DrawOnTop(bool b) {
    if (Button_Bg_Image_Centered* button = MainButton.Get()) button->DrawOnTop(b);
    kiln::GameObject* zone = m_pLabelZone.Get();
    if (!m_pBtnProp.m_bHasLabel || zone == nullptr) return;
    // A label zone with its own canvas is raised separately from the button. Lowering it clears
    // the override and leaves sortingOrder as it was.
    if (auto* canvas = zone->GetComponent<kiln::Canvas>()) {
        canvas->overrideSorting = b;
        if (b) canvas->sortingOrder = ButtonRelease::DRAW_ON_TOP_SORTING_ORDER;
    }
}

void NavigationButton::SetBadgeVisible(bool b) {
    Button_Bg_Image_Centered* button = MainButton.Get();
    if (button == nullptr) return;
    if (kiln::Image* badge = button->m_pImgNotify.Get()) badge->gameObject().SetActive(b);
}

void NavigationButton::StartIntroAnim() {
    kiln::Animator* animator = m_ScreenAnimator.Get();
    if (animator == nullptr) return;
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    animator->Rebind();
    animator->SetTrigger("Intro");
}

// Works on the layout group of the button's own object, not the label's; left and right padding
// stay.
void NavigationButton::SpaceLabel() {
    if (auto* group = gameObject().GetComponent<kiln::VerticalLayoutGroup>()) {
        group->spacing = 0.0f;
        group->padding.top = 0;
        group->padding.bottom = 0;
    }
}

// NavigationBar -------------------------------------------------------------------

void NavigationBar::OnCreated() {
    // Pairing stops at the shorter list: four types and three containers give three pairs.
    const std::size_t n = std::min(m_arrContainerTypes_.size(), m_arrContainerObjects_.size());
    for (std::size_t i = 0; i < n; ++i) {
        m_arrNavigationBtnContainers.push_back(
            {m_arrContainerTypes_[i], m_arrContainerObjects_[i]});
    }
    for (const NavigationButtonContainer& c : m_arrNavigationBtnContainers) {
        kiln::GameObject* container = c.m_pBtnContainer.Get();
        kiln::GameObject* zone = container != nullptr ? container->parent() : nullptr;
        if (zone == nullptr) continue;
        // Two containers under one parent give one zone, so Init counts its children once.
        const bool known = std::any_of(m_arrZones.begin(), m_arrZones.end(),
                                       [zone](const auto& z) { return z.Get() == zone; });
        if (!known) m_arrZones.emplace_back(zone);
    }
}

const NavigationButtonContainer* NavigationBar::FindContainer(ENavigationButton zone) const {
    for (const NavigationButtonContainer& c : m_arrNavigationBtnContainers) {
        if (c.m_eBtnType == zone) return &c;
    }
    return nullptr;
}

// An absent list and an empty one differ: null clears the stored records and leaves the zone
// widths, while an empty list still has them recounted.
void NavigationBar::Init(const std::vector<NavigationButtonProperties>* list) {
    m_arrButtons.clear();
    if (list == nullptr) {
        m_arrNavBtnsSettings.reset();
        return;
    }
    m_arrNavBtnsSettings = *list;
    for (const NavigationButtonProperties& record : *m_arrNavBtnsSettings) {
        const NavigationButtonContainer* c = FindContainer(record.m_eBtnType);
        if (c == nullptr || !c->m_pBtnContainer) continue;
        // Must come before the count below, which looks at active states. Containers are only
        // switched on here; one that the list doesn't name keeps its state and still counts if
        // active.
        c->m_pBtnContainer->SetActive(true);
        PrefabInstance* holder = HolderOf(*c);
        kiln::GameObject* object = holder != nullptr ? holder->GetObject(false) : nullptr;
        auto* button = object != nullptr ? object->GetComponent<NavigationButton>() : nullptr;
        if (button == nullptr) continue;
        m_arrButtons.emplace_back(button);
        button->Init(record);
    }
    for (const auto& handle : m_arrZones) {
        kiln::GameObject* zone = handle.Get();
        if (zone == nullptr) continue;
        int shown = 0;
        // Using activeSelf makes the count independent of whether the bar itself is showing. Two
        // active children give a flexible width of 2, against 1 for a zone with one.
        for (int i = 0; i < zone->childCount(); ++i)
            shown += zone->GetChild(i)->activeSelf() ? 1 : 0;
        if (auto* element = zone->GetComponent<kiln::LayoutElement>()) {
            element->SetFlexibleWidth(static_cast<float>(shown));
        }
    }
}

void NavigationBar::ForceRefreshLayout() {
    if (!gameObject().activeSelf() || !gameObject().activeInHierarchy()) return;
    StartRoutine(RefreshLayout(), "NavigationBar.RefreshLayout");
}

kiln::Routine NavigationBar::RefreshLayout() {
    // Waiting lets an Init made later in the activation frame supply the records that are used.
    co_await kiln::EndOfFrame();
    ComputeElementsSizeAndPosition();
}

void NavigationBar::StartIntroAnims() {
    for (const auto& handle : m_arrButtons) {
        if (NavigationButton* button = handle.Get()) button->StartIntroAnim();
    }
}

void NavigationBar::ComputeElementsSizeAndPosition() {
    if (!m_arrNavBtnsSettings) return;
    for (const NavigationButtonProperties& record : *m_arrNavBtnsSettings) {
        const NavigationButtonContainer* c = FindContainer(record.m_eBtnType);
        PrefabInstance* holder = c != nullptr ? HolderOf(*c) : nullptr;
        if (holder == nullptr) continue;
        // The container can be dereferenced here, because HolderOf returns null without one.
        kiln::RectTransform* container = RectOf(*c->m_pBtnContainer);
        kiln::GameObject* parent = holder->gameObject().parent();
        if (container == nullptr || parent == nullptr) continue;
        float siblings = 0.0f;
        for (int i = 0; i < parent->childCount(); ++i) {
            kiln::GameObject* sibling = parent->GetChild(i);
            if (sibling == &holder->gameObject()) continue;
            // Inactive siblings count too; only the holder itself is left out.
            if (kiln::RectTransform* rt = RectOf(*sibling)) siblings += rt->rect().height;
        }
        const kiln::Rect r = container->rect();
        // A container 120 wide and 150 high with a 30 high sibling gives min(150 - 30, 120) = 120,
        // or 96 for a record without m_bLarger.
        float size = std::min(r.height - siblings, r.width);
        if (!record.m_bLarger) size *= 0.8f;
        if (auto* button = holder->gameObject().GetComponentInChildren<NavigationButton>(true)) {
            if (auto* element = button->gameObject().GetComponent<kiln::LayoutElement>()) {
                const float h = element->preferredHeight();
                // Scales the width by the old ratio before the height is overwritten, so repeated
                // runs keep the shape: 50 by 100 becomes 60 by 120, then 48 by 96. A height of 0
                // has no ratio, so the width is left alone.
                if (h > 0.0f) element->SetPreferredWidth(size * (element->preferredWidth() / h));
                element->SetPreferredHeight(size);
            }
        }
        if (auto* fitter = holder->gameObject().GetComponent<MatchContentFitterChildSize>()) {
            fitter->ForceRefreshLayout();
        }
        if (kiln::RectTransform* rt = RectOf(*parent)) {
            kiln::LayoutRebuilder::MarkLayoutForRebuild(*rt);
        }
    }
}

}  // namespace nomzo
