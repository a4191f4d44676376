/*
 * Looks up a ghost's colours and animation frames. Every getter goes from ghost id to entry, and
 * the frame getters go on through direction and frame number. A lookup that finds nothing gives a
 * null pointer or, for colours, white, so incomplete data does not stop the drawing code with a
 * bad index. The pointers returned point into this object's own lists and are valid as long as
 * those lists are unchanged.
 */
#include "game/actors/ghosts/ghosts_data.h"

namespace nomzo {

namespace {

template <typename List>
const typename List::value_type* At(const List& list, int index) {
    // The sign is tested before the cast, since a negative number would turn into a huge unsigned
    // one.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace

const GhostSpriteAndColorData* GhostsData::GetSpriteAndColorData(EGhostID id) const {
    switch (id) {
        case EGhostID::DRAVO:
            // The bare DRAVO is a position in the list, not the enum value of the same name. A
            // list too short for it gives null.
            return At(ghostsData, DRAVO);
        case EGhostID::SOLLO:
            return At(ghostsData, SOLLO);
        case EGhostID::KEMMO:
            return At(ghostsData, KEMMO);
        case EGhostID::CORLET:
            return At(ghostsData, CORLET);
        default:
            return nullptr;
    }
}

const GhostSpriteData* GhostsData::GetSpriteData(EGhostID id, int direction) const {
    const GhostSpriteAndColorData* entry = GetSpriteAndColorData(id);
    if (!entry) return nullptr;
    switch (static_cast<EGhostSpriteDirection>(direction)) {
        case EGhostSpriteDirection::GHOST_DOWN:
            // The position comes from the entry, so the order of the sprite list need not follow
            // the enum's numbers.
            return At(entry->ghostSpriteData, entry->GHOST_DOWN);
        case EGhostSpriteDirection::GHOST_LEFT:
            return At(entry->ghostSpriteData, entry->GHOST_LEFT);
        case EGhostSpriteDirection::GHOST_RIGHT:
            return At(entry->ghostSpriteData, entry->GHOST_RIGHT);
        case EGhostSpriteDirection::GHOST_UP:
            return At(entry->ghostSpriteData, entry->GHOST_UP);
        default:
            return nullptr;
    }
}

// Defines one colour getter per use; all share the white fallback.
#define NOMZO_GHOST_COLOR_GETTER(Getter, field)                           \
    kiln::Color GhostsData::Getter(EGhostID id) const {                   \
        const GhostSpriteAndColorData* entry = GetSpriteAndColorData(id); \
        return entry ? entry->field : kiln::Color::White();               \
    }
NOMZO_GHOST_COLOR_GETTER(GetNormalColor, normalColor)
NOMZO_GHOST_COLOR_GETTER(GetFrightenedStrokeColor, frightenedStrokeColor)
NOMZO_GHOST_COLOR_GETTER(GetFrightenedBlueColor, frightenedBlueColor)
NOMZO_GHOST_COLOR_GETTER(GetFrightenedWhiteColor, frightenedWhiteColor)
NOMZO_GHOST_COLOR_GETTER(GetDeadColor, deadColor)
NOMZO_GHOST_COLOR_GETTER(GetZeusGlitchOutlineColor, zeusGlitchOutlineColor)
#undef NOMZO_GHOST_COLOR_GETTER

const GameSpriteData* GhostsData::GetFrame(EGhostID id, int direction, int frame,
                                           FrameList list) const {
    const GhostSpriteData* data = GetSpriteData(id, direction);
    if (!data) return nullptr;
    // The caller picks the frame list through a pointer to member, so one function serves every
    // body and eyes list.
    const auto& frames = data->*list;
    // Must come before the remainder below, which would divide by zero for an empty list.
    if (frames.empty()) return nullptr;
    // Signed, so that a negative frame number keeps its sign in the remainder.
    const auto n = static_cast<long long>(frames.size());
    long long i = static_cast<long long>(frame) % n;
    // Wraps negative numbers to the end: with 4 frames, 5 gives 1, and -1 gives -1 + 4 = 3.
    if (i < 0) i += n;
    const GameSpriteData& chosen = frames[static_cast<std::size_t>(i)];
    // A frame without a sprite counts as no frame, so callers have one null case to check.
    return chosen.sprite ? &chosen : nullptr;
}

#define NOMZO_GHOST_FRAME_GETTER(Getter, field)                                             \
    const GameSpriteData* GhostsData::Getter(EGhostID id, int direction, int frame) const { \
        return GetFrame(id, direction, frame, &GhostSpriteData::field);                     \
    }
NOMZO_GHOST_FRAME_GETTER(GetBodyNormal, bodyNormal)
NOMZO_GHOST_FRAME_GETTER(GetBodyFrightenedBlue, bodyFrightenedBlue)
NOMZO_GHOST_FRAME_GETTER(GetBodyFrightenedWhite, bodyFrightenedWhite)
NOMZO_GHOST_FRAME_GETTER(GetBodyFrightenedStroke, bodyFrightenedStroke)
NOMZO_GHOST_FRAME_GETTER(GetBodyDead, bodyDead)
NOMZO_GHOST_FRAME_GETTER(GetBodyZeusGlitchOutline, bodyZeusGlitchOutline)
NOMZO_GHOST_FRAME_GETTER(GetBodyZeusGlitchMask, bodyZeusGlitchMask)
NOMZO_GHOST_FRAME_GETTER(GetEyesNormal, eyesNormal)
NOMZO_GHOST_FRAME_GETTER(GetEyesFrightenedBlue, eyesFrightenedBlue)
NOMZO_GHOST_FRAME_GETTER(GetEyesFrightenedWhite, eyesFrightenedWhite)
NOMZO_GHOST_FRAME_GETTER(GetEyesDead, eyesDead)
NOMZO_GHOST_FRAME_GETTER(GetEyesZeusGlitch, eyesZeusGlitch)
#undef NOMZO_GHOST_FRAME_GETTER

}  // namespace nomzo
