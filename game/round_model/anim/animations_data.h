#pragma once
// Sprite-frame animations of the maze objects, as editor data. An animation is
// a named list of frames; a frame lasts a whole number of game frames and is a
// stack of sprite modules, module i drawn by the player's sprite renderer i.
//
// The asset is read as a record:
//     const AnimationsData* data = editorData->As<AnimationsData>();
//     const AnimationData* walk = data->GetAnimation("IDLE");
//
// The player (the maze-object base class) keeps a game-frame count from the
// start of the animation and asks the animation which frame to show:
//     int progress = walk->GetProgress(count);
//     const FrameData* frame = walk->GetFrameAt(progress);
//     ApplyFrameModules(frame, renderers, backOrder, normalOrder);
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/round_model/anim/game_sprite_data.h"
#include "kiln/data/record.h"

namespace kiln {
class SpriteRenderer;
}

namespace nomzo {

struct FrameData {
    std::string name;                     // editor label
    std::int32_t numberOfGameFrames = 1;  // how long the frame lasts
    std::vector<GameSpriteAndColorData> modules;

    // Raises a count of 0 or less to 1, then rebuilds the labels of the
    // modules and of the frame.
    void UpdateName();
};
KILN_RECORD(FrameData, name, numberOfGameFrames, modules)

struct AnimationData {
    std::string name;  // editor label
    bool loop = true;
    std::string animation;                // the name the animation is looked up by
    std::int32_t numberOfGameFrames = 0;  // the sum of the frames' counts
    std::vector<FrameData> frames;

    // Updates every frame, recomputes numberOfGameFrames and the label.
    void UpdateName();

    // The progress shown at `gameFrameCount` game frames after the start:
    // wrapped for a looping animation, the count itself otherwise. A looping
    // animation without length stays at 0.
    std::int32_t GetProgress(std::int64_t gameFrameCount) const;
    // The index of the frame whose range holds `progress`; a progress past
    // the end gives the last frame, a negative one the first; -1 without
    // frames.
    int GetFrameIndexAt(std::int64_t progress) const;
    const FrameData* GetFrameAt(std::int64_t progress) const;
    // True once the progress has reached the last game frame.
    bool IsFinishedAt(std::int64_t progress) const;
    // The length in game frames counted from the frames themselves (at
    // least 1 each, as the label update makes them).
    std::int32_t CountGameFrames() const;
};
KILN_RECORD(AnimationData, name, loop, animation, numberOfGameFrames, frames)

struct AnimationsData {
    std::int32_t nMaxNoOfModulesPerFrame = 0;
    std::string layers = "LAYERS USED: ";
    std::vector<AnimationData> animations;

    // None for no name (empty); otherwise the first animation of that name.
    const AnimationData* GetAnimation(std::string_view animationName) const;
    std::int32_t GetMaxNoOfModulesPerFrame() const { return nMaxNoOfModulesPerFrame; }

    // Updates every animation; also raises nMaxNoOfModulesPerFrame to the
    // largest frame, so a player never has fewer renderers than modules.
    void UpdateName();
};
KILN_RECORD(AnimationsData, nMaxNoOfModulesPerFrame, layers, animations)

// Shows one frame on a player's renderers: every renderer loses its sprite and
// turns white, then renderer i takes module i (sprite, flips, rotation,
// scale, colour) and the sorting order of its layer plus i + 1. A null frame
// leaves every renderer empty.
void ApplyFrameModules(const FrameData* frame, std::span<kiln::SpriteRenderer* const> renderers,
                       int backLayerOrderBase, int normalLayerOrderBase);

}  // namespace nomzo
