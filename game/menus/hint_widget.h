#pragma once
// Tutorial hints: a speech bubble placed beside an element of a screen, with
// a title, a text, an optional animation, an optional button and an arrow
// pointing at the element. A screen hosts one bubble at a time
// (MenuScreen::ActivateHint); its hint settings say which hints it can show
// and on which side of which element each goes. The titles and texts of each
// tutorial type come from the registry of TutorialSettingsData entries.
//
// Tutorial types are ETutorialType values, which belong to the progression
// layer above the menus; here they travel as plain integers, and the texts'
// placeholders that need the player's progress or the round are filled
// through MenuHintPort, which that layer installs.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/port.h"
#include "kiln/core/routine.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_group.h"
#include "kiln/ui/text.h"

namespace nomzo {

KILN_ENUM(EPositionRelativeToReferenceObject, int, POS_NONE = 0, POS_UP_LEFT = 1, POS_UP_RIGHT = 2,
          POS_DOWN_LEFT = 3, POS_DOWN_RIGHT = 4);
KILN_ENUM(EHintArrowType, int, ARROW_NONE = 0, ARROW_UP_LEFT = 1, ARROW_UP_RIGHT = 2,
          ARROW_DOWN_LEFT = 3, ARROW_DOWN_RIGHT = 4);

// Tutorial types the bubble treats apart (ETutorialType values).
namespace hint_types {
constexpr int kVariationsFirst = 101;  // MOVING_FRUIT .. VORTEX
constexpr int kVariationsLast = 111;
constexpr int kTimedLevel = 120;
constexpr int kFireDragonOnOff = 121;
constexpr int kGoldenfish = 122;
constexpr int kSagaLevel1StartHint = 309;
constexpr int kSagaLevel2SelectHatHint = 902;
constexpr int kFreeChestTimerHint = 1102;
}  // namespace hint_types

// What the bubble asks of the layers above: the progression layer (and the
// round, for tuning values) installs it. Empty slots leave texts as written.
struct MenuHintPort : kiln::Port<MenuHintPort> {
    // A hint's description with "$X$", "$ITEM$", "$ITEMS$" and "$TIMER$"
    // filled for its tutorial type and number (a saga world index, or -1).
    std::function<std::string(int eType, const std::string& text, int nParam1)> fillDescription;
    // The value name of a tutorial type ("PORTAL" for 110).
    std::function<std::string(int eType)> tutorialTypeName;
};

struct HintArrowProperties {
    EHintArrowType m_eArrowType = EHintArrowType::ARROW_NONE;
    // The arrow's horizontal position along the bubble's width, 0 to 100.
    float m_fArrowHPosPercentFromParent = 50.0f;
};
KILN_RECORD(HintArrowProperties, m_eArrowType, m_fArrowHPosPercentFromParent)

// A screen's setting for one hint. Editor records hold no object
// references: the reference object is named by its path below the screen
// and found at the screen's creation; screens may set it (and the button's
// action) on the working copy at run time.
struct HintWidgetProperties {
    int m_eTutorialType = 0;
    bool m_bHasButton = false;
    std::function<void()> m_pEvent;
    std::optional<HintArrowProperties> m_pArrowPropreties;
    kiln::Handle<kiln::GameObject> m_pReferenceObject;
    EPositionRelativeToReferenceObject m_ePosFromReferenceObj =
        EPositionRelativeToReferenceObject::POS_NONE;
    float m_fHorizontalOffset = 0.0f;
    float m_fVerticalOffset = 0.0f;
    std::string referencePath_;
};
KILN_RECORD(HintWidgetProperties, m_eTutorialType, m_bHasButton, m_pArrowPropreties,
            m_ePosFromReferenceObj, m_fHorizontalOffset, m_fVerticalOffset, referencePath_)

// The registry entry of one tutorial type (a list of them is the editor
// asset GlobalDataManager::tutorialSettingsDataList).
struct TutorialSettingsData {
    int m_eType = 0;
    // A sprite name; nothing reads it.
    std::string m_pSpriteMap;
    // The template of the hint's animation; empty for none.
    std::string m_pObjPref;
    std::string m_sTitleKey;
    std::string m_sDescriptionKey;

    // The first entry of the registry for the type; null without one.
    static const TutorialSettingsData* Find(int eType);
};
KILN_RECORD(TutorialSettingsData, m_eType, m_pSpriteMap, m_pObjPref, m_sTitleKey, m_sDescriptionKey)

// One arrow of a bubble template, on the arrow's object (inactive in the
// template: the bubble only ever activates the arrow it uses).
class HintArrowObject : public kiln::Component {
    KILN_COMPONENT(HintArrowObject);

public:
    EHintArrowType m_eArrowType = EHintArrowType::ARROW_NONE;
    kiln::Handle<kiln::GameObject> m_pArrowObj;
};

// "$X$" numbers: whole ones as integers, others with one decimal.
std::string FormatHintNumber(double value);

// The sorting order of a hint drawn on top of its screen's siblings.
inline constexpr int kHintOnTopSortingOrder = 20;

class HintWidget : public kiln::Component {
    KILN_COMPONENT(HintWidget);

public:
    // Editor data ------------------------------------------------------------
    kiln::Handle<PrefabInstance> m_pAnimation;
    kiln::Handle<kiln::Text> m_pTitleText;
    kiln::Handle<kiln::Text> m_pDescriptionText;
    // Inactive in the template.
    kiln::Handle<kiln::GameObject> m_pButtonContainer;
    std::vector<kiln::Handle<HintArrowObject>> m_arrArrows;

    // State ------------------------------------------------------------------
    std::function<void()> m_pArrowsChangedDelegate;
    float m_fArrowHorizontalPosition = 0.0f;
    int m_eTutorialType = 0;
    kiln::Handle<kiln::Canvas> m_pCanvas;
    std::string m_pDescriptionTxtToReplace;
    // The content changed: the screen places the bubble again.
    bool m_bHasChanged = false;
    bool m_bIsRaycaster = true;
    float m_fOriginalPreferredWidth = -1.0f;
    kiln::Handle<kiln::CanvasGroup> m_pCanvasGroup;

    HintArrowObject* ActiveArrow() const { return m_pActiveArrow.Get(); }
    // Calls the arrows-changed handler when the arrow changes.
    void SetActiveArrow(HintArrowObject* arrow);

    void Init(int eType, bool bHasButton, std::function<void()> ev,
              const std::optional<HintArrowProperties>& pHintArrowPropr, int nParam1,
              bool isRaycaster);
    void SetupArrow(const std::optional<HintArrowProperties>& pArrowProp);
    // At the end of the frame: places the arrow, clears the change mark and
    // shows the bubble.
    void ForceRefreshLayout();
    void SetArrowPosition();
    void UpdatePosition(float fNewPosition);
    void DrawOnTop(bool b);
    bool HasChanged() const { return m_bHasChanged; }
    int GetTutorialType() const { return m_eTutorialType; }
    void ComputeHintSize();

    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;

private:
    kiln::Routine RefreshLayoutRoutine();
    void FillDescription(const TutorialSettingsData& data, int nParam1);

    kiln::Handle<HintArrowObject> m_pActiveArrow;
};

// Animations with texts, shown inside hints and intro screens.
class StartHintWidget : public ZkBehaviour {
    KILN_COMPONENT(StartHintWidget);

public:
    std::vector<kiln::Handle<PrefabInstance>> m_aAnimations;
    std::vector<kiln::Handle<kiln::Text>> m_aTexts;
    float m_fWidthScale = 1.0f;
    float m_fHeightScale = 1.0f;
    // One per text.
    std::vector<std::string> m_aDescriptionKeys;

    void OnCreated() override;
    void PreInitAllPrefabInstances() override;
};

// A random tip with its animation, a new one at each activation until all
// were shown.
class IntroHintsWidget : public kiln::Component {
    KILN_COMPONENT(IntroHintsWidget);

public:
    struct Hint {
        std::string m_AnimationPref;  // a template name
        std::string m_HintTextID;
        bool m_bWasShown = false;
    };

    kiln::Handle<PrefabInstance> m_pAnimationPref;
    kiln::Handle<kiln::GameObject> m_pAnimation;
    kiln::Handle<kiln::Text> m_pHintText;
    std::vector<Hint> m_aHints;

    void OnActivated() override { ShowHint(); }
    void OnDeactivated() override;
    void ShowHint();
    // The index of a tip not shown yet, drawn with equal chances; a new cycle
    // starts once every tip was shown. -1 without tips.
    int GetRandomHint();
};
KILN_RECORD(IntroHintsWidget::Hint, m_AnimationPref, m_HintTextID, m_bWasShown)

}  // namespace nomzo
