#pragma once
// The popups that interrupt a round to teach: the tutorial level's hints,
// whose bubble points at Nomzo and moves aside so it does not cover Dravo,
// and the first-time introduction of a gameplay variation. Each pauses the
// level while it is open.
#include "game/menus/menu_screen.h"
#include "game/progression/tutorial_type.h"

namespace nomzo {

// A rectangle in screen pixels, y up, (x, y) its top-left corner.
struct HintRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float centreX() const { return x + width / 2.0f; }
};

// Where the bubble goes relative to its reference.
struct HintPlacement {
    bool positioned = false;
    int ePos = 1;    // EPositionRelativeToReferenceObject
    int eArrow = 3;  // EHintArrowType; ARROW_NONE 0 when not anchored
    float fHorizontalOffset = 0.0f;
    float fVerticalOffset = 0.0f;
    float fArrowOffset = 0.0f;  // from the bubble's left edge, pixels
};

// The sideways shift that centres bubble P on reference F, keeps it on a
// screen of width W with a margin of 5 % of its width and, with avoidGhost,
// moves it past ghost rectangle G when it covers one of G's corners.
float ComputeHintHorizontalPos(HintRect P, const HintRect& F, bool avoidGhost, const HintRect& G,
                               float W);
// Above the reference when there is room, else below, else unanchored.
// arrowW and arrowH are the arrow's size in canvas units and s the canvas
// scale.
HintPlacement ComputeHintPlacement(HintRect P, const HintRect& F, float arrowW, float arrowH,
                                   float s, float W, float H, bool avoidGhost, const HintRect& G);

class TutorialGameplayPopupMenu : public MenuScreen {
    KILN_COMPONENT(TutorialGameplayPopupMenu);

public:
    TutorialGameplayPopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_TUTORIAL_GAMEPLAY;
        m_bIsPopup = true;
    }

    ETutorialType m_eTutorialType = ETutorialType::NONE;
    kiln::Handle<kiln::GameObject> m_pReferenceObject;
    float fGameplayUnitValue = 0.0f;

    using MenuScreen::Show;
    // Opens the hint when the round is the tutorial level, the hint is still
    // to be shown and the level's pause equals inPause.
    static void Show(MenuManager* menus, ETutorialType eTutorialType, bool inPause);
    void Set(ETutorialType eTutorialType);
    void OnCreated() override;
    void OnActivated() override;
    void OnDismiss() override { OnOkButtonClicked(); }
    // Enter is the hint's OK, as the back key is.
    void Tick() override;
    void OnOkButtonClicked();

private:
    kiln::Routine Compute();
    // The screen rectangle of a maze actor's object (its sprite's bounds).
    HintRect GetObjectPos(const kiln::GameObject& actor);
};

class TutorialGameplayVariationPopupMenu : public MenuScreen {
    KILN_COMPONENT(TutorialGameplayVariationPopupMenu);

public:
    TutorialGameplayVariationPopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_TUTORIAL_GAMEPLAY_VARIATION;
        m_bIsPopup = true;
    }

    ETutorialType m_eTutorialType = ETutorialType::NONE;

    using MenuScreen::Show;
    static void Show(MenuManager* menus, ETutorialType eTutorialType);
    void Set(ETutorialType eTutorialType);
    void OnCreated() override;
    void OnActivated() override;
    void OnDismiss() override { OnOkButtonClicked(); }
    // Enter is the hint's OK, as the back key is.
    void Tick() override;
    void OnOkButtonClicked();
};

void RegisterTutorialGameplayPopupsTypes();
// The maze objects' and the level's ways to their hint popups.
void InstallTutorialGameplayHooks();

}  // namespace nomzo
