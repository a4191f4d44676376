/*
 * Makes, updates and ends three kinds of display object in the maze. The static Add functions ask
 * the round's object manager for an object and place it, while Init prepares it and asks for
 * updates. StepUpdate then decides when it is marked for destruction: a drop at the end of its
 * animation, a score when its hide timer runs out, and a timer display according to the level's
 * clock and Nomzo's state. A score keeps its number and remaining time in the saved record, from
 * which LoadFromSave rebuilds it. Drops also need the installed item settings, which are shared by
 * all of them.
 */
#include "game/maze_objects/drops_scores_timers.h"

#include <cmath>
#include <string>

#include "game/actors/nomzo/nomzo.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/maze_objects/tile_markers.h"
#include "game/progression/item_simple.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "kiln/anim/animator.h"
#include "kiln/core/transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(DropReward, InteractiveObject) {
    KILN_FIELD(spriteRenderer);
    KILN_FIELD(animator);
}
KILN_REGISTER_COMPONENT(InteractiveScore, InteractiveObject) {
    KILN_FIELD(pCanvas);
    KILN_FIELD(pText);
}
KILN_REGISTER_COMPONENT(InteractiveTimer, InteractiveObject) {
    KILN_FIELD(spriteBackground);
    KILN_FIELD(pCanvas);
    KILN_FIELD(pText);
}

namespace {

using enum EInteractiveObjectType;
using Z = EGamplayZOrderType;

void SetCanvasShown(const kiln::Handle<kiln::GameObject>& canvas, bool shown) {
    if (canvas) canvas->SetActive(shown);
}

}  // namespace

// ---- reward drops ----------------------------------------------------------------------

InteractiveObject* DropReward::AddInteractiveDropReward(const ItemSimple& item, float x, float y) {
    if (item.type != EItemType::INGAME_ITEM && item.type != EItemType::CURRENCY) return nullptr;
    if (!s_access.byItem) return nullptr;
    const std::optional<ItemLook> look = s_access.byItem(item);
    // Every check comes before the manager is asked, so a refused item leaves no half-made object
    // in the round.
    if (!look || !look->spriteAssocIngameReward || look->interactivObjectType == NULL_) {
        return nullptr;
    }
    InteractiveManager* manager = round_access::Objects();
    InteractiveObject* drop =
        manager ? manager->AddInteractiveObject(look->interactivObjectType, -1) : nullptr;
    if (drop) drop->transform().SetPosition({x, y + 1.0f, 0.0f});
    return drop;
}

void DropReward::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    // Init is given a drop kind and not the item, so the look is found a second time, by kind.
    // Without one the object keeps its template's picture and its animator is not started here.
    const std::optional<ItemLook> look = s_access.byKind ? s_access.byKind(kind) : std::nullopt;
    if (!look) return;
    if (spriteRenderer) {
        if (look->spriteAssocIngameReward) spriteRenderer->sprite = look->spriteAssocIngameReward;
        spriteRenderer->sortingOrder = round_access::DrawOrder(Z::ZORDER_DROP_REWARD, 0);
    }
    if (animator) {
        animator->SetEnabled(true);
        animator->Play("DropReward_Anim");
    }
}

bool DropReward::IsAnimatorPlaying() const {
    if (!animator || !animator->enabled()) return false;
    // Exactly 1.0 still counts as playing, and 1.01 does not. A missing or disabled animator
    // counts as finished, so StepUpdate marks such a drop at its first step.
    return animator->GetCurrentAnimatorStateInfo(0).normalizedTime <= 1.0f;
}

void DropReward::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (!markedToDestroy() && !IsAnimatorPlaying()) SetMarkedToDestroy(true);
}

// ---- floating scores ------------------------------------------------------------------------

InteractiveObject* InteractiveScore::AddInteractiveScore(EInteractiveObjectType kind, int nScore,
                                                         float x, float y) {
    InteractiveManager* manager = round_access::Objects();
    InteractiveObject* object = manager ? manager->AddInteractiveObject(kind, -1) : nullptr;
    // An object of another class is still returned to the caller, but without a number or a
    // position from here.
    if (auto* score = dynamic_cast<InteractiveScore*>(object)) {
        score->SetProprieties(kind, nScore, x, y);
    }
    return object;
}

void InteractiveScore::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    m_pInteractiveObjectRMSData.m_nScore = 0;
    // A negative time means that no countdown runs: StepUpdate leaves the score alone until
    // SetProprieties gives it a time.
    m_pInteractiveObjectRMSData.m_fHideTimer = -1.0f;
}

void InteractiveScore::SetProprieties(EInteractiveObjectType kind, int nScore, float x, float y) {
    transform().SetPosition({x, y, 0.0f});
    if (pText) pText->sortingOrder = round_access::DrawOrder(Z::ZORDER_WORLD_TEXT_GENERIC_SCORE, 0);
    const GameplayDataManager* data = round_access::Data();
    auto& r = m_pInteractiveObjectRMSData;
    const bool ghost = kind == INTERACTIVE_SCORE_GHOST;
    if (!kinds::kScores.Contains(kind)) {
        if (pText) pText->text.clear();
        // Zero, unlike -1, is a countdown that has run out, so the next StepUpdate hides the
        // canvas and marks the object for destruction.
        r.m_fHideTimer = 0.0f;
        return;
    }
    r.m_nScore = nScore;
    if (pText) {
        pText->text = std::to_string(nScore);
        if (data) pText->color = ghost ? data->GetGhostsScoreColor() : data->GetFruitsScoreColor();
    }
    // Without gameplay data the number still shows, in the colour the text already has, for a time
    // of 1.
    if (data) {
        r.m_fHideTimer =
            ghost ? data->GetGhostDyingScoreTimeToShow() : data->GetFruitsScoreTimeToShow();
    } else {
        r.m_fHideTimer = 1.0f;
    }
    SetCanvasShown(pCanvas, true);
}

void InteractiveScore::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    float& timer = m_pInteractiveObjectRMSData.m_fHideTimer;
    if (timer < 0.0f) return;
    // Counts real step time, not the game's step time. With 0.05 left, a step of 0.03 leaves 0.02;
    // the next step of 0.03 is no longer below that and ends the score. Setting -1 then keeps this
    // end from running twice.
    if (fRealStepDeltaTime < timer) {
        timer -= fRealStepDeltaTime;
    } else {
        timer = -1.0f;
        SetCanvasShown(pCanvas, false);
        SetMarkedToDestroy(true);
    }
}

void InteractiveScore::LoadFromSave(const InteractiveObjectRMSData& record) {
    InteractiveObject::LoadFromSave(record);
    // Taken before SetProprieties and put back after it, because that call starts the full show
    // time again. A score saved with 0.4 left would otherwise stay for its whole time once more.
    const float hide = record.m_fHideTimer;
    SetProprieties(record.m_type, record.m_nScore, record.POSITION.x, record.POSITION.y);
    m_pInteractiveObjectRMSData.m_fHideTimer = hide;
}

// ---- the timed level's display -----------------------------------------------------------------

InteractiveTimer* InteractiveTimer::AddInteractiveTimer(EInteractiveObjectType kind) {
    InteractiveManager* manager = round_access::Objects();
    if (!manager || !manager->nestDoor()) return nullptr;
    const int tile = manager->nestDoor()->parentMapCellId();
    auto* timer = dynamic_cast<InteractiveTimer*>(manager->AddInteractiveObject(kind, tile));
    if (!timer) return nullptr;
    if (const StageMazeTile* t = round_access::Tile(tile)) {
        const kiln::Vec2 c = t->tileCenterPosition();
        const float z = timer->transform().position().z;
        // Moves x and y and keeps the depth the object was made with. A door tile centred at (7.5,
        // 10.5) puts the display at (8.0, 6.65).
        timer->transform().SetPosition({c.x + 0.5f, c.y - 3.85f, z});
    }
    return timer;
}

void InteractiveTimer::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    SetNeedUpdate(true);
    if (spriteBackground) {
        spriteBackground->sortingOrder =
            round_access::DrawOrder(Z::ZORDER_WORLD_BACKGROUND_TIMER, 0);
    }
    if (pText) pText->sortingOrder = round_access::DrawOrder(Z::ZORDER_WORLD_TEXT_TIMER, 0);
    // No timer value of zero or more gives -1 as its number, so the UpdateTimer call below is sure
    // to write the text.
    nOldValue = -1;
    UpdateTimer();
    SetCanvasShown(pCanvas, true);
}

InteractiveTimer::Look InteractiveTimer::LookFor(EInteractiveObjectType kind, float timer,
                                                 float bonusPerSecond, bool bNomzoAtEnd) {
    Look look;
    // TIMER shows seconds, any other kind the bonus still to be won: 2.5 left at 30 per second
    // shows 75. The cast drops the fraction, so 10.7 shows 10 and already counts as the last ten.
    // There the text is red, but clear while the fraction lies between 0.4 and 0.6: 4.3 is red,
    // 4.5 is clear.
    const float value = kind == TIMER ? timer : timer * bonusPerSecond;
    look.shown = static_cast<int>(value);
    if (kind == TIMER && look.shown <= 10 && !bNomzoAtEnd) {
        const float fraction = timer - static_cast<float>(look.shown);
        look.color = fraction > 0.4f && fraction < 0.6f ? kiln::Color::Clear()
                                                        : kiln::Color{1.0f, 0.0f, 0.0f, 1.0f};
    }
    return look;
}

void InteractiveTimer::UpdateTimer() {
    const RoundRules* level = round_access::Rules();
    const GameplayDataManager* data = round_access::Data();
    const Nomzo* nomzo = round_access::GetNomzo();
    const bool atEnd =
        nomzo && nomzo->GetCurrentStateType() == NomzoStatesManager::EStateTypes::END;
    const bool timed = type() == TIMER;
    const float timer = level ? (timed ? level->timedLevelTimer() : level->bonusTimeTimer()) : 0.0f;
    const float perSecond = data ? static_cast<float>(data->GetBonusTimeBonusPerSecond()) : 0.0f;
    const Look look = LookFor(type(), timer, perSecond, atEnd);
    if (pText) {
        // The text is rewritten when the number changes, but the colour is set on each call, since
        // the blink happens while the number stays the same.
        if (look.shown != nOldValue) {
            nOldValue = look.shown;
            pText->text = std::to_string(look.shown);
        }
        pText->color = look.color;
    }
    // A TIMER display that reaches zero stays until Nomzo is in the END state, while a bonus
    // display goes as soon as its time is used up. Missing round rules give a time of zero, which
    // ends a bonus display too.
    if ((!timed || atEnd) && timer <= 0.0f) {
        if (InteractiveManager* manager = round_access::Objects()) {
            // Clears the manager's pointer just when it names this object, so that another display
            // registered there is kept.
            if (manager->interactiveTimer() == this) manager->SetInteractiveTimer(nullptr);
        }
        SetCanvasShown(pCanvas, false);
        SetMarkedToDestroy(true);
    }
}

void InteractiveTimer::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    UpdateTimer();
}

}  // namespace nomzo
