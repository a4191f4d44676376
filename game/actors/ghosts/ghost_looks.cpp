// How a ghost is drawn: body, outline and eyes by state and direction, the
// blue-white blink, the vortex fade, the drawing layers, and the effects that
// follow its state.
#include <algorithm>
#include <cmath>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghost_tuning.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/maze_objects/interactive_object.h"
#include "game/round/data/gameplay_globals_data.h"
#include "game/round/data/gameplay_z_order.h"
#include "kiln/core/transform.h"

namespace nomzo {

namespace {

using EState = Ghost::EState;
using Z = EGamplayZOrderType;

constexpr int kIvoraCharm = 581;
constexpr int kNivraFreeze = 591;
constexpr int kLunettaCharm = 601;
constexpr int kFanyaCrosshair = 612;
constexpr int kTressaStun = 631;
constexpr int kMorloEffect = 672;
constexpr int kYelviCharm = 721;
constexpr int kOrlenaGhostEffect = 782;

enum class BodyLook { Normal, Frightened, Dead, None };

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

void Apply(const GameSpriteData* frame, kiln::SpriteRenderer* renderer) {
    if (frame && renderer) frame->ApplyTo(*renderer);
}

void SetAlphaAtMost(kiln::SpriteRenderer* renderer, float alpha) {
    if (renderer && renderer->color.a > alpha) renderer->color.a = alpha;
}

int Order(int layer) {
    return GhostTuning::GetDrawOrder(layer, 0);
}

}  // namespace

void Ghost::SetFrightenedColor(EFrightenedColor color) {
    if (m_pGhostRMSData.m_FrightenedColor == color) return;
    m_pGhostRMSData.m_FrightenedColor = color;
    UpdateFrameAnim();
}

void Ghost::CheckAndUpdateGhostTimeBlinkInBlueTime(float fTime, float fRealStepDeltaTime,
                                                   float blinkTime) {
    const float standard = GhostTuning::BlinkThreshold();
    const float threshold = blinkTime >= 0.0f ? blinkTime : standard;
    if (fTime > threshold) return;
    GhostRMSData& r = m_pGhostRMSData;
    if (r.m_nBlueWhiteTimer <= 0.0f) {
        SetFrightenedColor(r.m_FrightenedColor == EFrightenedColor::BLUE ? EFrightenedColor::WHITE
                                                                         : EFrightenedColor::BLUE);
        r.m_nBlueWhiteTimer = standard / 9.0f;
    }
    r.m_nBlueWhiteTimer -= fRealStepDeltaTime;
}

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

void Ghost::InitSpriteAndAnimatorEffects() {
    for (auto& effect : m_arrSpriteEffects) effect->Init(&gameObject());
    for (auto& effect : m_arrAnimatorEffects) effect->Init(&gameObject());
}

void Ghost::UpdateFrameAnim() {
    const GhostRMSData& r = m_pGhostRMSData;
    const GhostsData* looks = GhostTuning::Current().ghostsData.get();
    const GhostsManager* manager = GhostsManager::Instance();
    const int managerFrame = manager ? manager->animFrameCount() : 0;
    const bool stunned = r.m_bStunEffect;
    const bool quizzet = stunned && r.m_eStunnedBy == EStunnedBy::QUILLO_QUIZZET;
    const int frame = stunned || r.m_crtState == EState::PETRIFIED_SELKA ? 0 : managerFrame;
    const int dir = r.m_nGhostDirection;
    const EGhostID id = r.m_ghostId;
    const bool white = r.m_FrightenedColor == EFrightenedColor::WHITE;
    const BodyLook look = LookOf(r.m_crtState);

    // 1-2. Body.
    kiln::SpriteRenderer* body = m_pSpriteRenderer.Get();
    if (body) {
        body->color = kiln::Color::White();
        const GameSpriteData* bodyFrame = nullptr;
        kiln::Color bodyColor = kiln::Color::Clear();
        if (looks) {
            switch (look) {
                case BodyLook::Normal:
                    bodyFrame = looks->GetBodyNormal(id, dir, frame);
                    bodyColor = looks->GetNormalColor(id);
                    break;
                case BodyLook::Frightened:
                    bodyFrame = white ? looks->GetBodyFrightenedWhite(id, dir, frame)
                                      : looks->GetBodyFrightenedBlue(id, dir, frame);
                    bodyColor = white ? looks->GetFrightenedWhiteColor(id)
                                      : looks->GetFrightenedBlueColor(id);
                    break;
                case BodyLook::Dead:
                    bodyFrame = looks->GetBodyDead(id, dir, frame);
                    bodyColor = looks->GetDeadColor(id);
                    break;
                case BodyLook::None:
                    break;
            }
        }
        if (!bodyFrame) {
            body->color = kiln::Color::Clear();
        } else {
            Apply(bodyFrame, body);
            body->color = bodyColor;
        }
    }

    // 3. Outline flag.
    bool outline = false;
    if (look == BodyLook::Frightened) {
        outline = (!GhostTuning::Current().classicGame && !stunned) || quizzet;
    } else if (look == BodyLook::Normal) {
        outline = quizzet;
    }

    // 4. Zeus stun look.
    const bool zeus = stunned && !quizzet;
    if (kiln::GameObject* zeusObj = m_pZeusStunEffectObj.Get()) zeusObj->SetActive(zeus);
    if (zeus) {
        kiln::SpriteRenderer* zo = m_pZeusGlitchOutlineSpriteRenderer.Get();
        kiln::SpriteRenderer* zm = m_pZeusGlitchMaskSpriteRenderer.Get();
        const GameSpriteData* of =
            looks ? looks->GetBodyZeusGlitchOutline(id, dir, managerFrame) : nullptr;
        const GameSpriteData* mf =
            looks ? looks->GetBodyZeusGlitchMask(id, dir, managerFrame) : nullptr;
        if (zo) {
            Apply(of, zo);
            zo->color =
                !of ? kiln::Color::Clear()
                    : (r.m_crtState != EState::NORMAL ? looks->GetFrightenedStrokeColor(id)
                                                      : looks->GetZeusGlitchOutlineColor(id));
        }
        if (zm) {
            Apply(mf, zm);
            zm->color = mf ? GhostTuning::Current().roadColor : kiln::Color::Clear();
        }
    }

    // 5. Outline.
    if (kiln::SpriteRenderer* stroke = m_pStrokeSpriteRenderer.Get()) {
        const GameSpriteData* sf = looks ? looks->GetBodyFrightenedStroke(id, dir, frame) : nullptr;
        if (sf) Apply(sf, stroke);
        if (outline && sf) {
            stroke->color = quizzet ? GhostTuning::Globals().m_QuilloQuizzetGhostStrokeColor
                                    : looks->GetFrightenedStrokeColor(id);
        } else {
            stroke->color = kiln::Color::Clear();
        }
    }

    // 6-7. Eyes.
    kiln::SpriteRenderer* eyes = m_pEyeSpriteRenderer.Get();
    GhostSpriteEffect* dance = GetSpriteEffect(EGhostEffectType::DANCE);
    if (eyes) eyes->color = kiln::Color::White();
    if (dance) dance->Enable(false);
    const GameSpriteData* eyeFrame = nullptr;
    bool dancing = false;
    if (looks && r.m_eBerritBookReadingState != BerritBook::EReadingState::READING_WITHOUT_EYES) {
        if (zeus && r.m_crtState != EState::DEAD) {
            eyeFrame = looks->GetEyesZeusGlitch(id, dir, frame);
        } else if ((r.m_eIvoraCharmState != IvoraCharm::EIvoraCharmState::NULL_ ||
                    r.m_bDancingLunetta || r.m_bDancingYelvi) &&
                   r.m_crtState != EState::DEAD) {
            dancing = true;
            if (dance) {
                if (dance->m_pSpriteRenderer && !dance->m_arrAnimationSprites.empty()) {
                    dance->m_pSpriteRenderer->sprite = dance->m_arrAnimationSprites.front();
                }
                dance->Enable(true);
            }
        } else {
            switch (look) {
                case BodyLook::Frightened:
                    eyeFrame = white ? looks->GetEyesFrightenedWhite(id, dir, frame)
                                     : looks->GetEyesFrightenedBlue(id, dir, frame);
                    break;
                case BodyLook::Normal:
                    eyeFrame = looks->GetEyesNormal(id, dir, frame);
                    break;
                case BodyLook::Dead:
                    eyeFrame = looks->GetEyesDead(id, dir, frame);
                    break;
                case BodyLook::None:
                    break;
            }
        }
    }
    if (eyeFrame && eyes) Apply(eyeFrame, eyes);
    if (!eyeFrame || dancing) {
        if (eyes) eyes->color = kiln::Color::Clear();
        if (dance) {
            dance->Color(r.m_crtState == EState::NORMAL || white ? kiln::Color::Black()
                                                                 : kiln::Color::White());
        }
    }

    // 8. Crosshair.
    if (GhostInteractiveEffect* crosshair = GetInteractiveEffect(kFanyaCrosshair)) {
        crosshair->Enable(r.m_bCrosshairFanya);
    }

    // 9. Goal markers: a saga level's goal marks the ghosts to eat or to
    // spare.
    GhostSpriteEffect* goalEat = GetSpriteEffect(EGhostEffectType::GOAL_EAT);
    GhostSpriteEffect* goalNotEat = GetSpriteEffect(EGhostEffectType::GOAL_NOT_EAT);
    if (goalEat) goalEat->Enable(false);
    if (goalNotEat) goalNotEat->Enable(false);
    const EGhostGoalStatus goal =
        manager ? manager->GetGhostGoalStatus(id) : EGhostGoalStatus::HIDE;
    if (goalEat && goal == EGhostGoalStatus::EAT_ME) goalEat->Enable(true);
    if (goalNotEat && goal == EGhostGoalStatus::DON_T_EAT_ME) goalNotEat->Enable(true);
    const bool marked = goal != EGhostGoalStatus::HIDE;

    // 10-11. Vortex fade.
    if (r.m_crtState != EState::DEAD) {
        float alpha = 1.0f;
        if (r.m_eUsingVortexState == ETeleportState::ENTER ||
            r.m_eUsingVortexState == ETeleportState::EXIT) {
            const float total = GhostTuning::Globals().m_fGhostUsingVortexTotalTime;
            if (total > 0.0f) {
                const float half = total / 2.0f;
                const float rem = std::clamp(r.m_fUsingVortexRemainingTime, 0.0f, total);
                alpha = std::clamp(std::fabs(rem - half) / half, 0.0f, 1.0f);
            }
        }
        SetAlphaAtMost(body, alpha);
        if (outline && !GhostTuning::Current().classicGame) {
            SetAlphaAtMost(m_pStrokeSpriteRenderer.Get(), alpha);
        }
        SetAlphaAtMost(eyes, alpha);
        const kiln::Color markColor =
            marked ? kiln::Color{1.0f, 1.0f, 1.0f, alpha} : kiln::Color::Clear();
        if (goalEat) goalEat->Color(markColor);
        if (goalNotEat) goalNotEat->Color(markColor);
    } else {
        if (goalEat) goalEat->Color(kiln::Color::Clear());
        if (goalNotEat) goalNotEat->Color(kiln::Color::Clear());
    }

    // 12. Highlight.
    if (GhostAnimatorEffect* highlight = GetAnimatorEffect(EGhostEffectType::HIGHLIGHT)) {
        if (highlight->m_pAnimator) {
            highlight->Enable(r.m_bHighlight && r.m_crtState == EState::FRIGHTENED);
        }
    }
}

void Ghost::SetZOrder(bool /*bForceAll*/) {
    m_pGhostRMSData.m_eZOrder = static_cast<int>(Z::ZORDER_GHOSTS);
}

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
    if (!bForceAll && old == r.m_eZOrder) return;

    const kiln::Vec3 p = transform().position();
    transform().SetPosition({p.x, p.y, 0.0f});
    if (kiln::SpriteRenderer* body = m_pSpriteRenderer.Get())
        body->sortingOrder = Order(r.m_eZOrder);

    int strokeL = panicStroke, eyeL = panicEye, goalL = panicGoal, zoL = panicZeusOutline,
        zmL = panicZeusMask, danceL = panicEye;
    if (Flies()) {
        strokeL = static_cast<int>(Z::ZORDER_GHOST_CHARMED_STROKE);
        eyeL = danceL = static_cast<int>(Z::ZORDER_GHOST_CHARMED_EYE);
        goalL = static_cast<int>(Z::ZORDER_GHOST_CHARMED_GOAL);
        zoL = static_cast<int>(Z::ZORDER_GHOST_CHARMED_ZEUS_OUTLINE);
        zmL = static_cast<int>(Z::ZORDER_GHOST_CHARMED_ZEUS_MASK);
    } else if (state == EState::PETRIFIED_SELKA) {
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
    if (GhostSpriteEffect* dance = GetSpriteEffect(EGhostEffectType::DANCE)) {
        if (dance->m_pSpriteRenderer) dance->m_pSpriteRenderer->sortingOrder = Order(danceL);
    }
}

void Ghost::StepNivraIce() {
    GhostInteractiveEffect* ice = GetInteractiveEffect(kNivraFreeze);
    InteractiveObject* object = ice ? ice->GetInteractiveObject() : nullptr;
    if (!object) return;
    const float timer = m_pGhostRMSData.m_fFrightenedGenericTimer;
    if (timer >= GhostTuning::BlinkThreshold()) return;
    using S = NivraFreeze::ENivraFreezeState;
    const int state = object->crtAnimState();
    if (state == static_cast<int>(S::GHOST_FROZEN_LOOPED)) {
        ice->SetState(static_cast<int>(S::GHOST_FROZEN_TREMBLE));
    } else if (state == static_cast<int>(S::GHOST_FROZEN_TREMBLE) &&
               timer <= object->GetAnimDuration(static_cast<int>(S::GHOST_MELT))) {
        ice->SetState(static_cast<int>(S::GHOST_MELT));
    }
}

void Ghost::UpdateEffects() {
    GhostRMSData& r = m_pGhostRMSData;
    for (std::size_t i = 0; i < m_arrGhostInteractiveEffects.size(); ++i) {
        GhostInteractiveEffect& effect = *m_arrGhostInteractiveEffects[i];
        const int type = static_cast<int>(effect.GetType());
        if (!m_bInitedInteractiveEffects) {
            if (r.m_arrInteractiveEffectIDs.size() <= i) {
                r.m_arrInteractiveEffectIDs.push_back(InteractiveEffectID{});
            }
            if (r.m_arrInteractiveEffectIDs[i].m_eType == effect.GetType()) {
                effect.SetID(r.m_arrInteractiveEffectIDs[i].m_nID);
            }
            effect.Init(&gameObject());
            r.m_arrInteractiveEffectIDs[i] = effect.m_pEffectID;
            effect.Enable((type == kTressaStun && r.m_crtState == EState::FRIGHTENED_TRESSA) ||
                          (type == kNivraFreeze && r.m_crtState == EState::FRIGHTENED_NIVRA));
        }
        const bool dead = r.m_crtState == EState::DEAD;
        switch (type) {
            case kIvoraCharm:
                effect.Enable(!dead && r.m_eIvoraCharmState != IvoraCharm::EIvoraCharmState::NULL_);
                break;
            case kLunettaCharm:
                effect.Enable(!dead && r.m_bDancingLunetta);
                break;
            case kYelviCharm:
                effect.Enable(!dead && r.m_bDancingYelvi);
                break;
            case kFanyaCrosshair:
                if (!dead && r.m_bCrosshairFanya) {
                    effect.Enable(true);
                } else {
                    effect.Enable(false);
                    r.m_bCrosshairFanya = false;
                }
                break;
            case kMorloEffect:
                if (r.m_crtState == EState::FRIGHTENED_MORLO) {
                    effect.Enable(true);
                    using S = MorloGlitchEffect::EMorloGlitchEffectState;
                    const DirectionVector2 d = r.m_crtDirection;
                    int anim = -1;
                    if (d == DirectionVector2::right) anim = static_cast<int>(S::VFX_RIGHT);
                    if (d == DirectionVector2::left) anim = static_cast<int>(S::VFX_LEFT);
                    if (d == DirectionVector2::up) anim = static_cast<int>(S::VFX_UP);
                    if (d == DirectionVector2::down) anim = static_cast<int>(S::VFX_DOWN);
                    if (anim >= 0) effect.SetState(anim);
                } else {
                    effect.Enable(false);
                }
                break;
            case kOrlenaGhostEffect:
                if (r.m_crtState == EState::FRIGHTENED_ORLENA_LAMP) {
                    gameObject().SetActive(false);
                    effect.Enable(true);
                    if (InteractiveObject* lamp = effect.GetInteractiveObject()) {
                        lamp->SetLinkedWithObjectID(r.m_nOrlenaLampUniqueID);
                    }
                } else {
                    effect.Enable(false);
                }
                break;
            default:
                break;
        }
        effect.Update();
    }
    m_bInitedInteractiveEffects = true;
}

}  // namespace nomzo
