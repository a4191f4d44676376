/*
 * Resolves an animation state to its body frames in two steps: the state selects one of the skin's
 * index fields, and that index selects an entry of the sprite list. The frame count and the frame
 * lookup both go through GetSpriteData, so its bounds check covers them too. Results are pointers
 * into the skin and hold only while the skin lives and its lists are unchanged.
 */
#include "game/actors/nomzo/nomzo_skin_data.h"

namespace nomzo {

namespace {

int IndexOfState(const NomzoSkinData& skin, ENomzoAnimState state) {
    switch (state) {
        case ENomzoAnimState::IDLE:
            return skin.IDLE;
        case ENomzoAnimState::MOVE_RIGHT:
            return skin.MOVE_RIGHT;
        case ENomzoAnimState::MOVE_LEFT:
            return skin.MOVE_LEFT;
        case ENomzoAnimState::MOVE_UP:
            return skin.MOVE_UP;
        case ENomzoAnimState::MOVE_DOWN:
            return skin.MOVE_DOWN;
        case ENomzoAnimState::LOOK_RIGHT:
            return skin.LOOK_RIGHT;
        case ENomzoAnimState::LOOK_LEFT:
            return skin.LOOK_LEFT;
        case ENomzoAnimState::LOOK_UP:
            return skin.LOOK_UP;
        case ENomzoAnimState::LOOK_DOWN:
            return skin.LOOK_DOWN;
        case ENomzoAnimState::DEATH:
            return skin.DEATH;
    }
    // Reached by a number cast to the enum that names no state, such as 10.
    return -1;
}

}  // namespace

const NomzoSpriteData* NomzoSkinData::GetSpriteData(ENomzoAnimState animState) const {
    const int index = IndexOfState(*this, animState);
    // The index comes from a content file: an entry past the list is none,
    // like -1, rather than a read beyond it.
    if (index < 0 || index >= static_cast<int>(nomzoSpriteData.size())) return nullptr;
    return &nomzoSpriteData[static_cast<std::size_t>(index)];
}

int NomzoSkinData::GetBodyNormalNbOfFrames(ENomzoAnimState animState) const {
    const NomzoSpriteData* entry = GetSpriteData(animState);
    return entry ? static_cast<int>(entry->bodyNormal.size()) : 0;
}

const GameSpriteData* NomzoSkinData::GetBodyNormal(ENomzoAnimState animState, int frame) const {
    const NomzoSpriteData* entry = GetSpriteData(animState);
    // The empty check must come before the remainder below, which would otherwise divide by zero.
    if (!entry || entry->bodyNormal.empty()) return nullptr;
    const int count = static_cast<int>(entry->bodyNormal.size());
    // With three frames, frame 7 gives index 1, while -1 stays -1 and is turned away by the next
    // line.
    const int index = frame % count;  // keeps the sign of frame
    if (index < 0) return nullptr;
    const GameSpriteData& data = entry->bodyNormal[static_cast<std::size_t>(index)];
    return data.sprite ? &data : nullptr;
}

const GameSpriteData* NomzoSkinData::GetLifeSprite() const {
    return lifeSpriteData.sprite ? &lifeSpriteData : nullptr;
}

}  // namespace nomzo
