/*
 * Maps a count of game frames to the frame an animation shows, and puts that frame's modules on
 * sprite renderers. GetProgress turns the running count into a position, GetFrameAt finds the
 * frame holding it, and ApplyFrameModules draws it. The UpdateName methods rebuild labels and also
 * repair counts and stored totals that playback relies on, so they belong after any edit of the
 * frames.
 */
#include "game/round_model/anim/animations_data.h"

#include <fmt/format.h>
#include <algorithm>

#include "kiln/render/sprite_renderer.h"

namespace nomzo {

void FrameData::UpdateName() {
    if (numberOfGameFrames <= 0) numberOfGameFrames = 1;
    std::string label =
        fmt::format("gameFrames={} - {} x modules: ", numberOfGameFrames, modules.size());
    for (std::size_t i = 0; i < modules.size(); ++i) {
        modules[i].UpdateName();
        if (i > 0) label += ", ";
        label += modules[i].sprite ? std::string(modules[i].sprite.name()) : std::string("NULL");
    }
    name = std::move(label);
}

void AnimationData::UpdateName() {
    // The sum is kept in 64 bits and capped at INT32_MAX, so many long frames cannot overflow it.
    // Each frame is updated before it is added, so a count of 0 already enters as 1.
    std::int64_t total = 0;
    for (FrameData& frame : frames) {
        frame.UpdateName();
        total += frame.numberOfGameFrames;
    }
    numberOfGameFrames = static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
    name = fmt::format("\"{}\" - {} x frames, {} x gameFrames -> loop={}", animation, frames.size(),
                       numberOfGameFrames, loop ? "True" : "False");
}

std::int32_t AnimationData::CountGameFrames() const {
    std::int64_t total = 0;
    for (const FrameData& frame : frames) total += std::max(1, frame.numberOfGameFrames);
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX));
}

std::int32_t AnimationData::GetProgress(std::int64_t gameFrameCount) const {
    if (gameFrameCount < 0) gameFrameCount = 0;
    // Without looping the count is not limited to the length; GetFrameIndexAt holds the last frame
    // for whatever lies beyond it.
    if (!loop) return static_cast<std::int32_t>(std::min<std::int64_t>(gameFrameCount, INT32_MAX));
    // The stored length may be stale or zero in hand-written data; a divisor
    // of zero would stop the game, so the frames themselves decide then.
    const std::int64_t length = numberOfGameFrames > 0 ? numberOfGameFrames : CountGameFrames();
    // Only an animation without frames gets here with length 0, and returning now avoids a modulo
    // by zero.
    if (length <= 0) return 0;
    return static_cast<std::int32_t>(gameFrameCount % length);
}

int AnimationData::GetFrameIndexAt(std::int64_t progress) const {
    if (frames.empty()) return -1;
    std::int64_t start = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Each frame covers start up to but not including end. With counts 2, 1 and 3 the ends are
        // 2, 3 and 6, so progress 2 gives index 1.
        const std::int64_t end = start + std::max(1, frames[i].numberOfGameFrames);
        if (progress < end) return static_cast<int>(i);
        start = end;
    }
    return static_cast<int>(frames.size()) - 1;
}

const FrameData* AnimationData::GetFrameAt(std::int64_t progress) const {
    const int index = GetFrameIndexAt(progress);
    // The pointer leads into the frames vector and is invalid once that vector reallocates.
    return index < 0 ? nullptr : &frames[static_cast<std::size_t>(index)];
}

bool AnimationData::IsFinishedAt(std::int64_t progress) const {
    const std::int64_t length = numberOfGameFrames > 0 ? numberOfGameFrames : CountGameFrames();
    // Progress counts from 0, so a length of 6 is finished at 5. A looping animation's progress
    // wraps, so this holds again at the end of each lap.
    return progress >= length - 1;
}

const AnimationData* AnimationsData::GetAnimation(std::string_view animationName) const {
    if (animationName.empty()) return nullptr;
    for (const AnimationData& a : animations) {
        if (a.animation == animationName) return &a;
    }
    return nullptr;
}

void AnimationsData::UpdateName() {
    for (AnimationData& a : animations) {
        a.UpdateName();
        for (const FrameData& f : a.frames) {
            // The maximum only grows; removing modules from a frame does not lower it.
            nMaxNoOfModulesPerFrame =
                std::max(nMaxNoOfModulesPerFrame, static_cast<std::int32_t>(f.modules.size()));
        }
    }
}

void ApplyFrameModules(const FrameData* frame, std::span<kiln::SpriteRenderer* const> renderers,
                       int backLayerOrderBase, int normalLayerOrderBase) {
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        kiln::SpriteRenderer* renderer = renderers[i];
        if (!renderer) continue;
        renderer->sprite.Reset();
        renderer->color = kiln::Color::White();
        // The loop goes on past the last module so that the remaining renderers are emptied too.
        // Those keep their old flips, transform and sorting order, since only sprite and colour
        // are reset.
        if (!frame || i >= frame->modules.size()) continue;
        const GameSpriteAndColorData& module = frame->modules[i];
        module.ApplyTo(*renderer);
        const int base = module.layer == EAnimationsDataModuleLayer::BACK ? backLayerOrderBase
                                                                          : normalLayerOrderBase;
        // The index keeps modules of one layer in list order. With bases 100 and 200, module 0 on
        // BACK gets 101 and module 1 on NORMAL gets 202.
        renderer->sortingOrder = base + static_cast<int>(i) + 1;
    }
}

}  // namespace nomzo
