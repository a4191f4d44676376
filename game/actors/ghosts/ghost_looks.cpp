// How a ghost is drawn: body, outline and eyes by state and direction, the
// blue-white blink, the vortex fade, the drawing layers, and the effects that
// follow its state.
#include <algorithm>
#include <cmath>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_tuning.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/data/gameplay_z_order.h"
#include "kiln/core/transform.h"

namespace nomzo {

namespace {

using EState = Ghost::EState;
using Z = EGamplayZOrderType;

// These serve as lookup keys for GetInteractiveEffect and as case labels in UpdateEffects. The
// ones also declared in ghost_attacks.cpp must keep equal values, or an attack would start an
// effect that this file does not recognise.
constexpr int kIvoraCharm = 581;
constexpr int kNivraFreeze = 591;
constexpr int kLunettaCharm = 601;
constexpr int kFanyaCrosshair = 612;
constexpr int kTressaStun = 631;
constexpr int kMorloEffect = 672;
constexpr int kYelviCharm = 721;
constexpr int kOrlenaGhostEffect = 782;

enum class BodyLook { Normal, Frightened, Dead, None };

// Reduces the many states to four looks. The Lirel and petrified states keep the normal body, and
// kill states draw nothing except the mine kill, which still shows a frightened body. A newly
// added state falls into the default and looks frightened unless IsKillLabel accepts it.
BodyLook LookOf(EState state) {
    switch (state) {
        case EState::NORMAL:
        case EState::FRIGHTENED_LIREL:
        case EState::PETRIFIED_SELKA:
            return BodyLook::Normal;
        case EState::DEAD:
            return BodyLook::Dead;
        default:
            return Ghost::IsKillLabel(state) && state != EState::FRIGHTENED_KILLED_BY_MINE
                       ? BodyLook::None
                       : BodyLook::Frightened;
    }
}

// With no frame the renderer keeps its previous sprite, which is why the callers clear the colour
// when a frame is missing.
void Apply(const GameSpriteData* frame, kiln::SpriteRenderer* renderer) {
    if (frame && renderer) frame->ApplyTo(*renderer);
}

// Only ever lowers the alpha, so a part that was hidden with a clear colour stays hidden. With a
// limit of 0.4, an alpha of 1 becomes 0.4 and an alpha of 0 remains 0.
void SetAlphaAtMost(kiln::SpriteRenderer* renderer, float alpha) {
    if (renderer && renderer->color.a > alpha) renderer->color.a = alpha;
}

int Order(int layer) {
    return GhostTuning::GetDrawOrder(layer, 0);
}

// An effect drawn as a still picture shows the first of its list.
void ShowFirstSprite(GhostSpriteEffect& effect) {
    if (effect.m_pSpriteRenderer && !effect.m_arrAnimationSprites.empty()) {
        effect.m_pSpriteRenderer->sprite = effect.m_arrAnimationSprites.front();
    }
}

}  // namespace

// Redraws at once, but only on a change, so it is cheap to call with the colour already shown.
void Ghost::SetFrightenedColor(EFrightenedColor color) {
    if (m_pGhostRMSData.m_FrightenedColor == color) return;
    m_pGhostRMSData.m_FrightenedColor = color;
    UpdateFrameAnim();
}

// Called with the time left in a frightened state, it starts blinking once that time is down to
// the threshold. A negative blinkTime selects the standard threshold.
void Ghost::CheckAndUpdateGhostTimeBlinkInBlueTime(float fTime, float fRealStepDeltaTime,
                                                   float blinkTime) {
    const float standard = GhostTuning::BlinkThreshold();
    const float threshold = blinkTime >= 0.0f ? blinkTime : standard;
    if (fTime > threshold) return;
    GhostRMSData& r = m_pGhostRMSData;
    // The timer counts down to the next colour change, so when it is already at zero the first
    // change comes at once, from blue to white.
    if (r.m_nBlueWhiteTimer <= 0.0f) {
        SetFrightenedColor(r.m_FrightenedColor == EFrightenedColor::BLUE ? EFrightenedColor::WHITE
                                                                         : EFrightenedColor::BLUE);
        // The interval comes from the standard threshold even when blinkTime sets a longer or
        // shorter window, so the blink rate stays the same. With a standard of 1.8 s the colour
        // changes about every 0.2 s.
        r.m_nBlueWhiteTimer = standard / 9.0f;
    }
    r.m_nBlueWhiteTimer -= fRealStepDeltaTime;
}

// The ghost keeps ownership of the returned effect. The result is null when no effect has this
// type, and callers must check for that.
GhostInteractiveEffect* Ghost::GetInteractiveEffect(int interactiveObjectType) const {
    for (const auto& effect : m_arrGhostInteractiveEffects) {
        if (static_cast<int>(effect->GetType()) == interactiveObjectType) return effect.get();
    }
    return nullptr;
}

GhostSpriteEffect* Ghost::GetSpriteEffect(EGhostEffectType type) const {
    for (const auto& effect : m_arrSpriteEffects) {
        if (effect->m_eType == type) return effect.get();
    }
    return nullptr;
}

GhostAnimatorEffect* Ghost::GetAnimatorEffect(EGhostEffectType type) const {
    for (const auto& effect : m_arrAnimatorEffects) {
        if (effect->m_eType == type) return effect.get();
    }
    return nullptr;
}

// Each list is filled only while it is empty, so a second call does not duplicate effects. The
// interactive effects keep the order of their descriptions, and UpdateEffects relies on that order
// to pair them with the saved ids.
void Ghost::CreateEffects() {
    if (m_arrSpriteEffects.empty()) {
        for (const auto& desc : m_arrSpriteEffectsDesc) {
            auto effect = std::make_unique<GhostSpriteEffect>();
            effect->n = desc.n;
            effect->m_eType = desc.m_eType;
            effect->m_arrAnimationSprites = desc.m_arrAnimationSprites;
            m_arrSpriteEffects.push_back(std::move(effect));
        }
    }
    if (m_arrAnimatorEffects.empty()) {
        for (const auto& desc : m_arrAnimatorEffectsDesc) {
            auto effect = std::make_unique<GhostAnimatorEffect>();
            effect->n = desc.n;
            effect->m_eType = desc.m_eType;
            effect->m_pEffectPref = desc.m_pEffectPref;
            m_arrAnimatorEffects.push_back(std::move(effect));
        }
    }
    if (m_arrGhostInteractiveEffects.empty()) {
        for (const auto& desc : m_arrGhostInteractiveEffectsDesc) {
            auto effect = std::make_unique<GhostInteractiveEffect>();
            effect->n = desc.n;
            effect->m_pEffectID.m_eType = desc.m_eType;
            m_arrGhostInteractiveEffects.push_back(std::move(effect));
        }
    }
}

// CreateEffects has to run first, or there is nothing to initialise. The interactive effects are
// left out here because UpdateEffects initialises them on its first run, after giving them their
// saved ids.
void Ghost::InitSpriteAndAnimatorEffects() {
    for (auto& effect : m_arrSpriteEffects) effect->Init(&gameObject());
    for (auto& effect : m_arrAnimatorEffects) effect->Init(&gameObject());
}

// What one redraw reads of the record and the tuning.
struct Ghost::LookFrame {
    // May be null when the tuning has no ghost data; the body, outline and eyes are then made
    // clear instead of drawn.
    const GhostsData* looks = nullptr;
    const GhostsManager* manager = nullptr;
    int managerFrame = 0;
    // The body's frame: 0 while stunned or petrified.
    int frame = 0;
    int dir = 0;
    EGhostID id{};
    bool stunned = false;
    // Set only together with stunned, so a stunned ghost shows either the Quizzet look or the Zeus
    // look, never both.
    bool quizzet = false;
    bool white = false;
    BodyLook look = BodyLook::None;
};

namespace {

using FrameOf = const GameSpriteData* (GhostsData::*)(EGhostID, int, int) const;
using ColourOf = kiln::Color (GhostsData::*)(EGhostID) const;

// The body frame, its colour and the eyes of a look, blue or white.
struct LookSprites {
    FrameOf body;
    ColourOf colour;
    FrameOf eyes;
};

// Each set holds pointers to GhostsData getters, so ShowBody and ShowEyes choose a look once and
// call through it instead of repeating the switch.
constexpr LookSprites kNormalSprites{&GhostsData::GetBodyNormal, &GhostsData::GetNormalColor,
                                     &GhostsData::GetEyesNormal};
constexpr LookSprites kBlueSprites{&GhostsData::GetBodyFrightenedBlue,
                                   &GhostsData::GetFrightenedBlueColor,
                                   &GhostsData::GetEyesFrightenedBlue};
constexpr LookSprites kWhiteSprites{&GhostsData::GetBodyFrightenedWhite,
                                    &GhostsData::GetFrightenedWhiteColor,
                                    &GhostsData::GetEyesFrightenedWhite};
constexpr LookSprites kDeadSprites{&GhostsData::GetBodyDead, &GhostsData::GetDeadColor,
                                   &GhostsData::GetEyesDead};

// None for BodyLook::None, which draws no body and no eyes.
const LookSprites* SpritesOf(BodyLook look, bool white) {
    switch (look) {
        case BodyLook::Normal:
            return &kNormalSprites;
        case BodyLook::Frightened:
            return white ? &kWhiteSprites : &kBlueSprites;
        case BodyLook::Dead:
            return &kDeadSprites;
        case BodyLook::None:
            break;
    }
    return nullptr;
}

}  // namespace

// Gathers what the redraw needs once, then lets each part draw from it. The order matters: the
// body, outline and eyes first set their full colours, and ShowGoalMarkers lowers their alpha for
// the vortex fade afterwards. Called earlier, its fade would be overwritten.
void Ghost::UpdateFrameAnim() {
    const GhostRMSData& r = m_pGhostRMSData;
    LookFrame f;
    f.looks = GhostTuning::Get().ghostsData.get();
    f.manager = GhostsManager::Instance();
    f.managerFrame = f.manager ? f.manager->animFrameCount() : 0;
    f.stunned = r.m_bStunEffect;
    f.quizzet = f.stunned && r.m_eStunnedBy == EStunnedBy::QUILLO_QUIZZET;
    // A stunned or petrified ghost is held on frame 0. The Zeus glitch layers use managerFrame
    // instead, so they keep moving over the still body.
    f.frame = f.stunned || r.m_crtState == EState::PETRIFIED_SELKA ? 0 : f.managerFrame;
    f.dir = r.m_nGhostDirection;
    f.id = r.m_ghostId;
    f.white = r.m_FrightenedColor == EFrightenedColor::WHITE;
    f.look = LookOf(r.m_crtState);

    ShowBody(f);
    // The outline shows on a frightened ghost out of the classic game and not
    // stunned, and on any ghost Quizzet stunned.
    bool outline = false;
    if (f.look == BodyLook::Frightened) {
        outline = (!GhostTuning::Get().classicGame && !f.stunned) || f.quizzet;
    } else if (f.look == BodyLook::Normal) {
        outline = f.quizzet;
    }
    // Any stun source other than Quizzet gets the Zeus glitch.
    const bool zeus = f.stunned && !f.quizzet;
    ShowZeusStun(f, zeus);
    ShowOutline(f, outline);
    ShowEyes(f, zeus);
    if (GhostInteractiveEffect* crosshair = GetInteractiveEffect(kFanyaCrosshair)) {
        crosshair->Enable(r.m_bCrosshairFanya);
    }
    ShowGoalMarkers(f, outline);
    if (GhostAnimatorEffect* highlight = GetAnimatorEffect(EGhostEffectType::HIGHLIGHT)) {
        if (highlight->m_pAnimator) {
            // The highlight belongs to the plain FRIGHTENED state only; the variants such as fire
            // or parrot do not show it, although LookOf gives them the same body.
            highlight->Enable(r.m_bHighlight && r.m_crtState == EState::FRIGHTENED);
        }
    }
}

void Ghost::ShowBody(const LookFrame& f) {
    kiln::SpriteRenderer* body = m_pSpriteRenderer.Get();
    if (!body) return;
    body->color = kiln::Color::White();
    const LookSprites* sprites = f.looks ? SpritesOf(f.look, f.white) : nullptr;
    const GameSpriteData* bodyFrame =
        sprites ? (f.looks->*sprites->body)(f.id, f.dir, f.frame) : nullptr;
    // The body is hidden by a clear colour while its renderer stays enabled. This covers missing
    // ghost data, a look without sprites and a frame that was not found.
    if (!bodyFrame) {
        body->color = kiln::Color::Clear();
        return;
    }
    Apply(bodyFrame, body);
    // Set after the frame is applied, so the colour of the look is the one that remains.
    body->color = (f.looks->*sprites->colour)(f.id);
}

void Ghost::ShowZeusStun(const LookFrame& f, bool zeus) {
    // Runs on every redraw, also when there is no Zeus stun, because that is what switches the
    // glitch object off when the stun ends.
    if (kiln::GameObject* zeusObj = m_pZeusStunEffectObj.Get()) zeusObj->SetActive(zeus);
    if (!zeus) return;
    const GhostsData* looks = f.looks;
    kiln::SpriteRenderer* zo = m_pZeusGlitchOutlineSpriteRenderer.Get();
    kiln::SpriteRenderer* zm = m_pZeusGlitchMaskSpriteRenderer.Get();
    const GameSpriteData* of =
        looks ? looks->GetBodyZeusGlitchOutline(f.id, f.dir, f.managerFrame) : nullptr;
    const GameSpriteData* mf =
        looks ? looks->GetBodyZeusGlitchMask(f.id, f.dir, f.managerFrame) : nullptr;
    if (zo) {
        Apply(of, zo);
        // In any state other than NORMAL the glitch outline takes the frightened stroke colour, so
        // the stun does not hide that the ghost has left its normal state.
        zo->color = !of ? kiln::Color::Clear()
                        : (m_pGhostRMSData.m_crtState != EState::NORMAL
                               ? looks->GetFrightenedStrokeColor(f.id)
                               : looks->GetZeusGlitchOutlineColor(f.id));
    }
    if (zm) {
        Apply(mf, zm);
        zm->color = mf ? GhostTuning::Get().roadColor : kiln::Color::Clear();
    }
}

void Ghost::ShowOutline(const LookFrame& f, bool outline) {
    kiln::SpriteRenderer* stroke = m_pStrokeSpriteRenderer.Get();
    if (!stroke) return;
    const GameSpriteData* sf =
        f.looks ? f.looks->GetBodyFrightenedStroke(f.id, f.dir, f.frame) : nullptr;
    // The frame is kept up to date even while the outline is hidden; only the colour decides
    // whether it is seen.
    if (sf) Apply(sf, stroke);
    if (outline && sf) {
        stroke->color = f.quizzet ? GhostTuning::Globals().m_QuilloQuizzetGhostStrokeColor
                                  : f.looks->GetFrightenedStrokeColor(f.id);
    } else {
        stroke->color = kiln::Color::Clear();
    }
}

// Picks one source for the eyes, in this order: none while reading without eyes, the Zeus glitch,
// the dance, then the eyes of the current look. A dead ghost skips the glitch and the dance and so
// keeps its dead eyes.
void Ghost::ShowEyes(const LookFrame& f, bool zeus) {
    const GhostRMSData& r = m_pGhostRMSData;
    kiln::SpriteRenderer* eyes = m_pEyeSpriteRenderer.Get();
    GhostSpriteEffect* dance = GetSpriteEffect(EGhostEffectType::DANCE);
    if (eyes) eyes->color = kiln::Color::White();
    // The dance effect is switched off at the start of each redraw and on again only in the
    // dancing branch, so it disappears on the first redraw after the dance ends.
    if (dance) dance->Enable(false);
    const GameSpriteData* eyeFrame = nullptr;
    bool dancing = false;
    if (f.looks && r.m_eBerritBookReadingState != BerritBook::EReadingState::READING_WITHOUT_EYES) {
        if (zeus && r.m_crtState != EState::DEAD) {
            eyeFrame = f.looks->GetEyesZeusGlitch(f.id, f.dir, f.frame);
        } else if ((r.m_eIvoraCharmState != IvoraCharm::EIvoraCharmState::NULL_ ||
                    r.m_bDancingLunetta || r.m_bDancingYelvi) &&
                   r.m_crtState != EState::DEAD) {
            // A charmed or dancing ghost shows the dance's eyes instead.
            dancing = true;
            if (dance) {
                ShowFirstSprite(*dance);
                dance->Enable(true);
            }
        } else if (const LookSprites* sprites = SpritesOf(f.look, f.white)) {
            eyeFrame = (f.looks->*sprites->eyes)(f.id, f.dir, f.frame);
        }
    }
    if (eyeFrame && eyes) Apply(eyeFrame, eyes);
    // While dancing, the ordinary eyes are hidden even if the ghost has no dance effect to show in
    // their place.
    if (!eyeFrame || dancing) {
        if (eyes) eyes->color = kiln::Color::Clear();
        if (dance) {
            // The dance eyes are black on a ghost in the NORMAL state or in its white blink phase,
            // and white in the other cases, such as a blue frightened ghost.
            dance->Color(r.m_crtState == EState::NORMAL || f.white ? kiln::Color::Black()
                                                                   : kiln::Color::White());
        }
    }
}

// Both marks are switched off first and at most one is enabled again, so a changed goal leaves no
// old mark behind. Without a manager the status counts as HIDE. It also applies the vortex fade to
// the parts drawn before it.
void Ghost::ShowGoalMarkers(const LookFrame& f, bool outline) {
    const GhostRMSData& r = m_pGhostRMSData;
    // A saga level's goal marks the ghosts to eat or to spare.
    GhostSpriteEffect* goalEat = GetSpriteEffect(EGhostEffectType::GOAL_EAT);
    GhostSpriteEffect* goalNotEat = GetSpriteEffect(EGhostEffectType::GOAL_NOT_EAT);
    if (goalEat) goalEat->Enable(false);
    if (goalNotEat) goalNotEat->Enable(false);
    const EGhostGoalStatus goal =
        f.manager ? f.manager->GetGhostGoalStatus(f.id) : EGhostGoalStatus::HIDE;
    if (goalEat && goal == EGhostGoalStatus::EAT_ME) {
        ShowFirstSprite(*goalEat);
        goalEat->Enable(true);
    }
    if (goalNotEat && goal == EGhostGoalStatus::DON_T_EAT_ME) {
        ShowFirstSprite(*goalNotEat);
        goalNotEat->Enable(true);
    }
    const bool marked = goal != EGhostGoalStatus::HIDE;

    // Through a vortex the ghost and its marks fade out and in again.
    if (r.m_crtState == EState::DEAD) {
        if (goalEat) goalEat->Color(kiln::Color::Clear());
        if (goalNotEat) goalNotEat->Color(kiln::Color::Clear());
        // A dead ghost leaves here, so it neither shows marks nor fades in a vortex.
        return;
    }
    float alpha = 1.0f;
    if (r.m_eUsingVortexState == ETeleportState::ENTER ||
        r.m_eUsingVortexState == ETeleportState::EXIT) {
        const float total = GhostTuning::Globals().m_fGhostUsingVortexTotalTime;
        // With a total time of zero the division below would fail, so the ghost simply stays
        // opaque.
        if (total > 0.0f) {
            const float half = total / 2.0f;
            const float rem = std::clamp(r.m_fUsingVortexRemainingTime, 0.0f, total);
            // The alpha is the distance from the midpoint of the passage. For a total of 1 s, a
            // remaining time of 1, 0.75, 0.5, 0.25 and 0 gives 1, 0.5, 0, 0.5 and 1, so the ghost
            // is invisible exactly halfway.
            alpha = std::clamp(std::fabs(rem - half) / half, 0.0f, 1.0f);
        }
    }
    // The alpha is capped and not assigned, because a body, outline or eyes cleared earlier in
    // this redraw must not reappear.
    SetAlphaAtMost(m_pSpriteRenderer.Get(), alpha);
    if (outline && !GhostTuning::Get().classicGame) {
        SetAlphaAtMost(m_pStrokeSpriteRenderer.Get(), alpha);
    }
    SetAlphaAtMost(m_pEyeSpriteRenderer.Get(), alpha);
    const kiln::Color markColor =
        marked ? kiln::Color{1.0f, 1.0f, 1.0f, alpha} : kiln::Color::Clear();
    if (goalEat) goalEat->Color(markColor);
    if (goalNotEat) goalNotEat->Color(markColor);
}

// Stores the base layer without touching any renderer. The longer overload takes the stored value
// as the old layer when it decides whether anything changed.
void Ghost::SetZOrder(bool /*bForceAll*/) {
    m_pGhostRMSData.m_eZOrder = static_cast<int>(Z::ZORDER_GHOSTS);
}

// Chooses the body's layer from the state, then gives the stroke, eyes, glitch parts and effects
// the layers that belong with it. Flying comes before the state in both chains, so a charmed ghost
// uses the charmed layers whatever its state; the two chains must stay in step.
void Ghost::SetZOrder(bool bForceAll, int panicPirateStroke, int panicPirate, int panicPirateEye,
                      int panicPirateGoal, int panicStroke, int panic, int panicEye,
                      int panicZeusOutline, int panicZeusMask, int panicGoal, int normal, int eye,
                      int zeusOutline, int zeusMask, int goal, int deadEye) {
    GhostRMSData& r = m_pGhostRMSData;
    const int old = r.m_eZOrder;
    const EState state = r.m_crtState;
    if (Flies()) {
        r.m_eZOrder = static_cast<int>(Z::ZORDER_GHOST_CHARMED);
    } else if (state == EState::NORMAL || state == EState::PETRIFIED_SELKA) {
        r.m_eZOrder = normal;
    } else if (state == EState::FRIGHTENED_PARROT || state == EState::FRIGHTENED_NIVRA) {
        r.m_eZOrder = panicPirate;
    } else {
        r.m_eZOrder = panic;
    }
    // Only the body's layer is compared. FRIGHTENED and DEAD share the panic layer but differ in
    // their eye layer, so a change between them needs bForceAll to reach the eyes.
    if (!bForceAll && old == r.m_eZOrder) return;

    const kiln::Vec3 p = transform().position();
    transform().SetPosition({p.x, p.y, 0.0f});
    if (kiln::SpriteRenderer* body = m_pSpriteRenderer.Get())
        body->sortingOrder = Order(r.m_eZOrder);

    // These starting values serve the frightened states that have no branch of their own below,
    // such as FRIGHTENED or FRIGHTENED_FIRE.
    int strokeL = panicStroke, eyeL = panicEye, goalL = panicGoal, zoL = panicZeusOutline,
        zmL = panicZeusMask, danceL = panicEye;
    if (Flies()) {
        strokeL = static_cast<int>(Z::ZORDER_GHOST_CHARMED_STROKE);
        eyeL = danceL = static_cast<int>(Z::ZORDER_GHOST_CHARMED_EYE);
        goalL = static_cast<int>(Z::ZORDER_GHOST_CHARMED_GOAL);
        zoL = static_cast<int>(Z::ZORDER_GHOST_CHARMED_ZEUS_OUTLINE);
        zmL = static_cast<int>(Z::ZORDER_GHOST_CHARMED_ZEUS_MASK);
    } else if (state == EState::PETRIFIED_SELKA) {
        // A petrified ghost changes only its body's order; the other parts keep the order they
        // had.
        return;
    } else if (state == EState::NORMAL) {
        strokeL = panicStroke;
        eyeL = danceL = eye;
        goalL = goal;
        zoL = zeusOutline;
        zmL = zeusMask;
    } else if (state == EState::FRIGHTENED_PARROT || state == EState::FRIGHTENED_NIVRA) {
        strokeL = panicPirateStroke;
        eyeL = danceL = panicPirateEye;
        goalL = panicPirateGoal;
        zoL = panicZeusOutline;
        zmL = panicZeusMask;
    } else if (state == EState::DEAD) {
        strokeL = panicStroke;
        eyeL = danceL = deadEye;
        goalL = panicPirateGoal;
        zoL = panicZeusOutline;
        zmL = panicZeusMask;
    }
    if (auto* s = m_pStrokeSpriteRenderer.Get()) s->sortingOrder = Order(strokeL);
    if (auto* e = m_pEyeSpriteRenderer.Get()) e->sortingOrder = Order(eyeL);
    if (auto* zo = m_pZeusGlitchOutlineSpriteRenderer.Get()) zo->sortingOrder = Order(zoL);
    if (auto* zm = m_pZeusGlitchMaskSpriteRenderer.Get()) zm->sortingOrder = Order(zmL);
    for (const auto& effect : m_arrSpriteEffects) {
        if (effect->m_eType == EGhostEffectType::GOAL_EAT ||
            effect->m_eType == EGhostEffectType::GOAL_NOT_EAT) {
            if (effect->m_pSpriteRenderer) effect->m_pSpriteRenderer->sortingOrder = Order(goalL);
            break;
        }
    }
    // The dance picture stands in for the eyes, so each branch above gives it the same layer as
    // the eyes.
    if (GhostSpriteEffect* dance = GetSpriteEffect(EGhostEffectType::DANCE)) {
        if (dance->m_pSpriteRenderer) dance->m_pSpriteRenderer->sortingOrder = Order(danceL);
    }
}

// Takes the ice through its last stages by the time left on the generic timer. With a blink
// threshold of 2 s and a melt animation of 0.5 s, the frozen ice trembles once less than 2 s
// remain and melts from 0.5 s on, so the melt ends about when the freeze does.
void Ghost::StepNivraIce() {
    GhostInteractiveEffect* ice = GetInteractiveEffect(kNivraFreeze);
    InteractiveObject* object = ice ? ice->GetInteractiveObject() : nullptr;
    if (!object) return;
    const float timer = m_pGhostRMSData.m_fFrightenedGenericTimer;
    if (timer >= GhostTuning::BlinkThreshold()) return;
    using S = NivraFreeze::ENivraFreezeState;
    const int state = object->crtAnimState();
    // At most one stage is advanced per call, and only from the looped or trembling stage, so an
    // ice that is still freezing over is left to finish.
    if (state == static_cast<int>(S::GHOST_FROZEN_LOOPED)) {
        ice->SetState(static_cast<int>(S::GHOST_FROZEN_TREMBLE));
    } else if (state == static_cast<int>(S::GHOST_FROZEN_TREMBLE) &&
               timer <= object->GetAnimDuration(static_cast<int>(S::GHOST_MELT))) {
        ice->SetState(static_cast<int>(S::GHOST_MELT));
    }
}

// Runs every step for every effect, shown or not: a hidden effect still
// follows the ghost, since its place and tile are part of the saved round.
// So each effect's maze object is looked up once here, and the ghost's place
// and its cell are found once for all of them.
void Ghost::UpdateEffects() {
    GhostRMSData& r = m_pGhostRMSData;
    const kiln::Vec2 at = GetPosition();
    const int cell = InteractiveObject::CellAt(at);
    for (std::size_t i = 0; i < m_arrGhostInteractiveEffects.size(); ++i) {
        GhostInteractiveEffect& effect = *m_arrGhostInteractiveEffects[i];
        const int type = static_cast<int>(effect.GetType());
        if (!m_bInitedInteractiveEffects) {
            // The index rises by one from zero, so adding a single entry is enough to make the
            // saved list reach this effect.
            if (r.m_arrInteractiveEffectIDs.size() <= i) {
                r.m_arrInteractiveEffectIDs.push_back(InteractiveEffectID{});
            }
            // A saved id is reused only when the entry at this index has the same type. It must be
            // set before Init, and the id held after Init is written back so that the record
            // matches the effect. If the types differ, the old entry is overwritten.
            if (r.m_arrInteractiveEffectIDs[i].m_eType == effect.GetType()) {
                effect.SetID(r.m_arrInteractiveEffectIDs[i].m_nID);
            }
            effect.Init(&gameObject());
            r.m_arrInteractiveEffectIDs[i] = effect.m_pEffectID;
            // The switch below has no case for the Tressa and Nivra effects, so a ghost that
            // already has one of these states on the first run gets its effect shown here.
            effect.Enable((type == kTressaStun && r.m_crtState == EState::FRIGHTENED_TRESSA) ||
                          (type == kNivraFreeze && r.m_crtState == EState::FRIGHTENED_NIVRA));
        }
        InteractiveObject* object = effect.GetInteractiveObject();
        // Tolerates an effect that has no maze object, so the cases below need not check before
        // showing or hiding.
        const auto show = [object](bool on) {
            if (object) object->ShowMe(on);
        };
        const bool dead = r.m_crtState == EState::DEAD;
        switch (type) {
            case kIvoraCharm:
                show(!dead && r.m_eIvoraCharmState != IvoraCharm::EIvoraCharmState::NULL_);
                break;
            case kLunettaCharm:
                show(!dead && r.m_bDancingLunetta);
                break;
            case kYelviCharm:
                show(!dead && r.m_bDancingYelvi);
                break;
            case kFanyaCrosshair:
                if (!dead && r.m_bCrosshairFanya) {
                    show(true);
                } else {
                    show(false);
                    // The flag is dropped along with the display, so a ghost that died under the
                    // crosshair does not get it back when it returns.
                    r.m_bCrosshairFanya = false;
                }
                break;
            case kMorloEffect:
                if (r.m_crtState == EState::FRIGHTENED_MORLO) {
                    show(true);
                    using S = MorloGlitchEffect::EMorloGlitchEffectState;
                    const DirectionVector2 d = r.m_crtDirection;
                    // Stays at -1 when the direction is none of the four, and the glitch then
                    // keeps the animation it had.
                    int anim = -1;
                    if (d == DirectionVector2::right) anim = static_cast<int>(S::VFX_RIGHT);
                    if (d == DirectionVector2::left) anim = static_cast<int>(S::VFX_LEFT);
                    if (d == DirectionVector2::up) anim = static_cast<int>(S::VFX_UP);
                    if (d == DirectionVector2::down) anim = static_cast<int>(S::VFX_DOWN);
                    if (anim >= 0 && object) object->SetNextAnimState(anim);
                } else {
                    show(false);
                }
                break;
            case kOrlenaGhostEffect:
                if (r.m_crtState == EState::FRIGHTENED_ORLENA_LAMP) {
                    // Inside the lamp the effect is drawn in place of the ghost, so the ghost's
                    // own object is switched off. Leaving the state does not switch it on again
                    // here; the else branch only hides the effect.
                    gameObject().SetActive(false);
                    show(true);
                    if (object) object->SetLinkedWithObjectID(r.m_nOrlenaLampUniqueID);
                } else {
                    show(false);
                }
                break;
            // Effects without a case keep the visibility they were given when started, but they
            // are still moved with the ghost below.
            default:
                break;
        }
        // Done after the switch and regardless of visibility, so an effect that is shown later is
        // already in the ghost's cell.
        if (object && effect.m_pGhost) object->SetPositionInCell(at, cell);
    }
    // Set only after the loop, because every effect in the first run has to find the flag still
    // false to be initialised.
    m_bInitedInteractiveEffects = true;
}

}  // namespace nomzo
