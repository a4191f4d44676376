/*
 * Runs the character that swipes steer through the maze: its movement bookkeeping, timed effects,
 * portal passages, collisions, death and saving. MyStart must come first; it builds the effects,
 * sets up the state and animation managers, and then either restores the saved record or begins in
 * STARTING. OnReadyToStart, KillMe, ResetAfterDying and OnRoundEnded move the state manager on
 * from there, while StepUpdate runs both managers and UpdateEffectTimers counts the effects and
 * the portal passage down. Nearly all lasting values live in m_pNomzoRMSData, which is both the
 * working state and the record that gets saved.
 */
#include "game/actors/nomzo/nomzo.h"

#include <algorithm>

#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo_round.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/progression/hats_globals_data.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "game/round_model/model/themed_hooks.h"
#include "kiln/core/game_object.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/services/log.h"

namespace nomzo {

// Nothing in this file assigns the sprite renderer or the three description lists. BuildEffects_
// turns the lists into working effects, so they have to be filled before MyStart.
KILN_REGISTER_COMPONENT(Nomzo, kiln::Component) {
    KILN_FIELD(m_pNomzoSpriteRenderer);
    KILN_FIELD(m_arrNomzoSpriteEffectDescs);
    KILN_FIELD(m_arrNomzoAnimatorEffectDescs);
    KILN_FIELD(m_arrNomzoInteractiveEffectDescs);
    KILN_METHOD(OnDeathAnimationEnded);
}

namespace {

using EStateTypes = NomzoStatesManager::EStateTypes;

bool IsPassing(ETeleportState phase) {
    return phase == ETeleportState::ENTER || phase == ETeleportState::EXIT;
}

// DONE counts as off the portal: the passage is over, but the character has not yet reached
// another tile. SetPosition turns DONE into NONE when it does.
bool IsOffPortal(ETeleportState phase) {
    return phase == ETeleportState::NONE || phase == ETeleportState::DONE;
}

}  // namespace

Nomzo::Nomzo() = default;
Nomzo::~Nomzo() = default;

void Nomzo::DumpState(nlohmann::json& state) const {
    state["record"] = kiln::ToJson<nlohmann::json>(m_pNomzoRMSData);
    state["state"] = std::string(kiln::EnumName(GetCurrentStateType()));
    state["animState"] = std::string(kiln::EnumName(m_animManager.crtAnimState()));
    // The record's own POSITION is refreshed only by PrepareForSave or a load, so the live
    // position is written beside it. The same goes for the state and the animation above.
    const kiln::Vec2 p = GetPosition();
    state["position"] = {{"x", p.x}, {"y", p.y}};
}

void Nomzo::BuildEffects_() {
    // A second MyStart on the same object must not add every effect again, so one filled list is
    // enough to stop here.
    if (!m_arrNomzoSpriteEffects.empty() || !m_arrNomzoAnimatorEffects.empty() ||
        !m_arrNomzoInteractiveEffects.empty()) {
        return;
    }
    // The sprite and animator effects share their kind and hat fields.
    const auto make = [](auto& list, const auto& desc) -> auto& {
        // The reference into the list is returned so that the caller can set the one field that
        // differs. It has to be used at once, since the next emplace_back may move the elements.
        auto& effect = list.emplace_back();
        effect.n = desc.n;
        effect.m_eType = desc.m_eType;
        effect.m_eHatType = desc.m_eHatType;
        return effect;
    };
    for (const NomzoSpriteEffectDesc& desc : m_arrNomzoSpriteEffectDescs) {
        make(m_arrNomzoSpriteEffects, desc).m_arrAnimationSprites = desc.m_arrAnimationSprites;
    }
    for (const NomzoAnimatorEffectDesc& desc : m_arrNomzoAnimatorEffectDescs) {
        make(m_arrNomzoAnimatorEffects, desc).m_pEffectPref = desc.m_pEffectPref;
    }
    for (const InteractiveEffectDesc& desc : m_arrNomzoInteractiveEffectDescs) {
        NomzoInteractiveEffect& effect = m_arrNomzoInteractiveEffects.emplace_back();
        effect.n = desc.n;
        // Only the type is known at this point; the id is settled in the first run of
        // UpdateEffects.
        effect.m_pEffectID.m_eType = desc.m_eType;
    }
}

// On a resumed round the zeros written first are replaced by the saved record. They matter for a
// fresh round and when the component is started again.
kiln::Expected<void> Nomzo::MyStart() {
    NomzoRMSData& r = m_pNomzoRMSData;
    r.m_fFreezeTime = 0.0f;
    r.m_fEffectFromMovingBadFruitsTime = 0.0f;
    r.m_fEffectZeusHatStunTime = 0.0f;
    r.m_fEffectVoltrikTime = 0.0f;
    r.m_fGlitchEffectTime = 0.0f;
    r.m_nCurrentGlitchApplied = -1;
    r.m_nLastGlitchApplied = -1;
    r.m_fUsingPortalRemainingTime = 0.0f;
    r.m_eUsingPortalState = ETeleportState::NONE;

    BuildEffects_();
    m_animManager.Init(this);
    m_statesManager.Init(this);

    if (NomzoRound::LoadRoundDataFromRMS()) {
        // A resumed round without a Nomzo record is an error; the start fails instead of quietly
        // beginning a new game.
        const NomzoRMSData* saved = round_access::SavedNomzo();
        if (!saved) {
            return kiln::Unexpected{"Nomzo.MyStart", "the gameplay save holds no Nomzo record"};
        }
        // Returning here skips the change to STARTING below, which would overwrite the restored
        // state.
        return LoadFromSave(*saved);
    }
    if (m_pNomzoSpriteRenderer) {
        m_pNomzoSpriteRenderer->sortingOrder =
            GameplayDataManager::GetDrawOrder(EGamplayZOrderType::ZORDER_NOMZO, 0);
    }
    m_statesManager.SetCurrentState(EStateTypes::STARTING);
    return {};
}

kiln::Expected<void> Nomzo::LoadFromSave(const NomzoRMSData& record) {
    // The numbers index the state slots and the skin's lists.
    if (!IsNomzoRMSDataUsable(record)) {
        return kiln::Unexpected{"Nomzo.LoadFromSave",
                                "the saved state, animation or portal phase is out of range"};
    }
    m_pNomzoRMSData = record;
    // The transform is set directly and not through SetPosition. The cell id arrives with the
    // record, so a load does not count as entering a tile and sets off no tile or audio reaction.
    transform().SetPosition(record.POSITION);
    m_animManager.LoadFromSave(record.m_pNomzoAnimManagerRMSData);
    m_statesManager.LoadFromSave(record.m_pNomzoStatesManagerRMSData);
    if (m_pNomzoSpriteRenderer) {
        // Repeated from MyStart, which returns through this method on a resumed round before it
        // gets to its own setting.
        m_pNomzoSpriteRenderer->sortingOrder =
            GameplayDataManager::GetDrawOrder(EGamplayZOrderType::ZORDER_NOMZO, 0);
    }
    return {};
}

// Brings in the three parts that live outside the record: the position and the two managers' data.
// The result is a reference to the live record, so a caller that wants a snapshot must copy it.
const NomzoRMSData& Nomzo::PrepareForSave() {
    m_pNomzoRMSData.POSITION = transform().position();
    m_pNomzoRMSData.m_pNomzoAnimManagerRMSData = m_animManager.PrepareForSave();
    m_pNomzoRMSData.m_pNomzoStatesManagerRMSData = m_statesManager.PrepareForSave();
    return m_pNomzoRMSData;
}

void Nomzo::ResetAfterDying() {
    NomzoRMSData& r = m_pNomzoRMSData;
    r.m_fFreezeTime = 0.0f;
    r.m_fEffectFromMovingBadFruitsTime = 0.0f;
    r.m_fEffectVoltrikTime = 0.0f;
    r.m_fGlitchEffectTime = 0.0f;
    r.m_nCurrentGlitchApplied = -1;
    r.m_nLastGlitchApplied = -1;
    r.m_fUsingPortalRemainingTime = 0.0f;
    r.m_eUsingPortalState = ETeleportState::NONE;
    // The stun goes through its method and not by a plain zero, so that the maze objects and the
    // ghosts are told that it has ended.
    OnSetStunEffect(false, EStunnedBy::NONE);
    m_statesManager.SetCurrentState(EStateTypes::STARTING);
}

void Nomzo::OnReadyToStart() {
    m_statesManager.SetCurrentState(EStateTypes::MOVING);
}

void Nomzo::OnRoundEnded() {
    m_statesManager.SetCurrentState(EStateTypes::END);
}

void Nomzo::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    UpdateEffects();
    // Taken before the state manager moves the character, so that collision checks get both ends
    // of the step. Taken afterwards, the old and new places would be equal. While the character is
    // held still they are equal, which correctly reads as no movement.
    m_pNomzoRMSData.m_previousCellId = m_pNomzoRMSData.m_crtCellId;
    m_pNomzoRMSData.m_previousPosition = GetPosition();

    // While a ghost the mirror ate is dying, Nomzo holds still as if it had
    // eaten the ghost itself.
    ThemedHooks* themed = ThemedHooks::Current();
    if (!themed || !themed->MirrorAteGhost()) {
        m_statesManager.StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
        m_animManager.StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    }

    // A glitch zone steps after the character and adds its time only while
    // the last id is -1, so each entry into a zone counts once.
    m_pNomzoRMSData.m_nLastGlitchApplied = m_pNomzoRMSData.m_nCurrentGlitchApplied;
    // The current id has to be set anew in every step. After one step without it, -1 moves on into
    // the last id, and the next entry counts again.
    m_pNomzoRMSData.m_nCurrentGlitchApplied = -1;

    RefreshMorloEffects_();
    if (m_pNomzoRMSData.m_fGlitchEffectTime > 0.0f) {
        // The timer can end a step below zero: 0.02 left and a step of 0.05 give -0.03, and the
        // next step sets it to 0. Readers compare with zero by greater or less, so a negative
        // value already means over.
        m_pNomzoRMSData.m_fGlitchEffectTime -= fRealStepDeltaTime;
    } else {
        m_pNomzoRMSData.m_fGlitchEffectTime = 0.0f;
    }
}

void Nomzo::RefreshMorloEffects_() {
    const bool glitched = m_pNomzoRMSData.m_fGlitchEffectTime > 0.0f;
    // The glitch picture turns with the direction of travel.
    using S = MorloGlitchEffect::EMorloGlitchEffectState;
    // -1 stands for no clear direction; the effect then keeps the picture it had.
    int turned = -1;
    switch (DirectionVector2::GetDirectionType_FromVector2(m_pNomzoRMSData.m_crtDirection)) {
        case EDirectionVector2Type::LEFT:
            turned = static_cast<int>(S::VFX_LEFT);
            break;
        case EDirectionVector2Type::RIGHT:
            turned = static_cast<int>(S::VFX_RIGHT);
            break;
        case EDirectionVector2Type::UP:
            turned = static_cast<int>(S::VFX_UP);
            break;
        case EDirectionVector2Type::DOWN:
            turned = static_cast<int>(S::VFX_DOWN);
            break;
        default:
            break;
    }
    for (NomzoInteractiveEffect& effect : m_arrNomzoInteractiveEffects) {
        if (effect.GetType() != EInteractiveObjectType::QUILLO_MORLO_EFFECT) continue;
        effect.Enable(glitched);
        if (glitched && turned >= 0) effect.SetState(turned);
    }
}

// The first run also sets the effects up. Effects and stored ids are paired by index, so the order
// of the interactive descriptions has to match the order in a saved round; where the types differ,
// the stored id is ignored.
void Nomzo::UpdateEffects() {
    auto& ids = m_pNomzoRMSData.m_arrInteractiveEffectIDs;
    for (std::size_t i = 0; i < m_arrNomzoInteractiveEffects.size(); ++i) {
        NomzoInteractiveEffect& effect = m_arrNomzoInteractiveEffects[i];
        if (!m_bInitedInteractiveEffects) {
            if (ids.size() <= i) ids.resize(i + 1);
            // A resumed round hands the stored id back, so the effect finds
            // its restored maze object instead of making a second one.
            if (ids[i].m_eType == effect.GetType()) effect.SetID(ids[i].m_nID);
            effect.Init(&gameObject());
            // Copied back after Init, so the record holds the id that the effect really ended up
            // with and a later save can hand it back.
            ids[i] = effect.m_pEffectID;
            effect.Enable(false);
        }
        if (effect.GetType() == EInteractiveObjectType::QUILLO_MORLO_EFFECT) {
            effect.Enable(m_pNomzoRMSData.m_fGlitchEffectTime > 0.0f);
        }
        effect.Update();
    }
    // Set after the loop, because the flag covers the whole list: set inside, it would leave the
    // effects after the first without their setup.
    m_bInitedInteractiveEffects = true;
}

void Nomzo::On_InputDone(int inputType) {
    m_statesManager.On_InputDone(inputType);
}

void Nomzo::SetWantedDirection(DirectionVector2 direction) {
    // This only notes the wish. The direction of travel changes in SetDirection.
    m_pNomzoRMSData.m_wantedDirection = direction;
    if (RoundRules* level = NomzoRound::Level()) level->GenerateSwipeAnimationEvent();
}

void Nomzo::SetDirection(DirectionVector2 direction, bool setAnimation) {
    m_pNomzoRMSData.m_crtDirection = direction;
    if (setAnimation) m_animManager.SetNextAnimState_ForDirection(direction);
}

DirectionVector2 Nomzo::GetDirectionFromInput(int input) {
    using Input = ESwipeInput;
    switch (static_cast<Input>(input)) {
        case Input::SWIPE_LEFT:
            return DirectionVector2::left;
        case Input::SWIPE_RIGHT:
            return DirectionVector2::right;
        case Input::SWIPE_UP:
            return DirectionVector2::up;
        case Input::SWIPE_DOWN:
            return DirectionVector2::down;
        default:
            // Any other input value gives the zero direction, so callers have to expect it.
            return DirectionVector2::zero;
    }
}

kiln::Vec2 Nomzo::GetPosition() const {
    return transform().position().xy();
}

// Moves the transform on every call, but does the rest only when the tile changes. Small steps
// inside one tile therefore do not set off the entry reactions again. Without a maze the tile is
// -1.
void Nomzo::SetPosition(float x, float y) {
    transform().SetPositionXY(x, y);
    StageMaze* maze = NomzoRound::Maze();
    const int tile = maze ? maze->GetCellAtPosition(x, y) : -1;
    if (tile == m_pNomzoRMSData.m_crtCellId) return;
    m_pNomzoRMSData.m_crtCellId = tile;

    if (SpecificAudioManager* audio = NomzoRound::Audio()) audio->OnNomzoChangedCell(tile);
    // The audio manager hears about leaving the maze too, but there is no tile to enter. A DONE
    // portal phase stays until a real tile is reached.
    if (tile == -1) return;
    if (m_pNomzoRMSData.m_eUsingPortalState == ETeleportState::DONE) {
        m_pNomzoRMSData.m_eUsingPortalState = ETeleportState::NONE;
    }
    // The maze cannot be null here: without one the tile would be -1 and the method would have
    // returned.
    StageMazeTile* mazeTile = maze->GetTile(tile);
    if (!mazeTile) return;
    if (NomzoRound::IsTutorialStage() &&
        mazeTile->HasStartContentOfType(EInteractiveObjectType::TUNNELS_DISPLAY_TRIGGER)) {
        if (RoundRules* level = NomzoRound::Level()) {
            level->SetFTunnelHintDisplayTimer(NomzoRound::Tuning().tunnelHintDisplayTimer);
        }
    }
    // Comes last, when the record already holds the new cell and the portal phase is up to date
    // for whatever the tile does in response.
    mazeTile->OnNomzoEnteredMe();
}

float Nomzo::GetCurrentSpeed() const {
    const NomzoTuning tuning = NomzoRound::Tuning();
    const RoundRules* level = NomzoRound::Level();
    // Without round rules the normal speed applies, as it does outside blue time.
    return level && level->IsBlueTimeOn() ? tuning.nomzoSpeedEnergized : tuning.nomzoSpeedNormal;
}

float Nomzo::PelletMovementDelaySpeedMultiplier() const {
    const NomzoTuning tuning = NomzoRound::Tuning();
    const RoundRules* level = NomzoRound::Level();
    return level && level->IsBlueTimeOn() ? tuning.negativeDelaySpeedEnergizedMultiplicator
                                          : tuning.negativeDelaySpeedNormalMultiplicator;
}

float Nomzo::BuffEffectsDelaySpeedMultiplier() const {
    return m_pNomzoRMSData.m_fEffectVoltrikTime > 0.0f
               ? NomzoRound::Globals().m_fVoltrikGhostSpeedPenalty
               : 1.0f;
}

// WAITING counts as well as MOVING, so a character standing still can eat. A bad fruit effect or a
// running glitch takes the ability away.
bool Nomzo::CanEatGhosts(bool bDontCheckTeleportState) const {
    const EStateTypes state = GetCurrentStateType();
    return m_pNomzoRMSData.m_isVisible &&
           (state == EStateTypes::MOVING || state == EStateTypes::WAITING) &&
           (bDontCheckTeleportState || IsOffPortal(m_pNomzoRMSData.m_eUsingPortalState)) &&
           m_pNomzoRMSData.m_fEffectFromMovingBadFruitsTime <= 0.0f &&
           m_pNomzoRMSData.m_fGlitchEffectTime <= 0.0f;
}

bool Nomzo::CanEat(EInteractiveObjectType type) const {
    // The kinds in the set are held to the ghost-eating conditions, except that a portal passage
    // does not matter. Any other kind can be eaten at any time.
    return kinds::kEdibleByNomzo.Contains(type) ? CanEatGhosts(true) : true;
}

// Compares places only and gives false when no round is live. It does not look at visibility,
// state or portal phase; CanCollideWithMovingObjects answers for those.
bool MeetsLiveNomzo(const StageMaze& maze, int moverCell, int moverPreviousCell,
                    kiln::Vec2 moverPosition, kiln::Vec2 moverPreviousPosition) {
    const round_access::LiveRound* live = round_access::Live();
    const Nomzo* nomzo = live ? live->GetNomzo() : nullptr;
    if (!nomzo) return false;
    return maze.CheckCollision(nomzo->crtCellId(), nomzo->previousCellId(), nomzo->GetPosition(),
                               nomzo->previousPosition(), moverCell, moverPreviousCell,
                               moverPosition, moverPreviousPosition);
}

// Looser than CanEatGhosts: a bad fruit effect or a glitch does not matter here, so a character
// that cannot eat can still be hit.
bool Nomzo::CanCollideWithMovingObjects() const {
    const EStateTypes state = GetCurrentStateType();
    return m_pNomzoRMSData.m_isVisible &&
           (state == EStateTypes::MOVING || state == EStateTypes::WAITING) &&
           IsOffPortal(m_pNomzoRMSData.m_eUsingPortalState);
}

void Nomzo::KillMe() {
#ifdef NOMZO_DEBUG_TOOLS
    if (DEBUG_GODMODE) return;
#endif
    // Between entering and leaving a portal the character cannot die. DONE no longer protects it.
    if (IsPassing(m_pNomzoRMSData.m_eUsingPortalState)) return;
    if (m_pNomzoRMSData.m_fEffectVoltrikTime > 0.0f &&
        NomzoRound::Globals().m_bVoltrikEffectIsInvulnerable) {
        return;
    }
    // Fires and the mirror character call this on every step of a contact:
    // one death costs one life.
    if (GetCurrentStateType() == EStateTypes::DYING) return;
    // The state changes before the life is counted, and the check above relies on it: the next
    // call in the same contact finds DYING and returns.
    m_statesManager.SetCurrentState(EStateTypes::DYING);
    round_access::RoundRecord().pGameplayStatsRMSData.m_nLostLives += 1;
    // Voltrik time can still be running at this point when the globals do not make it protect from
    // death.
    m_pNomzoRMSData.m_fEffectVoltrikTime = 0.0f;
}

void Nomzo::SetVisibility(bool visible) {
    m_pNomzoRMSData.m_isVisible = visible;
    if (m_pNomzoSpriteRenderer) m_pNomzoSpriteRenderer->gameObject().SetActive(visible);
    for (NomzoSpriteEffect& effect : m_arrNomzoSpriteEffects) effect.Show(visible);
    for (NomzoAnimatorEffect& effect : m_arrNomzoAnimatorEffects) effect.Show(visible);
    // Runs before the loop below so that the interactive effects are set up before they are used.
    // The loop then switches all of them off, and the next StepUpdate brings the glitch effect
    // back if its time is still running.
    if (visible) UpdateEffects();
    for (NomzoInteractiveEffect& effect : m_arrNomzoInteractiveEffects) {
        effect.Enable(false);
        effect.Show(visible);
    }
}

void Nomzo::ShowHighlight(bool /*show*/) {
    // The argument is not used; the call applies the current visibility again.
    SetVisibility(m_pNomzoRMSData.m_isVisible);
}

void Nomzo::OnDeathAnimationEnded() {
    // KillMe only begins the death. The round rules hear of its end here, when the animation is
    // over.
    if (RoundRules* level = NomzoRound::Level()) level->OnNomzoDeathAnimEnded();
}

// Start and end of a stun both pass through here, so the timer, the maze objects and the ghosts
// change together.
void Nomzo::OnSetStunEffect(bool bNewValue, EStunnedBy eStunnedBy) {
    // 0 unless the round's hat is the Zeus hat.
    m_pNomzoRMSData.m_fEffectZeusHatStunTime =
        bNewValue ? HatsGlobalsData::GetStunEffectTime(false) : 0.0f;
    if (InteractiveManager* objects = NomzoRound::Objects()) objects->OnSetStunEffect(bNewValue);
    if (GhostsManager* ghosts = NomzoRound::Ghosts())
        ghosts->OnSetStunEffect(bNewValue, eStunnedBy);
}

void Nomzo::UpdateEffectTimers(float fRealStepDeltaTime) {
    const float r = fRealStepDeltaTime;
    NomzoRMSData& rec = m_pNomzoRMSData;

    // A timer that would run out within this step ends now and never goes negative: 0.03 left and
    // a step of 0.05 give 0. The inner check for a value above zero makes the ending sound request
    // happen once and not on every idle step.
    if (rec.m_fEffectFromMovingBadFruitsTime > r) {
        rec.m_fEffectFromMovingBadFruitsTime -= r;
    } else {
        if (rec.m_fEffectFromMovingBadFruitsTime > 0.0f) {
            if (SpecificAudioManager* audio = NomzoRound::Audio())
                audio->OnNomzoBadFruitEffectOver();
        }
        rec.m_fEffectFromMovingBadFruitsTime = 0.0f;
    }

    if (rec.m_fEffectZeusHatStunTime > r) {
        rec.m_fEffectZeusHatStunTime -= r;
    } else if (rec.m_fEffectZeusHatStunTime > 0.0f) {
        // Ending through OnSetStunEffect clears the timer as well as telling the others. The test
        // for a value above zero keeps this from repeating in every later step.
        OnSetStunEffect(false, EStunnedBy::NONE);
    }

    if (rec.m_fEffectVoltrikTime > r) {
        rec.m_fEffectVoltrikTime -= r;
    } else {
        rec.m_fEffectVoltrikTime = 0.0f;
    }

    // A passage with no time left still runs to its end, so a portal time of
    // 0 in the tuning cannot hold the character in it for good.
    if (!IsPassing(rec.m_eUsingPortalState)) return;
    rec.m_fUsingPortalRemainingTime = std::max(0.0f, rec.m_fUsingPortalRemainingTime - r);
    const float total = NomzoRound::Tuning().usingPortalTotalTime;
    StageMaze* maze = NomzoRound::Maze();
    // The jump comes at half time: with a total of 1 s, the character is moved once 0.5 s or less
    // remain.
    if (rec.m_eUsingPortalState == ETeleportState::ENTER &&
        rec.m_fUsingPortalRemainingTime <= total * 0.5f) {
        // A Glimra vortex picks its exit now among the vortices still open.
        if (ThemedHooks* themed = ThemedHooks::Current()) {
            rec.m_nPortalTargetTile =
                themed->PassageExit(rec.m_crtCellId, rec.m_nPortalTargetTile, true);
        }
        // The phase changes before SetPosition is called, so the exit tile's entry reaction
        // already sees EXIT.
        rec.m_eUsingPortalState = ETeleportState::EXIT;
        // With a target that is not a tile the character stays where it is and an error is logged.
        // The passage still goes on and ends in its time.
        if (const StageMazeTile* exit = maze ? maze->GetTile(rec.m_nPortalTargetTile) : nullptr) {
            SetPosition(exit->GetSubPosition(ETileSubpositionType::CENTER));
        } else {
            kiln::Log::Error("Nomzo: the portal's exit tile {} is not a tile",
                             rec.m_nPortalTargetTile);
        }
        if (SpecificAudioManager* audio = NomzoRound::Audio()) audio->OnNomzoExitPortal();
    }
    // A separate test and not an else, so one call can go through both halves. With a total of 0
    // the character jumps and finishes in the same step.
    if (rec.m_eUsingPortalState == ETeleportState::EXIT &&
        rec.m_fUsingPortalRemainingTime <= 0.0f) {
        const DirectionVector2 d = rec.m_crtDirection;
        // Rows grow downwards while y grows upwards, hence the minus sign: a direction of (0, 1)
        // changes the row by -1 and the column by 0, which is the tile above.
        const int ahead =
            (maze && maze->mazeData() && rec.m_crtCellId != -1)
                ? maze->mazeData()->GetTileIdx_AddRowColumn(rec.m_crtCellId, -d.y, d.x)
                : -1;
        // The test for -1 comes first because it also covers a missing maze, which must not be
        // used in the second test. A blocked way ahead makes the character wait instead of walking
        // into a wall.
        if (ahead == -1 || !maze->CanMoveToTile(ahead)) {
            m_statesManager.SetCurrentState(EStateTypes::WAITING);
        }
        // DONE and not NONE, since the character still stands on the exit tile; its next tile
        // change clears the phase.
        rec.m_eUsingPortalState = ETeleportState::DONE;
        if (ThemedHooks* themed = ThemedHooks::Current()) themed->PassageLeft(rec.m_crtCellId);
    }
}

}  // namespace nomzo
