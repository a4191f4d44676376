#include "kiln/render/render_system.h"

#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "kiln/render/screen.h"

namespace kiln {

RenderSystem::RenderSystem(RenderDevice& device) : device_(&device) {
    batchVertices_.reserve(4096);
    batchIndices_.reserve(6144);
    masks_.reserve(kMaxMasksPerFrame);
}

RenderSystem::~RenderSystem() {
    Uninstall();
}

void RenderSystem::Install(Engine& engine) {
    Uninstall();
    engine_ = &engine;
    hookId_ = engine.AddPhaseHook(FramePhase::Render, [this] { Render(); });
}

void RenderSystem::Uninstall() {
    if (engine_ && Engine::Current() == engine_) engine_->RemovePhaseHook(hookId_);
    engine_ = nullptr;
    hookId_ = 0;
}

void RenderSystem::Render() {
    RenderContext ctx;
    ctx.screenWidth = Screen::width();
    ctx.screenHeight = Screen::height();
    ctx.targetWidth = Screen::renderWidth();
    ctx.targetHeight = Screen::renderHeight();
    ctx.screenToTarget.a =
        static_cast<float>(ctx.targetWidth) / static_cast<float>(ctx.screenWidth);
    ctx.screenToTarget.d =
        static_cast<float>(ctx.targetHeight) / static_cast<float>(ctx.screenHeight);
    ctx.camera = Camera::main();
    FrameSetup frame;
    frame.width = ctx.targetWidth;
    frame.height = ctx.targetHeight;
    frame.presentWidth = ctx.screenWidth;
    frame.presentHeight = ctx.screenHeight;
    frame.clearColor = kDefaultClear;
    if (ctx.camera) {
        ctx.worldToTarget = ctx.screenToTarget * ctx.camera->WorldToScreenMatrix();
        frame.clearColor = ctx.camera->backgroundColor;
    }

    list_.Clear();
    RenderWorld::Get().ForEach([&](Renderable* r) { r->Submit(list_, ctx); });
    list_.Finish();

    stats_ = {};
    stats_.masks = static_cast<int>(list_.masks().size());
    stats_.hiddenByMask = list_.hiddenByMask();
    masks_.clear();
    for (const DrawList::Mask& m : list_.masks()) {
        // Art painted on first use is painted here, on the drawing thread,
        // before any device reads it.
        if (m.shape.texture) m.shape.texture->EnsurePainted();
        masks_.push_back(m.shape);
    }

    device_->BeginFrame(frame);
    device_->SetMasks(masks_);
    DrawSorted();
    device_->EndFrame();
}

void RenderSystem::DrawSorted() {
    const auto items = list_.items();
    const auto vertices = list_.vertices();
    const auto indices = list_.indices();
    hasPending_ = false;
    batchVertices_.clear();
    batchIndices_.clear();
    for (std::uint32_t index : list_.order()) {
        const DrawList::Item& item = items[index];
        const bool same = hasPending_ && pending_.texture == item.texture &&
                          pending_.mask == item.mask && pending_.clipped == item.clipped &&
                          (!item.clipped || pending_.clipRect == item.clipRect);
        if (!same) {
            Flush();
            pending_ = {};
            pending_.texture = item.texture;
            pending_.mask = item.mask;
            pending_.clipped = item.clipped;
            pending_.clipRect = item.clipRect;
            hasPending_ = true;
        }
        const int base = static_cast<int>(batchVertices_.size());
        batchVertices_.insert(batchVertices_.end(), vertices.begin() + item.firstVertex,
                              vertices.begin() + item.firstVertex + item.vertexCount);
        for (std::uint32_t i = 0; i < item.indexCount; ++i) {
            const int v = indices[item.firstIndex + i];
            // An index outside the item would read another item's vertices.
            batchIndices_.push_back(
                v >= 0 && static_cast<std::uint32_t>(v) < item.vertexCount ? base + v : base);
        }
        ++stats_.items;
    }
    Flush();
}

void RenderSystem::Flush() {
    if (!hasPending_ || batchIndices_.empty()) {
        hasPending_ = false;
        return;
    }
    pending_.vertices = batchVertices_;
    pending_.indices = batchIndices_;
    if (pending_.texture) pending_.texture->EnsurePainted();
    device_->Draw(pending_);
    ++stats_.batches;
    batchVertices_.clear();
    batchIndices_.clear();
    hasPending_ = false;
}

}  // namespace kiln
