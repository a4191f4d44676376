/*
 * Turns the round's current animation state and timers into what is drawn for Nomzo. Requests from
 * outside go into the next-state field; StepUpdate adopts it, advances the frame timer and calls
 * UpdateFrameAnim when a redraw is flagged. UpdateFrameAnim then runs the helpers in order: body
 * frame, sickness, Voltrik glow, hat, and last the scale and fade, which need the colours and the
 * list of shown overlays the earlier helpers leave behind. The helpers read Nomzo's own record and
 * the shared round data, so a change there shows at the next redraw, not at once.
 */
#include "game/actors/nomzo/nomzo_anim_manager.h"

#include <algorithm>
#include <array>

#include "game/actors/nomzo/nomzo.h"
#include "game/actors/nomzo/nomzo_round.h"
#include "game/actors/nomzo/nomzo_skin_data.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "kiln/anim/animator.h"
#include "kiln/core/game_object.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

namespace {

using EAnimStates = NomzoAnimManager::EAnimStates;

// Where the sickness shows for each animation state: whether, the offset of
// its animation from the character (one tile behind while moving), and the
// sprite and flips of its sprite.
struct SickLook {
    // False keeps both sickness overlays off even while the bad fruit still acts, as for IDLE and
    // DEATH.
    bool shown;
    kiln::Vec2 offset;
    // Index into the effect's own sprite list: 0 for sideways states, 1 for up and down.
    int sprite;
    bool flipX;
    bool flipY;
};

// Indexed by the numeric value of the state, so the rows must keep the enum's order and a new
// state needs a row here and in kHatTurns. The y axis points up: MOVE_UP puts the overlay at y -
// 1, below the character, which is behind it.
constexpr std::array<SickLook, 10> kSickLooks{{
    {false, {0, 0}, 0, false, false},  // IDLE
    {true, {-1, 0}, 0, true, false},   // MOVE_RIGHT
    {true, {1, 0}, 0, false, false},   // MOVE_LEFT
    {true, {0, -1}, 1, false, false},  // MOVE_UP
    {true, {0, 1}, 1, false, true},    // MOVE_DOWN
    {true, {0, 0}, 0, true, false},    // LOOK_RIGHT
    {true, {0, 0}, 0, false, false},   // LOOK_LEFT
    {true, {0, 0}, 1, false, false},   // LOOK_UP
    {true, {0, 0}, 1, false, true},    // LOOK_DOWN
    {false, {0, 0}, 0, false, false},  // DEATH
}};

bool IsMove(EAnimStates s) {
    return s == EAnimStates::MOVE_RIGHT || s == EAnimStates::MOVE_LEFT ||
           s == EAnimStates::MOVE_UP || s == EAnimStates::MOVE_DOWN;
}

bool IsLook(EAnimStates s) {
    return s == EAnimStates::LOOK_RIGHT || s == EAnimStates::LOOK_LEFT ||
           s == EAnimStates::LOOK_UP || s == EAnimStates::LOOK_DOWN;
}

// Returns the first entry of that type, or null when the character has none, so callers test the
// result. The pointer refers into Nomzo's own list and must not be kept across a change of that
// list.
NomzoSpriteEffect* FindSprite(Nomzo& nomzo, NomzoEffectType type) {
    for (auto& e : nomzo.m_arrNomzoSpriteEffects) {
        if (e.m_eType == type) return &e;
    }
    return nullptr;
}

NomzoAnimatorEffect* FindAnimator(Nomzo& nomzo, NomzoEffectType type) {
    for (auto& e : nomzo.m_arrNomzoAnimatorEffects) {
        if (e.m_eType == type) return &e;
    }
    return nullptr;
}

// An index outside the list clears the sprite instead of reading past the end, so an effect with a
// single sprite draws nothing when asked for index 1.
void SetSprite(NomzoSpriteEffect& effect, int index) {
    if (!effect.m_pSpriteRenderer) return;
    const auto& sprites = effect.m_arrAnimationSprites;
    effect.m_pSpriteRenderer->sprite = index >= 0 && index < static_cast<int>(sprites.size())
                                           ? sprites[static_cast<std::size_t>(index)]
                                           : kiln::AssetRef<kiln::Sprite>{};
}

}  // namespace

// The effects are initialised before the first draw because UpdateFrameAnim enables them and
// writes to their renderers. The pointer is not owned, and UpdateFrameAnim returns early while it
// is null.
void NomzoAnimManager::Init(Nomzo* nomzo) {
    m_nomzo = nomzo;
    for (auto& effect : nomzo->m_arrNomzoSpriteEffects) effect.Init(&nomzo->gameObject());
    for (auto& effect : nomzo->m_arrNomzoAnimatorEffects) effect.Init(&nomzo->gameObject());
    UpdateFrameAnim();
}

// Writes the next state along with the current one; otherwise a request still pending would
// replace the forced state at the next StepUpdate. Nothing is drawn here, the redraw is just
// flagged. Forcing the state already playing keeps its frame and timer.
void NomzoAnimManager::ForceAnimationNow(EAnimStates state) {
    if (state != m_pNomzoAnimManagerRMSData.m_eCrtAnimState) On_AnimStateChanged(state);
    m_pNomzoAnimManagerRMSData.m_eCrtAnimState = state;
    m_pNomzoAnimManagerRMSData.m_eNextAnimState = state;
}

// A direction that matches none of the four, such as a zero vector, gives IDLE. This only files a
// request: StepUpdate applies it, and a later request before that step replaces it.
void NomzoAnimManager::SetNextAnimState_ForDirection(DirectionVector2 direction) {
    EAnimStates s = EAnimStates::IDLE;
    if (direction == DirectionVector2::right) s = EAnimStates::MOVE_RIGHT;
    if (direction == DirectionVector2::left) s = EAnimStates::MOVE_LEFT;
    if (direction == DirectionVector2::up) s = EAnimStates::MOVE_UP;
    if (direction == DirectionVector2::down) s = EAnimStates::MOVE_DOWN;
    SetNextAnimState(s);
}

// Same mapping for a character that stands still: the LOOK states hold the hat on one frame and
// put the sickness on Nomzo's own tile instead of the one behind.
void NomzoAnimManager::SetNextAnimState_ForStaticDirection(DirectionVector2 direction) {
    EAnimStates s = EAnimStates::IDLE;
    if (direction == DirectionVector2::right) s = EAnimStates::LOOK_RIGHT;
    if (direction == DirectionVector2::left) s = EAnimStates::LOOK_LEFT;
    if (direction == DirectionVector2::up) s = EAnimStates::LOOK_UP;
    if (direction == DirectionVector2::down) s = EAnimStates::LOOK_DOWN;
    SetNextAnimState(s);
}

// Restarts the frames but does not store the state; each caller writes it itself. The raised flag
// makes the new state appear at the next StepUpdate even if the animation is frozen, and clearing
// deathEndReported_ lets a new DEATH report its end.
void NomzoAnimManager::On_AnimStateChanged(EAnimStates /*newAnimState*/) {
    m_pNomzoAnimManagerRMSData.m_fAnimTimer = 0.0f;
    m_pNomzoAnimManagerRMSData.m_nAnimFrameCount = 0;
    m_pNomzoAnimManagerRMSData.m_bShouldUpdateFrameAnim = true;
    deathEndReported_ = false;
}

// The saved timer and frame count are overwritten with zero, while the freeze flag and the pending
// next state survive. If the saved next state differs from the current one, the first StepUpdate
// switches to it.
void NomzoAnimManager::LoadFromSave(const NomzoAnimManagerRMSData& record) {
    m_pNomzoAnimManagerRMSData = record;
    On_AnimStateChanged(record.m_eCrtAnimState);
}

void NomzoAnimManager::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    auto& r = m_pNomzoAnimManagerRMSData;
    // The switch comes before the timer, so the time of this step already counts for the new
    // state. With a step as long as a frame, the first picture shown is frame 1, not frame 0.
    if (r.m_eNextAnimState != r.m_eCrtAnimState) {
        On_AnimStateChanged(r.m_eNextAnimState);
        r.m_eCrtAnimState = r.m_eNextAnimState;
    }
    const RoundRules* level = NomzoRound::Level();
    const bool worldFrozen = level && level->freezeAllTimer() > 0.0f;
    // A zero step time holds the frames, except while the world freeze runs: then the real step
    // time keeps them going. The freeze flag on the record stops them in both cases.
    if (!r.m_bFreezeAnime && (fStepDeltaTime > 0.0f || worldFrozen)) {
        r.m_fAnimTimer += fRealStepDeltaTime;
        if (r.m_fAnimTimer >= NomzoRound::Tuning().animFramesTime) {
            // The count is not wrapped here; each reader deals with large values itself, and DEATH
            // relies on the count passing its last frame.
            r.m_nAnimFrameCount += 1;
            r.m_bShouldUpdateFrameAnim = true;
            // The surplus is dropped, so a step advances one frame at most: with frames of 0.25 s,
            // a step of 0.6 s moves on by one and starts again from zero.
            r.m_fAnimTimer = 0.0f;
        } else if (worldFrozen) {
            // The growth and blink of a freeze are drawn every step.
            r.m_bShouldUpdateFrameAnim = true;
        }
    }
    if (r.m_bShouldUpdateFrameAnim) UpdateFrameAnim();
}

void NomzoAnimManager::PortalScaleAndFade(float remaining, float total, float maxScale,
                                          float& scale, float& fade) {
    scale = 1.0f;
    fade = 1.0f;
    // Avoids dividing by a zero half, leaving normal size and full opacity.
    if (total <= 0.0f) return;
    const float h = total / 2.0f;
    const float r = std::clamp(remaining, 0.0f, total);
    if (r < h) {
        scale = 1.0f + (h - r) * maxScale / h;
        fade = (h - r) / h;
    } else {
        fade = (r - h) / h;
    }
    fade = std::clamp(fade, 0.0f, 1.0f);
}

namespace {

// How the hat (and the magician's charge) turns with each animation state.
struct HatTurn {
    bool flipX;
    bool flipY;
    float rotation;
};

// Indexed like kSickLooks by the state's value. The MOVE and LOOK rows of one direction are equal,
// so the hat does not turn when Nomzo stops.
constexpr std::array<HatTurn, 10> kHatTurns{{
    {false, false, 0.0f},    // IDLE
    {true, false, 0.0f},     // MOVE_RIGHT
    {false, false, 0.0f},    // MOVE_LEFT
    {false, false, -90.0f},  // MOVE_UP
    {false, true, 90.0f},    // MOVE_DOWN
    {true, false, 0.0f},     // LOOK_RIGHT
    {false, false, 0.0f},    // LOOK_LEFT
    {false, false, -90.0f},  // LOOK_UP
    {false, true, 90.0f},    // LOOK_DOWN
    {false, false, 0.0f},    // DEATH
}};

// The body's frame; a missing frame hides the body.
void ShowBody(Nomzo& nomzo, const NomzoSkinData& skin, EAnimStates bodyState, int frameCount) {
    kiln::SpriteRenderer* body = nomzo.m_pNomzoSpriteRenderer.Get();
    if (!body) return;
    if (const GameSpriteData* frame = skin.GetBodyNormal(bodyState, frameCount)) {
        frame->ApplyTo(*body);
        // The colour is reset at each draw because UpdateFrameAnim lowers its alpha afterwards.
        // Without the reset a blink of 0.25 would compound to 0.0625 on the next draw.
        body->color = kiln::Color::White();
    } else {
        body->sprite.Reset();
        body->color = kiln::Color::Clear();
    }
}

// The sickness of a bad fruit, placed by the state's look; whether it shows.
bool ShowSickness(Nomzo& nomzo, EAnimStates state) {
    const NomzoRMSData& rec = nomzo.m_pNomzoRMSData;
    const bool sick = rec.m_fEffectFromMovingBadFruitsTime > 0.0f && rec.m_isVisible;
    NomzoSpriteEffect* sickSprite = FindSprite(nomzo, NomzoEffectType::SICK);
    NomzoAnimatorEffect* sickAnim = FindAnimator(nomzo, NomzoEffectType::SICK__ANIM);
    // Both overlays are switched off explicitly, since they keep whatever the last draw gave them.
    if (!sick) {
        if (sickSprite) sickSprite->Enable(false);
        if (sickAnim) sickAnim->Enable(false);
        return false;
    }
    const SickLook& look = kSickLooks[static_cast<std::size_t>(state)];
    if (sickSprite) {
        sickSprite->Enable(look.shown);
        SetSprite(*sickSprite, look.sprite);
        if (sickSprite->m_pSpriteRenderer) {
            sickSprite->m_pSpriteRenderer->flipX = look.flipX;
            sickSprite->m_pSpriteRenderer->flipY = look.flipY;
        }
    }
    if (sickAnim) {
        sickAnim->Enable(look.shown);
        if (look.shown) {
            if (sickAnim->m_pAnimator) sickAnim->m_pAnimator->SetEnabled(true);
            if (kiln::GameObject* obj = sickAnim->m_pEffectObj.Get()) {
                const kiln::Vec3 p = nomzo.transform().position();
                // Placed in world space from Nomzo's position, so the offset counts in tiles
                // whatever Nomzo's scale; the overlay's own z is kept. Moving down at (2, 3) puts
                // it at (2, 4).
                obj->transform().SetPosition(
                    {p.x + look.offset.x, p.y + look.offset.y, obj->transform().position().z});
            }
        }
    }
    return look.shown;
}

// The Voltrik drink's glow, switching to its warning near the end.
void ShowVoltrik(Nomzo& nomzo) {
    const NomzoRMSData& rec = nomzo.m_pNomzoRMSData;
    const bool voltrik = rec.m_fEffectVoltrikTime > 0.0f && rec.m_isVisible;
    NomzoAnimatorEffect* vAnim = FindAnimator(nomzo, NomzoEffectType::VOLTRIK__ANIM);
    if (vAnim) vAnim->Enable(voltrik);
    if (!voltrik) {
        // Forgetting the last animation lets the next drink fire its trigger again.
        nomzo.voltrikAnim = ENomzoVoltrikAnim::NONE;
        return;
    }
    const ENomzoVoltrikAnim wanted =
        rec.m_fEffectVoltrikTime <= NomzoRound::Globals().m_fVoltrikEffectWarnTime
            ? ENomzoVoltrikAnim::WARN
            : ENomzoVoltrikAnim::IDLE;
    // UpdateFrameAnim runs many times during one drink, so the trigger is sent just when the
    // wanted animation changes. Drinking again during the warning raises the time and leads back
    // to IDLE.
    if (wanted == nomzo.voltrikAnim) return;
    nomzo.voltrikAnim = wanted;
    if (kiln::Animator* animator = vAnim ? vAnim->m_pAnimator.Get() : nullptr) {
        // Clears a trigger not yet consumed, so the old and the new one cannot both be pending.
        animator->ResetTrigger("WARN");
        animator->ResetTrigger("IDLE");
        animator->SetTrigger(wanted == ENomzoVoltrikAnim::WARN ? "WARN" : "IDLE");
    }
}

// The selected hat and the magician's charge; the ones shown (null for
// hidden), for the fade.
struct HatShown {
    NomzoSpriteEffect* hat = nullptr;
    NomzoSpriteEffect* charge = nullptr;
};

HatShown ShowHat(Nomzo& nomzo, EAnimStates state, int frameCount) {
    HatShown shown;
    if (state == EAnimStates::DEATH) return shown;
    const RoundStaticRMSData& round = round_access::RoundRecord();
    const int selectedHat = static_cast<int>(round.eSelectedHatType);
    NomzoSpriteEffect* hat = nullptr;
    NomzoSpriteEffect* charge = nullptr;
    for (auto& e : nomzo.m_arrNomzoSpriteEffects) {
        if (!hat && e.m_eType == NomzoEffectType::HAT && e.m_eHatType == selectedHat) hat = &e;
        if (!charge && e.m_eHatType == selectedHat) charge = &e;
    }
    if (!hat) return shown;
    int index = 0;
    // Moving cycles through sprites 1 to 4, so counts 0, 3 and 4 give 1, 4 and 1. Sprite 0 is for
    // IDLE, and a standing look holds sprite 1.
    if (IsMove(state)) index = frameCount % 4 + 1;
    if (IsLook(state)) index = 1;
    // A hat with too few sprites for this state is hidden instead of drawn blank.
    if (index >= static_cast<int>(hat->m_arrAnimationSprites.size())) {
        hat->Enable(false);
        return shown;
    }
    const HatTurn& turn = kHatTurns[static_cast<std::size_t>(state)];
    const auto orient = [&turn](NomzoSpriteEffect& e) {
        if (!e.m_pSpriteRenderer) return;
        e.m_pSpriteRenderer->flipX = turn.flipX;
        e.m_pSpriteRenderer->flipY = turn.flipY;
        e.m_pSpriteRenderer->transform().SetLocalRotation(turn.rotation);
    };
    SetSprite(*hat, index);
    orient(*hat);
    if (round.eSelectedHatType == EHatType::HAT_MAGICIAN &&
        round.nHatMagicianNbOfSpellsStacked >= 1 && charge) {
        // One stacked spell shows the first charge sprite, two or more the second.
        SetSprite(*charge, round.nHatMagicianNbOfSpellsStacked > 1 ? 1 : 0);
        orient(*charge);
        if (charge->m_pSpriteRenderer) {
            charge->Enable(true);
            shown.charge = charge;
        }
    }
    if (hat->m_pSpriteRenderer) {
        hat->Enable(true);
        shown.hat = hat;
    }
    return shown;
}

// Nomzo's growth under the pancake or milkshake freeze, and the blink of
// its body meanwhile (1 for none).
struct FreezeLook {
    float growth = 1.0f;
    float blink = 1.0f;
};

// Gives 1 and 1, no change, when there is no level or another freeze type is active.
FreezeLook FreezeGrowth() {
    FreezeLook look;
    const RoundRules* level = NomzoRound::Level();
    if (!level) return look;
    const EFreezeBy freezeBy = level->freezeType();
    if (freezeBy != EFreezeBy::QUILLO_BUNNY_PANCAKE &&
        freezeBy != EFreezeBy::QUILLO_CAT_MILKSHAKE) {
        return look;
    }
    const GameplayGlobalsData& g = NomzoRound::Globals();
    const bool bunny = freezeBy == EFreezeBy::QUILLO_BUNNY_PANCAKE;
    const float R = bunny ? g.m_fQuilloBunnyNomzoResizeTime : g.m_fQuilloCatNomzoResizeTime;
    const float M = bunny ? g.m_fQuilloBunnyNomzoMaxScale : g.m_fQuilloCatNomzoMaxScale;
    const float F = level->freezeAllTimer();
    if (R != 0.0f && F > 0.0f) {
        // R is the resize time, M the largest scale and F the freeze time left. With R = 2 and M =
        // 3, blue time grows Nomzo from 1 at F = 2 through 2 at F = 1 towards 3; otherwise it
        // shrinks from 3 towards 1.
        look.growth =
            level->IsBlueTimeOn() ? 1.0f + (M - 1.0f) * (R - F) / R : 1.0f + (M - 1.0f) * F / R;
        // Two dim phases, each a quarter of R long: for R = 2, while F is above 1.5 and from 1
        // down to 0.5.
        if ((F >= R / 4.0f && F < R / 2.0f) || F > 3.0f * R / 4.0f) look.blink = 0.25f;
    } else if (F <= 0.0f) {
        // Between the two standstills Nomzo stays big.
        look.growth = M;
    }
    return look;
}

}  // namespace

void NomzoAnimManager::UpdateFrameAnim() {
    const NomzoSkinData* skin = NomzoRound::Skin();
    // Returns with the redraw flag untouched, so a flagged draw is tried again at the next step
    // once a skin is there.
    if (!skin || !m_nomzo) return;
    Nomzo& nomzo = *m_nomzo;
    auto& r = m_pNomzoAnimManagerRMSData;
    const EAnimStates state = r.m_eCrtAnimState;

    // Past the death frames the body rests on IDLE's, and the end is told once.
    EAnimStates bodyState = state;
    // Frames are counted from 0, so a death of 8 frames draws counts 0 to 7 and ends at count 8.
    if (state == EAnimStates::DEATH &&
        r.m_nAnimFrameCount >= skin->GetBodyNormalNbOfFrames(EAnimStates::DEATH)) {
        bodyState = EAnimStates::IDLE;
        if (!deathEndReported_) {
            // Set before the call, so a redraw triggered from inside OnDeathAnimationEnded cannot
            // report the end a second time.
            deathEndReported_ = true;
            nomzo.OnDeathAnimationEnded();
        }
    }
    ShowBody(nomzo, *skin, bodyState, r.m_nAnimFrameCount);
    const bool sickShown = ShowSickness(nomzo, state);
    ShowVoltrik(nomzo);
    const HatShown hat = ShowHat(nomzo, state, r.m_nAnimFrameCount);

    // Scale and fade: a portal passage, then the freeze's growth and blink.
    const NomzoRMSData& rec = nomzo.m_pNomzoRMSData;
    float scale = 1.0f;
    float fade = 1.0f;
    if (rec.m_eUsingPortalState == ETeleportState::ENTER ||
        rec.m_eUsingPortalState == ETeleportState::EXIT) {
        PortalScaleAndFade(rec.m_fUsingPortalRemainingTime,
                           NomzoRound::Tuning().usingPortalTotalTime,
                           NomzoRound::Globals().m_fNomzoExitPortalMaxScale, scale, fade);
    }
    const FreezeLook freeze = FreezeGrowth();
    // Written at each draw, also when both factors are 1, which brings Nomzo back to normal size
    // after a portal or a freeze.
    nomzo.transform().SetLocalScale(scale * freeze.growth);
    if (kiln::SpriteRenderer* body = nomzo.m_pNomzoSpriteRenderer.Get()) {
        float alpha = body->color.a;
        if (freeze.blink != 1.0f) alpha *= freeze.blink;
        // Takes the lower of the two instead of their product: a blink of 0.25 at fade 0.5 stays
        // 0.25. A body hidden for lack of a frame has alpha 0 and stays hidden.
        if (alpha > fade) alpha = fade;
        body->color.a = alpha;
    }
    // The overlays follow the portal's fade but not the freeze's blink, which is applied to the
    // body alone.
    const kiln::Color overlay{1.0f, 1.0f, 1.0f, fade};
    if (sickShown) {
        if (NomzoSpriteEffect* e = FindSprite(nomzo, NomzoEffectType::SICK)) e->Color(overlay);
        if (NomzoAnimatorEffect* e = FindAnimator(nomzo, NomzoEffectType::SICK__ANIM)) {
            e->Color(overlay);
        }
    }
    if (hat.hat) hat.hat->Color(overlay);
    if (hat.charge) hat.charge->Color(overlay);

    r.m_bShouldUpdateFrameAnim = false;
}

}  // namespace nomzo
