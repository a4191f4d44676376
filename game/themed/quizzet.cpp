#include "game/themed/quizzet.h"

#include <algorithm>
#include <vector>

#include "game/actors/ghosts/ghost.h"
#include "game/actors/ghosts/ghosts_manager.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/model/round_access.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Quizzet, InteractiveObject) {}

namespace {

using EAnimState = Quizzet::EAnimState;

// Whether a tile lies inside the band two tiles in from every edge, where
// readers and the ghosts that stop them are counted.
bool IsInsideReadingBand(int tile, const StageMazeData& maze) {
    if (tile < 0) return false;
    const int row = tile / maze.m_nWidth;
    const int column = tile % maze.m_nWidth;
    return row >= 2 && row <= maze.m_nHeight - 3 && column >= 2 && column <= maze.m_nWidth - 3;
}

// The interval of `t` for a step of `dt`; a step of 0 or less (bad tuning)
// switches the effect off instead of dividing by it.
int IntervalOf(float t, float dt) {
    return dt > 0.0f ? static_cast<int>(t / dt) : -1;
}

void StunGhosts(bool stun) {
    if (GhostsManager* ghosts = round_access::Ghosts()) {
        ghosts->OnSetStunEffect(stun, stun ? EStunnedBy::QUILLO_QUIZZET : EStunnedBy::NONE);
    }
}

}  // namespace

void Quizzet::Init(EInteractiveObjectType kind) {
    InteractiveObject::Init(kind);
    themed::InitWalker(*this, {EGamplayZOrderType::ZORDER_QUILLO_QUIZZET,
                               static_cast<int>(EAnimState::WALK_DOWN)});
    m_eBackLayer = m_eNormalLayer;
    SetIgnoreBlockers(false);
    SetColorChangeCounter(-1);
    SetLastColorIndex(-1);
}

void Quizzet::Reset() {
    // The walker's reset shows him, through ShowMe here, which also puts the
    // decoration's colours back.
    themed::ResetWalker(*this, static_cast<int>(EAnimState::WALK_DOWN), initDirection);
    SetIgnoreBlockers(false);
    SetStartReadingCooldown(0.0f);
    SetReadingCooldown(0.0f);
    SetColorChangeCounter(-1);
    SetLastColorIndex(-1);
    ResetStageColorsToDefault();
}

void Quizzet::ShowMe(bool bEnableShow) {
    InteractiveObject::ShowMe(bEnableShow);
    ResetStageColorsToDefault();
}

float Quizzet::GetCurrentSpeed() {
    return themed::WalkerSpeed(themed::Globals().m_fQuilloQuizzetSpeed, IsReading());
}

void Quizzet::SetDirection(DirectionVector2 direction) {
    // Standing still to read, the walker asks him for a direction on every
    // step: kept, but no walk state until the reading's outro.
    if (IsInState(EAnimState::GLITCH_INTRO) || IsInState(EAnimState::GLITCH_LOOP)) {
        InteractiveObject::SetDirection(direction);
        return;
    }
    themed::SetWalkDirection<EAnimState>(*this, direction);
}

void Quizzet::SetAsContentToMapCell(int mapCellIdx) {
    InteractiveObject::SetAsContentToMapCell(mapCellIdx);
    themed::PlaceWalkerFirstTime(*this, mapCellIdx);
}

void Quizzet::OnAnimationEnded() {
    if (IsInState(EAnimState::GLITCH_INTRO)) {
        SetNextAnimState(static_cast<int>(EAnimState::GLITCH_LOOP));
    } else if (IsInState(EAnimState::GLITCH_OUTRO)) {
        StartWalking();
    }
}

void Quizzet::StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) {
    InteractiveObject::StepUpdate(fStepDeltaTime, fRealStepDeltaTime);
    if (!UpdateReading(fRealStepDeltaTime)) TryToStartReading(fRealStepDeltaTime);
}

bool Quizzet::TryToStartReading(float fRealStepDeltaTime) {
    if (!IsWalking()) return false;
    SetStartReadingCooldown(startReadingCooldown() + fRealStepDeltaTime);
    if (crtTileId() == -1) return false;
    const GameplayGlobalsThemedData& g = themed::Globals();
    if (startReadingCooldown() < g.m_fQuilloQuizzetCooldown) return false;
    // Held at the cooldown, a refused start is tried again on every step.
    SetStartReadingCooldown(g.m_fQuilloQuizzetCooldown);

    const StageMazeData* maze = round_access::MazeData();
    if (!maze || maze->m_nWidth <= 0) return false;
    if (!IsInsideReadingBand(crtTileId(), *maze)) return false;
    const int row = crtTileId() / maze->m_nWidth;
    const int column = crtTileId() % maze->m_nWidth;

    const std::vector<Ghost*> ghosts = themed::Ghosts();
    // A pick that qualifies is a ghost near enough to stop the reading.
    const int near = themed::RandomPickIndex(static_cast<int>(ghosts.size()), [&](int k) {
        const Ghost& ghost = *ghosts[static_cast<std::size_t>(k)];
        if (ghost.IsInNest() || !themed::IsGhostAlive(ghost)) return false;
        const int tile = ghost.crtCellId();
        if (!IsInsideReadingBand(tile, *maze)) return false;
        const int gr = tile / maze->m_nWidth;
        const int gc = tile % maze->m_nWidth;
        return (gr - 4 < row && row < gr + 4) || (gc - 4 < column && column < gc + 4);
    });
    if (near >= 0) return false;

    SetStartReadingCooldown(0.0f);
    SetReadingCooldown(0.0f);
    SetColorChangeCounter(-1);
    SetLastColorIndex(-1);
    SetNextAnimState(static_cast<int>(EAnimState::GLITCH_INTRO));
    StunGhosts(true);
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnQuilloQuizzetStartReading();
    }
    return true;
}

bool Quizzet::UpdateReading(float fRealStepDeltaTime) {
    if (!IsReading()) {
        SetReadingCooldown(0.0f);
        return false;
    }
    const GameplayGlobalsThemedData& g = themed::Globals();
    const float t = readingCooldown() + fRealStepDeltaTime;
    SetReadingCooldown(t);
    const float duration = g.m_fQuilloQuizzetReadingDuration;
    const float blinking = g.m_fQuilloQuizzetReadingBlinkingDuration;
    if (t < duration) {
        // Again on every step: a ghost that left the nest meanwhile is
        // stunned too, and another cause of a stun gives way to the reading.
        StunGhosts(true);
    } else if (!IsInState(EAnimState::GLITCH_OUTRO)) {
        SetNextAnimState(static_cast<int>(EAnimState::GLITCH_OUTRO));
    }

    if (t < duration - blinking) {
        const int k = IntervalOf(t, g.m_fQuilloQuizzetReadingEffectColorDT);
        if (k < 0 || (k == colorChangeCounter() && lastColorIndex() != -1)) return true;
        SetColorChangeCounter(k);
        const auto& palette = g.m_QuilloQuizzetReadingEffectColors;
        const int n = static_cast<int>(palette.size());
        if (n == 0) return true;
        int index = 0;
        if (n >= 2) {
            do {
                index = themed::DrawStart(n);
            } while (index == lastColorIndex());
        }
        SetLastColorIndex(index);
        SetStageColors(palette[static_cast<std::size_t>(index)]);
        return true;
    }
    const int k = IntervalOf(t, g.m_fQuilloQuizzetReadingBlinkingDT);
    if (k < 0 || k == colorChangeCounter()) return true;
    SetColorChangeCounter(k);
    if (k % 2 == 1) {
        ResetStageColorsToDefault();
    } else {
        SetStageColors(g.m_QuilloQuizzetReadingBlinkingColor);
    }
    return true;
}

void Quizzet::StartWalking() {
    StunGhosts(false);
    themed::ResumeWalking(*this, static_cast<int>(EAnimState::WALK_DOWN));
    ResetStageColorsToDefault();
}

void Quizzet::SetStageColors(kiln::Color newColor) {
    StageMaze* maze = round_access::Maze();
    if (!maze) return;
    for (const auto& handle : maze->quilloQuizzetSprites) {
        if (kiln::SpriteRenderer* sprite = handle.Get()) sprite->color = newColor;
    }
}

void Quizzet::ResetStageColorsToDefault() {
    StageMaze* maze = round_access::Maze();
    if (!maze) return;
    const std::size_t n =
        std::min(maze->quilloQuizzetSprites.size(), maze->quilloQuizzetDefaultColors.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (kiln::SpriteRenderer* sprite = maze->quilloQuizzetSprites[i].Get()) {
            sprite->color = maze->quilloQuizzetDefaultColors[i];
        }
    }
}

}  // namespace nomzo
