#pragma once
// The frame's drawing: once per frame, in the engine's Render phase, it
// asks every registered Renderable for its draw items, sorts them (see
// draw_list.h), merges neighbours that share a texture, clip and masks into
// batches, and hands the batches to the device.
//
// World space is drawn through Camera::main(); without a camera the frame
// is cleared to kDefaultClear and only screen-space items are drawn.
#include <span>
#include <vector>

#include "kiln/render/draw_list.h"
#include "kiln/render/render_device.h"

namespace kiln {

class Engine;

struct RenderStats {
    int items = 0;    // drawn items
    int batches = 0;  // device draws
    int masks = 0;
    int hiddenByMask = 0;
    // Runs whose triangles were looked through for art to paint: none in a
    // frame whose items all say their art is painted.
    int runsWalked = 0;
};

// Paints the parts of `texture` that the triangles sample (indices into
// `vertices`; a triangle naming a vertex outside them is skipped): what the
// drawing does for items not marked painted, and what a renderer that paints
// for itself does before marking one.
void PaintSampled(const Texture& texture, std::span<const DrawVertex> vertices,
                  std::span<const int> indices);

class RenderSystem {
public:
    static constexpr Color kDefaultClear = {16.0f / 255.0f, 16.0f / 255.0f, 40.0f / 255.0f, 1.0f};

    explicit RenderSystem(RenderDevice& device);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Draws one frame at the current Screen size and render scale.
    void Render();
    // Draws in `engine`'s Render phase until this object goes or Uninstall.
    void Install(Engine& engine);
    void Uninstall();

    RenderDevice& device() { return *device_; }
    void SetDevice(RenderDevice& device) { device_ = &device; }
    const RenderStats& lastFrame() const { return stats_; }
    // The last frame's list, for tests and tools.
    const DrawList& drawList() const { return list_; }

private:
    void DrawSorted();
    void Flush();

    RenderDevice* device_;
    DrawList list_;
    std::vector<MaskShape> masks_;
    std::vector<DrawVertex> batchVertices_;
    std::vector<int> batchIndices_;
    std::vector<std::uint32_t> pendingRuns_;  // the runs of the batch being gathered
    DrawBatch pending_;
    bool hasPending_ = false;
    RenderStats stats_;
    Engine* engine_ = nullptr;
    int hookId_ = 0;
};

}  // namespace kiln
