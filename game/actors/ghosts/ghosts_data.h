#pragma once
// The looks of the ghosts of one theme: per ghost its tints and, per sprite
// direction, the frame lists of every body and eye look. An editor data asset;
// the code only reads it.
#include <optional>
#include <string>
#include <vector>

#include "game/round_model/anim/game_sprite_data.h"
#include "game/round_model/model/ghost_types.h"
#include "kiln/core/math.h"
#include "kiln/data/math_json.h"
#include "kiln/data/record.h"

namespace nomzo {

struct GhostSpriteData {
    std::string name;
    EGhostSpriteDirection direction = EGhostSpriteDirection::GHOST_DOWN;
    std::vector<GameSpriteData> bodyNormal;
    std::vector<GameSpriteData> bodyFrightenedBlue;
    std::vector<GameSpriteData> bodyFrightenedWhite;
    std::vector<GameSpriteData> bodyFrightenedStroke;
    std::vector<GameSpriteData> bodyDead;
    std::vector<GameSpriteData> bodyZeusGlitchOutline;
    std::vector<GameSpriteData> bodyZeusGlitchMask;
    std::vector<GameSpriteData> eyesNormal;
    std::vector<GameSpriteData> eyesFrightenedBlue;
    std::vector<GameSpriteData> eyesFrightenedWhite;
    std::vector<GameSpriteData> eyesDead;
    std::vector<GameSpriteData> eyesZeusGlitch;
};
KILN_RECORD(GhostSpriteData, name, direction, bodyNormal, bodyFrightenedBlue, bodyFrightenedWhite,
            bodyFrightenedStroke, bodyDead, bodyZeusGlitchOutline, bodyZeusGlitchMask, eyesNormal,
            eyesFrightenedBlue, eyesFrightenedWhite, eyesDead, eyesZeusGlitch)

struct GhostSpriteAndColorData {
    std::string name;
    EGhostID ghost = EGhostID::NULL_;
    kiln::Color normalColor = kiln::Color::White();
    kiln::Color frightenedStrokeColor = kiln::Color::White();
    kiln::Color frightenedBlueColor = kiln::Color::White();
    kiln::Color frightenedWhiteColor = kiln::Color::White();
    kiln::Color deadColor = kiln::Color::White();
    kiln::Color zeusGlitchOutlineColor = kiln::Color::White();
    std::vector<GhostSpriteData> ghostSpriteData;
    int GHOST_DOWN = -1;
    int GHOST_LEFT = -1;
    int GHOST_RIGHT = -1;
    int GHOST_UP = -1;
};
KILN_RECORD(GhostSpriteAndColorData, name, ghost, normalColor, frightenedStrokeColor,
            frightenedBlueColor, frightenedWhiteColor, deadColor, zeusGlitchOutlineColor,
            ghostSpriteData, GHOST_DOWN, GHOST_LEFT, GHOST_RIGHT, GHOST_UP)

struct GhostsData {
    std::vector<GhostSpriteAndColorData> ghostsData;
    int DRAVO = -1;
    int SOLLO = -1;
    int KEMMO = -1;
    int CORLET = -1;

    // The entry of a ghost; null for another identity, an index of -1 or an
    // index outside the list (editor data is not trusted as an index).
    const GhostSpriteAndColorData* GetSpriteAndColorData(EGhostID id) const;
    // The frames of a ghost facing one way; null likewise.
    const GhostSpriteData* GetSpriteData(EGhostID id, int direction) const;

    kiln::Color GetNormalColor(EGhostID id) const;
    kiln::Color GetFrightenedStrokeColor(EGhostID id) const;
    kiln::Color GetFrightenedBlueColor(EGhostID id) const;
    kiln::Color GetFrightenedWhiteColor(EGhostID id) const;
    kiln::Color GetDeadColor(EGhostID id) const;
    kiln::Color GetZeusGlitchOutlineColor(EGhostID id) const;

    // Element (frame mod length) of a frame list; null when the list is
    // missing or empty, or the element has no sprite.
    const GameSpriteData* GetBodyNormal(EGhostID id, int direction, int frame) const;
    const GameSpriteData* GetBodyFrightenedBlue(EGhostID id, int direction, int frame) const;
    const GameSpriteData* GetBodyFrightenedWhite(EGhostID id, int direction, int frame) const;
    const GameSpriteData* GetBodyFrightenedStroke(EGhostID id, int direction, int frame) const;
    const GameSpriteData* GetBodyDead(EGhostID id, int direction, int frame) const;
    const GameSpriteData* GetBodyZeusGlitchOutline(EGhostID id, int direction, int frame) const;
    const GameSpriteData* GetBodyZeusGlitchMask(EGhostID id, int direction, int frame) const;
    const GameSpriteData* GetEyesNormal(EGhostID id, int direction, int frame) const;
    const GameSpriteData* GetEyesFrightenedBlue(EGhostID id, int direction, int frame) const;
    const GameSpriteData* GetEyesFrightenedWhite(EGhostID id, int direction, int frame) const;
    const GameSpriteData* GetEyesDead(EGhostID id, int direction, int frame) const;
    const GameSpriteData* GetEyesZeusGlitch(EGhostID id, int direction, int frame) const;

private:
    using FrameList = std::vector<GameSpriteData> GhostSpriteData::*;
    const GameSpriteData* GetFrame(EGhostID id, int direction, int frame, FrameList list) const;
};
KILN_RECORD(GhostsData, ghostsData, DRAVO, SOLLO, KEMMO, CORLET)

}  // namespace nomzo
