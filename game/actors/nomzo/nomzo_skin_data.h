#pragma once
// Nomzo's skin: for each animation state a list of body frames, and the life
// icon of the head-up display. An editor data asset ("data/<name>.json" read
// as NomzoSkinData); the round's skin is the one the gameplay data hands out.
#include <cstdint>
#include <string>
#include <vector>

#include "game/actors/nomzo/nomzo_rms_data.h"
#include "game/round_model/anim/game_sprite_data.h"
#include "kiln/data/record.h"

namespace nomzo {

struct NomzoSpriteData {
    std::string name;                                   // editor label
    ENomzoAnimState animState = ENomzoAnimState::IDLE;  // what the entry is meant for; not read
    std::vector<GameSpriteData> bodyNormal;             // the body frames in order
};
KILN_RECORD(NomzoSpriteData, name, animState, bodyNormal)

struct NomzoSkinData {
    GameSpriteData lifeSpriteData;
    std::vector<NomzoSpriteData> nomzoSpriteData;
    // Per animation state, its entry in nomzoSpriteData; -1 none. Several
    // states may share one entry.
    std::int32_t IDLE = -1;
    std::int32_t MOVE_RIGHT = -1;
    std::int32_t MOVE_LEFT = -1;
    std::int32_t MOVE_UP = -1;
    std::int32_t MOVE_DOWN = -1;
    std::int32_t LOOK_RIGHT = -1;
    std::int32_t LOOK_LEFT = -1;
    std::int32_t LOOK_UP = -1;
    std::int32_t LOOK_DOWN = -1;
    std::int32_t DEATH = -1;

    // None for a state outside IDLE..DEATH, an index of -1, or an index past
    // the list (the asset comes from a file).
    const NomzoSpriteData* GetSpriteData(ENomzoAnimState animState) const;
    int GetBodyNormalNbOfFrames(ENomzoAnimState animState) const;
    // The frame at `frame` modulo the frame count (the remainder keeps the
    // sign of `frame`, so a negative one finds nothing); none when missing or
    // without a sprite.
    const GameSpriteData* GetBodyNormal(ENomzoAnimState animState, int frame) const;
    const GameSpriteData* GetLifeSprite() const;
};
KILN_RECORD(NomzoSkinData, lifeSpriteData, nomzoSpriteData, IDLE, MOVE_RIGHT, MOVE_LEFT, MOVE_UP,
            MOVE_DOWN, LOOK_RIGHT, LOOK_LEFT, LOOK_UP, LOOK_DOWN, DEATH)

}  // namespace nomzo
