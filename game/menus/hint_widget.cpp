/*
 * Fills and lays out tutorial hint bubbles, and picks the random tips of intro screens. Init looks
 * up the registry entry of a tutorial type, fills title, animation and description from it, hooks
 * up the button and chooses the arrow. A routine then finishes the layout at the end of the frame:
 * it places the arrow and makes the bubble visible. The order inside Init counts, because the
 * description step reads the tutorial type and the animation object set before it.
 */
#include "game/menus/hint_widget.h"

#include <fmt/format.h>
#include <cmath>

#include "game/core/base/utils.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/data/asset.h"
#include "kiln/data/template.h"
#include "kiln/services/log.h"
#include "kiln/services/random.h"
#include "kiln/ui/button.h"
#include "kiln/ui/layout_element.h"
#include "kiln/ui/layout_rebuilder.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(HintArrowObject, kiln::Component) {
    KILN_FIELD(m_eArrowType);
    KILN_FIELD(m_pArrowObj);
}

KILN_REGISTER_COMPONENT(HintWidget, kiln::Component) {
    KILN_FIELD(m_pAnimation);
    KILN_FIELD(m_pTitleText);
    KILN_FIELD(m_pDescriptionText);
    KILN_FIELD(m_pButtonContainer);
    KILN_FIELD(m_arrArrows);
}

KILN_REGISTER_COMPONENT(StartHintWidget, ZkBehaviour) {
    KILN_FIELD(m_aAnimations);
    KILN_FIELD(m_aTexts);
    KILN_FIELD(m_fWidthScale);
    KILN_FIELD(m_fHeightScale);
    KILN_FIELD(m_aDescriptionKeys);
}

KILN_REGISTER_COMPONENT(IntroHintsWidget, kiln::Component) {
    KILN_FIELD(m_pAnimationPref);
    KILN_FIELD(m_pHintText);
    KILN_FIELD(m_aHints);
}

namespace {

std::string TextOf(std::string_view key) {
    return GlobalTextsManager::TXT().GetString(key);
}

bool IsVariationHint(int type) {
    return (type >= hint_types::kVariationsFirst && type <= hint_types::kVariationsLast) ||
           type == hint_types::kTimedLevel || type == hint_types::kFireDragonOnOff ||
           type == hint_types::kGoldenfish;
}

// Null for an object with a plain transform, so callers test the result before use.
kiln::RectTransform* RectOf(kiln::GameObject& object) {
    return dynamic_cast<kiln::RectTransform*>(&object.transform());
}

// A holder's template is named on the holder; a name that is not loaded
// leaves the holder as it was.
void SetHolderTemplate(PrefabInstance& holder, const std::string& name) {
    std::shared_ptr<kiln::Template> found = kiln::AssetDatabase::Main().Find<kiln::Template>(name);
    if (!found) {
        kiln::Log::Error("hint: no template '{}'", name);
        return;
    }
    holder.prefab = found;
}

}  // namespace

// NaN and the infinities give "0", which also keeps them from the integer cast. Other values are
// rounded to one decimal, so 2.96 gives "3.0".
std::string FormatHintNumber(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == std::floor(value)) return fmt::format("{}", static_cast<long long>(value));
    return fmt::format("{:.1f}", value);
}

// The result points into the registry's own vector: callers must not free it, nor keep it past a
// change to that list.
const TutorialSettingsData* TutorialSettingsData::Find(int eType) {
    GlobalDataManager* global = GlobalDataManager::Instance();
    if (global == nullptr || !global->tutorialSettingsDataList) return nullptr;
    const auto* list = global->tutorialSettingsDataList->As<std::vector<TutorialSettingsData>>();
    if (list == nullptr) return nullptr;
    for (const TutorialSettingsData& entry : *list) {
        if (entry.m_eType == eType) return &entry;
    }
    return nullptr;
}

// --- HintWidget --------------------------------------------------------------------

void HintWidget::OnCreated() {
    m_pCanvas = gameObject().GetComponent<kiln::Canvas>();
    m_pCanvasGroup = gameObject().GetComponent<kiln::CanvasGroup>();
    if (!m_pCanvasGroup) {
        // An added group starts at alpha 0, so the bubble stays unseen until RefreshLayoutRoutine
        // has placed its arrow and sets alpha to 1.
        kiln::CanvasGroup* group = gameObject().AddComponent<kiln::CanvasGroup>();
        group->alpha = 0.0f;
        m_pCanvasGroup = group;
    }
}

// ForceRefreshLayout does nothing on an inactive bubble, so one that was filled while hidden gets
// its layout here.
void HintWidget::OnActivated() {
    ForceRefreshLayout();
}

// Keeps the free chest timer current. The text is built anew from its key at each tick, since a
// filled text no longer holds its placeholders, and the bubble is marked as changed because its
// size may differ.
void HintWidget::Tick() {
    if (m_eTutorialType != hint_types::kFreeChestTimerHint) return;
    kiln::Text* description = m_pDescriptionText.Get();
    if (description == nullptr) return;
    std::string text = TextOf(m_pDescriptionTxtToReplace);
    if (const auto& fill = MenuHintPort::Get().fillDescription) {
        text = fill(m_eTutorialType, text, -1);
    }
    description->SetText(text);
    m_bHasChanged = true;
}

// Null is a valid choice and leaves no active arrow. The new arrow is stored before the delegate
// runs, so the handler already sees it.
void HintWidget::SetActiveArrow(HintArrowObject* arrow) {
    if (m_pActiveArrow.Get() == arrow) return;
    m_pActiveArrow = arrow;
    if (m_pArrowsChangedDelegate) m_pArrowsChangedDelegate();
}

// Needs the tutorial type stored and the animation object made, as Init does first. Without a text
// component or a description key, the template's text stays and no size is scaled.
void HintWidget::FillDescription(const TutorialSettingsData& data, int nParam1) {
    kiln::Text* description = m_pDescriptionText.Get();
    if (description == nullptr || data.m_sDescriptionKey.empty()) return;
    // This holds the key, not the text; Tick looks it up again.
    m_pDescriptionTxtToReplace = data.m_sDescriptionKey;
    std::string text = TextOf(data.m_sDescriptionKey);
    // The fixed key replaces the registry's text and bypasses the port, so no placeholder is
    // filled in it.
    if (m_eTutorialType == hint_types::kSagaLevel2SelectHatHint) {
        text = TextOf("TUTORIAL_SAGA_INTRO_LEVEL2_RECOMMENDED_HAT");
    } else if (const auto& fill = MenuHintPort::Get().fillDescription) {
        text = fill(m_eTutorialType, text, nParam1);
    }
    if (m_eTutorialType == hint_types::kSagaLevel1StartHint) {
        PrefabInstance* holder = m_pAnimation.Get();
        kiln::GameObject* made = holder != nullptr ? holder->m_pPrefabGameObject.Get() : nullptr;
        const StartHintWidget* start =
            made != nullptr ? made->GetComponent<StartHintWidget>() : nullptr;
        if (start != nullptr) {
            // The scales multiply the present values: a holder height of 200 with a scale of 1.5
            // becomes 300, and the default scale of 1 changes nothing. The height goes to the
            // animation holder, the width to the whole bubble.
            if (auto* element = holder->gameObject().GetComponent<kiln::LayoutElement>()) {
                element->SetPreferredHeight(element->preferredHeight() * start->m_fHeightScale);
            }
            if (auto* element = gameObject().GetComponent<kiln::LayoutElement>()) {
                element->SetPreferredWidth(element->preferredWidth() * start->m_fWidthScale);
            }
        }
    }
    description->SetText(text);
    description->SetEnabled(true);
}

void HintWidget::Init(int eType, bool bHasButton, std::function<void()> ev,
                      const std::optional<HintArrowProperties>& pHintArrowPropr, int nParam1,
                      bool isRaycaster) {
    m_eTutorialType = eType;
    const TutorialSettingsData* data = TutorialSettingsData::Find(eType);
    m_bIsRaycaster = isRaycaster;
    if (auto* raycaster = gameObject().GetComponent<kiln::GraphicRaycaster>()) {
        raycaster->SetEnabled(isRaycaster);
    }
    // Without a registry entry the text, animation and button steps are skipped, but the arrow and
    // layout still run, so the bubble becomes visible.
    if (data == nullptr) {
        kiln::Log::Error("hint --- Set --- NULL");
        SetupArrow(pHintArrowPropr);
        ForceRefreshLayout();
        return;
    }
    if (kiln::Text* title = m_pTitleText.Get(); title != nullptr && !data->m_sTitleKey.empty()) {
        std::string text = TextOf(data->m_sTitleKey);
        if (IsVariationHint(eType)) {
            const auto& name = MenuHintPort::Get().tutorialTypeName;
            // Type 110 is named PORTAL, so its title takes the text of
            // TUTORIAL_TITLE_GAMEPLAY_VAR_PORTAL.
            Utils::ReplaceAll(text, "$VARIATION$",
                              TextOf("TUTORIAL_TITLE_GAMEPLAY_VAR_" + (name ? name(eType) : "")));
        }
        title->SetText(text);
        title->SetEnabled(true);
    }
    if (PrefabInstance* holder = m_pAnimation.Get();
        holder != nullptr && !data->m_pObjPref.empty()) {
        // The template must be on the holder before GetObject is called; FillDescription later
        // reads the object made.
        SetHolderTemplate(*holder, data->m_pObjPref);
        holder->gameObject().SetActive(true);
        holder->GetObject(true);
    }
    FillDescription(*data, nParam1);
    const bool showButton = bHasButton || eType == hint_types::kSagaLevel2SelectHatHint;
    if (kiln::GameObject* container = m_pButtonContainer.Get();
        container != nullptr && showButton) {
        container->SetActive(true);
        if (auto* button = container->GetComponentInChildren<kiln::Button>(true)) {
            // Earlier listeners go first, so that a bubble filled twice does not also run the
            // former action.
            button->onClick.RemoveAllListeners();
            if (ev) button->onClick.AddListener(std::move(ev));
        }
        const bool gameplay = eType >= 100 && eType <= 199;
        kiln::Text* description = m_pDescriptionText.Get();
        auto* element = description != nullptr
                            ? description->gameObject().GetComponent<kiln::LayoutElement>()
                            : nullptr;
        const kiln::RectTransform* containerRect = RectOf(*container);
        // Outside the types 100 to 199 the button takes its room from the description: a width of
        // 300 beside a container 80 wide becomes 220.
        if (!gameplay && element != nullptr && containerRect != nullptr) {
            element->SetPreferredWidth(element->preferredWidth() - containerRect->rect().width);
        }
    }
    SetupArrow(pHintArrowPropr);
    ForceRefreshLayout();
}

// No setting leaves the current arrow and position alone, whereas a type that none of the arrows
// has clears the active arrow.
void HintWidget::SetupArrow(const std::optional<HintArrowProperties>& pArrowProp) {
    if (!pArrowProp) return;
    HintArrowObject* match = nullptr;
    for (const auto& arrow : m_arrArrows) {
        if (arrow && arrow->m_eArrowType == pArrowProp->m_eArrowType) {
            match = arrow.Get();
            break;
        }
    }
    SetActiveArrow(match);
    m_fArrowHorizontalPosition = pArrowProp->m_fArrowHPosPercentFromParent;
    // Installed after SetActiveArrow, so the first choice starts no layout of its own; Init starts
    // one anyway. A handler already set is kept. The lambda holds a bare this, so it must not be
    // called once the widget is gone.
    if (!m_pArrowsChangedDelegate) m_pArrowsChangedDelegate = [this] { ForceRefreshLayout(); };
}

void HintWidget::ForceRefreshLayout() {
    if (!gameObject().activeInHierarchy()) return;
    StartRoutine(RefreshLayoutRoutine(), "HintWidget.RefreshLayout");
}

kiln::Routine HintWidget::RefreshLayoutRoutine() {
    // Waits so that sizes and texts set later in the same frame are in before the arrow is placed.
    // Alpha is raised last, once the arrow is in position.
    co_await kiln::EndOfFrame();
    SetArrowPosition();
    m_bHasChanged = false;
    if (kiln::CanvasGroup* group = m_pCanvasGroup.Get()) group->alpha = 1.0f;
}

// In a parent 200 wide, a position of 25 puts the arrow at x = 50, while y keeps its value.
// Without a parent rect the width counts as 0, and so does x.
void HintWidget::SetArrowPosition() {
    HintArrowObject* arrow = m_pActiveArrow.Get();
    if (arrow == nullptr) return;
    kiln::GameObject* object = arrow->m_pArrowObj ? arrow->m_pArrowObj.Get() : &arrow->gameObject();
    kiln::RectTransform* rt = RectOf(*object);
    if (rt == nullptr) return;
    const kiln::RectTransform* parent = rt->parentRectTransform();
    const float width = parent != nullptr ? parent->rect().width : 0.0f;
    rt->SetAnchoredPosition(
        {width * m_fArrowHorizontalPosition / 100.0f, rt->anchoredPosition().y});
    object->SetActive(true);
}

void HintWidget::UpdatePosition(float fNewPosition) {
    if (fNewPosition == m_fArrowHorizontalPosition) return;
    m_fArrowHorizontalPosition = fNewPosition;
    ForceRefreshLayout();
}

void HintWidget::DrawOnTop(bool b) {
    kiln::Canvas* canvas = m_pCanvas.Get();
    if (canvas == nullptr) return;
    canvas->overrideSorting = b;
    if (b) canvas->sortingOrder = kHintOnTopSortingOrder;
}

// Takes the smaller of the real width and the original preferred width: with an original of 200, a
// rect 150 wide gives 150 and one 250 wide gives 200. The rebuild is immediate, so sizes read
// afterwards are the new ones.
void HintWidget::ComputeHintSize() {
    auto* element = gameObject().GetComponent<kiln::LayoutElement>();
    kiln::RectTransform* rt = RectOf(gameObject());
    if (element == nullptr || rt == nullptr) return;
    const float width = rt->rect().width;
    if (element->preferredWidth() == width) return;
    element->SetPreferredWidth(m_fOriginalPreferredWidth);
    if (width < m_fOriginalPreferredWidth) element->SetPreferredWidth(width);
    kiln::LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

// --- StartHintWidget ---------------------------------------------------------------

void StartHintWidget::OnCreated() {
    ZkBehaviour::OnCreated();
    for (std::size_t i = 0; i < m_aTexts.size(); ++i) {
        kiln::Text* text = m_aTexts[i].Get();
        // Texts and keys pair by index, so an empty text slot still uses up its key.
        if (text == nullptr) continue;
        // Missing keys would read past the list: such texts keep the template's.
        if (i >= m_aDescriptionKeys.size()) {
            kiln::Log::Error("StartHintWidget ({}): {} texts, {} keys", gameObject().name(),
                             m_aTexts.size(), m_aDescriptionKeys.size());
            break;
        }
        text->SetText(TextOf(m_aDescriptionKeys[i]));
    }
}

void StartHintWidget::PreInitAllPrefabInstances() {
    ZkBehaviour::PreInitAllPrefabInstances();
    for (const auto& holder : m_aAnimations) {
        if (PrefabInstance* h = holder.Get()) h->GetObject(false);
    }
}

// --- IntroHintsWidget --------------------------------------------------------------

int IntroHintsWidget::GetRandomHint() {
    if (m_aHints.empty()) return -1;
    std::vector<int> candidates;
    for (std::size_t i = 0; i < m_aHints.size(); ++i) {
        if (!m_aHints[i].m_bWasShown) candidates.push_back(static_cast<int>(i));
    }
    // With every tip marked, the marks are cleared and all become candidates again, so the last
    // tip of one cycle can also open the next.
    if (candidates.empty()) {
        for (std::size_t i = 0; i < m_aHints.size(); ++i) {
            m_aHints[i].m_bWasShown = false;
            candidates.push_back(static_cast<int>(i));
        }
    }
    const int pick = candidates[static_cast<std::size_t>(
        kiln::Random::Domain("menus").Range(0, static_cast<int>(candidates.size())))];
    m_aHints[static_cast<std::size_t>(pick)].m_bWasShown = true;
    return pick;
}

void IntroHintsWidget::ShowHint() {
    const int index = GetRandomHint();
    if (index < 0) return;
    const Hint& hint = m_aHints[static_cast<std::size_t>(index)];
    if (PrefabInstance* holder = m_pAnimationPref.Get();
        holder != nullptr && !hint.m_AnimationPref.empty()) {
        SetHolderTemplate(*holder, hint.m_AnimationPref);
        m_pAnimation = holder->GetObject(true);
    }
    if (kiln::Text* text = m_pHintText.Get()) text->SetText(TextOf(hint.m_HintTextID));
}

void IntroHintsWidget::OnDeactivated() {
    // The handle is emptied as well, so that a later tip without an animation does not start with
    // the old one.
    if (kiln::GameObject* made = m_pAnimation.Get()) kiln::Destroy(made);
    m_pAnimation.Reset();
}

}  // namespace nomzo
