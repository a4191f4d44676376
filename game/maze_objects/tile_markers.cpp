/*
 * Prepares the maze objects that mark tiles or give hints: the nest door, hiding places, speed
 * tiles, tunnel arrows and the tutorial text. Each Init runs the base Init first and then sets up
 * the look from the maze data and the drawing orders of round_access. The tunnel arrows and the
 * tutorial text also ask for updates, and their StepUpdate reads the round's state and marks them
 * for removal when the tutorial is no longer active or the pellets are eaten. Unset renderers are
 * skipped, so a template may leave some out.
 */
#include "game/maze_objects/tile_markers.h"

#include <iterator>
#include <string>

#include "game/core/texts/global_texts_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "kiln/anim/animator.h"
#include "kiln/core/transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(NestDoor, InteractiveObject) {
    KILN_FIELD(spriteRenderer);
}
KILN_REGISTER_COMPONENT(HidingPlace, InteractiveObject) {
    KILN_FIELD(m_pBackgroundSpriteRenderer);
    KILN_FIELD(m_pForegroundSpriteRenderer);
}
KILN_REGISTER_COMPONENT(SpeedBump, InteractiveObject) {
    KILN_FIELD(spriteRenderer);
}
KILN_REGISTER_COMPONENT(SpeedHigh, InteractiveObject) {
    KILN_FIELD(spriteRenderer);
}
KILN_REGISTER_COMPONENT(TunnelHighLight, InteractiveObject) {
    KILN_FIELD(spriteRendererA1);
    KILN_FIELD(spriteRendererA2);
    KILN_FIELD(spriteRendererA3);
    KILN_FIELD(animator);
}
KILN_REGISTER_COMPONENT(TutorialMazeHint, InteractiveObject) {
    KILN_FIELD(pCanvas);
    KILN_FIELD(pSingleText);
    KILN_FIELD(pTextWithImage);
    KILN_FIELD(pPanelText);
    KILN_FIELD(pPanelIconAndText);
}

namespace {

using Z = EGamplayZOrderType;

// The tunnel arrows' tutorial.
constexpr int kTunnelsHighlightTutorial = 306;

// With offset 0 the order is the layer minus 32767, so a layer of 100 would give -32667.
void SetOrder(const kiln::Handle<kiln::SpriteRenderer>& renderer, Z layer) {
    if (renderer) renderer->sortingOrder = round_access::DrawOrder(layer, 0);
}

}  // namespace

void NestDoor::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    if (!spriteRenderer) return;
    if (const StageMazeData* maze = round_access::MazeData()) {
        for (const StageMazeColorData& entry : maze->m_arrNormalColorsList) {
            // The first NEST_DOOR entry sets the tint; a maze without one leaves the door's colour
            // as it was.
            if (entry.m_eVisualTileColorType != EVisualTileColorType::NEST_DOOR) continue;
            const kiln::Color32 c = entry.m_pColor32;
            spriteRenderer->color = kiln::Color::FromRgba8(c.r, c.g, c.b, c.a);
            break;
        }
    }
    SetOrder(spriteRenderer, Z::ZORDER_UNDER_UNITS);
}

void HidingPlace::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    // The object and both its sprites are put on one point with z at 0, so the sorting orders set
    // the depth: background under the units, foreground over them, and a unit on the tile shows
    // between the two.
    const kiln::Vec3 p = transform().position();
    transform().SetPosition({p.x, p.y, 0.0f});
    for (const auto* renderer : {&m_pBackgroundSpriteRenderer, &m_pForegroundSpriteRenderer}) {
        if (!*renderer) continue;
        (*renderer)->transform().SetPosition({p.x, p.y, 0.0f});
    }
    SetOrder(m_pBackgroundSpriteRenderer, Z::ZORDER_UNDER_UNITS);
    SetOrder(m_pForegroundSpriteRenderer, Z::ZORDER_OVER_UNITS);
}

void SpeedBump::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetOrder(spriteRenderer, Z::ZORDER_SPEED_BUMP);
}

void SpeedHigh::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetOrder(spriteRenderer, Z::ZORDER_SPEED_HIGH);
}

void TunnelHighLight::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    SetOrder(spriteRendererA1, Z::ZORDER_TUNNELS_HIGHLIGHT);
    SetOrder(spriteRendererA2, Z::ZORDER_TUNNELS_HIGHLIGHT);
    SetOrder(spriteRendererA3, Z::ZORDER_TUNNELS_HIGHLIGHT);
    Show(false);
}

// Hides by clearing the colours and stopping the animator, with the object left active so that a
// later step can show it again. Showing sets white, which replaces any tint the sprites had.
void TunnelHighLight::Show(bool bShow) {
    shown_ = bShow;
    const kiln::Color color = bShow ? kiln::Color::White() : kiln::Color::Clear();
    for (const auto* renderer : {&spriteRendererA1, &spriteRendererA2, &spriteRendererA3}) {
        if (*renderer) (*renderer)->color = color;
    }
    if (animator) animator->SetEnabled(bShow);
}

void TunnelHighLight::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (markedToDestroy()) return;
    const auto& hooks = InteractiveManager::tutorialHooks();
    // A missing hook counts as an inactive tutorial, so the arrows are then removed on their first
    // step.
    if (!hooks.isActive || !hooks.isActive(kTunnelsHighlightTutorial)) {
        SetMarkedToDestroy(true);
        return;
    }
    const RoundRules* level = round_access::Rules();
    // Without rules, or with the timer at 0 or below, the arrows are hidden but kept for a later
    // hint.
    Show(level && level->fTunnelHintDisplayTimer() > 0.0f);
}

void TutorialMazeHint::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    if (const StageMazeData* maze = round_access::MazeData()) {
        // Integer division picks the column: a maze 9 wide and 5 high puts the hint at x 4, y 2.
        const int middleColumn = maze->m_nWidth / 2;
        transform().SetPosition(
            {static_cast<float>(middleColumn), static_cast<float>(maze->m_nHeight - 3), 0.0f});
    }
    const int order = round_access::DrawOrder(Z::ZORDER_WORLD_TEXT_TUTORIAL_EAT_ALL, 0);
    for (const auto* text : {&pSingleText, &pTextWithImage}) {
        if (*text) (*text)->sortingOrder = order;
    }
    // StepUpdate switches the canvas off when the hint ends, so it is switched on here.
    if (pCanvas) pCanvas->SetActive(true);

    const TextsData& texts = GlobalTextsManager::TXT();
    // Shows one panel and hides the other. The text is written here just for the icon panel, into
    // the first TextMesh found below it.
    const auto showPanel = [this](bool iconAndText, const std::string& text) {
        if (pPanelText) pPanelText->SetActive(!iconAndText);
        if (pPanelIconAndText) {
            pPanelIconAndText->SetActive(iconAndText);
            if (iconAndText) {
                if (auto* first = pPanelIconAndText->GetComponentInChildren<kiln::TextMesh>(true)) {
                    first->text = text;
                }
            }
        }
    };
    // The first three rounds of the tutorial level each have their hint.
    struct RoundHint {
        const char* key;
        float shiftLeft;
        bool iconAndText;
    };
    static constexpr RoundHint kHints[] = {{"TUTORIAL_SAGA_LEVEL_1_V2_STAGE0_HINT", 0.0f, false},
                                           {"TUTORIAL_SAGA_LEVEL_1_V2_STAGE1_HINT", 0.9f, true},
                                           {"TUTORIAL_SAGA_LEVEL_1_V2_STAGE2_HINT", 0.2f, true}};
    const int round = round_access::RoundRecord().nRoundToStart;
    // The round is the index into kHints, so rounds 0 to 2 have a hint; any other keeps the
    // centred position and leaves texts and panels as they are.
    if (round < 0 || round >= static_cast<int>(std::size(kHints))) return;
    const RoundHint& hint = kHints[round];
    const kiln::Vec3 p = transform().position();
    // The shift counts from the centred position set above: in round 1, x 4 becomes 3.1.
    transform().SetPosition({p.x - hint.shiftLeft, p.y, p.z});
    const std::string& text = texts.GetString(hint.key);
    // The third round's hint sits beside its picture.
    auto& target = round == 2 ? pTextWithImage : pSingleText;
    if (target) target->text = text;
    showPanel(hint.iconAndText, text);
}

void TutorialMazeHint::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (markedToDestroy()) return;
    const RoundRules* level = round_access::Rules();
    // The total must be above 0, or a round whose pellets are not yet counted would pass as
    // finished with 0 of 0 eaten.
    if (level && level->totalNumOfPelletsToEat() > 0 &&
        level->crtNumOfPelletsEaten() >= level->totalNumOfPelletsToEat()) {
        if (pCanvas) pCanvas->SetActive(false);
        SetMarkedToDestroy(true);
    }
}

}  // namespace nomzo
