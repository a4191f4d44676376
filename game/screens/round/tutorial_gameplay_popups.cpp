/*
 * Opens, places and closes the two kinds of teaching popup. The installed hooks call a static
 * Show, which has Set store the tutorial type and notify the level before the menu manager is
 * asked for the screen; OnActivated then shows the hint for the stored type. For the tutorial
 * level's hints, a routine at the end of the frame measures the bubble and Nomzo in pixels, runs
 * the placement functions, which use no engine state, and writes the result back in canvas units.
 * The OK handler, also reached by Enter and by dismissal, undoes what Set began and leaves the
 * screen.
 */
#include "game/screens/round/tutorial_gameplay_popups.h"

#include <algorithm>
#include <cmath>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/player_progress_manager.h"
#include "game/round/level_manager.h"
#include "game/round/logics.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/common/screen_context.h"
#include "game/screens/round/hint_buttons.h"
#include "kiln/core/engine.h"
#include "kiln/input/input.h"
#include "kiln/render/camera.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/ui/canvas.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(TutorialGameplayPopupMenu, MenuScreen) {
    KILN_METHOD(OnOkButtonClicked);
}
KILN_REGISTER_COMPONENT(TutorialGameplayVariationPopupMenu, MenuScreen) {
    KILN_METHOD(OnOkButtonClicked);
}

namespace {

// Compute casts these numbers straight to EPositionRelativeToReferenceObject and EHintArrowType,
// so they must keep matching those enums.
constexpr int kPosDownLeft = 3;
constexpr int kArrowNone = 0, kArrowUpLeft = 1, kArrowUpRight = 2, kArrowDownRight = 4;

// P.y is the top edge, so the rectangle reaches down to P.y - P.height. Points exactly on an edge
// count as outside.
bool Inside(const HintRect& P, float x, float y) {
    return x > P.x && x < P.x + P.width && y > P.y - P.height && y < P.y;
}

// Starts the bubble with its right edge on F's left edge, then applies the computed shift. With F
// at x 288, 40 wide, and a bubble 200 wide, P.x goes from 88 by 120 to 208, which gives a
// horizontal offset of -80 and an arrow offset of 308 - 208 = 100. P is changed in place because
// the caller goes on to test its new position.
void PlaceHorizontally(HintRect& P, const HintRect& F, bool avoid, const HintRect& G, float W,
                       HintPlacement& out) {
    P.x = F.x - P.width;
    P.x += ComputeHintHorizontalPos(P, F, avoid, G, W);
    out.fHorizontalOffset = P.x - F.x;
    out.fArrowOffset = std::fabs(P.x - F.centreX());
}

// The arrow, too, must lie within the bubble: for a width of 200 and an arrow of 40, A may run
// from 0 to 160.
bool FitsOnScreen(const HintRect& P, float W, float arrow, float A) {
    return P.x > 0.0f && P.x + P.width < W && A >= 0.0f && A <= P.width - arrow;
}

}  // namespace

float ComputeHintHorizontalPos(HintRect P, const HintRect& F, bool avoidGhost, const HintRect& G,
                               float W) {
    const float d = F.centreX() - P.centreX();
    P.x += d;
    const float m = 0.05f * P.width;
    float c = 0.0f;
    if (P.x + m < 0.0f || P.x + P.width + m > W) {
        // Overflow on the right gives a negative shift. On a screen 576 wide, a 200 wide bubble at
        // x 450 gets 576 - 660 = -84 and ends at 566, its margin of 10 short of the edge.
        c = P.x < 0.0f ? m + std::fabs(P.x) : W - (P.x + P.width + m);
    }
    P.x += c;
    float e = 0.0f;
    const bool covered = Inside(P, G.x, G.y) || Inside(P, G.x + G.width, G.y) ||
                         Inside(P, G.x, G.y - G.height) || Inside(P, G.x + G.width, G.y - G.height);
    if (avoidGhost && covered) {
        // The side depends on the bubble's centre against G's left edge, and the gap left is half
        // of G's width. A bubble at 208..408 with G at x 350, 40 wide, moves by 350 - 408 - 20 =
        // -78 to 130..330. This shift is not pulled back onto the screen; FitsOnScreen rejects the
        // placement if it leaves it.
        e = P.centreX() > G.x ? G.x + G.width - P.x + G.width * 0.5f
                              : G.x - (P.x + P.width) - G.width * 0.5f;
    }
    return d + c + e;
}

HintPlacement ComputeHintPlacement(HintRect P, const HintRect& F, float arrowW, float arrowH,
                                   float s, float W, float H, bool avoidGhost, const HintRect& G) {
    HintPlacement out;
    // The arrow's height counts as part of the bubble in both room checks: 80 pixels plus an arrow
    // of 30 at scale 1 need 110.
    P.height += arrowH * s;
    const float a = arrowW * s;
    if (H > F.y + P.height) {
        P.y = F.y + P.height + arrowH * 0.15f * s;
        out.fVerticalOffset = arrowH * 1.15f * s;
        PlaceHorizontally(P, F, avoidGhost, G, W, out);
        float& A = out.fArrowOffset;
        if ((F.centreX() < P.centreX() || P.x + A > P.width) && A > a) {
            // The other arrow's offset lies one arrow width further left, for example 100 - 40 =
            // 60. The A > a condition keeps the result positive.
            A -= a;
            out.eArrow = kArrowDownRight;
        }
        out.positioned = FitsOnScreen(P, W, a, A);
    }
    // Reached both when there is no room above and when the place above failed FitsOnScreen. The
    // position, arrow and offsets of that first attempt are therefore all set anew here.
    if (!out.positioned && F.y - F.height - P.height > 0.0f) {
        out.ePos = kPosDownLeft;
        out.eArrow = kArrowUpLeft;
        P.y = F.y - F.height - arrowH * 0.15f * s;
        out.fVerticalOffset = arrowH * -1.15f * s;
        PlaceHorizontally(P, F, avoidGhost, G, W, out);
        float& A = out.fArrowOffset;
        if ((F.centreX() > P.centreX() || P.x + A > P.width) && A > a) {
            A -= a;
            out.eArrow = kArrowUpRight;
        }
        out.positioned = FitsOnScreen(P, W, a, A);
    }
    const float x = F.x + out.fHorizontalOffset;
    // A bubble pulled too far from its reference loses its anchor as well. For a reference 4 wide
    // at x 0, a 200 wide bubble ends at x 10, beyond the limit of 0 + 2 * 4 = 8.
    if (x > F.x + 2.0f * F.width || x + P.width < F.x - F.width || !out.positioned) {
        out.positioned = false;
        out.eArrow = kArrowNone;
        out.fHorizontalOffset = 0.0f;
        out.fVerticalOffset = 0.0f;
    }
    return out;
}

namespace {

// The desktop's Enter on a hint that is the current screen, with no screen
// change running.
bool EnterOn(const MenuScreen& screen) {
    const MenuManager* menus = screen.Menus();
    return menus != nullptr && menus->GetCurrentScreenType() == screen.m_eType &&
           !menus->IsPageTransitionInProgress() &&
           (kiln::Input::Get().GetKeyDown(kiln::Key::Enter) ||
            kiln::Input::Get().GetKeyDown(kiln::Key::KeypadEnter));
}

}  // namespace

// --- tutorial level hints -----------------------------------------------------------

void TutorialGameplayPopupMenu::Show(MenuManager* menus, ETutorialType eTutorialType,
                                     bool inPause) {
    LevelManager* level = round_access::Level();
    if (level == nullptr || menus == nullptr || !round_access::IsTutorialStage()) return;
    if (!PlayerProgressManager::IsTutorialEntityActive(eTutorialType, true)) return;
    if (level->IsGameInPause() != inPause) return;
    auto* popup = menus->GetScreenAs<TutorialGameplayPopupMenu>(
        EMenuScreenType::MENU_POPUP_TUTORIAL_GAMEPLAY);
    if (popup == nullptr) return;
    // Set comes after all the checks because it already reports the popup to the statistics and
    // the level, and before SetNextScreen because OnActivated reads the type it stores.
    popup->Set(eTutorialType);
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_TUTORIAL_GAMEPLAY, true, false);
}

void TutorialGameplayPopupMenu::Set(ETutorialType eTutorialType) {
    m_eTutorialType = eTutorialType;
    Statistics::OnEventTutorial(static_cast<int>(eTutorialType), true);
    if (LevelManager* level = round_access::Level()) level->OnShowPopup();
}

void TutorialGameplayPopupMenu::OnCreated() {
    BindHintButtons(*this, &TutorialGameplayPopupMenu::OnOkButtonClicked);
    MenuScreen::OnCreated();
}

void TutorialGameplayPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    HideAllTutorialHints();
    const int type = static_cast<int>(m_eTutorialType);
    if (m_eTutorialType == ETutorialType::SAGA_LEVEL_1_V2_START_HINT) {
        ActivateHint(type, true, -1, true);
        return;
    }
    Logics* logics = round_access::RoundObject();
    Nomzo* nomzo = logics ? logics->GetNomzo() : nullptr;
    // Without Nomzo there is nothing to point at, so the hint is shown with its settings as they
    // are and Compute is not started.
    if (nomzo == nullptr) {
        ActivateHint(type, true, -1, true);
        return;
    }
    kiln::RectTransform* ref = kiln::RectTransform::Create("HintReference", &transform());
    m_pReferenceObject = kiln::Handle<kiln::GameObject>(&ref->gameObject());
    const HintRect r = GetObjectPos(nomzo->gameObject());
    const float s = Menus() ? Menus()->GetCanvasScaleFactor() : 1.0f;
    // The top-left pivot matches HintRect's corner, so the pixel position can be set directly. The
    // size is in canvas units: 80 pixels at scale 2 become 40, which Compute multiplies back.
    ref->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    ref->SetPivot({0.0f, 1.0f});
    ref->SetSizeDelta({r.width / s, r.height / s});
    ref->transform().SetLocalScale(1.0f);
    ref->transform().SetPosition({r.x, r.y, 0.0f});
    ActivateHint(type, true, -1, true);
    StartRoutine(Compute(), "TutorialGameplayPopupMenu.Compute");
}

HintRect TutorialGameplayPopupMenu::GetObjectPos(const kiln::GameObject& actor) {
    const kiln::Camera* camera = kiln::Camera::main();
    const auto* sprite = actor.GetComponentInChildren<kiln::SpriteRenderer>();
    if (camera == nullptr || sprite == nullptr) return {};
    const kiln::Rect b = sprite->bounds();
    const kiln::Vec3 lo = camera->WorldToScreenPoint({b.x, b.y, 0.0f});
    const kiln::Vec3 hi = camera->WorldToScreenPoint({b.x + b.width, b.y + b.height, 0.0f});
    // Pixels per world unit: a sprite 2 units wide that covers 80 pixels gives 40.
    fGameplayUnitValue = b.width > 0.0f ? (hi.x - lo.x) / b.width : 0.0f;
    return {lo.x, hi.y, hi.x - lo.x, hi.y - lo.y};
}

kiln::Routine TutorialGameplayPopupMenu::Compute() {
    // The bubble's size is read only after this wait, once the hint activated in this frame can
    // have been laid out.
    co_await kiln::EndOfFrame();
    const bool avoid = m_eTutorialType == ETutorialType::SAGA_LEVEL_1_V2_POWER_PELLET_HINT ||
                       m_eTutorialType == ETutorialType::SAGA_LEVEL_1_V2_EAT_FROZEN_GHOST_HINT;
    HintRect G;
    if (avoid) {
        Logics* logics = round_access::RoundObject();
        GhostsManager* ghosts = logics ? logics->GetGhostsManager() : nullptr;
        if (Ghost* dravo = ghosts ? ghosts->GetGhostById(EGhostID::DRAVO) : nullptr) {
            G = GetObjectPos(dravo->gameObject());
        }
    }
    HintWidgetProperties* props = FindHintSettings(static_cast<int>(m_eTutorialType));
    HintWidget* widget = GetHintWidget();
    auto* refRect = m_pReferenceObject
                        ? dynamic_cast<kiln::RectTransform*>(&m_pReferenceObject->transform())
                        : nullptr;
    // The reference is looked up after the wait because closing the hint in the meantime clears
    // m_pReferenceObject.
    if (props == nullptr || widget == nullptr || refRect == nullptr) co_return;
    props->m_pReferenceObject = m_pReferenceObject;
    const float s = Menus() ? Menus()->GetCanvasScaleFactor() : 1.0f;
    auto* bubble = dynamic_cast<kiln::RectTransform*>(&widget->transform());
    HintRect P{0.0f, 0.0f, bubble ? bubble->rect().width * s : 0.0f,
               bubble ? bubble->rect().height * s : 0.0f};
    const kiln::Vec3 corner = refRect->transform().position();
    const HintRect F{corner.x, corner.y, refRect->rect().width * s, refRect->rect().height * s};
    const kiln::Input& input = kiln::Input::Get();
    const HintPlacement place =
        ComputeHintPlacement(P, F, 40.0f, 30.0f, s, static_cast<float>(input.screenWidth()),
                             static_cast<float>(input.screenHeight()), avoid, G);
    if (!place.positioned) props->m_pReferenceObject = {};
    props->m_ePosFromReferenceObj = static_cast<EPositionRelativeToReferenceObject>(place.ePos);
    // The placement is in pixels and the settings in canvas units, so -80 pixels at scale 2 become
    // -40.
    props->m_fHorizontalOffset = s > 0.0f ? place.fHorizontalOffset / s : 0.0f;
    props->m_fVerticalOffset = s > 0.0f ? place.fVerticalOffset / s : 0.0f;
    HintArrowProperties arrow;
    arrow.m_eArrowType = static_cast<EHintArrowType>(place.eArrow);
    // Pixels from the left edge become a percentage of the width, 60 of 200 giving 30; a bubble
    // without width gets the middle.
    arrow.m_fArrowHPosPercentFromParent =
        P.width > 0.0f ? place.fArrowOffset / P.width * 100.0f : 50.0f;
    props->m_pArrowPropreties = arrow;
    widget->SetupArrow(props->m_pArrowPropreties);
}

void TutorialGameplayPopupMenu::Tick() {
    MenuScreen::Tick();
    if (EnterOn(*this)) OnOkButtonClicked();
}

void TutorialGameplayPopupMenu::OnOkButtonClicked() {
    if (kiln::GameObject* ref = m_pReferenceObject.Get()) kiln::Destroy(ref);
    m_pReferenceObject = {};
    OnButtonClick();
    Statistics::OnEventTutorial(static_cast<int>(m_eTutorialType), false);
    // These two hints are not marked as displayed here, unlike the others this popup shows.
    if (m_eTutorialType != ETutorialType::SAGA_LEVEL_1_V2_EAT_FROZEN_GHOST_HINT &&
        m_eTutorialType != ETutorialType::SAGA_LEVEL_1_V2_START_HINT) {
        PlayerProgressManager::DoTutorialEntityDisplayed(m_eTutorialType);
    }
    if (LevelManager* level = round_access::Level()) level->OnClosePopup();
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

// --- variation introductions --------------------------------------------------------

void TutorialGameplayVariationPopupMenu::Show(MenuManager* menus, ETutorialType eTutorialType) {
    // Unlike the level hints' Show, this one checks neither whether the introduction is still due
    // nor the pause, so that is left to the caller.
    if (menus == nullptr) return;
    auto* popup = menus->GetScreenAs<TutorialGameplayVariationPopupMenu>(
        EMenuScreenType::MENU_POPUP_TUTORIAL_GAMEPLAY_VARIATION);
    if (popup == nullptr) return;
    popup->Set(eTutorialType);
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_TUTORIAL_GAMEPLAY_VARIATION, true, false);
}

void TutorialGameplayVariationPopupMenu::Set(ETutorialType eTutorialType) {
    m_eTutorialType = eTutorialType;
    Statistics::OnEventTutorial(static_cast<int>(eTutorialType), true);
    if (LevelManager* level = round_access::Level()) level->OnShowPopup();
    // Marked as displayed on opening, not on OK, so the introduction counts as seen however the
    // popup ends.
    PlayerProgressManager::DoTutorialEntityDisplayed(eTutorialType);
}

void TutorialGameplayVariationPopupMenu::OnCreated() {
    BindHintButtons(*this, &TutorialGameplayVariationPopupMenu::OnOkButtonClicked);
    MenuScreen::OnCreated();
}

void TutorialGameplayVariationPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    HideAllTutorialHints();
    ActivateHint(static_cast<int>(m_eTutorialType), true, -1, true);
}

void TutorialGameplayVariationPopupMenu::Tick() {
    MenuScreen::Tick();
    if (EnterOn(*this)) OnOkButtonClicked();
}

void TutorialGameplayVariationPopupMenu::OnOkButtonClicked() {
    OnButtonClick();
    Statistics::OnEventTutorial(static_cast<int>(m_eTutorialType), false);
    if (LevelManager* level = round_access::Level()) level->OnClosePopup();
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

void InstallTutorialGameplayHooks() {
    // The lower bound is a marker and excluded, while the start hint is the last type included.
    const auto isLevelHint = [](int type) {
        return type > static_cast<int>(ETutorialType::info_GAMEPLAY_INDEX_START) &&
               type <= static_cast<int>(ETutorialType::SAGA_LEVEL_1_V2_START_HINT);
    };
    // The hooks fetch the menu manager from LiveScreenContext on each call instead of capturing
    // it, so they hold no pointer that could go stale; both Show methods return early when it is
    // null.
    InteractiveManager::SetTutorialHooks(
        {[](int type) {
             return PlayerProgressManager::IsTutorialEntityActive(static_cast<ETutorialType>(type),
                                                                  true);
         },
         // Maze objects ask only during play: the tutorial level's hints
         // go to its popup, every other one is a variation's introduction.
         [isLevelHint](int type) {
             if (isLevelHint(type)) {
                 TutorialGameplayPopupMenu::Show(LiveScreenContext().menus,
                                                 static_cast<ETutorialType>(type), false);
             } else {
                 TutorialGameplayVariationPopupMenu::Show(LiveScreenContext().menus,
                                                          static_cast<ETutorialType>(type));
             }
         },
         [](int type, bool inPause) {
             TutorialGameplayPopupMenu::Show(LiveScreenContext().menus,
                                             static_cast<ETutorialType>(type), inPause);
         }});
}

void RegisterTutorialGameplayPopupsTypes() {
    kiln::RegisterComponents<TutorialGameplayPopupMenu, TutorialGameplayVariationPopupMenu>();
}

}  // namespace nomzo
